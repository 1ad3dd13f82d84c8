#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "viewer/ViewerDocument.h"

namespace lrf::viewer {

// A tipo as a bar chart: one group of bars per conta, one bar per numeric figure (dados) of one
// periodicidade. Names are shortened for the axis (the whole name stays for the tooltip) and made
// unique there, since the axis holds each label once; a conta whose figures are all zero says so
// in its label, since its bars have no height.
struct ChartGroup {
    QString label;
    QString fullName;
    bool allZero = false;
    QList<double> values;  // by figure; a figure the conta lacks counts as 0
};

struct TipoChartData {
    QString title;
    int periodicidade = 1;  // counted from 1, as the table's columns
    QStringList figures;    // the dados names drawn, in the order they first appear
    QList<ChartGroup> groups;
};

inline constexpr int kChartLabelLength = 28;

// How many periodicidades the tipo's contas carry (the most of any conta).
int periodicidadeCount(const Tipo& tipo);

// The chart of the tipo's periodicidade (1 up to periodicidadeCount). A figure is drawn when every
// conta that has it writes a number.
TipoChartData buildTipoChart(const Tipo& tipo, const QString& title, int periodicidade);

// The name cut to at most length characters, ending in "…" when cut.
QString shortenedName(const QString& name, int length = kChartLabelLength);

// What the tooltip of a bar says: the conta's whole name, the figure and its value in the
// Brazilian form.
QString barToolTip(const TipoChartData& chart, int figure, int group);

}  // namespace lrf::viewer
