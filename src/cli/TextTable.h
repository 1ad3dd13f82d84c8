#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lrf::cli {

// A table printed on standard output: aligned columns for a person at a terminal, lines of
// tab-separated values (the column names first) for a script or a file.
class TextTable {
public:
    explicit TextTable(QStringList header) : header_(std::move(header)) {}
    void addRow(QStringList values) { rows_.append(std::move(values)); }

    // Aligned: columns two blanks apart, columns of numbers to the right.
    QString text(bool aligned) const;

private:
    QString tabSeparated() const;
    QString alignedColumns() const;

    QStringList header_;
    QList<QStringList> rows_;
};

bool standardOutputIsTerminal();

}  // namespace lrf::cli
