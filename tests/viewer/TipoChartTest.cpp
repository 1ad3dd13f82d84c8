/*
 * Tests the chart of one tipo. buildTipoChart turns one periodicidade of every conta into a group,
 * with one bar per numeric figure and a label and an all-zero mark for each group. barToolTip
 * formats a bar's text, and shortenedName cuts labels to kChartLabelLength. The last test checks
 * that layoutReport shades marked cells and prints kMarkedLegend only when some cell is marked.
 */
#include <gtest/gtest.h>

#include "viewer/ReportLayout.h"
#include "viewer/TipoChart.h"

namespace lrf::viewer {
namespace {

// Every conta gets the same code and id; only its name and periods vary.
Conta conta(const QString& name, QList<Periodicidade> periodicidades) {
    return {name, QStringLiteral("1.1"), QStringLiteral("1"), std::move(periodicidades)};
}

TEST(TipoChart, OneGroupPerContaOneBarPerNumericFigureOfThePeriodicidade) {
    Tipo tipo;
    tipo.contas = {
        conta(QStringLiteral("IPTU"),
              {{QStringLiteral("1"),
                {{QStringLiteral("valor_orcado"), QStringLiteral("1000.00")},
                 {QStringLiteral("valor_realizado"), QStringLiteral("250.50")},
                 {QStringLiteral("observacao"), QStringLiteral("sem nota")}}},
               {QStringLiteral("2"), {{QStringLiteral("valor_orcado"), QStringLiteral("7.00")}}}}),
        // No realizado written: it stands at zero; its observacao is a number here, not in IPTU.
        conta(QStringLiteral("ISS"), {{QStringLiteral("1"),
                                       {{QStringLiteral("valor_orcado"), QStringLiteral("2000.00")},
                                        {QStringLiteral("observacao"), QStringLiteral("3")}}}}),
        conta(QStringLiteral("Taxas"), {{QStringLiteral("1"),
                                         {{QStringLiteral("valor_orcado"), QStringLiteral("0.00")},
                                          {QStringLiteral("valor_realizado"), QStringLiteral("0")}}}}),
    };
    // IPTU has two periodicidades and the others one; the count is 2.
    EXPECT_EQ(periodicidadeCount(tipo), 2);

    // The last argument is the periodicidade number, counted from 1.
    const TipoChartData chart = buildTipoChart(tipo, QStringLiteral("101 - Correntes"), 1);

    // observacao, a number in ISS but text in IPTU, gets no bar.
    EXPECT_EQ(chart.figures,
              (QStringList{QStringLiteral("valor_orcado"), QStringLiteral("valor_realizado")}));
    ASSERT_EQ(chart.groups.size(), 3);
    // Values follow the order of chart.figures.
    EXPECT_EQ(chart.groups[0].values, (QList<double>{1000.00, 250.50}));
    // ISS writes no valor_realizado, so that bar is 0. The group is not all zero, since
    // valor_orcado is 2000.
    EXPECT_EQ(chart.groups[1].values, (QList<double>{2000.00, 0}));
    EXPECT_FALSE(chart.groups[1].allZero);
    EXPECT_TRUE(chart.groups[2].allZero);
    // Every value of Taxas is zero, so the group is marked and its label gets " (zero)".
    EXPECT_EQ(chart.groups[2].label, QStringLiteral("Taxas (zero)"));
    // The arguments are the figure index, then the group index: (1, 0) is IPTU's valor_realizado.
    // The text is the conta's full name, a newline, the figure's name with its first letter raised
    // and underscores as blanks, and the amount in the Brazilian form.
    EXPECT_EQ(barToolTip(chart, 1, 0), QStringLiteral("IPTU\nValor realizado: 250,50"));
    EXPECT_EQ(barToolTip(chart, 0, 1), QStringLiteral("ISS\nValor orcado: 2.000,00"));

    const TipoChartData second = buildTipoChart(tipo, QString(), 2);
    // In period 2 only IPTU has a figure, valor_orcado at 7.00. ISS lacks period 2, so its group
    // is all zero.
    EXPECT_EQ(second.figures, QStringList{QStringLiteral("valor_orcado")});
    EXPECT_EQ(second.groups[0].values, QList<double>{7.00});
    EXPECT_TRUE(second.groups[1].allZero) << "a conta without that periodicidade draws nothing";
}

TEST(TipoChart, LongNamesAreCutAtTheLimitAndLabelsStayApart) {
    // At exactly kChartLabelLength characters a name is kept. One more character and it is cut to
    // kChartLabelLength-1 characters plus an ellipsis, so it is still kChartLabelLength long.
    const QString atLimit(kChartLabelLength, QLatin1Char('a'));
    EXPECT_EQ(shortenedName(atLimit), atLimit);
    EXPECT_EQ(shortenedName(atLimit + QLatin1Char('b')),
              QString(kChartLabelLength - 1, QLatin1Char('a')) + QChar(0x2026));

    Tipo tipo;
    const QString longName = QStringLiteral("Transferências de Recursos do Sistema Único de Saúde");
    const Periodicidade one{QStringLiteral("1"), {{QStringLiteral("valor"), QStringLiteral("1.00")}}};
    // The second name starts with the first, so both shorten to the same label. The second gets "
    // (2)" to stay apart, while fullName and the tooltip keep the whole name.
    tipo.contas = {conta(longName, {one}), conta(longName + QStringLiteral(" - Estado"), {one}),
                   conta(QStringLiteral("Outra"), {one})};
    const TipoChartData chart = buildTipoChart(tipo, QString(), 1);
    EXPECT_EQ(chart.groups[0].label, shortenedName(longName));
    EXPECT_EQ(chart.groups[1].label, shortenedName(longName) + QStringLiteral(" (2)"));
    EXPECT_EQ(chart.groups[1].fullName, longName + QStringLiteral(" - Estado"));
    EXPECT_EQ(barToolTip(chart, 0, 1), longName + QStringLiteral(" - Estado\nValor: 1,00"));
}

TEST(ReportMarks, MarkedCellsAreShadedAndTheLegendSaysWhy) {
    dataset::Dataset table;
    // A table built by hand: three text columns and two stored rows, with valor_1 as the only
    // extra field.
    table.setFields({dataset::FieldDef::text(QStringLiteral("Name"), 50),
                     dataset::FieldDef::text(QStringLiteral("Value"), 10),
                     dataset::FieldDef::text(QStringLiteral("valor_1"), 10)});
    table.createDataset();
    table.addStoredRow({QStringLiteral("IPTU"), QStringLiteral("1.1"), QStringLiteral("10.00")});
    table.addStoredRow({QStringLiteral("ISS"), QStringLiteral("1.2"), QStringLiteral("20.00")});
    ReportContent content{
        {}, QStringLiteral("Tipo"), &table, {QStringLiteral("valor_1")}, QDateTime::currentDateTime(), {}};
    const EstimatedTextMeasure measure;
    // The plain layout is made first, with no cell marked, as the baseline for shades and legend.
    const ReportPage plain = layoutReport(content, measure).pages.first();

    // A mark is a row index and a column name: row 1 is ISS, whose valor_1 "20.00" prints as
    // "20,00".
    content.markedCells = {{1, QStringLiteral("valor_1")}};
    const ReportPage marked = layoutReport(content, measure).pages.first();

    // Marking adds exactly one shade, the last. Its box must hold the centre of the printed
    // amount, and its gray must be below 255.
    ASSERT_EQ(marked.shades.size(), plain.shades.size() + 1);
    const ReportShade& shade = marked.shades.last();
    QRectF twenty;
    for (const ReportText& text : marked.texts)
        if (text.text == QStringLiteral("20,00"))
            twenty = text.box;
    EXPECT_TRUE(shade.box.contains(twenty.center())) << "the shade lies under ISS's valor_1";
    EXPECT_LT(shade.gray, 255);
    const auto hasLegend = [](const ReportPage& page) {
        return std::any_of(page.texts.begin(), page.texts.end(),
                           [](const ReportText& text) { return text.text == kMarkedLegend; });
    };
    EXPECT_TRUE(hasLegend(marked));
    EXPECT_FALSE(hasLegend(plain));
}

}  // namespace
}  // namespace lrf::viewer
