/*
 * Turns one tipo of the parsed document into chart data for a chosen periodicidade, and reads that
 * data back for a single bar's tooltip. numericFigures picks the dados names that every conta
 * writes as a number. buildTipoChart then gives each conta a group with one value per picked
 * figure and an axis label made unique. periodOf is the only place the 1-based periodicidade
 * becomes a list index. A conta lacking that period or a figure adds zeros rather than being
 * dropped, so every group holds as many values as there are figures.
 */
#include "viewer/TipoChart.h"

#include "viewer/ColumnText.h"

#include <QSet>

#include "common/BrazilianLocale.h"

namespace lrf::viewer {

namespace {

// Returns null rather than indexing for 0, negatives or a number past this conta's own list, since
// contas may carry different counts; e.g. periodicidade 3 on a conta with two gives null.
const Periodicidade* periodOf(const Conta& conta, int periodicidade) {
    return periodicidade >= 1 && periodicidade <= conta.periodicidades.size()
               ? &conta.periodicidades[periodicidade - 1]
               : nullptr;
}

// The figures of the periodicidade that every conta writes as numbers, in first-seen order.
QStringList numericFigures(const Tipo& tipo, int periodicidade) {
    QStringList names;
    QSet<QString> refused;
    for (const Conta& conta : tipo.contas) {
        const Periodicidade* period = periodOf(conta, periodicidade);
        if (!period)
            continue;
        for (const Dados& dados : period->dados) {
            bool number = false;
            dados.value.toDouble(&number);
            if (!number)
                refused.insert(dados.properties);
            // Names are collected even when refused, keeping first-seen order across contas;
            // refused ones are removed only at the end, so a name a later conta rejects still
            // disappears.
            if (!names.contains(dados.properties))
                names.append(dados.properties);
        }
    }
    names.removeIf([&refused](const QString& name) { return refused.contains(name); });
    return names;
}

double valueOf(const Periodicidade* period, const QString& figure) {
    if (!period)
        return 0;
    // If a periodicidade repeats a figure name, the first dados wins; a missing period or figure
    // reads as 0.
    for (const Dados& dados : period->dados)
        if (dados.properties == figure)
            return dados.value.toDouble();
    return 0;
}

}  // namespace

int periodicidadeCount(const Tipo& tipo) {
    qsizetype count = 0;
    // The longest conta decides, so every period any conta has can be chosen; a tipo with no
    // contas gives 0.
    for (const Conta& conta : tipo.contas)
        count = std::max(count, conta.periodicidades.size());
    return int(count);
}

QString shortenedName(const QString& name, int length) {
    const QString simplified = name.simplified();
    if (simplified.size() <= length)
        return simplified;
    // Keeps length-1 characters, trims a trailing space, and adds the one ellipsis character; e.g.
    // a 40-character name at length 28 keeps at most 27 plus the ellipsis.
    return simplified.left(length - 1).trimmed() + QChar(0x2026);
}

TipoChartData buildTipoChart(const Tipo& tipo, const QString& title, int periodicidade) {
    TipoChartData chart;
    chart.title = title;
    chart.periodicidade = periodicidade;
    chart.figures = numericFigures(tipo, periodicidade);
    QSet<QString> labels;
    for (const Conta& conta : tipo.contas) {
        ChartGroup group;
        group.fullName = conta.name;
        const Periodicidade* period = periodOf(conta, periodicidade);
        group.allZero = true;
        for (const QString& figure : chart.figures) {
            group.values.append(valueOf(period, figure));
            // allZero starts true and stays true when there are no figures at all, so with no
            // numeric figures every conta is labelled zero.
            group.allZero = group.allZero && group.values.last() == 0;
        }
        QString label = shortenedName(conta.name);
        if (group.allZero)
            label += QStringLiteral(" (zero)");
        const QString base = label;
        // Labels that collide, such as two long names cut to the same prefix, get a counter on the
        // base; e.g. a second "Receita" becomes "Receita (2)", a third "Receita (3)".
        for (int turn = 2; labels.contains(label); ++turn)
            label = QStringLiteral("%1 (%2)").arg(base).arg(turn);
        labels.insert(label);
        group.label = label;
        chart.groups.append(group);
    }
    return chart;
}

QString barToolTip(const TipoChartData& chart, int figure, int group) {
    // Any index out of range yields an empty tooltip instead of reading past the lists.
    if (group < 0 || group >= chart.groups.size() || figure < 0 || figure >= chart.figures.size())
        return {};
    const ChartGroup& conta = chart.groups[group];
    // The value is written with two decimals in the Brazilian locale, after the full conta name
    // and the figure's heading.
    return QStringLiteral("%1\n%2: %3")
        .arg(conta.fullName, figureHeading(chart.figures[figure]),
             brazilianLocale().toString(conta.values[figure], 'f', 2));
}

}  // namespace lrf::viewer
