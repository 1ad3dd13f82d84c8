/*
 * Tests buildDisplayTable, which turns a Tipo (contas, each with periodicidades of named figures)
 * into a dataset named "CdsVer". The dataset has three fixed columns, Name, Value and Id; then,
 * for each period, a Periodicidade_N column followed by one column per figure with the suffix _N.
 * The result also holds the list of extra columns the printed report uses. The helpers read column
 * names and row values back as text, and the report test reads the printed first page back by
 * position. Cases cover contas shaped unlike the first, the limit of eight printed extra fields,
 * and a tipo with no contas.
 */
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "viewer/DisplayTable.h"
#include "viewer/ReportLayout.h"

using namespace lrf;
using namespace lrf::viewer;

namespace {

Periodicidade period(const QString& number, QList<Dados> dados) {
    return {number, std::move(dados)};
}

// Field names in column order.
QStringList columnNames(const dataset::Dataset& table) {
    QStringList names;
    for (const dataset::FieldDef& field : table.fields())
        names.append(field.name);
    return names;
}

// Each value of the row as dataset::valueAsText writes it, in column order.
QStringList rowTexts(const dataset::Dataset& table, int row) {
    QStringList texts;
    for (const QVariant& value : table.rowValues(row))
        texts.append(dataset::valueAsText(value));
    return texts;
}

// Two contas with three periodicidades of two figures each; every amount differs.
Tipo threePeriodsTwoFigures() {
    // A conta's code is "1." plus its id. The figures of period k are base+k with ".00" and ".50":
    // with base 100, period 2 holds "102.00" and "102.50". Every cell of both contas can therefore
    // be told apart.
    const auto conta = [](const QString& name, const QString& id, int base) {
        Conta c{name, QStringLiteral("1.%1").arg(id), id, {}};
        for (int k = 1; k <= 3; ++k)
            c.periodicidades.append(
                period(QString::number(k),
                       {{QStringLiteral("valor_empenhado"), QStringLiteral("%1.00").arg(base + k)},
                        {QStringLiteral("valor_liquidado"), QStringLiteral("%1.50").arg(base + k)}}));
        return c;
    };
    return Tipo{QStringLiteral("Despesas Correntes"),
                QStringLiteral("201"),
                QStringLiteral("5"),
                {conta(QStringLiteral("Pessoal"), QStringLiteral("11"), 100),
                 conta(QStringLiteral("Juros"), QStringLiteral("12"), 200)}};
}

TEST(DisplayTable, ThreePeriodsOfTwoFiguresGiveTenColumnsAfterTheFixedOnes) {
    const DisplayTable table = buildDisplayTable(threePeriodsTwoFigures());
    EXPECT_EQ(table.rows.name(), QStringLiteral("CdsVer"));
    // Three fixed columns, then three periods of one Periodicidade column and two figure columns
    // each: twelve in all.
    EXPECT_EQ(columnNames(table.rows),
              (QStringList{"Name", "Value", "Id", "Periodicidade_1", "valor_empenhado_1", "valor_liquidado_1",
                           "Periodicidade_2", "valor_empenhado_2", "valor_liquidado_2", "Periodicidade_3",
                           "valor_empenhado_3", "valor_liquidado_3"}));
    // Id and the Periodicidade columns are typed Integer; a figure column has width 25.
    EXPECT_EQ(table.rows.field(QStringLiteral("Id")).type, dataset::FieldType::Integer);
    EXPECT_EQ(table.rows.field(QStringLiteral("Periodicidade_2")).type, dataset::FieldType::Integer);
    EXPECT_EQ(table.rows.field(QStringLiteral("valor_liquidado_3")).width, 25);
    ASSERT_EQ(table.rows.rowCount(), 2);
    EXPECT_EQ(rowTexts(table.rows, 0), (QStringList{"Pessoal", "1.11", "11", "1", "101.00", "101.50", "2",
                                                    "102.00", "102.50", "3", "103.00", "103.50"}));
    EXPECT_EQ(rowTexts(table.rows, 1), (QStringList{"Juros", "1.12", "12", "1", "201.00", "201.50", "2",
                                                    "202.00", "202.50", "3", "203.00", "203.50"}));
    // Building leaves no pending changes, so the table starts out unmodified.
    EXPECT_EQ(table.rows.pendingChanges(), 0);

    // The report prints the first periodicidade and the six figures: the last in extra field 7.
    EXPECT_EQ(table.extraReportFields,
              (QStringList{"Periodicidade_1", "valor_empenhado_1", "valor_liquidado_1", "valor_empenhado_2",
                           "valor_liquidado_2", "valor_empenhado_3", "valor_liquidado_3"}));
}

// The column headers of the first page, left to right, each header's lines joined by a blank.
QStringList printedHeaders(const ReportPages& report) {
    // Keeps bold texts of at most 7 points on the first page. A text whose left edge lies within
    // 0.01 of a header already seen is a further line of that header and is appended after a
    // blank. A heading wrapped over two lines therefore comes back as one string.
    QList<std::pair<double, QString>> headers;
    for (const ReportText& text : report.pages[0].texts) {
        // Headers are bold and at most 7 points (a long word's heading is smaller).
        if (!text.font.bold || text.font.pointSize > 7)
            continue;
        auto same = std::find_if(headers.begin(), headers.end(),
                                 [&](const auto& h) { return std::abs(h.first - text.box.left()) < 0.01; });
        if (same == headers.end())
            headers.append({text.box.left(), text.text});
        else
            same->second += QLatin1Char(' ') + text.text;
    }
    // Pairs sort by their left edge first, so the headers come out left to right.
    std::sort(headers.begin(), headers.end());
    QStringList result;
    for (const auto& header : headers)
        result.append(header.second);
    return result;
}

// The texts of the detail row that starts with name, left to right.
QStringList printedRow(const ReportPages& report, const QString& name) {
    // Finds the first page that has a text equal to name. It then takes every text with the same
    // top (within 0.01) and the same font as that text, which keeps out texts of other fonts on
    // that line, and sorts them by left edge. Returns an empty list when no page has the name.
    for (const ReportPage& page : report.pages) {
        const auto first = std::find_if(page.texts.begin(), page.texts.end(),
                                        [&](const ReportText& t) { return t.text == name; });
        if (first == page.texts.end())
            continue;
        QList<std::pair<double, QString>> cells;
        for (const ReportText& text : page.texts)
            if (std::abs(text.box.top() - first->box.top()) < 0.01 && text.font == first->font)
                cells.append({text.box.left(), text.text});
        std::sort(cells.begin(), cells.end());
        QStringList result;
        for (const auto& cell : cells)
            result.append(cell.second);
        return result;
    }
    return {};
}

TEST(DisplayTable, TheReportPrintsNameIdValueTheFirstPeriodAndTheFigures) {
    const DisplayTable table = buildDisplayTable(threePeriodsTwoFigures());
    // An empty client header and no date; only the caption, the rows and the extra fields matter
    // here.
    const ReportPages report = layoutReport(
        {{}, QStringLiteral("201 - Despesas Correntes"), &table.rows, table.extraReportFields, {}},
        EstimatedTextMeasure());
    // In print, ID comes before Código, although the dataset holds Value before Id. Periodicidade
    // (2) and (3) are not printed because the extra fields hold only the first periodicidade.
    EXPECT_EQ(printedHeaders(report),
              (QStringList{"Descrição", "ID", "Código", "Periodicidade (1)", "Valor empenhado (1)",
                           "Valor liquidado (1)", "Valor empenhado (2)", "Valor liquidado (2)",
                           "Valor empenhado (3)", "Valor liquidado (3)"}));
    // The conta's code as written, the amounts in the Brazilian form.
    EXPECT_EQ(printedRow(report, QStringLiteral("Juros")),
              (QStringList{"Juros", "12", "1.12", "1", "201,00", "201,50", "202,00", "202,50", "203,00",
                           "203,50"}));
}

TEST(DisplayTable, ContasThatDifferFromTheFirstKeepEveryValue) {
    const Tipo tipo{
        QStringLiteral("Outras"),
        QStringLiteral("300"),
        QStringLiteral("1"),
        // A figure named twice: one column, the second value with the other values.
        {Conta{QStringLiteral("Primeira"),
               QStringLiteral("3.1"),
               QStringLiteral("31"),
               {period(QStringLiteral("1"), {{QStringLiteral("valor_orcado"), QStringLiteral("10.00")},
                                             {QStringLiteral("valor_atualizado"), QStringLiteral("11.00")},
                                             {QStringLiteral("valor_orcado"), QStringLiteral("12.00")}})}},
         // Figures in another order, one figure more, a second period and an id that is no number.
         Conta{QStringLiteral("Segunda"),
               QStringLiteral("3.2"),
               QStringLiteral("A7"),
               {period(QStringLiteral("1"), {{QStringLiteral("valor_atualizado"), QStringLiteral("21.00")},
                                             {QStringLiteral("valor_orcado"), QStringLiteral("20.00")},
                                             {QStringLiteral("valor_pago"), QStringLiteral("22.00")}}),
                period(QStringLiteral("2"), {{QStringLiteral("valor_orcado"), QStringLiteral("23.00")}})}},
         // Fewer figures: the missing one stays empty.
         Conta{QStringLiteral("Terceira"),
               QStringLiteral("3.3"),
               QStringLiteral("33"),
               {period(QStringLiteral("1"),
                       {{QStringLiteral("valor_atualizado"), QStringLiteral("31.00")}})}}}};
    const DisplayTable table = buildDisplayTable(tipo);
    // The columns follow the first conta's first period: valor_orcado and valor_atualizado. Outros
    // is added because some values have no column.
    EXPECT_EQ(columnNames(table.rows), (QStringList{"Name", "Value", "Id", "Periodicidade_1",
                                                    "valor_orcado_1", "valor_atualizado_1", "Outros"}));
    // Primeira's second valor_orcado has no column of its own, so it goes into Outros as
    // "valor_orcado_1: 12.00".
    EXPECT_EQ(rowTexts(table.rows, 0),
              (QStringList{"Primeira", "3.1", "31", "1", "10.00", "11.00", "valor_orcado_1: 12.00"}));
    // Segunda's figures are placed by name whatever their order. Everything without a column is
    // written to Outros as "name: value", joined by "; ": the id A7, which is no integer and so
    // leaves the Id cell empty, valor_pago, and the whole second period.
    EXPECT_EQ(rowTexts(table.rows, 1),
              (QStringList{"Segunda", "3.2", "", "1", "20.00", "21.00",
                           "Id: A7; valor_pago_1: 22.00; Periodicidade_2: 2; valor_orcado_2: 23.00"}));
    // Terceira lacks valor_orcado, so that cell is empty; Outros is empty when nothing is left
    // over.
    EXPECT_EQ(rowTexts(table.rows, 2), (QStringList{"Terceira", "3.3", "33", "1", "", "31.00", ""}));
    // Outros is printed as an extra field like the figures.
    EXPECT_EQ(table.extraReportFields,
              (QStringList{"Periodicidade_1", "valor_orcado_1", "valor_atualizado_1", "Outros"}));
}

TEST(DisplayTable, ColumnsBeyondTheEighthExtraFieldAreShownButNotPrinted) {
    Conta conta{QStringLiteral("Meses"), QStringLiteral("1"), QStringLiteral("1"), {}};
    Periodicidade months{QStringLiteral("1"), {}};
    for (int m = 1; m <= 12; ++m)
        months.dados.append({QStringLiteral("valor_mes%1").arg(m), QStringLiteral("%1.00").arg(m)});
    conta.periodicidades.append(months);
    const DisplayTable table = buildDisplayTable(Tipo{QStringLiteral("T"), QStringLiteral("1"), {}, {conta}});
    // One period of twelve figures: 3 fixed columns + 1 Periodicidade + 12 figures = 16 columns,
    // all shown.
    EXPECT_EQ(table.rows.fieldCount(), 3 + 1 + 12);
    // Only eight are printed: Periodicidade_1 and valor_mes1_1 through valor_mes7_1.
    EXPECT_EQ(table.extraReportFields.size(), 8);
    EXPECT_EQ(table.extraReportFields.last(), QStringLiteral("valor_mes7_1"));
}

TEST(DisplayTable, ATipoWithoutContasGivesTheFixedColumnsOnly) {
    const DisplayTable table = buildDisplayTable(Tipo{QStringLiteral("T"), QStringLiteral("1"), {}, {}});
    EXPECT_EQ(columnNames(table.rows), (QStringList{"Name", "Value", "Id"}));
    // Even with no rows, the dataset is created and active with the fixed columns.
    EXPECT_TRUE(table.rows.isActive());
    EXPECT_EQ(table.rows.rowCount(), 0);
}

}  // namespace
