#include "generator/reuse/ProcedureRowReuse.h"

#include <QRegularExpression>

#include "generator/reuse/StatementText.h"

namespace lrf::generator {
namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

struct Condition {
    int column = -1;  // in the allocation table
    QString value;
};

struct SumTerm {
    int column = -1;  // in the procedure's rows
    bool coalesced = false;
};

// A select item: name and the sum terms it adds up.
struct Output {
    QString name;
    QList<SumTerm> terms;
};

// "<sum> AS <name>", where <sum> adds SUM(A.x) and COALESCE(SUM(A.x),0) terms.
std::optional<Output> outputOf(const QString& item, const db::Result& rows) {
    static const QRegularExpression named(QStringLiteral("^(.*)\\s+AS\\s+(\\w+)\\s*$"),
                                          kCaseless | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression term(
        QStringLiteral("^(?:(COALESCE)\\s*\\(\\s*SUM\\s*\\(\\s*A\\.(\\w+)\\s*\\)\\s*,\\s*0\\s*\\)|SUM\\s*\\("
                       "\\s*A\\.(\\w+)\\s*\\))$"),
        kCaseless);
    const QRegularExpressionMatch match = named.match(item);
    if (!match.hasMatch())
        return std::nullopt;
    Output output;
    output.name = match.captured(2).toUpper();
    for (const QString& text : splitTopLevel(unwrapped(match.captured(1)), QLatin1Char('+'))) {
        const QRegularExpressionMatch sum = term.match(unwrapped(text));
        if (!sum.hasMatch())
            return std::nullopt;
        SumTerm each;
        each.coalesced = !sum.captured(1).isEmpty();
        each.column = rows.columnIndex(each.coalesced ? sum.captured(2) : sum.captured(3));
        if (each.column < 0)
            return std::nullopt;
        output.terms.append(each);
    }
    return output;
}

// Conditions "B.<column> = '<value>'" joined by AND; false for anything else.
bool appendConditions(const QString& text, const db::Result& allocations, QList<Condition>& conditions) {
    static const QRegularExpression condition(QStringLiteral("^\\s*B\\.(\\w+)\\s*=\\s*'((?:[^']|'')*)'\\s*$"),
                                              kCaseless);
    if (text.trimmed().isEmpty())
        return true;
    const QStringList pieces = splitConjunction(text);
    for (const QString& piece : pieces) {
        const QRegularExpressionMatch match = condition.match(piece);
        if (!match.hasMatch())
            return false;
        Condition each{allocations.columnIndex(match.captured(1)),
                       match.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"))};
        if (each.column < 0)
            return false;
        conditions.append(each);
    }
    return true;
}

}  // namespace

ProcedureRowReuse::ProcedureRowReuse(Fetch fetch) : fetch_(std::move(fetch)) {}

const db::Result& ProcedureRowReuse::fetched(const QString& sql) {
    auto found = results_.constFind(sql);
    if (found == results_.constEnd())
        found = results_.insert(sql, fetch_(sql));
    return *found;
}

std::optional<db::Result> ProcedureRowReuse::answer(const QString& sql) {
    static const QRegularExpression shape(
        QStringLiteral(
            "^\\s*SELECT\\s+(.+?)\\s+FROM\\s+(RECEITA_NIVEL|DESPESA_NIVEL)\\s*"
            "\\(\\s*'([0-9.]*)'\\s*,\\s*'([0-9.]*)'\\s*\\)\\s+A\\s+INNER\\s+JOIN\\s+(RECDIS|DESDIS)\\s+B\\s+"
            "ON\\s+B\\.FICHA\\s*=\\s*A\\.FICHA(?:\\s+AND\\s+(.*?))?(?:\\s+WHERE\\s+(.*?))?\\s*$"),
        kCaseless | QRegularExpression::DotMatchesEverythingOption);

    const QRegularExpressionMatch statement = shape.match(sql);
    if (!statement.hasMatch())
        return std::nullopt;
    const QString procedure = statement.captured(2).toUpper();
    const QString table = statement.captured(5).toUpper();
    const db::Result& rows = fetched(QStringLiteral("SELECT * FROM %1('%2','%3')")
                                         .arg(procedure, statement.captured(3), statement.captured(4)));
    const db::Result& allocations = fetched(QStringLiteral("SELECT * FROM ") + table);

    QList<Output> outputs;
    for (const QString& item : splitTopLevel(statement.captured(1), QLatin1Char(','))) {
        std::optional<Output> output = outputOf(item, rows);
        if (!output)
            return std::nullopt;
        outputs.append(*output);
    }
    QList<Condition> conditions;
    for (const QString& part : {statement.captured(6), statement.captured(7)})
        if (!appendConditions(part, allocations, conditions))
            return std::nullopt;

    const int rowFicha = rows.columnIndex(QStringLiteral("FICHA"));
    const int allocationFicha = allocations.columnIndex(QStringLiteral("FICHA"));
    if (rowFicha < 0 || allocationFicha < 0)
        return std::nullopt;
    QHash<qint64, int> matchingAllocations;  // FICHA -> how many allocation rows pass
    for (const db::Row& allocation : allocations.rows) {
        bool passes = !allocation.at(allocationFicha).isNull();
        for (const Condition& each : conditions) {
            const std::optional<bool> equal =
                matchesLiteral(allocations.columns.at(each.column), allocation.at(each.column), each.value);
            if (!equal)
                return std::nullopt;
            passes = passes && *equal;
        }
        if (passes)
            ++matchingAllocations[allocation.at(allocationFicha).toLongLong()];
    }

    db::Result result;
    db::Row values;
    for (const Output& output : outputs) {
        // Sums in the order the procedure gives its rows, the order the engine's join reads them.
        QList<std::optional<double>> sums(output.terms.size());
        for (const db::Row& row : rows.rows) {
            if (row.at(rowFicha).isNull())
                continue;
            const int copies = matchingAllocations.value(row.at(rowFicha).toLongLong());
            for (int copy = 0; copy < copies; ++copy)
                for (qsizetype i = 0; i < output.terms.size(); ++i) {
                    const QVariant& value = row.at(output.terms.at(i).column);
                    if (!value.isNull())
                        sums[i] = sums[i].value_or(0.0) + value.toDouble();
                }
        }
        std::optional<double> total;
        for (qsizetype i = 0; i < output.terms.size(); ++i) {
            const std::optional<double> term =
                output.terms.at(i).coalesced ? sums.at(i).value_or(0.0) : sums.at(i);
            if (!term) {
                total.reset();
                break;
            }
            total = i == 0 ? *term : *total + *term;
        }
        db::Column column;
        column.name = output.name;
        column.type = db::ColumnType::Double;
        result.columns.append(column);
        values.append(total ? QVariant(*total) : QVariant());
    }
    result.rows.append(values);
    return result;
}

}  // namespace lrf::generator
