#include "generator/reuse/StatementText.h"

#include <QRegularExpression>

namespace lrf::generator {
namespace {

// Walks the text keeping track of parentheses and quoted text ('…' values, "…" names); calls
// visit(i, depth) for each character outside quotes, depth counting the parentheses open before it.
template <typename Visit>
void walkOutsideQuotes(const QString& text, Visit visit) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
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
        if (depth == 0 && c != QLatin1Char('(') && c != QLatin1Char(')'))
            visit(i);
    });
}

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

}  // namespace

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
        if (i < skipUntil || !text.at(i).isLetter())
            return;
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

QString outsideQuotesAndSubqueries(const QString& text) {
    static const QRegularExpression subquery(QStringLiteral("\\(\\s*SELECT\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString kept;
    int inside = -1;  // the depth of the subquery being left out
    walkOutsideQuotes(text, [&](qsizetype i, int depth) {
        const QChar c = text.at(i);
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
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

std::optional<bool> matchesLiteral(const db::Column& column, const QVariant& value, const QString& literal) {
    switch (column.type) {
        case db::ColumnType::Text:
            if (value.isNull())
                return false;
            return withoutTrailingBlanks(value.toString()) == withoutTrailingBlanks(literal);
        case db::ColumnType::Integer:
        case db::ColumnType::BigInt: {
            static const QRegularExpression integer(QStringLiteral("^\\s*[-+]?\\d{1,18}\\s*$"));
            if (!integer.match(literal).hasMatch())
                return std::nullopt;
            if (value.isNull())
                return false;
            return value.toLongLong() == literal.trimmed().toLongLong();
        }
        default:
            return std::nullopt;
    }
}

bool sameColumn(const db::Column& a, const db::Column& b) {
    return a.name == b.name && a.type == b.type && a.width == b.width && a.scale == b.scale &&
           a.nullable == b.nullable;
}

}  // namespace lrf::generator
