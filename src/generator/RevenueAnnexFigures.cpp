/*
 * Computes the annex blocks of the revenue cadastro. Each block reads what it needs from the
 * BlockContext (months, conta code, court group and code, entity, year), builds one query or
 * data-file condition, then opens a periodicidade and appends its dados values, in that order. Two
 * blocks read figures typed into manual data files, and the other three query the ledger and the
 * revenue tables. revenueAnnexBlocks pairs each trimmed opcao name with its function for the
 * caller's dispatch.
 */
#include "generator/RevenueAnnexFigures.h"

#include "generator/BlockContext.h"
#include "generator/Primitives.h"
#include "manual/ManualFiles.h"

namespace lrf::generator {
namespace {

// VALOR of the entity's first record of the data file that meets condition; 0 when the file does
// not exist or no record does.
double valueFromDataFile(BlockContext& context, manual::ManualFileKind kind, const QString& condition) {
    // The condition is passed along with the file; an absent file yields no dataset.
    const std::optional<dataset::Dataset> records =
        context.dataFileRecords(manual::manualFile(kind), condition);
    // Checking for no records before asDouble makes a missing record read as 0; only the first
    // matching record is used.
    if (!records || records->isEmpty())
        return 0;
    return records->asDouble(QStringLiteral("VALOR"));
}

void netCurrentRevenue(BlockContext& context) {
    // Selects the net revenue record of the run's bimester by its digit.
    const QString condition = QStringLiteral(" bimestre = '") + context.bimesterDigit() + QStringLiteral("'");
    const double value = valueFromDataFile(context, manual::ManualFileKind::NetRevenue, condition);
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_realizado"), value);
}

void previousContributions(BlockContext& context) {
    // The previous exercise's record is found by the conta's code, quoted into the condition.
    const QString condition =
        QStringLiteral(" codigo = '") + sqlQuote(context.contaCode()) + QStringLiteral("'");
    const double value = valueFromDataFile(context, manual::ManualFileKind::PreviousContributions, condition);
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_realizado"), value);
}

// A cash balance: every movement of the exercise up to the end of the bimester counts.
void fundebBalance(BlockContext& context) {
    // Only the bimester's last day bounds the movements; there is no lower date, so the figure
    // accumulates everything up to that day.
    const QString lastDay = context.rebuildMonthEndDate(context.months().last());
    // Debits minus credits of the 'FA' and 'FU' accounts; coalesce turns an empty sum into 0. The
    // entity filter sits inside the subquery, before its closing parenthesis.
    const QString sql =
        QStringLiteral(
            "select (coalesce(sum(ordcai.debit),0)-coalesce(sum(ordcai.credi),0)) as REALIZADA from ordcai "
            "where "
            "ordcai.conta in (select descon.conta from descon where descon.tipo in ('FA','FU') ") +
        context.entityFilter(QStringLiteral(" and descon.empresa = '")) +
        QStringLiteral(") and ordcai.dtlan <= '") + sqlQuote(lastDay) + QStringLiteral("'");
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_realizado"), context.figure(sql, QStringLiteral("REALIZADA")));
}

// The capital alias matches the RECDIS B join of the contribution queries.
const QString kContributionEntityPrefix = QStringLiteral(" and B.empresa = '");

// The allocations of the court group (tipo value) and court code (conta value), then the entity.
QString courtGroupAndCode(BlockContext& context) {
    // Starts with WHERE, so callers append further AND conditions and the entity filter after it.
    return QStringLiteral("WHERE B.GRUPO_TCE = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ") +
           QStringLiteral("AND B.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ");
}

void contributions(BlockContext& context) {
    const QStringList months = context.months();
    // The period spans the whole bimester, from the first day of its first month to the last day
    // of its second.
    const QString lastDay = context.rebuildMonthEndDate(months.last());
    const QString firstDay = context.firstDay(months.first());
    const QString filter = context.entityFilter(kContributionEntityPrefix);

    const QString updated =
        QStringLiteral("SELECT COALESCE(SUM(A.ORCADA_ATUAL),0) AS ATUALIZADA FROM RECEITA_NIVEL('") +
        sqlQuote(firstDay) + QStringLiteral("','") + sqlQuote(lastDay) + QStringLiteral("') A ") +
        QStringLiteral("INNER JOIN RECDIS B ON B.FICHA = A.FICHA ") + courtGroupAndCode(context) + filter;
    // One periodicidade carries both values: the updated one here and the realised one appended
    // below without opening another.
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_atualizado"),
                        context.figure(updated, QStringLiteral("ATUALIZADA")));

    // Entries of both signs: a reversed contribution lowers the figure.
    const QString realised = QStringLiteral(
                                 "SELECT COALESCE(SUM(A.VAREC),0) AS REALIZADA FROM RECEIT A INNER JOIN "
                                 "RECDIS B ON B.FICHA = A.FICHA ") +
                             courtGroupAndCode(context) + QStringLiteral("AND A.DTLAN >= '") +
                             sqlQuote(firstDay) + QStringLiteral("' AND A.DTLAN <= '") + sqlQuote(lastDay) +
                             QStringLiteral("' ") + filter;
    context.appendDados(QStringLiteral("valor_realizado"),
                        context.figure(realised, QStringLiteral("REALIZADA")));
}

void contributionsBudget(BlockContext& context) {
    // The budget covers the whole exercise, 01.01 to 31.12 of the year, and uses the initial
    // rather than the updated amount.
    const QString year = sqlQuote(context.exerciseYear());
    const QString sql =
        QStringLiteral("SELECT COALESCE(SUM(A.ORCADA_INICIAL),0) AS ORCADO FROM RECEITA_NIVEL('01.01.") +
        year + QStringLiteral("','") + QStringLiteral("31.12.") + year + QStringLiteral("') A ") +
        QStringLiteral("INNER JOIN RECDIS B ON B.FICHA = A.FICHA ") + courtGroupAndCode(context) +
        context.entityFilter(kContributionEntityPrefix);
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_orcado"), context.figure(sql, QStringLiteral("ORCADO")));
}

}  // namespace

// TitleMatch::Trimmed lets an opcao name with surrounding blanks still match these titles.
std::vector<OpcaoBlock> revenueAnnexBlocks() {
    return {
        {QStringLiteral("Receita Corrente Líquida - RCL"), TitleMatch::Trimmed, netCurrentRevenue},
        {QStringLiteral("Saldo de Recursos do Fundeb"), TitleMatch::Trimmed, fundebBalance},
        {QStringLiteral("Aportes ao RPPS"), TitleMatch::Trimmed, contributions},
        {QStringLiteral("Orçamento dos Aportes ao RPPS"), TitleMatch::Trimmed, contributionsBudget},
        {QStringLiteral("Aportes ao RPPS Exercício Anterior"), TitleMatch::Trimmed, previousContributions},
    };
}

}  // namespace lrf::generator
