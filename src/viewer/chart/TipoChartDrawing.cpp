/*
 * Renders TipoChartData with Qt Charts. makeTipoChart builds a horizontal bar chart with one bar
 * set per figure and one category per conta, in reversed conta order. paintTipoChart places a new
 * chart in a temporary scene sized to the target and renders it through the given painter.
 * writeTipoChartPng paints onto a white image and saves it as PNG. Each paint builds a fresh
 * chart, so nothing is kept between calls.
 */
#include "viewer/chart/TipoChartDrawing.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QValueAxis>

#include "common/BrazilianLocale.h"
#include "common/Error.h"
#include "viewer/ColumnText.h"

namespace lrf::viewer {

std::unique_ptr<QChart> makeTipoChart(const TipoChartData& data) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(data.title + QStringLiteral(" - periodicidade %1").arg(data.periodicidade));
    chart->setLocale(brazilianLocale());
    chart->setLocalizeNumbers(true);
    chart->setAnimationOptions(QChart::NoAnimation);
    // Contas down the side, where their names can be read, in document order from the top: the
    // axis counts from the bottom.
    QList<ChartGroup> bottomUp(data.groups.crbegin(), data.groups.crend());
    auto* series = new QHorizontalBarSeries;
    for (int figure = 0; figure < data.figures.size(); ++figure) {
        // Each set holds one value per conta, in the same reversed order as the categories, so its
        // i-th bar lines up with the i-th label.
        auto* set = new QBarSet(figureHeading(data.figures[figure]));
        for (const ChartGroup& group : bottomUp)
            set->append(group.values[figure]);
        series->append(set);
    }
    chart->addSeries(series);
    auto* contas = new QBarCategoryAxis;
    for (const ChartGroup& group : bottomUp)
        contas->append(group.label);
    chart->addAxis(contas, Qt::AlignLeft);
    series->attachAxis(contas);
    auto* amounts = new QValueAxis;
    amounts->setLabelFormat(QStringLiteral("%.2f"));
    // Both bounds start at 0 so the axis always takes in zero; e.g. values 5 and 120 give 0 to
    // 120, values -30 and 10 give -30 to 10.
    double lowest = 0;
    double highest = 0;
    for (const ChartGroup& group : data.groups)
        for (const double value : group.values) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    // Every conta zero still gets an axis to stand on.
    amounts->setRange(lowest, highest > lowest ? highest : lowest + 1);
    // Nice numbers may widen the range to round ticks, so the axis ends can lie beyond the data.
    amounts->applyNiceNumbers();
    chart->addAxis(amounts, Qt::AlignBottom);
    series->attachAxis(amounts);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

void paintTipoChart(const TipoChartData& data, QPainter& painter, const QRectF& target) {
    QGraphicsScene scene;
    // The chart is deleted with the local scene when the function returns.
    QChart* chart = makeTipoChart(data).release();
    scene.addItem(chart);  // the scene owns it from here
    // The chart is laid out from the origin at the target's size, and the scene rect is then
    // mapped onto the target, so any offset comes from the target alone.
    chart->setGeometry(QRectF(QPointF(0, 0), target.size()));
    scene.setSceneRect(chart->geometry());
    scene.render(&painter, target, scene.sceneRect());
}

void writeTipoChartPng(const TipoChartData& data, const QString& path, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTipoChart(data, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QImageWriter writer(path, "png");
    // The error names the path with native separators and the writer's reason.
    if (!writer.write(image))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), writer.errorString()));
}

}  // namespace lrf::viewer
