#pragma once

#include <QSize>
#include <QString>
#include <memory>

#include "viewer/TipoChart.h"

class QChart;
class QPainter;
class QRectF;

namespace lrf::viewer {

// The chart's Qt Charts form: one bar set per figure, one category per conta (down the side, the
// first at the top), the amounts of the value axis in the Brazilian form. Needs a QApplication.
std::unique_ptr<QChart> makeTipoChart(const TipoChartData& data);

// The group of a bar of the chart made above: bars count from the bottom, groups from the first
// conta.
inline int groupOfBar(const TipoChartData& data, int bar) {
    return int(data.groups.size()) - 1 - bar;
}

// Draws the chart, fitted to the rectangle, with the painter (a page, an image).
void paintTipoChart(const TipoChartData& data, QPainter& painter, const QRectF& target);

// Writes the chart as a PNG image of the given size, without a screen. Throws lrf::Error when
// the file cannot be written.
void writeTipoChartPng(const TipoChartData& data, const QString& path, QSize size);

}  // namespace lrf::viewer
