#include "generator/reuse/KeyFamilyReuse.h"

#include <QRegularExpression>
#include <QSet>

#include "common/Error.h"
#include "generator/reuse/StatementText.h"

namespace lrf::generator {

// What the reuse keeps of one family of statements.
struct StatementFamily {
    QStringList firstValues;
    QList<db::Column> columns;  // as the first statement gave them
    bool refused = false;
    QList<int> keys;    // candidates whose values varied; empty until the family is widened
    db::Result groups;  // the widened statement's rows, key columns last
    std::optional<db::Result> withoutRows;
};

namespace {

// A condition of the statement; a candidate key is "<alias>.<column> = '<value>'", the column
// qualified so that it names the same column in the select list and the grouping, or
// "EXTRACT(MONTH FROM <alias>.<column>) = '<value>'" (or YEAR, DAY): a month is a key too.
struct Condition {
    QString text;
    QString column;  // empty when not a candidate
    QString value;
};

// The parts of a statement the reuse understands.
struct Statement {
    QString items;
    QString from;
    QList<Condition> conditions;
    QString groupBy;  // empty when not grouped
    QString orderBy;
    QString shape;  // the text without the candidates' values
    QStringList values;
    QList<int> candidates;  // indexes of the candidate conditions, in order

    QString widened(const QList<int>& keys) const;
    QString withoutRows() const;
};

// Whether a select item adds rows up. Without grouping, one such item makes the statement give
// exactly one row: the engine refuses bare columns beside it.
bool anyItemAggregates(const QString& items) {
    static const QRegularExpression aggregate(QStringLiteral("\\b(SUM|COUNT|MIN|MAX|AVG)\\s*\\("),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& item : splitTopLevel(items, QLatin1Char(',')))
        if (aggregate.match(outsideQuotesAndSubqueries(item)).hasMatch())
            return true;
    return false;
}

std::optional<Statement> parsed(const QString& sql) {
    static const QRegularExpression candidate(
        QStringLiteral(
            "^(\\w+\\.\\w+|EXTRACT\\s*\\(\\s*(?:YEAR|MONTH|DAY)\\s+FROM\\s+\\w+\\.\\w+\\s*\\))\\s*=\\s*"
            "'([0-9.,/:_\\- ]*)'$"),
        QRegularExpression::CaseInsensitiveOption);
    const std::optional<SelectClauses> clauses = selectClauses(sql);
    if (!clauses)
        return std::nullopt;
    Statement statement;
    statement.items = clauses->items;
    statement.from = clauses->from;
    statement.groupBy = clauses->groupBy;
    statement.orderBy = clauses->orderBy;
    const QString& conditions = clauses->where;
    if (statement.groupBy.isEmpty() && !anyItemAggregates(statement.items))
        return std::nullopt;

    QStringList shape{statement.items, statement.from};
    for (const QString& piece : splitConjunction(conditions)) {
        Condition condition{piece.trimmed(), {}, {}};
        const QRegularExpressionMatch match = candidate.match(condition.text);
        if (match.hasMatch()) {
            condition.column = match.captured(1);
            condition.value = match.captured(2);
            statement.candidates.append(int(statement.conditions.size()));
            statement.values.append(condition.value);
            shape.append(condition.column + QStringLiteral(" = ?"));
        } else {
            shape.append(condition.text);
        }
        statement.conditions.append(condition);
    }
    if (statement.candidates.isEmpty())
        return std::nullopt;
    shape << statement.groupBy << statement.orderBy;
    statement.shape = shape.join(QLatin1Char('\n'));
    return statement;
}

// The statement without the key conditions (keys index the candidates), their columns selected
// after the items, so that positions in ORDER BY keep their meaning, and added to the grouping.
QString Statement::widened(const QList<int>& keys) const {
    QStringList keyColumns;
    QStringList selected{items};
    QStringList remaining;
    QSet<int> keyConditions;
    for (const int key : keys)
        keyConditions.insert(candidates.at(key));
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        if (!keyConditions.contains(int(i))) {
            remaining.append(conditions.at(i).text);
            continue;
        }
        keyColumns.append(conditions.at(i).column);
        selected.append(
            QStringLiteral("%1 AS LRF_CHAVE_%2").arg(conditions.at(i).column).arg(keyColumns.size()));
    }
    QString sql =
        QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
    if (!remaining.isEmpty())
        sql += QStringLiteral(" WHERE ") + remaining.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" GROUP BY ") + (groupBy.isEmpty() ? QString() : groupBy + QStringLiteral(", ")) +
           keyColumns.join(QStringLiteral(", "));
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

// The aggregate items over no rows: what the statement gives for keys that have no group.
QString Statement::withoutRows() const {
    return QStringLiteral("SELECT ") + items + QStringLiteral(" FROM ") + from +
           QStringLiteral(" WHERE 1 = 0");
}

bool sameColumns(const QList<db::Column>& expected, const QList<db::Column>& fetched) {
    if (fetched.size() < expected.size())
        return false;
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (!sameColumn(expected.at(i), fetched.at(i)))
            return false;
    return true;
}

// Sends the family's statement without its key conditions; false when the engine refuses it or
// describes its items otherwise than the first statement's.
bool widen(StatementFamily& family, const Statement& statement, const KeyFamilyReuse::Fetch& fetch) {
    try {
        family.groups = fetch(statement.widened(family.keys));
    } catch (const Error&) {
        return false;  // the engine takes each statement as written
    }
    const qsizetype items = family.columns.size();
    if (family.groups.columns.size() != items + family.keys.size() ||
        !sameColumns(family.columns, family.groups.columns))
        return false;
    for (qsizetype key = items; key < family.groups.columns.size(); ++key) {
        const db::ColumnType type = family.groups.columns.at(key).type;
        if (type != db::ColumnType::Text && type != db::ColumnType::Integer && type != db::ColumnType::BigInt)
            return false;
    }
    return true;
}

// The statement's rows taken from its family's groups.
std::optional<db::Result> fromGroups(StatementFamily& family, const Statement& statement,
                                     const KeyFamilyReuse::Fetch& fetch) {
    const qsizetype items = family.columns.size();
    db::Result result;
    result.columns = family.columns;
    for (const db::Row& row : family.groups.rows) {
        bool equal = true;
        for (qsizetype key = 0; key < family.keys.size() && equal; ++key) {
            const std::optional<bool> matches =
                matchesLiteral(family.groups.columns.at(items + key), row.at(items + key),
                               statement.values.at(family.keys.at(key)));
            if (!matches)
                return std::nullopt;
            equal = *matches;
        }
        if (equal)
            result.rows.append(row.first(items));
    }
    if (!statement.groupBy.isEmpty())
        return result;
    if (result.rows.size() == 1)
        return result;
    if (!result.rows.isEmpty())
        return std::nullopt;
    if (!family.withoutRows) {
        try {
            family.withoutRows = fetch(statement.withoutRows());
        } catch (const Error&) {
            family.refused = true;
            return std::nullopt;
        }
        if (family.withoutRows->rows.size() != 1 || family.withoutRows->columns.size() != items ||
            !sameColumns(family.columns, family.withoutRows->columns)) {
            family.refused = true;
            return std::nullopt;
        }
    }
    return *family.withoutRows;
}

}  // namespace

KeyFamilyReuse::KeyFamilyReuse(Fetch fetch) : fetch_(std::move(fetch)) {}

KeyFamilyReuse::~KeyFamilyReuse() = default;

std::optional<db::Result> KeyFamilyReuse::answer(const QString& sql) {
    const std::optional<Statement> statement = parsed(sql);
    if (!statement)
        return std::nullopt;
    const auto found = families_.find(statement->shape);
    if (found == families_.end()) {
        db::Result result = fetch_(sql);
        auto family = std::make_unique<StatementFamily>();
        family->firstValues = statement->values;
        family->columns = result.columns;
        families_.emplace(statement->shape, std::move(family));
        return result;
    }
    StatementFamily& family = *found->second;
    if (family.refused)
        return std::nullopt;
    // Every value that differs from the first statement's is a key; a statement that changes a
    // value the family had kept fixed widens it again with that key added.
    QList<int> keys;
    for (int i = 0; i < statement->values.size(); ++i)
        if (family.keys.contains(i) || statement->values.at(i) != family.firstValues.at(i))
            keys.append(i);
    if (keys.isEmpty())
        return std::nullopt;  // the same statement again
    if (keys != family.keys) {
        family.keys = keys;
        if (!widen(family, *statement, fetch_)) {
            family.refused = true;
            return std::nullopt;
        }
    }
    return fromGroups(family, *statement, fetch_);
}

}  // namespace lrf::generator
