// Kernels of the dataset layer: record filters over a large dataset and keyed locate on the
// court chart (the automatic classification looks accounts up several times per allocation).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <random>

#include "dataset/Dataset.h"

using namespace lrf::dataset;

namespace {

// ENTIDADE runs 0..49 and CODIGO cycles the three codes. BIMESTRE is "01".."12" and changes every
// three rows (i = 5 gives "02"). VALORLIQUIDADO is i·0.5, so it is above 1000 from i = 2001.
Dataset healthEntries(int rows) {
    Dataset d({FieldDef::of("ENTIDADE", FieldType::Integer), FieldDef::text("CODIGO", 6),
               FieldDef::text("NOME", 100), FieldDef::text("BIMESTRE", 20),
               FieldDef::of("VALORLIQUIDADO", FieldType::Double)});
    d.createDataset();
    const QStringList codes{"4.10", "4.20", "4.30"};
    for (int i = 0; i < rows; ++i)
        d.addStoredRow({i % 50, codes[i % 3], QStringLiteral("Recursos do Sistema Único de Saúde - SUS"),
                        QStringLiteral("%1").arg(i / 3 % 12 + 1, 2, 10, QLatin1Char('0')), i * 0.5});
    return d;
}

// CODTIPO runs 100..139 and NUM_CONTABIL is "<i%9>.<i%7>.<i, four digits>.00.00", so i = 12 gives
// "3.5.0012.00.00". Because i is part of the code, no two rows share it, and the first digit never
// exceeds 8.
Dataset courtChart(int rows) {
    Dataset d({FieldDef::text("CODTIPO", 5), FieldDef::text("NUM_CONTABIL", 18),
               FieldDef::text("DESC_CONTABIL", 150), FieldDef::text("TIPO", 1)});
    d.createDataset();
    for (int i = 0; i < rows; ++i)
        d.addStoredRow(
            {QStringLiteral("%1").arg(100 + i % 40),
             QStringLiteral("%1.%2.%3.00.00").arg(i % 9).arg(i % 7).arg(i, 4, 10, QLatin1Char('0')),
             QStringLiteral("Conta %1").arg(i), i % 2 ? "R" : "V"});
    return d;
}

// Sets the filter and walks every record it selects: the work of a window switching entity.
void BM_FilterRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Dataset d = healthEntries(rows);
    // Filtering is switched on once; after that, each iteration only replaces the filter and
    // counts what it selects.
    d.setFiltered(true);
    int selected = 0;
    for (auto _ : state) {
        d.setFilter("ENTIDADE = '3' and bimestre = '02' OR CODIGO = '4.30' AND VALORLIQUIDADO > 1000");
        // The count reported in the counter is the one from the last iteration.
        selected = d.recordCount();
        benchmark::DoNotOptimize(selected);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["selected"] = selected;
}
BENCHMARK(BM_FilterRows)->Arg(100000)->Unit(benchmark::kMillisecond);

// Locates (CODTIPO, NUM_CONTABIL) pairs, three found for every one missing.
void BM_KeyedLocate(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Dataset chart = courtChart(rows);
    std::vector<QVariantList> keys;
    // The fixed seed gives the same 4 096 keys on every run.
    std::mt19937 random(7);
    for (int k = 0; k < 4096; ++k) {
        const int i = static_cast<int>(random() % static_cast<unsigned>(rows));
        const QList<QVariant>& values = chart.rowValues(i);
        // Every fourth key (k%4 == 3) swaps the account for "9.9.99.99.99", which courtChart
        // cannot produce because its first digit is i%9 ≤ 8. The other three keys keep the sampled
        // row's own pair.
        keys.push_back({values[0], k % 4 == 3 ? QVariant(QStringLiteral("9.9.99.99.99")) : values[1]});
    }
    const QStringList columns{"CODTIPO", "NUM_CONTABIL"};
    size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        found += chart.locate(columns, keys[next]) ? 1 : 0;
        // Cycles through the keys, wrapping after 4 096 locates.
        next = (next + 1) % keys.size();
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyedLocate)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments end the program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
