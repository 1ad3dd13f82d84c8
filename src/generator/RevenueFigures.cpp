/*
 * Computes the figures of the revenue cadastro. computeConta builds the joined table of these
 * blocks and the annex blocks once, then runOpcaoBlock dispatches each conta to one block by its
 * opcao name. The monthly blocks loop over the run's months and open one periodicidade per month.
 * The budget block opens six periodicidades, one per bimester, and the surplus-verified block
 * opens a single one for the whole bimester. Every query joins RECDIS by ficha and filters on
 * BALCO_TCE equal to the conta code plus the entity filter.
 */
#include "generator/RevenueFigures.h"

#include "generator/BlockContext.h"
#include "generator/Primitives.h"
#include "generator/RevenueAnnexFigures.h"

namespace lrf::generator {
namespace {

// Every revenue query of this family limits the allocations to the chosen entity this way.
const QString kEntityPrefix = QStringLiteral(" and b.empresa = '");

// The dated tail shared by the entry queries: the court account, the period and the entity.
QString entriesOfPeriod(BlockContext& context, const QString& firstDay, const QString& lastDay) {
    // The result starts with the conta code, so the caller's text must end with the opening quote
    // after BALCO_TCE =; the code's own closing quote is supplied here.
    return sqlQuote(context.contaCode()) + QStringLiteral("' ") + QStringLiteral("AND A.DTLAN >= '") +
           sqlQuote(firstDay) + QStringLiteral("' AND A.DTLAN <= '") + sqlQuote(lastDay) +
           QStringLiteral("' ") + context.entityFilter(kEntityPrefix);
}

// Entries of both signs: a financial surplus is used or verified net of its reversals.
QString netEntriesQuery(BlockContext& context, const QString& firstDay, const QString& lastDay) {
    // No sign condition, so reversals with negative VAREC reduce the sum.
    return QStringLiteral(
               "SELECT COALESCE(SUM(A.VAREC),0) AS REALIZADA FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = "
               "A.FICHA WHERE B.BALCO_TCE = '") +
           entriesOfPeriod(context, firstDay, lastDay);
}

void realisedAndUpdated(BlockContext& context) {
    // Each month gets its own periodicidade holding the updated value first and the realised value
    // second.
    for (const QString& month : context.months()) {
        const QString lastDay = context.rebuildMonthEndDate(month);
        const QString firstDay = context.firstDay(month);
        // The updated budget of the month, from RECEITA_NIVEL bounded by that month's first and
        // last days.
        const QString updated = QStringLiteral("select coalesce(sum(a.") + QStringLiteral("orcada_atual") +
                                QStringLiteral("),0) as atualizada ") +
                                QStringLiteral("from receita_nivel ('") + sqlQuote(firstDay) +
                                QStringLiteral("','") + sqlQuote(lastDay) + QStringLiteral("') A ") +
                                QStringLiteral("inner join recdis b on b.ficha = a.ficha ") +
                                QStringLiteral("where b.balco_tce = '") + sqlQuote(context.contaCode()) +
                                QStringLiteral("' ") + context.entityFilter(kEntityPrefix);
        context.openPeriodicidade();
        context.appendDados(QStringLiteral("valor_atualizado"),
                            context.figure(updated, QStringLiteral("atualizada")));

        // Only positive entries: cancellations are reported apart.
        const QString realised =
            QStringLiteral(
                "SELECT COALESCE(SUM(A.VAREC),0) AS REALIZADA FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = "
                "A.FICHA WHERE A.VAREC > 0 AND B.BALCO_TCE = '") +
            entriesOfPeriod(context, firstDay, lastDay);
        context.appendDados(QStringLiteral("valor_realizado"),
                            context.figure(realised, QStringLiteral("realizada")));
    }
}

void cancelled(BlockContext& context) {
    for (const QString& month : context.months()) {
        const QString lastDay = context.rebuildMonthEndDate(month);
        // The query turns the negative sum of the cancellations into a positive figure.
        const QString sql = QStringLiteral(
                                "SELECT COALESCE(SUM(A.VAREC),0) * -1 AS CANCELADA FROM RECEIT A INNER JOIN "
                                "RECDIS B ON B.FICHA "
                                "= A.FICHA WHERE A.VAREC < 0 AND B.BALCO_TCE = '") +
                            entriesOfPeriod(context, context.firstDay(month), lastDay);
        // One periodicidade per month, in the order of context.months().
        context.openPeriodicidade();
        context.appendDados(QStringLiteral("valor_cancelado"),
                            context.figure(sql, QStringLiteral("cancelada")));
    }
}

void surplusUsed(BlockContext& context) {
    for (const QString& month : context.months()) {
        const QString lastDay = context.rebuildMonthEndDate(month);
        // Each month's used surplus is its net entries within that month alone.
        const QString sql = netEntriesQuery(context, context.firstDay(month), lastDay);
        context.openPeriodicidade();
        context.appendDados(QStringLiteral("valor_realizado"),
                            context.figure(sql, QStringLiteral("REALIZADA")));
    }
}

void budget(BlockContext& context) {
    // The budget query carries no date bounds, so there is no month loop; the cancellation check
    // runs once before it.
    context.cancelCheck();
    const QString sql = QStringLiteral(
                            "select coalesce(sum(a.totor),0) as atualizada from recorc A inner join recdis b "
                            "on b.ficha = a.ficha "
                            "where b.balco_tce = '") +
                        sqlQuote(context.contaCode()) + QStringLiteral("' ") +
                        context.entityFilter(kEntityPrefix);
    // The yearly total from recorc is split so the six bimester values add back up to it.
    const BudgetSpread spread = spreadOverBimesters(context.figure(sql, QStringLiteral("atualizada")));
    // Six periodicidades are written whatever the run's bimester; the first receives the rounding
    // remainder.
    for (int bimester = 1; bimester <= 6; ++bimester) {
        context.openPeriodicidade();
        context.appendDados(QStringLiteral("valor_orcado"), bimester == 1 ? spread.first : spread.share);
    }
}

void surplusVerified(BlockContext& context) {
    context.cancelCheck();
    const QStringList months = context.months();
    const QString lastDay = context.rebuildMonthEndDate(months.last());
    // One net sum from the first day of the first month to the last day of the second.
    const QString sql = netEntriesQuery(context, context.firstDay(months.first()), lastDay);
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_realizado"), context.figure(sql, QStringLiteral("REALIZADA")));
}

}  // namespace

BudgetSpread spreadOverBimesters(double total) {
    // The negated comparison also sends NaN, as well as zero and negatives, to the zero spread.
    if (!(total > 0))
        return {};
    // The share is what the document shows for total / 6, taken back as a number.
    const double share = formatFigure(total / 6).toDouble();
    // For a total of 100, 100 / 6 formats to "16.67", so the share is 16.67 and the first bimester
    // gets 16.67 + (100 - 100.02) = 16.65; 16.65 + 5 × 16.67 = 100.
    return {share + (total - 6 * share), share};
}

std::vector<OpcaoBlock> revenueBlocks() {
    // TitleMatch::Exact means these names must match without trimming, unlike the annex blocks.
    return {
        {QStringLiteral("Receita Realizada e Atualizada"), TitleMatch::Exact, realisedAndUpdated},
        {QStringLiteral("Receita Cancelada"), TitleMatch::Exact, cancelled},
        {QStringLiteral("Superávit Financeiro Utilizado"), TitleMatch::Exact, surplusUsed},
        {QStringLiteral("Receita Orçamento"), TitleMatch::Exact, budget},
        {QStringLiteral("Superávit Financeiro Verificado"), TitleMatch::Exact, surplusVerified},
    };
}

QStringList RevenueFigures::cadastroTitles() const {
    return {QStringLiteral("Receitas")};
}

void RevenueFigures::computeConta(BlockContext& context) {
    // The static table is built once, on first use, and C++ makes that initialisation thread-safe.
    static const std::vector<OpcaoBlock> blocks = joinBlocks({revenueBlocks(), revenueAnnexBlocks()});
    // Checks for cancellation before each conta is dispatched.
    context.cancelCheck();
    runOpcaoBlock(context, blocks);
}

}  // namespace lrf::generator
