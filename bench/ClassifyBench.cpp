// The automatic classification's pass over 10 000 allocations or commitments against a full court
// chart (without the database apply), and the colour checks of the checked columns for every row
// of a 10 000-row grid.
#include <benchmark/benchmark.h>

#include "classify/AutomaticClassification.h"
#include "classify/CommitmentClassification.h"
#include "classify/CourtChart.h"
#include "classify/ExpenseClassification.h"
#include "classify/RevenueClassification.h"
#include "classify/RowFields.h"
#include "common/RunObserver.h"
#include "dataset/Dataset.h"

using namespace lrf;
using dataset::FieldDef;

namespace {

// A court chart of the size the court ships: revenue accounts of groups 101/102/108 down to
// the fourth level, expense accounts down to the element, and the group and code pairs.
classify::CourtChart fullChart() {
    // Builds 8 910 revenue rows (3 first digits × 9 × 30 pair values × 11 third values), 1 188
    // expense rows (6 × 99 × 2) and 240 group-and-code rows: 10 338 in all.
    dataset::Dataset rows({FieldDef::text("CODTIPO", 5), FieldDef::text("NUM_CONTABIL", 18),
                           FieldDef::text("DESC_CONTABIL", 150), FieldDef::text("TIPO", 1)});
    rows.createDataset();
    const QString description = QStringLiteral("Conta do plano do Tribunal de Contas");
    for (int first : {1, 2, 7})
        for (int second = 1; second <= 9; ++second)
            for (int pair = 10; pair <= 99; pair += 3)
                for (int third = 0; third <= 30; third += 3) {
                    // First digit 1, 2 or 7 maps to group "101", "102" or "108"; first 2, second
                    // 4, pair 13, third 6 gives "102" with "2.4.13.06.00".
                    const QString group = first == 1 ? "101" : first == 2 ? "102" : "108";
                    rows.addStoredRow({group,
                                       QStringLiteral("%1.%2.%3.%4.00")
                                           .arg(first)
                                           .arg(second)
                                           .arg(pair)
                                           .arg(third, 2, 10, QLatin1Char('0')),
                                       description, "R"});
                }
    // Modality "91" goes to group "208" and "90" to "201"; group 3, element 7, "91" gives
    // "3.3.91.07.00". Only groups 1 to 6 are added.
    for (int group = 1; group <= 6; ++group)
        for (int element = 1; element <= 99; ++element)
            for (const char* modality : {"90", "91"})
                rows.addStoredRow({QString(modality) == "91" ? "208" : "201",
                                   QStringLiteral("3.%1.%2.%3.00")
                                       .arg(group)
                                       .arg(QLatin1String(modality))
                                       .arg(element, 2, 10, QLatin1Char('0')),
                                   description, "D"});
    // Each code 1..40 becomes "<code/10+1>.<code%10*10, two digits>": code 1 is "1.10", 15 is
    // "2.50" and 40 is "5.00". So the "1.10" that the revenue rows use is present in every one of
    // these groups.
    for (const char* group : {"009", "105", "106", "111", "205", "206"})
        for (int code = 1; code <= 40; ++code)
            rows.addStoredRow(
                {group,
                 QStringLiteral("%1.%2").arg(code / 10 + 1).arg(code % 10 * 10, 2, 10, QLatin1Char('0')),
                 description, "V"});
    return classify::CourtChart(std::move(rows));
}

// Revenue codes that are found at every depth of the search, or not at all.
dataset::Dataset revenues(int count) {
    const classify::RevenueClassification revenue;
    dataset::Dataset rows = revenue.table().createDataset();
    rows.createDataset();
    // "OR" appears twice among the seven entries, so it falls on two rows in seven.
    const QStringList types{"OR", "SD", "EF", "AR", "OR", "FU", "RD"};
    // CODRE starts with 1, 2 or 5 in turn: i = 4 gives "2514.04.04" and i = 0 gives "1110.00.00".
    // BALCO_TCE is null when i%5 == 0, EXTRA is "S" on every 20th row, and GRUPO_TCE "106" with
    // COD_TCE "1.10" appear on odd rows only.
    for (int i = 0; i < count; ++i) {
        QList<QVariant> record(rows.fieldCount());
        const auto set = [&](const char* field, const QVariant& value) {
            record[rows.requireField(field)] = value;
        };
        set("FICHA", i + 1);
        set("CODRE", QStringLiteral("%1%2%3.%4.%5")
                         .arg(i % 3 == 0   ? 1
                              : i % 3 == 1 ? 2
                                           : 5)
                         .arg(i % 9 + 1)
                         .arg(10 + i % 90, 2, 10, QLatin1Char('0'))
                         .arg(i % 37, 2, 10, QLatin1Char('0'))
                         .arg(i % 11, 2, 10, QLatin1Char('0')));
        set("VINGRUPO", "001");
        set("VINCODIGO", "000");
        set("TIPO", types[i % types.size()]);
        set("EXTRA", i % 20 == 0 ? "S" : "N");
        set("TOTOR", double(i % 4));
        set("EMPRESA", i % 3 + 1);
        set("BALCO_TCE", i % 5 == 0
                             ? QVariant()
                             : QVariant(QStringLiteral("1.%1.%2.00.00").arg(i % 9 + 1).arg(10 + i % 90)));
        set("GRUPO_TCE", i % 2 ? QVariant("106") : QVariant());
        set("COD_TCE", i % 2 ? QVariant("1.10") : QVariant());
        rows.addStoredRow(record);
    }
    return rows;
}

// The chart and the classification are built once. The rows are rebuilt in every iteration with
// timing paused, so each timed classifyAll gets a newly built dataset and only the classification
// pass is measured.
void BM_AutomaticRevenueClassification(benchmark::State& state) {
    const classify::CourtChart chart = fullChart();
    const classify::RevenueClassification revenue;
    SilentObserver observer;
    for (auto _ : state) {
        state.PauseTiming();
        dataset::Dataset rows = revenues(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        classify::ClassificationReport report;
        classify::classifyAll(revenue, rows, chart, observer, report);
        // Keeps the report's count alive so the timed pass is not optimised away.
        benchmark::DoNotOptimize(report.classified);
    }
    state.counters["chart_accounts"] = chart.size();
}
BENCHMARK(BM_AutomaticRevenueClassification)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the grid's delegate asks while a whole 10 000-row classification scrolls past: the
// colour of each court cell, once per row.
void BM_RevenueGridColours(benchmark::State& state) {
    // Rows and chart are built once, outside the loop. Each iteration makes rowCount × 3
    // cellColour calls (30 000 for 10 000 rows), each with a fresh RowFields over the same
    // dataset.
    const classify::CourtChart chart = fullChart();
    const classify::RevenueClassification revenue;
    const dataset::Dataset rows = revenues(static_cast<int>(state.range(0)));
    const QStringList titles{"Plano TCE (F2)", "Grupo TCE (F3)", "Fonte TCE (F3)"};
    for (auto _ : state)
        for (int row = 0; row < rows.rowCount(); ++row)
            for (const QString& title : titles)
                benchmark::DoNotOptimize(revenue.cellColour(classify::RowFields(rows, row), title, chart));
}
BENCHMARK(BM_RevenueGridColours)->Arg(10000)->Unit(benchmark::kMillisecond);

// Carried commitments of every nature digit and modality, some with a blank category.
dataset::Dataset commitments(const classify::Classification& carried, int count) {
    // PKEMP and NEMPG are unique and start at 1, FICHA cycles 190..192 and CODIF runs 0..49.
    // CATEC_ANT is null when i%17 == 0 and otherwise "3.<i%7+1>.<90 on odd i, 91 on even>.39.00",
    // so i = 3 gives "3.4.90.39.00". When i%7 == 6 the code starts "3.7", a group fullChart does
    // not hold.
    dataset::Dataset rows = carried.table().createDataset();
    rows.createDataset();
    for (int i = 0; i < count; ++i) {
        QList<QVariant> record(rows.fieldCount());
        const auto set = [&](const char* field, const QVariant& value) {
            record[rows.requireField(field)] = value;
        };
        set("PKEMP", i + 1);
        set("NEMPG", i + 1);
        set("DATAE", QDateTime(QDate(2008, 12, 1), QTime()));
        set("FICHA", 190 + i % 3);
        set("CODIF", i % 50);
        set("VINGRUPO", "001");
        set("VINCODIGO", "000");
        set("CFPRO_ANT", "04.122.0002.2002.0001");
        set("CATEC_ANT",
            i % 17 == 0 ? QVariant()
                        : QVariant(QStringLiteral("3.%1.%2.39.00").arg(i % 7 + 1).arg(i % 2 ? "90" : "91")));
        set("EMPRESA", i % 3 + 1);
        set("BALCO", "321101");
        rows.addStoredRow(record);
    }
    return rows;
}

// The pass of the commitment classification without the database (whose one write per
// commitment dominates a real run); the entities read as "other".
void BM_AutomaticCommitmentClassification(benchmark::State& state) {
    const classify::CourtChart chart = fullChart();
    // Same shape as the revenue pass: the chart is built once and the commitments are rebuilt
    // untimed in each iteration.
    const classify::CarriedCommitmentClassification carried;
    SilentObserver observer;
    for (auto _ : state) {
        state.PauseTiming();
        dataset::Dataset rows = commitments(carried, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        classify::ClassificationReport report;
        classify::classifyAll(carried, rows, chart, observer, report);
        benchmark::DoNotOptimize(report.classified);
    }
}
BENCHMARK(BM_AutomaticCommitmentClassification)->Arg(10000)->Unit(benchmark::kMillisecond);

// The four checked cells of every row of a 10 000-row commitment grid.
void BM_CommitmentGridColours(benchmark::State& state) {
    // Four titles per row make 40 000 cellColour calls per iteration for 10 000 rows.
    const classify::CourtChart chart = fullChart();
    const classify::CarriedCommitmentClassification carried;
    const dataset::Dataset rows = commitments(carried, static_cast<int>(state.range(0)));
    const QStringList titles{"Funcional", "Categ.Econ.(F2)", "Gr.TCE(F3)", "Fonte TCE(F3)"};
    for (auto _ : state)
        for (int row = 0; row < rows.rowCount(); ++row)
            for (const QString& title : titles)
                benchmark::DoNotOptimize(carried.cellColour(classify::RowFields(rows, row), title, chart));
}
BENCHMARK(BM_CommitmentGridColours)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
