/*
 * Computes the main figures of the "Despesas" cadastro for one conta: each function builds SQL
 * whose BALCO_TCE equals the conta code exactly and whose entity is narrowed by entityFilter, runs
 * it through context.figure and appends the sums as dados. The realised, additional-credit and
 * annulled blocks loop over the bimester's months with one periodicidade per month, while the
 * budget writes a single one. ExpenseFigures::computeConta joins these blocks with the schedule
 * and annex lists once and dispatches on the exact opcao name.
 */
#include "generator/ExpenseFigures.h"

#include <array>

#include "generator/BlockContext.h"
#include "generator/ExpenseAnnexFigures.h"
#include "generator/Primitives.h"
#include "generator/ScheduleFigures.h"

namespace lrf::generator {
namespace {

// Names the desdis alias b; additionalCredit passes its own prefix because desdis is aliased c
// there.
const QString kEntityPrefix = QStringLiteral(" and b.empresa = '");

// The two literals around the court account code of one realised-expense query; the host's
// texts differ between the first and the second month of the bimester and each month sends its own.
struct QueryLiterals {
    const char* beforeCode;
    const char* afterCode;
};

// months[0] serves the first month of the bimester and months[1] the second; the last-day
// condition, dados name and column are shared by both.
struct RealisedQuery {
    std::array<QueryLiterals, 2> months;
    const char* lastDayCondition;
    const char* dadosName;
    const char* column;
};

// Budget allocations only (EXTRA = 'N'), and never commitments of kind 'RD'.
const std::array<RealisedQuery, 3> kRealisedQueries{{
    {{{{"SELECT COALESCE(SUM(A.VADEM),0) AS EMPENHADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
        "WHERE A.VADEM > 0 AND B.EXTRA = 'N' AND A.TPEM <> 'RD' AND B.BALCO_TCE = '",
        "' AND A.DATAE >= '"},
       {"SELECT COALESCE(SUM(A.VADEM),0) AS EMPENHADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
        "WHERE A.VADEM > 0 AND B.BALCO_TCE = '",
        "' AND B.EXTRA = 'N' AND A.TPEM <> 'RD' AND A.DATAE >= '"}}},
     "AND A.DATAE <= '",
     "valor_empenhado",
     "empenhado"},
    {{{{"SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = "
        "A.PKEMP "
        "INNER JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE = '",
        "' AND B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.VADEM > 0 AND A.DATAE >= '"},
       {"SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = "
        "A.PKEMP "
        "INNER JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE = '",
        "' AND A.VADEM > 0 AND B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.DATAE >= '"}}},
     "AND A.DATAE <= '",
     "valor_liquidado",
     "liquidado"},
    {{{{"SELECT COALESCE(SUM(A.VAPAG),0) AS REALIZADO FROM VIEWVAPAG A INNER JOIN DESPES D ON D.PKEMP = "
        "A.PKEMP "
        "INNER JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE = '",
        "' AND B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.VAPAG > 0 AND A.DTPAG >= '"},
       {"SELECT COALESCE(SUM(A.VAPAG),0) AS REALIZADO FROM VIEWVAPAG A INNER JOIN DESPES D ON D.PKEMP = "
        "A.PKEMP "
        "INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.BALCO_TCE = '",
        "' AND A.VAPAG > 0 AND B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.DTPAG >= '"}}},
     "AND A.DTPAG <= '",
     "valor_realizado",
     "REALIZADO"},
}};

void realised(BlockContext& context) {
    // m indexes query.months, so the bimester must give at most two months; a third would read
    // past the two-entry array.
    const QStringList months = context.months();
    // Quoted once and reused by every query of both months, as is the entity filter.
    const QString code = sqlQuote(context.contaCode());
    const QString filter = context.entityFilter(kEntityPrefix);
    for (int m = 0; m < months.size(); ++m) {
        const QString lastDay = context.rebuildMonthEndDate(months[m]);
        const QString firstDay = context.firstDay(months[m]);
        // Opened before the three queries, so each month gets valor_empenhado, valor_liquidado and
        // valor_realizado in that order.
        context.openPeriodicidade();
        for (const RealisedQuery& query : kRealisedQueries) {
            const QueryLiterals& literals = query.months[std::size_t(m)];
            // Code "3.1.90.11.00" yields B.BALCO_TCE = '3.1.90.11.00' ahead of the date bounds,
            // and the entity filter closes the query.
            const QString sql = QString::fromUtf8(literals.beforeCode) + code +
                                QString::fromUtf8(literals.afterCode) + sqlQuote(firstDay) +
                                QStringLiteral("' ") + QString::fromUtf8(query.lastDayCondition) +
                                sqlQuote(lastDay) + QStringLiteral("' ") + filter;
            context.appendDados(QString::fromUtf8(query.dadosName),
                                context.figure(sql, QString::fromUtf8(query.column)));
        }
    }
}

// Counted by the month and year of the decree; extra-budgetary allocations count as well.
void additionalCredit(BlockContext& context) {
    // c.empresa because DESDIS is aliased C in this query.
    const QString filter = context.entityFilter(QStringLiteral(" and c.empresa = '"));
    for (const QString& month : context.months()) {
        // The month goes into an IN list as quoted text and the year comes from a CADCLI subquery,
        // so a decree of another year is left out even in the same month.
        const QString sql = QStringLiteral(
                                "SELECT COALESCE(SUM(A.VALOR),0) AS orcada FROM DESALD A INNER JOIN "
                                "CADDECRETO B ON B.DECRETO = "
                                "A.DECRETO INNER JOIN DESDIS C ON C.FICHA = A.FICHA WHERE EXTRACT(MONTH FROM "
                                "B.DTLAN) IN ('") +
                            sqlQuote(month) + QStringLiteral("') ") +
                            QStringLiteral("AND EXTRACT(YEAR FROM B.DTLAN) = (SELECT MEXER FROM CADCLI) ") +
                            QStringLiteral("AND C.BALCO_TCE = '") + sqlQuote(context.contaCode()) +
                            QStringLiteral("' ") + filter;
        context.openPeriodicidade();
        context.appendDados(QStringLiteral("valor_creditoadicional"),
                            context.figure(sql, QStringLiteral("orcada")));
    }
}

// Annulments are negative amounts in the host and are written as positive figures.
void annulled(BlockContext& context) {
    // Each month fills one periodicidade with two dados: valor_cancelado from commitments, then
    // valor_anulado from liquidations.
    const QString code = sqlQuote(context.contaCode());
    const QString filter = context.entityFilter(kEntityPrefix);
    for (const QString& month : context.months()) {
        const QString lastDay = sqlQuote(context.rebuildMonthEndDate(month));
        const QString firstDay = sqlQuote(context.firstDay(month));
        // Drops annulments whose PKEMPA points at an 'RD' commitment, while the liquidation query
        // below checks the commitment's own TPEM.
        const QString commitments =
            QStringLiteral(
                "SELECT COALESCE(SUM(A.VADEM),0) AS ANULADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = "
                "A.FICHA "
                "WHERE A.VADEM < 0 AND B.EXTRA = 'N' AND B.BALCO_TCE = '") +
            code + QStringLiteral("' AND A.DATAE >= '") + firstDay + QStringLiteral("' ") +
            QStringLiteral("AND A.PKEMPA NOT IN (SELECT Z.PKEMP FROM DESPES Z WHERE Z.TPEM = 'RD' ) ") +
            QStringLiteral("AND A.DATAE <= '") + lastDay + QStringLiteral("' ") + filter;
        context.openPeriodicidade();
        // A month with -250.00 of annulled commitments gives valor_cancelado 250.00.
        context.appendDados(QStringLiteral("valor_cancelado"),
                            -context.figure(commitments, QStringLiteral("ANULADO")));

        const QString liquidations = QStringLiteral(
                                         "SELECT COALESCE(SUM(C.VADEM),0) AS ANULADO FROM VIEWLIQ C INNER "
                                         "JOIN DESPES A ON A.PKEMP = C.PKEMP "
                                         "INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE C.VADEM < 0 AND "
                                         "B.EXTRA = 'N' AND B.BALCO_TCE = '") +
                                     code + QStringLiteral("' AND C.DATAE >= '") + firstDay +
                                     QStringLiteral("' ") + QStringLiteral("AND A.TPEM <> 'RD' ") +
                                     QStringLiteral("AND C.DATAE <= '") + lastDay + QStringLiteral("' ") +
                                     filter;
        context.appendDados(QStringLiteral("valor_anulado"),
                            -context.figure(liquidations, QStringLiteral("ANULADO")));
    }
}

// The budget of the budget law; extra-budgetary allocations count as well.
void budget(BlockContext& context) {
    const QString sql = QStringLiteral(
                            "SELECT COALESCE(SUM(A.DOTAC),0) AS ORCADA FROM DESORC A INNER JOIN DESDIS B ON "
                            "B.FICHA = A.FICHA WHERE "
                            "B.BALCO_TCE = '") +
                        sqlQuote(context.contaCode()) + QStringLiteral("' ") +
                        context.entityFilter(kEntityPrefix);
    // A single periodicidade, since the budget-law total carries no date bounds.
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_orcado"), context.figure(sql, QStringLiteral("orcada")));
}

}  // namespace

std::vector<OpcaoBlock> expenseBlocks() {
    return {
        {QStringLiteral("Despesa Realizada"), TitleMatch::Exact, realised},
        {QStringLiteral("Crédito Adicional da Despesa"), TitleMatch::Exact, additionalCredit},
        {QStringLiteral("Despesa Anulada"), TitleMatch::Exact, annulled},
        {QStringLiteral("Despesa Orçamento"), TitleMatch::Exact, budget},
    };
}

QStringList ExpenseFigures::cadastroTitles() const {
    return {QStringLiteral("Despesas")};
}

void ExpenseFigures::computeConta(BlockContext& context) {
    // Static, so the joined list is built on the first call and reused; runOpcaoBlock takes the
    // first matching title, so on a duplicate the earlier list wins: expense, then schedule, then
    // annex.
    static const std::vector<OpcaoBlock> blocks =
        joinBlocks({expenseBlocks(), scheduleBlocks(), expenseAnnexBlocks()});
    // The returned bool is dropped: an opcao name that matches no block appends nothing here.
    runOpcaoBlock(context, blocks);
}

}  // namespace lrf::generator
