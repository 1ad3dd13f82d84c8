// Painting a 10 000-row revenue classification grid page by page, from the first row to the last,
// with the court checks of every painted row (offscreen). Each page is what the user sees after a
// Page Down; page_ms is the mean time of one such repaint, slowest_page_ms the longest.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>

#include "classify/CourtChart.h"
#include "classify/RevenueClassification.h"
#include "classify/ui/ClassificationDelegate.h"
#include "dataset/Dataset.h"
#include "widgets/DatasetTableModel.h"

using namespace lrf;

namespace {

// Builds 10 000 chart rows that alternate between group "101" with type "R" (odd i) and "106" with
// "V" (even i). NUM_CONTABIL is "1.<i%9+1>.<i%100, two digits>.00.00", so i = 5 gives
// "1.6.05.00.00". The pair (i%9, i%100) repeats every 900 rows, so the chart holds each account
// several times.
classify::CourtChart chart() {
    dataset::Dataset rows({dataset::FieldDef::text("CODTIPO", 5), dataset::FieldDef::text("NUM_CONTABIL", 18),
                           dataset::FieldDef::text("DESC_CONTABIL", 150),
                           dataset::FieldDef::text("TIPO", 1)});
    rows.createDataset();
    for (int i = 0; i < 10000; ++i)
        rows.addStoredRow(
            {i % 2 ? "101" : "106",
             QStringLiteral("1.%1.%2.00.00").arg(i % 9 + 1).arg(i % 100, 2, 10, QLatin1Char('0')), "Conta",
             i % 2 ? "R" : "V"});
    return classify::CourtChart(std::move(rows));
}

// CODRE has no dot after its first digits (i = 5 gives "1605.00.00"). BALCO_TCE is null when i%4
// == 0 and is "1.<i%9+1>.<i%97>.00.00" otherwise. GRUPO_TCE and COD_TCE are filled only when i%3
// == 0, and those are also the "SD" rows.
dataset::Dataset revenues(const classify::RevenueClassification& revenue, int count) {
    dataset::Dataset rows = revenue.table().createDataset();
    rows.createDataset();
    for (int i = 0; i < count; ++i) {
        // The record is sized to fieldCount, so any field not set below stays a null QVariant.
        QList<QVariant> record(rows.fieldCount());
        const auto set = [&](const char* field, const QVariant& value) {
            record[rows.requireField(field)] = value;
        };
        set("FICHA", i + 1);
        set("CODRE", QStringLiteral("1%1%2.00.00").arg(i % 9 + 1).arg(i % 100, 2, 10, QLatin1Char('0')));
        set("VINGRUPO", "001");
        set("VINCODIGO", "000");
        set("TIPO", i % 3 ? "OR" : "SD");
        set("EXTRA", "N");
        set("EMPRESA", i % 3 + 1);
        set("BALCO_TCE",
            i % 4 ? QVariant(
                        QStringLiteral("1.%1.%2.00.00").arg(i % 9 + 1).arg(i % 97, 2, 10, QLatin1Char('0')))
                  : QVariant());
        set("GRUPO_TCE", i % 3 ? QVariant() : QVariant("106"));
        set("COD_TCE", i % 3 ? QVariant() : QVariant("1.10"));
        rows.addStoredRow(record);
    }
    return rows;
}

void BM_PaintClassificationGrid(benchmark::State& state) {
    const classify::RevenueClassification revenue;
    const classify::CourtChart courtChart = chart();
    dataset::Dataset rows = revenues(revenue, static_cast<int>(state.range(0)));
    widgets::DatasetTableModel model(rows, revenue.columns());
    QTableView grid;
    grid.setModel(&model);
    // The delegate is parented to grid, which deletes it; the raw pointer is used below only while
    // grid lives.
    auto* delegate = new classify::ui::ClassificationDelegate(
        classify::ui::checkedRowColours(model, revenue, courtChart), &grid);
    grid.setItemDelegate(delegate);
    // The fixed viewport size fixes the rows per page, and so the number of pages in a pass.
    grid.resize(1100, 700);
    grid.show();
    QApplication::processEvents();
    int pages = 0;
    qint64 slowest = 0;
    qint64 total = 0;
    for (auto _ : state) {
        delegate->invalidate();
        QScrollBar* scroll = grid.verticalScrollBar();
        // Scrolls by whole pages: 0, pageStep, 2·pageStep and so on, while the value is not above
        // maximum; a maximum of 0 gives one page.
        for (int value = 0; value <= scroll->maximum(); value += scroll->pageStep()) {
            QElapsedTimer page;
            page.start();
            scroll->setValue(value);
            // grab renders the viewport into a pixmap at once, so the repaint of the new page
            // falls inside the timed span.
            benchmark::DoNotOptimize(grid.viewport()->grab());
            const qint64 elapsed = page.nsecsElapsed();
            slowest = std::max(slowest, elapsed);
            total += elapsed;
            ++pages;
        }
    }
    // pages, slowest and total accumulate over all iterations, so pages is divided back to one
    // pass, while page_ms is the mean over every page painted.
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["page_ms"] = double(total) / double(pages) / 1e6;
    state.counters["slowest_page_ms"] = double(slowest) / 1e6;
}
BENCHMARK(BM_PaintClassificationGrid)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // This is set before QApplication is built, because the platform plugin is chosen in its
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
