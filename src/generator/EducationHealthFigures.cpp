#include "generator/EducationHealthFigures.h"

#include "generator/BlockContext.h"
#include "generator/Primitives.h"
#include "manual/ManualFiles.h"

namespace lrf::generator {
namespace {

using namespace Qt::StringLiterals;

const QString kAllocationEntity = u" and b.empresa = '"_s;

// "B.GRUPO_TCE = '205' AND B.COD_TCE = '1.10' ": the allocations of the conta.
QString courtGroupAndCode(BlockContext& context) {
    // clang-format off
    return u"B.GRUPO_TCE = '"_s + sqlQuote(context.courtGroup()) + u"' "_s
         + u"AND B.COD_TCE = '"_s + sqlQuote(context.courtCode()) + u"' "_s;
    // clang-format on
}

// ---- Expense queries

// Appropriation plus its alterations up to the end of the month.
QString updatedExpense(BlockContext& context, const QString& month, const QString& lastDay,
                       const QString& entity) {
    // clang-format off
    return u"SELECT SUM(A.DOTAC) + SUM(A.ALTDO) AS ATUALIZADO FROM DESPESA_NIVEL('"_s + sqlQuote(context.firstDay(month)) + u"','"_s + sqlQuote(lastDay) + u"') A "_s
         + u"INNER JOIN DESDIS B ON B.FICHA = A.FICHA "_s
         + u"WHERE "_s + courtGroupAndCode(context)
         + entity;
    // clang-format on
}

// The liquidations of the month, before their conditions.
QString liquidationsOfMonth(const QString& column, const QString& month) {
    // clang-format off
    return u"SELECT SUM(A.VADEM) AS "_s + column + u" FROM VIEWLIQ A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) = '"_s + sqlQuote(month) + u"' "_s
         + u"AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) "_s;
    // clang-format on
}

// sign: "AND A.VADEM > 0 " for the liquidations, "AND A.VADEM < 0 " for their annulments.
QString educationLiquidations(BlockContext& context, const QString& month, const QString& sign) {
    // clang-format off
    return liquidationsOfMonth(u"LIQUIDADO"_s, month)
         + sign
         + u"AND Y.TPEM <> 'RD' "_s
         + u"AND "_s + courtGroupAndCode(context)
         + context.entityFilter(kAllocationEntity);
    // clang-format on
}

// The health queries name their conditions in another order than the education ones.
QString healthLiquidations(BlockContext& context, const QString& column, const QString& month,
                           const QString& sign) {
    // clang-format off
    return liquidationsOfMonth(column, month)
         + u"AND "_s + courtGroupAndCode(context)
         + u"AND Y.TPEM <> 'RD' "_s
         + sign
         + context.entityFilter(kAllocationEntity);
    // clang-format on
}

QString payments(BlockContext& context, const QString& month) {
    // clang-format off
    return u"SELECT SUM(A.VAPAG) AS REALIZADO FROM VIEWVAPAG A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DTPAG) = '"_s + sqlQuote(month) + u"' "_s
         + u"AND EXTRACT(YEAR FROM A.DTPAG) = (SELECT MEXER FROM CADCLI) "_s
         + u"AND A.VAPAG > 0 "_s
         + u"AND Y.TPEM <> 'RD' "_s
         + u"AND "_s + courtGroupAndCode(context)
         + context.entityFilter(kAllocationEntity);
    // clang-format on
}

// The budget of the budget law; entityPrefix differs between education and health.
QString expenseBudget(BlockContext& context, const QString& entityPrefix) {
    // clang-format off
    return u"SELECT SUM(DESORC.DOTAC) AS ORCADO FROM DESORC INNER JOIN DESDIS B ON B.FICHA = DESORC.FICHA WHERE "_s + courtGroupAndCode(context)
         + context.entityFilter(entityPrefix);
    // clang-format on
}

// ---- Education expense (tipo id "103")

void educationExpense(BlockContext& context) {
    for (const QString& month : context.months()) {
        const QString lastDay = context.rebuildMonthEndDate(month);
        context.openPeriodicidade();
        context.appendDados(
            u"valor_atualizado"_s,
            context.figure(updatedExpense(context, month, lastDay, context.entityFilter(kAllocationEntity)),
                           u"atualizado"_s));
        context.appendDados(
            u"valor_liquidado"_s,
            context.figure(educationLiquidations(context, month, u"AND A.VADEM > 0 "_s), u"liquidado"_s));
        context.appendDados(u"valor_realizado"_s, context.figure(payments(context, month), u"REALIZADO"_s));
    }
}

// Annulled liquidations are negative amounts, written as positive figures.
void educationAnnulled(BlockContext& context) {
    for (const QString& month : context.months()) {
        context.openPeriodicidade();
        context.appendDados(
            u"valor_anulado"_s,
            -context.figure(educationLiquidations(context, month, u"AND A.VADEM < 0 "_s), u"liquidado"_s));
    }
}

void educationBudget(BlockContext& context) {
    const double budget = context.figure(expenseBudget(context, u" AND DESORC.EMPRESA = '"_s), u"ORCADO"_s);
    context.openPeriodicidade();
    context.appendDados(u"valor_orcado"_s, budget);
}

// ---- Education revenue (tipo id "94")

const QString kRevenueEntity = u" and B.empresa = '"_s;

// sign: "AND A.VAREC > 0 " for the revenue, "AND A.VAREC < 0 " for its cancellations.
QString revenueEntries(BlockContext& context, const QString& column, const QString& month,
                       const QString& sign) {
    // clang-format off
    return u"select coalesce(sum(a.varec),0) as "_s + column + u" From receit a inner join recdis b on b.ficha = a.ficha where extract(month from a.dtlan) = '"_s + sqlQuote(month) + u"' "_s
         + u"and extract(year from a.dtlan) = (select mexer from cadcli) "_s
         + u"and "_s + courtGroupAndCode(context)
         + sign
         + context.entityFilter(kRevenueEntity);
    // clang-format on
}

void educationRevenue(BlockContext& context) {
    for (const QString& month : context.months()) {
        const QString lastDay = context.rebuildMonthEndDate(month);
        // clang-format off
        const QString updated =
            u"select coalesce(sum(a.orcada_atual),0) as atualizada From receita_nivel ('"_s + sqlQuote(context.firstDay(month)) + u"','"_s + sqlQuote(lastDay) + u"') A "_s
            + u"inner join recdis b on b.ficha = a.ficha "_s
            + u"WHERE "_s + courtGroupAndCode(context)
            + context.entityFilter(kRevenueEntity);
        // clang-format on
        const double updatedFigure = context.figure(updated, u"atualizada"_s);
        context.openPeriodicidade();
        context.appendDados(u"valor_atualizado"_s, updatedFigure);
        context.appendDados(u"valor_realizado"_s, context.figure(revenueEntries(context, u"realizada"_s,
                                                                                month, u"AND A.VAREC > 0 "_s),
                                                                 u"realizada"_s));
    }
}

// Cancellations are negative entries, written as positive figures.
void educationCancelled(BlockContext& context) {
    for (const QString& month : context.months()) {
        const double cancelled = context.figure(
            revenueEntries(context, u"cancelada"_s, month, u"AND A.VAREC < 0 "_s), u"cancelada"_s);
        context.openPeriodicidade();
        context.appendDados(u"valor_cancelado"_s, -cancelled);
    }
}

void educationRevenueBudget(BlockContext& context) {
    // clang-format off
    const QString sql =
        u"SELECT COALESCE(SUM(A.TOTOR),0) AS ORCADA FROM RECORC A INNER JOIN RECDIS B ON B.FICHA = A.FICHA WHERE "_s + courtGroupAndCode(context)
        + context.entityFilter(u" and a.empresa = '"_s);
    // clang-format on
    const double budget = context.figure(sql, u"orcada"_s);
    context.openPeriodicidade();
    context.appendDados(u"valor_orcado"_s, budget);
}

// ---- Health (tipo id "104")

// The health lines the accountant types by source of funds: SUS, credit operations, others.
bool fedFromHealthFile(BlockContext& context) {
    static const QStringList codes{u"4.10"_s, u"4.20"_s, u"4.30"_s};
    return codes.contains(context.courtCode());
}

// Field of the health file's records of the month and the conta's court code for the run's entity;
// 0 when the file or the record does not exist. The consolidated run (entity 0) adds up the
// records of every entity, as its database figures do.
double healthFileValue(BlockContext& context, const QString& month, const QString& field) {
    // clang-format off
    const QString condition =
        u"BIMESTRE = '"_s + sqlQuote(month) + u"'"_s
        + u" AND CODIGO = '"_s + sqlQuote(context.courtCode()) + u"'"_s;
    // clang-format on
    // A consolidated run reads the lines typed for the consolidated entity, never another entity's.
    const std::optional<dataset::Dataset> records =
        context.dataFileRecords(manual::manualFile(manual::ManualFileKind::HealthExpense), condition,
                                manual::ConsolidatedRecords::EntityZero);
    return records && !records->isEmpty() ? records->asDouble(field) : 0;
}

void healthExpense(BlockContext& context) {
    const bool fromFile = fedFromHealthFile(context);
    for (const QString& month : context.months()) {
        const QString lastDay = context.rebuildMonthEndDate(month);
        context.openPeriodicidade();
        context.appendDados(u"valor_atualizado"_s,
                            fromFile ? healthFileValue(context, month, u"VALORORCADOATUAL"_s)
                                     : context.figure(updatedExpense(context, month, lastDay,
                                                                     context.entityFilter(kAllocationEntity)),
                                                      u"atualizado"_s));
        context.appendDados(u"valor_liquidado"_s,
                            fromFile ? healthFileValue(context, month, u"VALORLIQUIDADO"_s)
                                     : context.figure(healthLiquidations(context, u"LIQUIDADO"_s, month,
                                                                         u"AND A.VADEM > 0 "_s),
                                                      u"LIQUIDADO"_s));
    }
}

// Health annulments are written negative: the database's sum as it comes, the typed amount with
// its sign turned.
void healthAnnulled(BlockContext& context) {
    const bool fromFile = fedFromHealthFile(context);
    for (const QString& month : context.months()) {
        context.openPeriodicidade();
        const double annulled = fromFile ? healthFileValue(context, month, u"VALORANULADO"_s)
                                         : -context.figure(healthLiquidations(context, u"valor_anulado"_s,
                                                                              month, u"AND A.VADEM < 0 "_s),
                                                           u"valor_anulado"_s);
        context.appendDados(u"valor_anulado"_s, -annulled);
    }
}

void healthBudget(BlockContext& context) {
    const double budget =
        fedFromHealthFile(context)
            ? healthFileValue(context, context.months().first(), u"VALORORCADOINICIAL"_s)
            : context.figure(expenseBudget(context, u" and DESORC.EMPRESA = '"_s), u"ORCADO"_s);
    context.openPeriodicidade();
    context.appendDados(u"valor_orcado"_s, budget);
}

}  // namespace

QStringList EducationHealthFigures::cadastroTitles() const {
    return {u"Educação"_s, u"Saúde"_s};
}

void EducationHealthFigures::computeConta(BlockContext& context) {
    static const std::vector<OpcaoBlock> educationExpenseBlocks{
        {u"Educação - Despesa Atualizada, Liquidado e Pago"_s, TitleMatch::Trimmed, educationExpense},
        {u"Educação - Despesa Anulada"_s, TitleMatch::Exact, educationAnnulled},
        {u"Educação - Despesa Orçada"_s, TitleMatch::Exact, educationBudget},
    };
    static const std::vector<OpcaoBlock> educationRevenueBlocks{
        {u"Educação - Receita Realizada e Atualizada"_s, TitleMatch::Exact, educationRevenue},
        {u"Educação - Receita Cancelada"_s, TitleMatch::Exact, educationCancelled},
        {u"Educação - Receita Orçada"_s, TitleMatch::Exact, educationRevenueBudget},
    };
    static const std::vector<OpcaoBlock> healthBlocks{
        {u"Saúde - Despesa Liquidada e Atualizada"_s, TitleMatch::Exact, healthExpense},
        {u"Saúde - Despesa Anulada "_s, TitleMatch::Exact, healthAnnulled},
        {u"Saúde - Despesa Orçada"_s, TitleMatch::Exact, healthBudget},
    };
    // Tipo ids are compared as written, blanks included.
    const QString cadastro = context.cadastro().name();
    const QString tipoId = context.tipo().id();
    if (cadastro == u"Educação"_s) {
        if (tipoId == u"103"_s)
            runOpcaoBlock(context, educationExpenseBlocks);
        else if (tipoId == u"94"_s)
            runOpcaoBlock(context, educationRevenueBlocks);
    } else if (cadastro == u"Saúde"_s && tipoId == u"104"_s) {
        runOpcaoBlock(context, healthBlocks);
    }
}

}  // namespace lrf::generator
