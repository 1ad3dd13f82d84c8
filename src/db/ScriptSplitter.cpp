/*
 * Cuts an SQL script into statements in one left-to-right pass. splitSqlScript copies characters
 * into the statement being built, copying quoted runs whole and skipping comments, and at each
 * terminator hands the text to finish. finish trims it, drops it when blank, and asks
 * newTerminator whether it is a SET TERM command. If so, the terminator changes for the rest of
 * the script and the command itself is not returned.
 */
#include "db/ScriptSplitter.h"

#include <QRegularExpression>

namespace lrf::db {

namespace {

// `SET TERM X` as it stands once the old terminator has been cut off.
QString newTerminator(const QString& statement) {
    // Anchored at both ends, so SET TERM counts only as a whole statement: with ";" as terminator,
    // "SET TERM ^ ;" arrives here as "SET TERM ^" and yields "^".
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = setTerm.match(statement);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

QStringList splitSqlScript(const QString& script) {
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;

    const auto finish = [&] {
        const QString trimmed = current.trimmed();
        current.clear();
        if (trimmed.isEmpty())
            return;
        const QString changed = newTerminator(trimmed);
        if (!changed.isEmpty())
            terminator = changed;
        else
            statements.append(trimmed);
    };

    const qsizetype size = script.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = script.at(i);
        if (c == u'\'' || c == u'"') {
            // A quoted string or identifier; a doubled quote stays inside it.
            qsizetype end = i + 1;
            while (end < size) {
                if (script.at(end) == c) {
                    // 'it''s' is copied as one run, because a doubled quote moves end past both
                    // quotes instead of closing the run.
                    if (end + 1 < size && script.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // An unclosed quote runs to the end of the script.
            const qsizetype stop = end < size ? end + 1 : size;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (c == u'-' && i + 1 < size && script.at(i + 1) == u'-') {
            // The newline is not consumed here; the next pass copies it, so the words on either
            // side of the comment stay apart.
            while (i < size && script.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < size && script.at(i + 1) == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? size : end + 2;
            current += u' ';  // keeps the words on either side apart
        } else if (QStringView(script).mid(i, terminator.size()).compare(terminator, Qt::CaseInsensitive) ==
                   0) {
            // Checked after quotes and comments, so a terminator inside either never ends a
            // statement; the comparison ignores case.
            i += terminator.size();
            finish();
        } else {
            current += c;
            ++i;
        }
    }
    finish();
    return statements;
}

}  // namespace lrf::db
