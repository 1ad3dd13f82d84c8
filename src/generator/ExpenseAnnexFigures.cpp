/*
 * Builds the SQL for the last blocks of the "Despesas" cadastro and writes each result as dados
 * under a periodicidade opened just before it. The asset-sale and pension blocks read one
 * bimester-wide sum from the despesa_nivel function, filtered by the conta's court group and code
 * and by the chosen entity. The legislative blocks ignore the chosen entity and sum every
 * TABEMPRESA entity of TIPO 2 whose BALCO_TCE starts with the conta code's first nine characters.
 * expenseAnnexBlocks pairs each opcao title with its function, and the caller dispatches on the
 * trimmed opcao name.
 */
#include "generator/ExpenseAnnexFigures.h"

#include <array>

#include "dataset/CommandDataset.h"
#include "generator/BlockContext.h"
#include "generator/Primitives.h"

namespace lrf::generator {
namespace {

// Passed to entityFilter so the entity condition names the desdis alias b used in the join.
const QString kEntityPrefix = QStringLiteral(" and b.empresa = '");

// The period of the bimester and the allocations of the court group (tipo value) and court code
// (conta value) of the entity, all in the join condition.
QString expenseOfBimester(BlockContext& context) {
    // Only the first and last months are read, so a two-month bimester becomes one range from the
    // first day of its first month to the end date of its second.
    const QStringList months = context.months();
    const QString lastDay = context.rebuildMonthEndDate(months.last());
    return QStringLiteral("from despesa_nivel ('") + sqlQuote(context.firstDay(months.first())) +
           QStringLiteral("','") + sqlQuote(lastDay) + QStringLiteral("') a ") +
           QStringLiteral("inner join desdis b on b.ficha = a.ficha ") +
           QStringLiteral("and b.grupo_tce = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ") +
           QStringLiteral("and b.cod_tce = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ") +
           context.entityFilter(kEntityPrefix);
}

// Asset-sale proceeds applied, or other pension-scheme expenses: updated appropriation and
// liquidation of the bimester.
void appropriationAndLiquidation(BlockContext& context) {
    // dotac plus altdo gives the updated appropriation: 1000.00 budgeted and 200.00 altered give
    // valor_atualizado 1200.00. Each sum is coalesced, so an empty join writes 0.
    const QString sql = QStringLiteral(
                            "select (coalesce(sum(a.dotac),0) + coalesce(sum(a.altdo),0)) as dotacao, "
                            "coalesce(sum(a.liqmes),0) as liquidacao ") +
                        expenseOfBimester(context);
    // Read through query and first() instead of figure because two columns come from the same row.
    dataset::CommandDataset& result = context.query(sql);
    result.first();
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_atualizado"), result.asDouble(QStringLiteral("dotacao")));
    context.appendDados(QStringLiteral("valor_liquidado"), result.asDouble(QStringLiteral("liquidacao")));
}

void otherPensionBudget(BlockContext& context) {
    // Only dotac, without altdo, so in the example above valor_orcado is 1000.00.
    const QString sql =
        QStringLiteral("select (coalesce(sum(a.dotac),0)) as dotacao ") + expenseOfBimester(context);
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_orcado"), context.figure(sql, QStringLiteral("dotacao")));
}

// The proceeds carried from the previous exercise: the same in every bimester.
void carriedAssetSaleBalance(BlockContext& context) {
    // The select has no date condition; the entity column carries no alias because DESCON is the
    // only table.
    const QString sql =
        QStringLiteral("SELECT COALESCE(SUM(SALDOINICIAL),0) AS SALDO FROM DESCON WHERE TIPO = 'AA' ") +
        context.entityFilter(QStringLiteral(" and empresa = '"));
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_realizado"), context.figure(sql, QStringLiteral("SALDO")));
}

// ---- legislative consolidation: the legislative entities' expense, whichever entity is chosen

const char* const kLegislativeCondition =
    "AND B.EMPRESA IN (SELECT TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.TIPO = 2) ";

// One query split around its run-time values: first ends before the code prefix, second runs up to
// the first day, middle holds any condition placed after the first-day bound, end opens the
// last-day bound, and column names the alias read back.
struct LegislativeQuery {
    const char* first;
    const char* second;
    const char* middle;
    const char* end;
    const char* dadosName;
    const char* column;
    double sign;  // annulments are negative in the host and written positive
};

const std::array<LegislativeQuery, 3> kRealisedQueries{{
    {"SELECT COALESCE(SUM(A.VADEM),0) AS EMPENHADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
     "WHERE "
     "A.VADEM > 0 AND B.EXTRA = 'N' AND A.TPEM <> 'RD' AND B.BALCO_TCE LIKE '",
     "%' AND A.DATAE >= '", "", "AND A.DATAE <= '", "valor_empenhado", "empenhado", 1},
    {"SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
     "INNER "
     "JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE LIKE '",
     "%' AND B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.VADEM > 0 AND A.DATAE >= '", "", "AND A.DATAE <= '",
     "valor_liquidado", "liquidado", 1},
    {"SELECT COALESCE(SUM(A.VAPAG),0) AS REALIZADO FROM VIEWVAPAG A INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
     "INNER JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE LIKE '",
     "%' AND B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.VAPAG > 0 AND A.DTPAG >= '", "", "AND A.DTPAG <= '",
     "valor_realizado", "REALIZADO", 1},
}};

// sign -1 turns a sum of -1500.00 into a written 1500.00. The commitment query excludes 'RD'
// through the PKEMPA subquery, the liquidation query through the commitment's own TPEM.
const std::array<LegislativeQuery, 2> kAnnulledQueries{{
    {"SELECT COALESCE(SUM(A.VADEM),0) AS ANULADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
     "WHERE "
     "A.VADEM < 0 AND B.EXTRA = 'N' AND B.BALCO_TCE LIKE '",
     "%' AND A.DATAE >= '", "AND A.PKEMPA NOT IN (SELECT Z.PKEMP FROM DESPES Z WHERE Z.TPEM = 'RD' ) ",
     "AND A.DATAE <= '", "valor_cancelado", "ANULADO", -1},
    {"SELECT COALESCE(SUM(C.VADEM),0) AS ANULADO FROM VIEWLIQ C INNER JOIN DESPES A ON A.PKEMP = C.PKEMP "
     "INNER "
     "JOIN DESDIS B ON B.FICHA = A.FICHA WHERE C.VADEM < 0 AND B.EXTRA = 'N' AND B.BALCO_TCE LIKE '",
     "%' AND C.DATAE >= '", "AND A.TPEM <> 'RD' ", "AND C.DATAE <= '", "valor_anulado", "ANULADO", -1},
}};

// For each month: one periodicidade, opened by the first query, with one dados per query.
template <std::size_t N>
void legislativeMonthPass(BlockContext& context, const std::array<LegislativeQuery, N>& queries) {
    const QString prefix = sqlQuote(legislativeCodePrefix(context.contaCode()));
    for (const QString& month : context.months()) {
        const QString lastDay = sqlQuote(context.rebuildMonthEndDate(month));
        const QString firstDay = sqlQuote(context.firstDay(month));
        // Opened before the month's queries, so the dados follow the array's order, e.g.
        // empenhado, liquidado, realizado.
        context.openPeriodicidade();
        for (const LegislativeQuery& query : queries) {
            // kLegislativeCondition comes last in place of an entityFilter, so the chosen entity
            // never narrows these sums.
            const QString sql = QString::fromUtf8(query.first) + prefix + QString::fromUtf8(query.second) +
                                firstDay + QStringLiteral("' ") + QString::fromUtf8(query.middle) +
                                QString::fromUtf8(query.end) + lastDay + QStringLiteral("' ") +
                                QString::fromUtf8(kLegislativeCondition);
            context.appendDados(QString::fromUtf8(query.dadosName),
                                query.sign * context.figure(sql, QString::fromUtf8(query.column)));
        }
    }
}

void legislativeRealised(BlockContext& context) {
    legislativeMonthPass(context, kRealisedQueries);
}

void legislativeAnnulled(BlockContext& context) {
    legislativeMonthPass(context, kAnnulledQueries);
}

// Counted by the month and year of the decree.
void legislativeAdditionalCredit(BlockContext& context) {
    // The month goes into an IN list as quoted text and the year comes from a CADCLI subquery;
    // unlike the month pass, no EXTRA or 'RD' filter applies.
    const QString prefix = sqlQuote(legislativeCodePrefix(context.contaCode()));
    for (const QString& month : context.months()) {
        const QString sql =
            QStringLiteral(
                "SELECT COALESCE(SUM(A.VALOR),0) AS orcada FROM DESALD A INNER JOIN CADDECRETO B ON "
                "B.DECRETO = "
                "A.DECRETO INNER JOIN DESDIS C ON C.FICHA = A.FICHA WHERE EXTRACT(MONTH FROM B.DTLAN) IN "
                "('") +
            sqlQuote(month) + QStringLiteral("') ") +
            QStringLiteral("AND EXTRACT(YEAR FROM B.DTLAN) = (SELECT MEXER FROM CADCLI) ") +
            QStringLiteral("AND C.BALCO_TCE LIKE '") + prefix + QStringLiteral("%' ") +
            QStringLiteral(
                "AND C.EMPRESA IN (SELECT TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.TIPO = 2) ");
        context.openPeriodicidade();
        context.appendDados(QStringLiteral("valor_creditoadicional"),
                            context.figure(sql, QStringLiteral("orcada")));
    }
}

void legislativeBudget(BlockContext& context) {
    // One periodicidade for the whole period: the DESORC budget has no date condition, so the
    // months are not looped.
    const QString sql = QStringLiteral(
                            "SELECT COALESCE(SUM(A.DOTAC),0) AS ORCADA FROM DESORC A INNER JOIN DESDIS B ON "
                            "B.FICHA = A.FICHA WHERE "
                            "B.BALCO_TCE LIKE '") +
                        sqlQuote(legislativeCodePrefix(context.contaCode())) + QStringLiteral("%' ") +
                        QString::fromUtf8(kLegislativeCondition);
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_orcado"), context.figure(sql, QStringLiteral("orcada")));
}

}  // namespace

// QString::left returns the whole string when it is shorter than nine characters, so a short code
// is its own prefix.
QString legislativeCodePrefix(const QString& contaCode) {
    return contaCode.left(9);
}

std::vector<OpcaoBlock> expenseAnnexBlocks() {
    const QString legislative =
        QStringLiteral("Despesa - Do Legislativo para Consolidação com o Executivo - ");
    // Trimming strips only outer blanks, so the inner double blank of the Realizada title must
    // still appear in the opcao name. The asset-sale use and "Demais Despesas RPPS" share
    // appropriationAndLiquidation and differ only by the conta's court group and code.
    return {
        {QStringLiteral("Aplicação de Recursos da Alienação de Ativos"), TitleMatch::Trimmed,
         appropriationAndLiquidation},
        {QStringLiteral("Saldo Financeiro do Exercício Anterior a Aplicar da Alienação de Ativos"),
         TitleMatch::Trimmed, carriedAssetSaleBalance},
        {QStringLiteral("Demais Despesas RPPS"), TitleMatch::Trimmed, appropriationAndLiquidation},
        {QStringLiteral("Orçamento Demais Despesas RPPS"), TitleMatch::Trimmed, otherPensionBudget},
        // Two blanks before "Realizada": the court's layout spells the title so.
        {legislative + QStringLiteral(" Realizada"), TitleMatch::Trimmed, legislativeRealised},
        {legislative + QStringLiteral("Crédito Adicional"), TitleMatch::Trimmed, legislativeAdditionalCredit},
        {legislative + QStringLiteral("Anulada"), TitleMatch::Trimmed, legislativeAnnulled},
        {legislative + QStringLiteral("Orçamento"), TitleMatch::Trimmed, legislativeBudget},
    };
}

}  // namespace lrf::generator
