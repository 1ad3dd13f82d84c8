/*
 * Builds the SQL for the "Incentivos Fiscais" cadastro and writes each result as dados after a
 * newly opened periodicidade. computeConta hands the context to runOpcaoBlock with a static table
 * of three blocks keyed by opcao title. Each block builds its statements from shared pieces that
 * filter allocations by the context's court group and court code and, when an entity is chosen,
 * its entity code. Month, group and code values pass through sqlQuote before they go between
 * literal quotes.
 */
#include "generator/TaxIncentiveFigures.h"

#include <array>

#include "generator/BlockContext.h"
#include "generator/Primitives.h"

namespace lrf::generator {
namespace {

// " AND B.EMPRESA = '2' " (a quote and a blank after the code); empty for every entity.
QString entityCondition(const BlockContext& context) {
    if (context.entityCode() == 0)
        return QString();
    return context.entityFilter(QStringLiteral(" AND B.EMPRESA = '")) + QStringLiteral(" ");
}

// Starts with AND, so it must follow an existing condition. In the updated statement it extends
// the join's ON clause, because that statement has no WHERE of its own.
QString courtSelection(const BlockContext& context) {
    // clang-format off
    return QStringLiteral("AND B.GRUPO_TCE = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
         + QStringLiteral("AND B.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ")
         + entityCondition(context);
    // clang-format on
}

// Liquidations of the month ("> 0") or their annulments ("< 0") after the month literal.
QString liquidationConditions(const BlockContext& context, const QString& month, const QString& sign) {
    // clang-format off
    return sqlQuote(month) + QStringLiteral("' ")
         + QStringLiteral("AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) ")
         + QStringLiteral("AND A.VADEM ") + sign + QStringLiteral(" 0 ")
         + QStringLiteral("AND Y.TPEM <> 'RD' ")
         + courtSelection(context);
    // clang-format on
}

// For each month, the updated figure is allocation plus alterations from DESPESA_NIVEL over the
// month's first day to its rebuilt last day. The liquidated figure sums the month's positive
// liquidations of the exercise year.
void updatedAndLiquidated(BlockContext& context) {
    for (const QString& month : context.months()) {
        const QString lastDay = context.rebuildMonthEndDate(month);
        // clang-format off
        const QString updated =
            QStringLiteral("SELECT COALESCE(SUM(A.DOTAC),0) + COALESCE(SUM(A.ALTDO),0) AS ATUALIZADO FROM DESPESA_NIVEL('") + sqlQuote(context.firstDay(month)) + QStringLiteral("','") + sqlQuote(lastDay) + QStringLiteral("') A ")
          + QStringLiteral("INNER JOIN DESDIS B ON B.FICHA = A.FICHA ")
          + courtSelection(context) + QStringLiteral(" ");
        // The first text stops at "= '", and liquidationConditions starts with the month, closing
        // the literal: "… = '<month>' AND EXTRACT(YEAR …".
        const QString liquidated =
            QStringLiteral("SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) = '")
          + liquidationConditions(context, month, QStringLiteral(">"));
        // clang-format on
        context.openPeriodicidade();
        // Each month gets its own periodicidade, followed by valor_atualizado and then
        // valor_liquidado.
        context.appendDados(QStringLiteral("valor_atualizado"),
                            context.figure(updated, QStringLiteral("ATUALIZADO")));
        context.appendDados(QStringLiteral("valor_liquidado"),
                            context.figure(liquidated, QStringLiteral("LIQUIDADO")));
    }
}

// clang-format off
// The two months send different first texts (blanks around "* -1" differ).
const std::array<QString, 2> kAnnulledFirstTexts{
    QStringLiteral("SELECT SUM(A.VADEM) * -1  AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) = '"),
    QStringLiteral("SELECT SUM(A.VADEM)* -1 AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) = '"),
};
// clang-format on

// Annulled liquidations as positive amounts; a month without any reads a null, written 0.00.
void annulled(BlockContext& context) {
    const QStringList months = context.months();
    // Visits only the first two months, one per first text: months[0] and months[1]. months() must
    // therefore hold at least two entries.
    for (std::size_t m = 0; m < kAnnulledFirstTexts.size(); ++m) {
        const QString sql = kAnnulledFirstTexts[m] +
                            liquidationConditions(context, months[qsizetype(m)], QStringLiteral("<"));
        const double figure = context.figure(sql, QStringLiteral("LIQUIDADO"));
        context.openPeriodicidade();
        context.appendDados(QStringLiteral("valor_anulado"), figure);
    }
}

// Writes its court conditions inline, without courtSelection, because here GRUPO_TCE is the first
// WHERE condition and takes no leading AND.
void budget(BlockContext& context) {
    // clang-format off
    const QString sql =
        QStringLiteral("SELECT COALESCE(SUM(DESORC.DOTAC),0) AS ORCADO FROM DESORC INNER JOIN DESDIS B ON B.FICHA = DESORC.FICHA WHERE B.GRUPO_TCE = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
      + QStringLiteral("AND B.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ")
      + entityCondition(context);
    // clang-format on
    const double figure = context.figure(sql, QStringLiteral("ORCADO"));
    // A single periodicidade for the whole exercise, not one per month.
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_orcado"), figure);
}

const std::vector<OpcaoBlock>& blocks() {
    // Built on the first call. Titles are matched under TitleMatch::Exact, and their trailing
    // blanks are part of the text.
    static const std::vector<OpcaoBlock> list{
        {QStringLiteral("Incentivos Fiscais - Atualizada e Liquidada"), TitleMatch::Exact,
         updatedAndLiquidated},
        {QStringLiteral("Incetivo Fiscal - Anulado "), TitleMatch::Exact, annulled},
        {QStringLiteral("Orçamento de Incentivos Fiscais "), TitleMatch::Exact, budget},
    };
    return list;
}

}  // namespace

QStringList TaxIncentiveFigures::cadastroTitles() const {
    return {QStringLiteral("Incentivos Fiscais")};
}

void TaxIncentiveFigures::computeConta(BlockContext& context) {
    runOpcaoBlock(context, blocks());
}

}  // namespace lrf::generator
