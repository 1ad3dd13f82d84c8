/*
 * Reads statement text with a scanner rather than a parser. walkOutsideQuotes tracks the quote
 * state and the parenthesis depth, and every other helper builds on it, so nothing inside '…', "…"
 * or parentheses is ever split, taken as a word or read as a clause. selectClauses cuts a
 * statement into its clauses from the top-level words and gives nothing for any form it does not
 * recognize. matchesLiteral and the column comparisons supply the value rules the reuse answers
 * by.
 */
#include "generator/reuse/StatementText.h"

#include <QRegularExpression>
#include <QSet>

namespace lrf::generator {
namespace {

// Walks the text keeping track of parentheses and quoted text ('…' values, "…" names); calls
// visit(i, depth) for each character outside quotes, depth counting the parentheses open before it.
template <typename Visit>
void walkOutsideQuotes(const QString& text, Visit visit) {
    // Parenthesis depth outside quotes; a QChar that is null means the walk is not inside quotes.
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            // The same character closes the quote, so a doubled quote inside a value just closes
            // and reopens it: in 'O''B' the state is right at the end.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        // Visited before the depth changes, so in "(a)" the '(' is seen at depth 0, and both 'a'
        // and ')' at depth 1.
        visit(i, depth);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
    }
}

// Calls visit(i) for each character at the top level, parentheses aside.
template <typename Visit>
void walkTopLevel(const QString& text, Visit visit) {
    walkOutsideQuotes(text, [&](qsizetype i, int depth) {
        const QChar c = text.at(i);
        // The outermost '(' is visited at depth 0, so the parentheses are left out explicitly.
        if (depth == 0 && c != QLatin1Char('(') && c != QLatin1Char(')'))
            visit(i);
    });
}

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Words that make a select one of another form than SelectClauses describes.
const QSet<QString> kOtherFormWords{
    QStringLiteral("DISTINCT"), QStringLiteral("FIRST"), QStringLiteral("SKIP"),  QStringLiteral("ALL"),
    QStringLiteral("HAVING"),   QStringLiteral("UNION"), QStringLiteral("PLAN"),  QStringLiteral("ROWS"),
    QStringLiteral("FOR"),      QStringLiteral("WITH"),  QStringLiteral("INTO"),  QStringLiteral("OR"),
    QStringLiteral("BETWEEN"),  QStringLiteral("CASE"),  QStringLiteral("LIMIT"), QStringLiteral("FETCH"),
    QStringLiteral("OFFSET"),   QStringLiteral("SELECT")};

// The word at index i followed by the word "BY".
bool isClause(const QList<TopLevelWord>& words, qsizetype i, const char* first) {
    // The bound check keeps a trailing GROUP or ORDER from reading past the list.
    return words.at(i).upper == QLatin1String(first) && i + 1 < words.size() &&
           words.at(i + 1).upper == QLatin1String("BY");
}

}  // namespace

// "a,(b,c),d" gives "a", "(b,c)", "d"; text without the separator gives one piece, and a trailing
// separator gives an empty last piece.
QStringList splitTopLevel(const QString& text, QChar separator) {
    QStringList pieces;
    qsizetype start = 0;
    walkTopLevel(text, [&](qsizetype i) {
        if (text.at(i) == separator) {
            pieces.append(text.mid(start, i - start));
            start = i + 1;
        }
    });
    pieces.append(text.mid(start));
    return pieces;
}

QList<TopLevelWord> topLevelWords(const QString& text) {
    QList<TopLevelWord> words;
    qsizetype skipUntil = 0;
    walkTopLevel(text, [&](qsizetype i) {
        // skipUntil stops the rest of a word from starting a new one; a piece starting with a
        // digit is never a word.
        if (i < skipUntil || !text.at(i).isLetter())
            return;
        // In "B.FICHA" only B is a word; FICHA follows a '.'.
        if (i > 0 && (isWordCharacter(text.at(i - 1)) || text.at(i - 1) == QLatin1Char('.')))
            return;
        qsizetype end = i;
        while (end < text.size() && isWordCharacter(text.at(end)))
            ++end;
        words.append({text.mid(i, end - i).toUpper(), i});
        skipUntil = end;
    });
    return words;
}

// Pieces are not trimmed: "X = 1 AND Y = 2" gives "X = 1 " and " Y = 2".
QStringList splitConjunction(const QString& text) {
    QStringList pieces;
    qsizetype start = 0;
    for (const TopLevelWord& word : topLevelWords(text)) {
        if (word.upper != QLatin1String("AND"))
            continue;
        pieces.append(text.mid(start, word.at - start));
        start = word.at + 3;
    }
    pieces.append(text.mid(start));
    return pieces;
}

std::optional<SelectClauses> selectClauses(const QString& sql) {
    const QString text = sql.trimmed();
    const QList<TopLevelWord> words = topLevelWords(text);
    // After the trim, SELECT must be the statement's first word, at index 0.
    if (words.isEmpty() || words.first().upper != QLatin1String("SELECT") || words.first().at != 0)
        return std::nullopt;
    qsizetype from = -1, where = -1, group = -1, order = -1;
    // A clause word found before the last clause taken, such as WHERE ahead of FROM, rejects the
    // statement, as does a clause that appears twice.
    qsizetype last = 0;  // the clauses come in this order, each once
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words.at(i).upper;
        if (kOtherFormWords.contains(word))
            return std::nullopt;
        qsizetype* clause = nullptr;
        if (word == QLatin1String("FROM"))
            clause = &from;
        else if (word == QLatin1String("WHERE"))
            clause = &where;
        else if (isClause(words, i, "GROUP"))
            clause = &group;
        else if (isClause(words, i, "ORDER"))
            clause = &order;
        if (!clause)
            continue;
        if (*clause >= 0 || i < last)
            return std::nullopt;
        *clause = i;
        last = i;
    }
    if (from < 0 || where < 0)
        return std::nullopt;
    // Skips the keyword itself: 4 for FROM, 5 for WHERE, 2 for the BY word that follows GROUP or
    // ORDER.
    const auto start = [&](qsizetype word, int length) { return words.at(word).at + length; };
    // A clause ends where the first of the following clauses present begins, or else at the end of
    // the text.
    const auto end = [&](std::initializer_list<qsizetype> following) {
        for (const qsizetype word : following)
            if (word >= 0)
                return words.at(word).at;
        return text.size();
    };
    SelectClauses clauses;
    // 6 is the length of "SELECT", which starts at 0.
    clauses.items = text.mid(6, words.at(from).at - 6).trimmed();
    clauses.from = text.mid(start(from, 4), end({where}) - start(from, 4)).trimmed();
    clauses.where = text.mid(start(where, 5), end({group, order}) - start(where, 5)).trimmed();
    if (group >= 0)
        clauses.groupBy = text.mid(start(group + 1, 2), end({order}) - start(group + 1, 2)).trimmed();
    if (order >= 0)
        clauses.orderBy = text.mid(start(order + 1, 2)).trimmed();
    return clauses;
}

QString outsideQuotesAndSubqueries(const QString& text) {
    static const QRegularExpression subquery(QStringLiteral("\\(\\s*SELECT\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString kept;
    int inside = -1;  // the depth of the subquery being left out
    // "A + (SELECT X FROM T) + 1" gives "A +  + 1"; quoted characters, with their quote marks, are
    // never visited and so never kept.
    walkOutsideQuotes(text, [&](qsizetype i, int depth) {
        const QChar c = text.at(i);
        // The '(' is visited at the outer depth and its matching ')' at depth + 1, hence inside =
        // depth + 1; the '(' itself is then left out too.
        if (inside < 0 && c == QLatin1Char('(') &&
            subquery
                .match(text, i, QRegularExpression::NormalMatch,
                       QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch())
            inside = depth + 1;
        if (inside < 0)
            kept.append(c);
        else if (c == QLatin1Char(')') && depth == inside)
            inside = -1;
    });
    return kept;
}

QString unwrapped(QString text) {
    // Repeats until no wrapper is left: "((a))" becomes "a".
    for (;;) {
        text = text.trimmed();
        if (!text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')')))
            return text;
        int depth = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('('))
                ++depth;
            else if (text.at(i) == QLatin1Char(')') && --depth == 0 && i + 1 < text.size())
                return text;  // the first parenthesis closes before the end: "(a) + (b)"
        }
        text = text.mid(1, text.size() - 2);
    }
}

QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    // Only spaces count as trailing blanks; tabs stay.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

std::optional<bool> matchesLiteral(const db::Column& column, const QVariant& value, const QString& literal) {
    switch (column.type) {
        case db::ColumnType::Text:
            // A null text fails the condition rather than going to the engine.
            if (value.isNull())
                return false;
            return withoutTrailingBlanks(value.toString()) == withoutTrailingBlanks(literal);
        case db::ColumnType::Integer:
        case db::ColumnType::BigInt: {
            // At most 18 digits, so toLongLong cannot overflow; a literal such as '1.5', or one of
            // 19 digits, goes to the engine.
            static const QRegularExpression integer(QStringLiteral("^\\s*[-+]?\\d{1,18}\\s*$"));
            if (!integer.match(literal).hasMatch())
                return std::nullopt;
            if (value.isNull())
                return false;
            return value.toLongLong() == literal.trimmed().toLongLong();
        }
        default:
            // Columns of any other type, such as decimals and dates, always go to the engine.
            return std::nullopt;
    }
}

bool sameColumn(const db::Column& a, const db::Column& b) {
    // sameValues plus the name and the nullability.
    return a.name == b.name && sameValues(a, b) && a.nullable == b.nullable;
}

bool sameValues(const db::Column& a, const db::Column& b) {
    return a.type == b.type && a.width == b.width && a.scale == b.scale;
}

}  // namespace lrf::generator
