/*
 * Answers a join of one of two procedures with its allocation table, summed and possibly grouped,
 * from two cached whole fetches instead of sending the join to the engine. answer matches the
 * statement's text, fetches the procedure's full output for the given arguments and the full
 * allocation table once each through fetched, then parses the select items, conditions and
 * grouping into Output, Condition and SumTerm lists. It counts, for each FICHA, the allocation
 * rows that pass the conditions, and adds each procedure row's values once per such allocation, as
 * the inner join would repeat it. Any text or value it cannot reproduce gives nothing, leaving the
 * statement to the engine.
 */
#include "generator/reuse/ProcedureRowReuse.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "generator/reuse/StatementText.h"

namespace lrf::generator {
namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

// "B.<column> = '<value>'" or "B.<column> <> '<value>'".
struct Condition {
    // Index into the allocation result's columns, -1 until resolved.
    int column = -1;  // in the allocation table
    QString value;
    // True for "=", false for "<>".
    bool equal = true;
};

// One SUM in an item's added terms; coalesced marks COALESCE(SUM(...),0), which turns a sum over
// no non-null values into 0.
struct SumTerm {
    int column = -1;  // in the procedure's rows
    bool coalesced = false;
};

// A select item: a sum of terms, "<sum> AS <name>" or "COALESCE(<sum>,0) AS <name>", or a column
// "B.<column>" the rows are grouped by.
struct Output {
    QString name;
    QList<SumTerm> terms;
    bool coalescedTotal = false;
    // At least zero marks an item that selects a grouped allocation column; such an item has no
    // terms.
    int groupColumn = -1;  // in the allocation table
};

// The terms SUM(A.x) and COALESCE(SUM(A.x),0) added up in text; false for anything else.
bool appendTerms(const QString& text, const db::Result& rows, QList<SumTerm>& terms) {
    static const QRegularExpression term(
        QStringLiteral("^(?:(COALESCE)\\s*\\(\\s*SUM\\s*\\(\\s*A\\.(\\w+)\\s*\\)\\s*,\\s*0\\s*\\)|SUM\\s*\\("
                       "\\s*A\\.(\\w+)\\s*\\))$"),
        kCaseless);
    // Splits on top-level '+' after removing outer parentheses, so "SUM(A.X) +
    // COALESCE(SUM(A.Y),0)" gives two terms, the second coalesced.
    for (const QString& piece : splitTopLevel(unwrapped(text), QLatin1Char('+'))) {
        const QRegularExpressionMatch sum = term.match(unwrapped(piece));
        if (!sum.hasMatch())
            return false;
        SumTerm each;
        each.coalesced = !sum.captured(1).isEmpty();
        // Group 2 holds the column inside COALESCE, group 3 that of a bare SUM; a column the
        // procedure does not return leaves the statement to the engine.
        each.column = rows.columnIndex(each.coalesced ? sum.captured(2) : sum.captured(3));
        if (each.column < 0)
            return false;
        terms.append(each);
    }
    return true;
}

std::optional<Output> outputOf(const QString& item, const db::Result& rows, const db::Result& allocations) {
    static const QRegularExpression groupColumn(QStringLiteral("^\\s*B\\.(\\w+)\\s*$"), kCaseless);
    static const QRegularExpression named(QStringLiteral("^(.*)\\s+AS\\s+(\\w+)\\s*$"),
                                          kCaseless | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression coalesced(QStringLiteral("^COALESCE\\s*\\((.*)\\)$"),
                                              kCaseless | QRegularExpression::DotMatchesEverythingOption);
    Output output;
    // A bare B column takes the allocation column's own name and description.
    if (const QRegularExpressionMatch column = groupColumn.match(item); column.hasMatch()) {
        output.groupColumn = allocations.columnIndex(column.captured(1));
        if (output.groupColumn < 0)
            return std::nullopt;
        output.name = allocations.columns.at(output.groupColumn).name;
        return output;
    }
    const QRegularExpressionMatch match = named.match(item);
    if (!match.hasMatch())
        return std::nullopt;
    output.name = match.captured(2).toUpper();
    QString sum = unwrapped(match.captured(1));
    // Only COALESCE(<sum>, 0) over the whole sum is taken apart; with another default, appendTerms
    // sees the COALESCE text as a term and refuses it.
    if (const QRegularExpressionMatch total = coalesced.match(sum); total.hasMatch()) {
        const QStringList arguments = splitTopLevel(total.captured(1), QLatin1Char(','));
        if (arguments.size() == 2 && arguments.at(1).trimmed() == QLatin1String("0")) {
            output.coalescedTotal = true;
            sum = arguments.at(0);
        }
    }
    if (!appendTerms(sum, rows, output.terms))
        return std::nullopt;
    return output;
}

// Conditions on the allocation joined by AND; false for anything else.
bool appendConditions(const QString& text, const db::Result& allocations, QList<Condition>& conditions) {
    static const QRegularExpression condition(
        QStringLiteral("^\\s*B\\.(\\w+)\\s*(=|<>)\\s*'((?:[^']|'')*)'\\s*$"), kCaseless);
    // An absent ON extension or WHERE clause captures as empty text and adds no condition.
    if (text.trimmed().isEmpty())
        return true;
    const QStringList pieces = splitConjunction(text);
    for (const QString& piece : pieces) {
        const QRegularExpressionMatch match = condition.match(piece);
        if (!match.hasMatch())
            return false;
        // Doubled quotes in the literal are undone, so 'A''B' compares as A'B.
        Condition each{allocations.columnIndex(match.captured(1)),
                       match.captured(3).replace(QStringLiteral("''"), QStringLiteral("'")),
                       match.captured(2) == QLatin1String("=")};
        if (each.column < 0)
            return false;
        conditions.append(each);
    }
    return true;
}

// Whether an allocation passes the conditions; nothing when the engine would convert a value in a
// way this does not reproduce. A null passes neither "=" nor "<>".
std::optional<bool> passes(const db::Row& allocation, const db::Result& allocations,
                           const QList<Condition>& conditions) {
    bool passing = true;
    for (const Condition& each : conditions) {
        const QVariant& value = allocation.at(each.column);
        const std::optional<bool> equal =
            matchesLiteral(allocations.columns.at(each.column), value, each.value);
        if (!equal)
            return std::nullopt;
        // The loop goes on after a failing condition so that a later value the engine would
        // convert still gives nothing.
        passing = passing && !value.isNull() && *equal == each.equal;
    }
    return passing;
}

// The grouping "B.<column>, …" as allocation columns, each fixed to one value by an equality
// condition, so that the rows form one group at most; nothing for any other grouping.
std::optional<QList<int>> fixedGrouping(const QString& text, const db::Result& allocations,
                                        const QList<Condition>& conditions) {
    static const QRegularExpression column(QStringLiteral("^\\s*B\\.(\\w+)\\s*$"), kCaseless);
    QList<int> grouping;
    for (const QString& piece : splitTopLevel(text, QLatin1Char(','))) {
        const QRegularExpressionMatch match = column.match(piece);
        if (!match.hasMatch())
            return std::nullopt;
        const int index = allocations.columnIndex(match.captured(1));
        // Only an equality condition fixes a column; "<>" leaves several values possible.
        const bool fixed = std::any_of(conditions.begin(), conditions.end(), [index](const Condition& each) {
            return each.equal && each.column == index;
        });
        if (!fixed)
            return std::nullopt;
        grouping.append(index);
    }
    return grouping;
}

}  // namespace

ProcedureRowReuse::ProcedureRowReuse(Fetch fetch) : fetch_(std::move(fetch)) {}

// Each distinct text goes to the engine once; later calls reuse the stored result. A fetch that
// throws stores nothing.
const db::Result& ProcedureRowReuse::fetched(const QString& sql) {
    auto found = results_.find(sql);
    if (found == results_.end())
        found = results_.emplace(sql, fetch_(sql)).first;
    return found->second;
}

std::optional<db::Result> ProcedureRowReuse::answer(const QString& sql) {
    // Captures: 1 the items, 2 the procedure, 3 and 4 its arguments (digits and dots only), 5 the
    // allocation table, 6 extra ON conditions, 7 the WHERE conditions, 8 the grouping.
    static const QRegularExpression shape(
        QStringLiteral(
            "^\\s*SELECT\\s+(.+?)\\s+FROM\\s+(RECEITA_NIVEL|DESPESA_NIVEL)\\s*"
            "\\(\\s*'([0-9.]*)'\\s*,\\s*'([0-9.]*)'\\s*\\)\\s+A\\s+INNER\\s+JOIN\\s+(RECDIS|DESDIS)\\s+B\\s+"
            "ON\\s+B\\.FICHA\\s*=\\s*A\\.FICHA(?:\\s+AND\\s+(.*?))?(?:\\s+WHERE\\s+(.*?))?"
            "(?:\\s+GROUP\\s+BY\\s+(.*?))?\\s*$"),
        kCaseless | QRegularExpression::DotMatchesEverythingOption);

    const QRegularExpressionMatch statement = shape.match(sql);
    if (!statement.hasMatch())
        return std::nullopt;
    const QString procedure = statement.captured(2).toUpper();
    const QString table = statement.captured(5).toUpper();
    // The procedure's full output for these arguments, shared by every statement that differs only
    // in items, conditions or grouping.
    const db::Result& rows = fetched(QStringLiteral("SELECT * FROM %1('%2','%3')")
                                         .arg(procedure, statement.captured(3), statement.captured(4)));
    const db::Result& allocations = fetched(QStringLiteral("SELECT * FROM ") + table);

    QList<Output> outputs;
    for (const QString& item : splitTopLevel(statement.captured(1), QLatin1Char(','))) {
        std::optional<Output> output = outputOf(item, rows, allocations);
        if (!output)
            return std::nullopt;
        outputs.append(*output);
    }
    QList<Condition> conditions;
    // For an inner join, conditions in ON and in WHERE filter alike, so both feed one list.
    for (const QString& part : {statement.captured(6), statement.captured(7)})
        if (!appendConditions(part, allocations, conditions))
            return std::nullopt;
    const bool grouped = !statement.captured(8).isEmpty();
    std::optional<QList<int>> grouping;
    if (grouped && !(grouping = fixedGrouping(statement.captured(8), allocations, conditions)))
        return std::nullopt;
    for (const Output& output : outputs)
        if (output.groupColumn >= 0 && !(grouping && grouping->contains(output.groupColumn)))
            return std::nullopt;  // the engine refuses a column it does not group by

    const int rowFicha = rows.columnIndex(QStringLiteral("FICHA"));
    const int allocationFicha = allocations.columnIndex(QStringLiteral("FICHA"));
    if (rowFicha < 0 || allocationFicha < 0)
        return std::nullopt;
    // Procedure rows with a null FICHA never join, so they are left out.
    QSet<qint64> procedureFichas;
    for (const db::Row& row : rows.rows)
        if (!row.at(rowFicha).isNull())
            procedureFichas.insert(row.at(rowFicha).toLongLong());
    QHash<qint64, int> matchingAllocations;    // FICHA -> how many allocation rows pass
    const db::Row* groupAllocation = nullptr;  // one of the allocations joined in the group
    for (const db::Row& allocation : allocations.rows) {
        const std::optional<bool> passing = passes(allocation, allocations, conditions);
        if (!passing)
            return std::nullopt;
        if (!*passing || allocation.at(allocationFicha).isNull())
            continue;
        const qint64 ficha = allocation.at(allocationFicha).toLongLong();
        ++matchingAllocations[ficha];
        // Only allocations that join at least one procedure row form the group; without grouping
        // no group row is needed.
        if (!grouping || !procedureFichas.contains(ficha))
            continue;
        // The group's columns equal their fixed values; the engine gives the text of one of its
        // rows, so rows that write it otherwise (trailing blanks) are left to the engine.
        if (groupAllocation)
            for (const int column : *grouping)
                if (allocation.at(column) != groupAllocation->at(column))
                    return std::nullopt;
        groupAllocation = &allocation;
    }

    // Column descriptions come first, since a grouped statement with no joined row still returns
    // them with no rows.
    db::Result result;
    for (const Output& output : outputs) {
        if (output.groupColumn >= 0) {
            result.columns.append(allocations.columns.at(output.groupColumn));
            continue;
        }
        db::Column column;
        column.name = output.name;
        column.type = db::ColumnType::Double;
        result.columns.append(column);
    }
    // Without grouping, the aggregate still gives one row, its sums null or 0 as coalesced.
    if (grouped && !groupAllocation)
        return result;  // no row joined: no group

    db::Row values;
    for (const Output& output : outputs) {
        if (output.groupColumn >= 0) {
            values.append(groupAllocation->at(output.groupColumn));
            continue;
        }
        // Sums in the order the procedure gives its rows, the order the engine's join reads them.
        QList<std::optional<double>> sums(output.terms.size());
        for (const db::Row& row : rows.rows) {
            if (row.at(rowFicha).isNull())
                continue;
            // An allocation count of 0 adds nothing; with two passing allocations of the same
            // FICHA, the row's value 5 adds 10.
            const int copies = matchingAllocations.value(row.at(rowFicha).toLongLong());
            for (int copy = 0; copy < copies; ++copy)
                for (qsizetype i = 0; i < output.terms.size(); ++i) {
                    const QVariant& value = row.at(output.terms.at(i).column);
                    if (!value.isNull())
                        sums[i] = sums[i].value_or(0.0) + value.toDouble();
                }
        }
        std::optional<double> total;
        // One null term makes the whole addition null, as in SQL; COALESCE on a term or on the
        // total turns null into 0 first.
        for (qsizetype i = 0; i < output.terms.size(); ++i) {
            const std::optional<double> term =
                output.terms.at(i).coalesced ? sums.at(i).value_or(0.0) : sums.at(i);
            if (!term) {
                total.reset();
                break;
            }
            total = i == 0 ? *term : *total + *term;
        }
        if (output.coalescedTotal)
            total = total.value_or(0.0);
        // The null total becomes a null QVariant in the row.
        values.append(total ? QVariant(*total) : QVariant());
    }
    result.rows.append(values);
    return result;
}

}  // namespace lrf::generator
