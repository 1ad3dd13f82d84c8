/*
 * Turns a header and rows of strings into printable text, either tab-separated lines or columns
 * padded to a shared width, and reports whether standard output is a terminal so a caller can
 * choose between the two. The aligned form scans every column before writing any line, then
 * renders the header and each row with the same widths and alignment.
 */
#include "cli/TextTable.h"

#include <unistd.h>
#include <algorithm>

namespace lrf::cli {
namespace {

bool isNumber(const QString& text) {
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

}  // namespace

QString TextTable::text(bool aligned) const {
    return aligned ? alignedColumns() : tabSeparated();
}

QString TextTable::tabSeparated() const {
    QString text = header_.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& row : rows_)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

QString TextTable::alignedColumns() const {
    QList<qsizetype> widths;
    QList<bool> numeric;
    // Short rows read as empty cells. A column is right-justified only when it has a non-empty
    // cell and every non-empty cell parses as a double: "3", "" and "4.5" make it numeric, while
    // an all-empty column stays left-aligned.
    for (qsizetype column = 0; column < header_.size(); ++column) {
        qsizetype width = header_.at(column).size();
        bool anyValue = false;
        bool allNumbers = true;
        for (const QStringList& row : rows_) {
            const QString value = row.value(column);
            width = std::max(width, value.size());
            anyValue = anyValue || !value.isEmpty();
            allNumbers = allNumbers && (value.isEmpty() || isNumber(value));
        }
        widths.append(width);
        numeric.append(anyValue && allNumbers);
    }
    const auto line = [&](const QStringList& values) {
        QStringList cells;
        for (qsizetype column = 0; column < header_.size(); ++column) {
            const QString value = values.value(column);
            cells.append(numeric.at(column) ? value.rightJustified(widths.at(column))
                                            : value.leftJustified(widths.at(column)));
        }
        QString text = cells.join(QStringLiteral("  "));
        // Left-justified last columns pad with blanks, which are stripped here so that no line
        // ends in spaces.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text + QLatin1Char('\n');
    };
    QString text = line(header_);
    for (const QStringList& row : rows_)
        text += line(row);
    return text;
}

bool standardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace lrf::cli
