/*
 * Provides one small court chart in two matching forms for the classification tests. chartRows()
 * writes it as INSERT statements for KARVO_TIPO and KARVO_CONPLA so that a test database holds it.
 * memoryChart() builds the same rows directly as a CourtChart, with no database. Both iterate the
 * same static lists, so a group or account added there reaches both forms at once. allocation()
 * builds a one-row dataset in a classification's table layout for checks that need no database.
 */
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "classify/Classification.h"
#include "classify/CourtChart.h"
#include "dataset/Dataset.h"

namespace lrf::test {

// A small court chart: groups of every kind the rules filter on and the accounts the tests
// need, each named once so that the in-memory chart and the database rows agree.
struct ChartAccount {
    const char* group;
    const char* number;
};

inline const QList<QPair<QString, QString>>& chartGroups() {
    // Each pair is a group code and its one-letter kind, which goes into KARVO_TIPO.TIPO and onto
    // every memory-chart account of that group.
    static const QList<QPair<QString, QString>> groups{
        {"001", "R"}, {"100", "R"}, {"101", "R"}, {"102", "R"}, {"103", "R"}, {"108", "R"},
        {"201", "D"}, {"202", "D"}, {"203", "D"}, {"208", "D"}, {"209", "D"}, {"009", "V"},
        {"105", "V"}, {"106", "V"}, {"111", "V"}, {"205", "V"}, {"206", "V"}, {"01", "P"}};
    return groups;
}

inline const QList<ChartAccount>& chartAccounts() {
    // Every group used here must also appear in chartGroups(); otherwise QMap::value in
    // memoryChart() gives the account an empty kind.
    static const QList<ChartAccount> accounts{
        {"101", "1.1.12.00.00"}, {"101", "1.1.12.02.00"}, {"101", "1.1.12.04.30"}, {"101", "1.1.13.00.00"},
        {"101", "1.3.25.00.00"}, {"101", "1.7.21.33.00"}, {"101", "1.7.22.33.00"}, {"101", "1.7.24.01.00"},
        {"101", "1.7.63.01.00"}, {"101", "1.9.90.00.00"}, {"102", "2.1.11.01.00"}, {"102", "2.1.11.02.00"},
        {"102", "2.1.14.00.00"}, {"102", "2.1.15.00.00"}, {"102", "2.1.23.02.00"}, {"102", "2.1.29.00.00"},
        {"103", "7.0.00.00.00"}, {"108", "7.2.10.29.01"}, {"100", "3.1.00.00.00"}, {"001", "9.7.21.01.02"},
        {"201", "3.1.90.00.00"}, {"201", "3.1.90.01.00"}, {"201", "3.1.90.11.00"}, {"201", "3.1.90.13.00"},
        {"201", "3.2.90.21.00"}, {"201", "3.3.90.30.00"}, {"201", "3.3.90.39.00"}, {"202", "4.4.90.51.00"},
        {"202", "4.4.90.52.00"}, {"202", "4.5.90.66.00"}, {"202", "4.6.90.71.00"}, {"208", "3.1.91.13.00"},
        {"209", "4.4.91.51.00"}, {"009", "1.10"},         {"009", "1.20"},         {"009", "2.20"},
        {"009", "3.00"},         {"105", "6.00"},         {"105", "7.00"},         {"106", "1.10"},
        {"106", "1.20"},         {"106", "3.00"},         {"111", "1.00"},         {"205", "1.10"},
        {"206", "1.11"},         {"206", "1.20"},         {"206", "4.10"},         {"01", "1.100.300"}};
    return accounts;
}

// INSERT statements of the chart above.
inline QString chartRows() {
    QString sql;
    for (const auto& [group, kind] : chartGroups())
        sql += QStringLiteral(
                   "INSERT INTO KARVO_TIPO (CODTIPO, DESC_TIPO, TIPO) VALUES ('%1', 'Grupo %1', '%2');\n")
                   .arg(group, kind);
    for (const ChartAccount& account : chartAccounts())
        sql += QStringLiteral(
                   "INSERT INTO KARVO_CONPLA (CODTIPO, NUM_CONTABIL, DESC_CONTABIL) VALUES ('%1', '%2', "
                   "'Conta %2');\n")
                   .arg(QLatin1String(account.group), QLatin1String(account.number));
    return sql;
}

// The same chart in memory, as CourtChart::load() would read it.
inline classify::CourtChart memoryChart() {
    dataset::Dataset rows({dataset::FieldDef::text("CODTIPO", 5), dataset::FieldDef::text("NUM_CONTABIL", 18),
                           dataset::FieldDef::text("DESC_CONTABIL", 150),
                           dataset::FieldDef::text("TIPO", 1)});
    rows.createDataset();
    // Maps each group to its kind so every account row carries the TIPO column the chart's
    // filters, such as TIPO = 'R', test.
    QMap<QString, QString> kinds;
    for (const auto& [group, kind] : chartGroups())
        kinds[group] = kind;
    for (const ChartAccount& account : chartAccounts())
        rows.addStoredRow({QString::fromLatin1(account.group), QString::fromLatin1(account.number),
                           QStringLiteral("Conta"), kinds.value(QString::fromLatin1(account.group))});
    return classify::CourtChart(std::move(rows));
}

// One allocation of a classification's table with the named values (the others null).
inline dataset::Dataset allocation(const classify::Classification& classification,
                                   const QMap<QString, QVariant>& values) {
    dataset::Dataset rows = classification.table().createDataset();
    // Every field not named in values stays an invalid QVariant, which the tests read as null.
    rows.createDataset();
    QList<QVariant> record(rows.fieldCount());
    for (auto it = values.begin(); it != values.end(); ++it)
        record[rows.requireField(it.key())] = it.value();
    rows.addStoredRow(record);
    return rows;
}

}  // namespace lrf::test
