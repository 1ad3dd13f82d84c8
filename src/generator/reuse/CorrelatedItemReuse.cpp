#include "generator/reuse/CorrelatedItemReuse.h"

#include <QRegularExpression>

#include "common/Error.h"
#include "generator/reuse/StatementText.h"

namespace lrf::generator {
namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

// A statement taken apart.
struct Parts {
    QString form;               // the text with every quoted value left out
    QString outer;              // without the subqueries and the ordering
    QList<int> outerPositions;  // the places of the outer statement's items in the select list
    QStringList subqueries;     // with the fixed values written in
    QList<int> subqueryPositions;
};

// The subquery of a select item "(SELECT …) AS <name>", without its parentheses.
std::optional<QString> subqueryOf(const QString& item) {
    static const QRegularExpression named(QStringLiteral("^(.*)\\s+AS\\s+\\w+\\s*$"),
                                          kCaseless | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression select(QStringLiteral("^SELECT\\b"), kCaseless);
    const QRegularExpressionMatch match = named.match(item);
    if (!match.hasMatch())
        return std::nullopt;
    const QString expression = match.captured(1).trimmed();
    const QString inside = unwrapped(expression);
    if (inside.size() == expression.size() || !select.match(inside).hasMatch())
        return std::nullopt;  // not one subquery in parentheses
    return inside;
}

// The values the conditions "<alias>.<column> = '<value>'" fix, by "ALIAS.COLUMN" in capitals, with
// their quotes. Values of digits and punctuation only, which collations compare as written.
QHash<QString, QString> fixedValues(const QString& where) {
    static const QRegularExpression fixed(QStringLiteral("^(\\w+\\.\\w+)\\s*=\\s*('[0-9.,/:_\\- ]*')$"));
    QHash<QString, QString> values;
    for (const QString& piece : splitConjunction(where)) {
        const QRegularExpressionMatch match = fixed.match(piece.trimmed());
        if (match.hasMatch())
            values.insert(match.captured(1).toUpper(), match.captured(2));
    }
    return values;
}

// The names the statement qualifies its columns with (its tables and their aliases), in capitals.
QSet<QString> qualifiersOf(const QString& text) {
    static const QRegularExpression qualified(QStringLiteral("\\b(\\w+)\\.\\w+"));
    QSet<QString> qualifiers;
    for (const QRegularExpressionMatch& match : qualified.globalMatch(outsideQuotesAndSubqueries(text)))
        qualifiers.insert(match.captured(1).toUpper());
    return qualifiers;
}

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Whether the column at [start, end) of the text is compared there with a column of the same name
// and another qualifier: "D.FUNCAO = B.FUNCAO" or "B.FUNCAO = D.FUNCAO".
bool comparedWithNamesake(const QString& text, qsizetype start, qsizetype end, const QString& column,
                          const QSet<QString>& outerQualifiers) {
    static const QRegularExpression before(QStringLiteral("(\\w+)\\.(\\w+)\\s*=\\s*$"));
    static const QRegularExpression after(QStringLiteral("^\\s*=\\s*(\\w+)\\.(\\w+)\\b"));
    const auto namesake = [&](const QRegularExpressionMatch& match) {
        return match.hasMatch() && match.captured(2).compare(column, Qt::CaseInsensitive) == 0 &&
               !outerQualifiers.contains(match.captured(1).toUpper());
    };
    return namesake(before.match(text.left(start))) || namesake(after.match(text.mid(end)));
}

// The subquery with the statement's columns it names written as their fixed values; nothing when it
// names another of the statement's columns, names one outside a comparison with its namesake, or
// uses one of the statement's qualifiers as a name of its own.
std::optional<QString> withFixedValues(const QString& subquery, const QSet<QString>& outerQualifiers,
                                       const QHash<QString, QString>& fixed) {
    QString written;
    qsizetype i = 0;
    while (i < subquery.size()) {
        const QChar c = subquery.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = subquery.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? subquery.size() : close + 1;
            written += subquery.mid(i, end - i);
            i = end;
            continue;
        }
        const bool wordStart =
            c.isLetter() &&
            (i == 0 || (!isWordCharacter(subquery.at(i - 1)) && subquery.at(i - 1) != QLatin1Char('.')));
        if (!wordStart) {
            written += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < subquery.size() && isWordCharacter(subquery.at(end)))
            ++end;
        const QString word = subquery.mid(i, end - i).toUpper();
        if (!outerQualifiers.contains(word)) {
            written += subquery.mid(i, end - i);
            i = end;
            continue;
        }
        if (end >= subquery.size() || subquery.at(end) != QLatin1Char('.'))
            return std::nullopt;  // the subquery's own table or alias of that name
        qsizetype columnEnd = end + 1;
        while (columnEnd < subquery.size() && isWordCharacter(subquery.at(columnEnd)))
            ++columnEnd;
        const QString column = subquery.mid(end + 1, columnEnd - end - 1);
        const auto value = fixed.constFind(word + QLatin1Char('.') + column.toUpper());
        if (value == fixed.constEnd() ||
            !comparedWithNamesake(subquery, i, columnEnd, column, outerQualifiers))
            return std::nullopt;
        written += *value;
        i = columnEnd;
    }
    return written;
}

std::optional<Parts> takenApart(const QString& sql) {
    static const QRegularExpression quoted(QStringLiteral("'(?:[^']|'')*'"));
    // Most statements have no subquery in their select list, or only in their conditions: the
    // first subquery must come before the first FROM (one after a FROM inside an earlier item, as
    // in EXTRACT(MONTH FROM …), leaves the statement to the engine).
    static const QRegularExpression firstSubquery(QStringLiteral("\\(\\s*SELECT\\b"), kCaseless);
    static const QRegularExpression firstFrom(QStringLiteral("\\bFROM\\b"), kCaseless);
    const qsizetype firstSubqueryAt = firstSubquery.match(sql).capturedStart();
    if (firstSubqueryAt < 0 || firstFrom.match(sql).capturedStart() < firstSubqueryAt)
        return std::nullopt;
    const std::optional<SelectClauses> clauses = selectClauses(sql);
    if (!clauses)
        return std::nullopt;
    const QHash<QString, QString> fixed = fixedValues(clauses->where);
    const QSet<QString> outerQualifiers = qualifiersOf(
        QStringList{clauses->items, clauses->from, clauses->where, clauses->groupBy}.join(QLatin1Char(' ')));

    Parts parts;
    QStringList outerItems;
    const QStringList items = splitTopLevel(clauses->items, QLatin1Char(','));
    for (int position = 0; position < items.size(); ++position) {
        const std::optional<QString> subquery = subqueryOf(items.at(position));
        if (!subquery) {
            outerItems.append(items.at(position).trimmed());
            parts.outerPositions.append(position);
            continue;
        }
        const std::optional<QString> written = withFixedValues(*subquery, outerQualifiers, fixed);
        if (!written)
            return std::nullopt;
        parts.subqueries.append(*written);
        parts.subqueryPositions.append(position);
    }
    if (parts.subqueries.isEmpty() || outerItems.isEmpty())
        return std::nullopt;
    parts.outer = QStringLiteral("SELECT ") + outerItems.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + clauses->from + QStringLiteral(" WHERE ") + clauses->where;
    if (!clauses->groupBy.isEmpty())
        parts.outer += QStringLiteral(" GROUP BY ") + clauses->groupBy;
    parts.form = QString(sql).replace(quoted, QStringLiteral("?"));
    return parts;
}

// The statement's rows put together from its parts; nothing when a part gives more than the
// statement's place for it holds or is described otherwise than the form's column there.
std::optional<db::Result> putTogether(const Parts& parts, const QList<db::Column>& columns,
                                      const CorrelatedItemReuse::Fetch& part) {
    const db::Result outer = part(parts.outer);
    if (outer.columns.size() != parts.outerPositions.size() || outer.rows.size() > 1)
        return std::nullopt;
    for (qsizetype i = 0; i < outer.columns.size(); ++i)
        if (!sameValues(outer.columns.at(i), columns.at(parts.outerPositions.at(i))))
            return std::nullopt;
    db::Result result;
    result.columns = columns;
    if (outer.rows.isEmpty())
        return result;
    db::Row row(columns.size());
    for (qsizetype i = 0; i < outer.columns.size(); ++i)
        row[parts.outerPositions.at(i)] = outer.rows.first().at(i);
    for (qsizetype i = 0; i < parts.subqueries.size(); ++i) {
        const int position = parts.subqueryPositions.at(i);
        const db::Result value = part(parts.subqueries.at(i));
        // More than one row: the engine refuses the statement, as written it says so.
        if (value.columns.size() != 1 || value.rows.size() > 1 ||
            !sameValues(value.columns.first(), columns.at(position)))
            return std::nullopt;
        row[position] = value.rows.isEmpty() ? QVariant() : value.rows.first().first();
    }
    result.rows.append(row);
    return result;
}

}  // namespace

CorrelatedItemReuse::CorrelatedItemReuse(Fetch fetch, Fetch part)
    : fetch_(std::move(fetch)), part_(std::move(part)) {}

std::optional<db::Result> CorrelatedItemReuse::answer(const QString& sql) {
    const std::optional<Parts> parts = takenApart(sql);
    if (!parts || refused_.contains(parts->form))
        return std::nullopt;
    const auto form = forms_.constFind(parts->form);
    if (form == forms_.constEnd()) {
        db::Result result = fetch_(sql);
        forms_.insert(parts->form, result.columns);
        return result;
    }
    // A copy: the parts may take apart statements of other forms, which adds to forms_.
    const QList<db::Column> columns = *form;
    try {
        return putTogether(*parts, columns, part_);
    } catch (const Error&) {
        refused_.insert(parts->form);  // the engine takes each statement of the form as written
        return std::nullopt;
    }
}

}  // namespace lrf::generator
