/*
 * Checks, case by case, how the viewer names its columns and writes their values. The fixed
 * columns get Portuguese headings. A column of a period, "figure_N", becomes the figure's words
 * with N in parentheses. Only figure amounts are rewritten in the Brazilian number form; codes,
 * ids, period numbers and the Outros text stay as written.
 */
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "viewer/ColumnText.h"

namespace lrf::viewer {
namespace {

TEST(ColumnText, HeadingsInPortugueseWithThePeriodInParentheses) {
    const struct {
        const char* column;
        const char* heading;
    } cases[] = {
        {"Name", "Descrição"},
        {"Value", "Código"},
        {"Id", "ID"},
        {"Periodicidade_1", "Periodicidade (1)"},
        {"Periodicidade_12", "Periodicidade (12)"},
        {"valor_atualizado_1", "Valor atualizado (1)"},
        {"valor_insuficienciafinanceira_3", "Valor insuficienciafinanceira (3)"},
        {"Outros", "Outros"},
        {"valor", "valor"},  // not a column of a period: as it is
    };
    // The column name is streamed on failure, so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(columnHeading(QString::fromUtf8(c.column)), QString::fromUtf8(c.heading)) << c.column;
}

TEST(ColumnText, FigureAmountsInTheBrazilianFormTheRestAsWritten) {
    const struct {
        const char* column;
        const char* value;
        const char* shown;
    } cases[] = {
        {"valor_orcado_1", "12000.00", "12.000,00"},
        {"valor_orcado_1", "1234567.5", "1.234.567,50"},
        {"valor_orcado_1", "-75.5", "-75,50"},
        {"valor_orcado_1", "0", "0,00"},
        {"valor_orcado_1", "", ""},
        {"valor_orcado_1", "n/d", "n/d"},  // no number: as written
        {"Value", "1.12", "1.12"},         // a conta's code, not an amount
        {"Id", "1000", "1000"},
        {"Periodicidade_1", "2", "2"},
        {"Outros", "valor_pago_1: 22.00", "valor_pago_1: 22.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnValueText(QString::fromUtf8(c.column), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.shown))
            << c.column << " " << c.value;
}

}  // namespace
}  // namespace lrf::viewer
