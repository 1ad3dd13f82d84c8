#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "db/Database.h"

namespace lrf::generator {

// Reading the figure statements as the reuse of a run needs them: pieces of text at the top
// level (outside parentheses and quotes) and values compared the way the engine compares them.

// Pieces of text separated by separator at the top level.
QStringList splitTopLevel(const QString& text, QChar separator);

// The conditions of a conjunction "a AND b AND c", split on the word AND at the top level.
QStringList splitConjunction(const QString& text);

// A word at the top level and where it starts.
struct TopLevelWord {
    QString upper;
    qsizetype at = 0;
};
// The words (letters, digits, "_" and "$", starting with a letter) at the top level, in order;
// a name after a "." (a qualified column) is not one.
QList<TopLevelWord> topLevelWords(const QString& text);

// The clauses of a select of the simple form
//
//   SELECT <items> FROM <from> WHERE <where> [GROUP BY <groupBy>] [ORDER BY <orderBy>]
//
// each once and in this order at the top level, with no DISTINCT, UNION, HAVING, OR, BETWEEN,
// CASE or the like at the top level (an OR or a BETWEEN makes an AND no conjunction, a CASE may
// hide one); nothing for a statement of any other form.
struct SelectClauses {
    QString items;
    QString from;
    QString where;
    QString groupBy;  // empty when not grouped
    QString orderBy;  // empty when not ordered
};
std::optional<SelectClauses> selectClauses(const QString& sql);

// The text without its quoted parts and its subqueries "(SELECT …)".
QString outsideQuotesAndSubqueries(const QString& text);

// The text without blanks around it and without parentheses that wrap all of it.
QString unwrapped(QString text);

// A text as the engine compares it: trailing blanks do not count.
QString withoutTrailingBlanks(const QString& text);

// Whether a fetched value equals the quoted literal by the engine's comparison (text without
// trailing blanks; an integer column with the literal read as an integer; a null matches
// nothing); nothing when the engine would convert the literal in a way this does not reproduce.
std::optional<bool> matchesLiteral(const db::Column& column, const QVariant& value, const QString& literal);

// Whether two fetched columns are described alike (name, type, width, scale, nullability).
bool sameColumn(const db::Column& a, const db::Column& b);

// Whether two fetched columns hold values alike (type, width, scale), whatever their names.
bool sameValues(const db::Column& a, const db::Column& b);

}  // namespace lrf::generator
