/*
 * Builds the SQL for the "Restos à Pagar" cadastro and writes the results as dados, opening
 * periodicidades and appending values in a fixed order. computeConta passes the context to
 * runOpcaoBlock with a static table of nine titled blocks: six matched exactly and three by
 * trimmed title. Monthly blocks loop over context.months(), bimester blocks use the run
 * parameters' first and second months, and the others write one periodicidade. paidInMonth walks
 * the auxiliary dataset from queryAuxiliary while it issues per-row checks through context.query.
 * Each statement passes the alias whose court group and code must match, either the commitment or
 * the allocation.
 */
#include "generator/UnpaidCommitmentFigures.h"

#include "dataset/CommandDataset.h"
#include "generator/BlockContext.h"
#include "generator/Primitives.h"

namespace lrf::generator {
namespace {

// Restos a pagar are processed when their liquidation is of an earlier exercise ("<") and not
// processed when it is of this one ("="). Payments and cancellations of both kinds are found by
// the same statements with that one comparison and their column names changed.
struct RestosKind {
    // Goes between EXTRACT(YEAR …) and (SELECT MEXER FROM CADCLI) in the liquidation, commitment
    // and cancellation statements.
    QString yearComparison;
    // Alias of the summed payment in the candidates statement, read back from each payment row.
    QString paidColumn;
    // Alias of both cancellation sums, read back by auxiliaryFigure.
    QString cancelledColumn;
    // Name of the dados that settled writes for this kind's payments and cancellations.
    QString paidDados;
    QString cancelledDados;
};

const RestosKind kProcessed{QStringLiteral("<"), QStringLiteral("PROCESSADO_PAGO"),
                            QStringLiteral("PROCESSADO_CANCELADO"), QStringLiteral("valor_processado"),
                            QStringLiteral("valor_processadocancelado")};
const RestosKind kNotProcessed{
    QStringLiteral("="), QStringLiteral("NAO_PROCESSADO_PAGO"), QStringLiteral("NAO_PROCESSADO_CANCELADO"),
    QStringLiteral("valor_naoprocessado"), QStringLiteral("valor_naoprocessadocancelado")};

// "'" + month + "' " as the month conditions of this cadastro end.
QString monthLiteral(const QString& month) {
    // Example: month "<m>" gives "'<m>' ". The trailing blank lets the next "AND" follow directly.
    return QStringLiteral("'") + sqlQuote(month) + QStringLiteral("' ");
}

// The court group and code of the commitment (alias) followed by the entity condition.
QString courtSelection(const BlockContext& context, const QString& alias, const QString& entityFilter) {
    // clang-format off
    return QStringLiteral("AND ") + alias + QStringLiteral(".GRUPO_TCE = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
         + QStringLiteral("AND ") + alias + QStringLiteral(".COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ")
         + entityFilter + QStringLiteral(" ");
    // clang-format on
}

// Reads the column from the first row of the auxiliary dataset. Each sum statement has no GROUP
// BY, so it yields one row, and COALESCE makes the value 0 when nothing matches.
double auxiliaryFigure(BlockContext& context, const QString& sql, const QString& column) {
    dataset::CommandDataset& result = context.queryAuxiliary(sql);
    result.first();
    return result.asDouble(column);
}

// Only tests for rows. The selected columns are never read.
bool hasRows(BlockContext& context, const QString& sql) {
    return !context.query(sql).isEmpty();
}

// Payments of the month on restos allocations (account 3211), one sub-commitment at a time:
// a payment counts when its sub-commitment was liquidated in the kind's exercises, or, without
// such a liquidation, when its commitment was.
double paidInMonth(BlockContext& context, const RestosKind& kind, const QString& month,
                   const QString& entity) {
    // clang-format off
    const QString candidates =
        QStringLiteral("SELECT A.PKEMP,A.NUMSUB,COALESCE(SUM(A.VAPAG),0) AS ") + kind.paidColumn + QStringLiteral(" FROM VIEWVAPAG A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE EXTRACT(MONTH FROM A.DTPAG) = ") + monthLiteral(month)
      + QStringLiteral("AND A.VAPAG > 0 ")
      + QStringLiteral("AND EXTRACT(YEAR FROM A.DTPAG) = (SELECT MEXER FROM CADCLI) ")
      + QStringLiteral("AND SUBSTRING(C.BALCO FROM 1 FOR 4) = '3211' ")
      + courtSelection(context, QStringLiteral("B"), entity)
      + QStringLiteral("GROUP BY A.PKEMP,A.NUMSUB");
    // clang-format on
    double sum = 0;
    // The payment rows stay on the auxiliary dataset while hasRows runs its checks through
    // context.query, so those checks do not run on the dataset being walked.
    dataset::CommandDataset& payments = context.queryAuxiliary(candidates);
    // Each row is one PKEMP and NUMSUB pair with its payments of the month summed.
    for (payments.first(); !payments.eof(); payments.next()) {
        // The keys come back as text and are quoted again before they go inside the quotes of the
        // check statements.
        const QString pkemp = sqlQuote(payments.asText(QStringLiteral("PKEMP")));
        const QString numsub = sqlQuote(payments.asText(QStringLiteral("NUMSUB")));
        // clang-format off
        const QString liquidation =
            QStringLiteral("SELECT * FROM VIEWLIQ WHERE PKEMP = '") + pkemp + QStringLiteral("' ")
          + QStringLiteral("AND NUMSUB = '") + numsub + QStringLiteral("' ")
          + QStringLiteral("AND VADEM > 0 ")
          + QStringLiteral("AND EXTRACT(YEAR FROM DATAE) ") + kind.yearComparison + QStringLiteral(" (SELECT MEXER FROM CADCLI)");
        // Runs only when the sub-commitment check finds no row, because || stops at the first
        // true. With kProcessed it asks for a commitment whose DTLIQ year is earlier than MEXER.
        const QString commitment =
            QStringLiteral("SELECT * FROM DESPES WHERE PKEMP = '") + pkemp + QStringLiteral("' ")
          + QStringLiteral("AND VADEM > 0 ")
          + QStringLiteral("AND EXTRACT(YEAR FROM DTLIQ) ") + kind.yearComparison + QStringLiteral(" (SELECT MEXER FROM CADCLI)");
        // clang-format on
        if (hasRows(context, liquidation) || hasRows(context, commitment))
            sum += payments.asDouble(kind.paidColumn);
    }
    // Example: two pairs paying 100 and 40, where only the first passes a check, give 100.
    return sum;
}

// Annulments of the month on restos allocations, as positive amounts: of sub-commitments of
// an unliquidated commitment, and of commitments liquidated in the kind's exercises.
double cancelledInMonth(BlockContext& context, const RestosKind& kind, const QString& month,
                        const QString& entity) {
    // clang-format off
    const QString ofSubCommitments =
        QStringLiteral("SELECT COALESCE(SUM((B.VADEM * -1)),0) AS ") + kind.cancelledColumn + QStringLiteral(" FROM DESPES A INNER JOIN DESSUB B ON B.PKEMP = A.PKEMPA INNER JOIN DESDIS C ON C.FICHA = A.FICHA WHERE A.VADEM < 0 AND B.VADEM < 0 AND EXTRACT(YEAR FROM B.DATAE) ") + kind.yearComparison + QStringLiteral(" (SELECT MEXER FROM CADCLI) AND A.DTLIQ IS NULL AND EXTRACT(MONTH FROM A.DATAE) = ") + monthLiteral(month)
      + QStringLiteral("AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) ")
      + QStringLiteral("AND SUBSTRING(C.BALCO FROM 1 FOR 4) = '3211' ")
      + courtSelection(context, QStringLiteral("A"), entity);
    // In ofSubCommitments, A is an unliquidated commitment with a negative VADEM, joined to its
    // negative DESSUB entries, whose DATAE year is compared for the kind. Here A is a negative
    // entry pointing through PKEMPA to a liquidated commitment B, and the kind's comparison
    // applies to B's DTLIQ year. In both statements the month and exercise year are tested on
    // A.DATAE, and the allocation prefix on C.
    const QString ofCommitments =
        QStringLiteral("SELECT COALESCE(SUM((A.VADEM * -1)), 0) AS ") + kind.cancelledColumn + QStringLiteral(" FROM DESPES A INNER JOIN DESPES B ON B.PKEMP = A.PKEMPA AND B.DTLIQ IS NOT NULL INNER JOIN DESDIS C ON C.FICHA = A.FICHA WHERE A.VADEM < 0 AND EXTRACT(YEAR FROM B.DTLIQ) ") + kind.yearComparison + QStringLiteral(" (SELECT MEXER FROM CADCLI) AND EXTRACT(MONTH FROM A.DATAE) = ") + monthLiteral(month)
      + QStringLiteral("AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) ")
      + QStringLiteral("AND SUBSTRING(C.BALCO FROM 1 FOR 4) = '3211' ")
      + courtSelection(context, QStringLiteral("B"), entity);
    // clang-format on
    return auxiliaryFigure(context, ofSubCommitments, kind.cancelledColumn) +
           auxiliaryFigure(context, ofCommitments, kind.cancelledColumn);
}

// Built once with alias C, because both cancellation statements and the payment candidates join
// DESDIS as C.
void settled(BlockContext& context) {
    const QString entity = context.entityFilter(QStringLiteral(" AND C.EMPRESA = '"));
    // Per month: one periodicidade, then four dados in this order: processed paid, processed
    // cancelled, not processed paid, not processed cancelled.
    for (const QString& month : context.months()) {
        context.openPeriodicidade();
        for (const RestosKind* kind : {&kProcessed, &kNotProcessed}) {
            context.appendDados(kind->paidDados, paidInMonth(context, *kind, month, entity));
            context.appendDados(kind->cancelledDados, cancelledInMonth(context, *kind, month, entity));
        }
    }
}

// ---- Inscriptions: statements whose first text ends with "B.GRUPO_TCE = '"

// clang-format off
const QString kInscribedProcessed = QStringLiteral("SELECT COALESCE(SUM(A.PROCESSADO),0) AS PROCESSADO FROM FRESPA A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP WHERE A.INSC IN ('E','F','S') AND EXTRA='N' AND B.GRUPO_TCE = '");
// The sum's alias NPROCESSADO has no AS, and appendColumn reads it by that name.
const QString kInscribedNotProcessed = QStringLiteral("SELECT COALESCE(SUM(A.NPROCESSADO),0) NPROCESSADO FROM FRESPA A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP WHERE A.INSC='S' AND NPROCESSADO > 0  AND EXTRA='N' AND B.GRUPO_TCE = '");
const QString kWithoutFunds = QStringLiteral("SELECT COALESCE(SUM(A.NPROCESSADO),0) AS INSUFICIENCIA FROM FRESPA A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP WHERE A.INSC IN ('N','F') AND A.NPROCESSADO > 0 AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND B.GRUPO_TCE = '");
const QString kHealthWithoutFunds = QStringLiteral("SELECT COALESCE(SUM(A.NPROCESSADO),0) AS INSUFICIENCIA FROM FRESPA A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP WHERE A.INSC IN ('N','F') AND A.NPROCESSADO > 0 AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND SUBSTRING(A.CFPRO FROM 1 FOR 2) = '10' AND B.GRUPO_TCE = '");
// The earlier-exercise statements join on B.PKEMPR, test the CFPRO_ANT prefix and sum without
// COALESCE.
const QString kEarlierEducation = QStringLiteral("SELECT SUM(A.PROCESSADO) AS PROCESSADO, SUM(A.NPROCESSADO) AS NPROCESSADO FROM FRESPA A INNER JOIN DESPES B ON B.PKEMPR = A.PKEMP WHERE EXTRACT(YEAR FROM A.DATAE) < (SELECT MEXER FROM CADCLI) AND SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2) = '12' AND B.GRUPO_TCE = '");
// Adds DESDIS as C so that the entity condition can test the allocation.
const QString kEarlierEducationOfAllocation = QStringLiteral("SELECT SUM(A.PROCESSADO) AS PROCESSADO, SUM(A.NPROCESSADO) AS NPROCESSADO FROM FRESPA A INNER JOIN DESPES B ON B.PKEMPR = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE EXTRACT(YEAR FROM A.DATAE) < (SELECT MEXER FROM CADCLI) AND SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2) = '12' AND B.GRUPO_TCE = '");
const QString kEarlierHealth = QStringLiteral("SELECT SUM(A.PROCESSADO) AS PROCESSADO, SUM(A.NPROCESSADO) AS NPROCESSADO FROM FRESPA A INNER JOIN DESPES B ON B.PKEMPR = A.PKEMP WHERE EXTRACT(YEAR FROM A.DATAE) < (SELECT MEXER FROM CADCLI) AND SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2) = '10' AND B.GRUPO_TCE = '");
// clang-format on

// Runs the inscription statement of the first text on the general query dataset.
dataset::CommandDataset& inscription(BlockContext& context, const QString& firstText) {
    // clang-format off
    const QString sql = firstText + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
                      + QStringLiteral("AND B.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ")
                      + context.entityFilter(QStringLiteral(" AND A.EMPRESA = '")) + QStringLiteral(" ");
    // clang-format on
    dataset::CommandDataset& result = context.query(sql);
    // The result sits on its first row. Callers must read its columns before the next inscription
    // call, which reuses the same general dataset.
    result.first();
    return result;
}

void appendColumn(BlockContext& context, const QString& dados, const dataset::CommandDataset& result,
                  const QString& column) {
    // Reads the dataset's current row, the one inscription left it on.
    context.appendDados(dados, result.asDouble(column));
}

void inscribedAtEnd(BlockContext& context) {
    // One periodicidade with processed, not processed and insufficiency, in that order, each from
    // its own statement.
    context.openPeriodicidade();
    appendColumn(context, QStringLiteral("valor_processado"), inscription(context, kInscribedProcessed),
                 QStringLiteral("PROCESSADO"));
    appendColumn(context, QStringLiteral("valor_naoprocessado"), inscription(context, kInscribedNotProcessed),
                 QStringLiteral("NPROCESSADO"));
    appendColumn(context, QStringLiteral("valor_insuficienciafinanceira"),
                 inscription(context, kWithoutFunds), QStringLiteral("INSUFICIENCIA"));
}

void educationInscribed(BlockContext& context) {
    context.openPeriodicidade();
    // One statement supplies both columns, so it runs only once.
    const dataset::CommandDataset& result = inscription(context, kEarlierEducation);
    appendColumn(context, QStringLiteral("valor_processado"), result, QStringLiteral("PROCESSADO"));
    appendColumn(context, QStringLiteral("valor_naoprocessado"), result, QStringLiteral("NPROCESSADO"));
}

void healthInscribed(BlockContext& context) {
    context.openPeriodicidade();
    // Both of earlier's columns are appended before kHealthWithoutFunds runs, because that later
    // call reuses the dataset earlier refers to.
    const dataset::CommandDataset& earlier = inscription(context, kEarlierHealth);
    appendColumn(context, QStringLiteral("valor_processado"), earlier, QStringLiteral("PROCESSADO"));
    appendColumn(context, QStringLiteral("valor_naoprocessado"), earlier, QStringLiteral("NPROCESSADO"));
    appendColumn(context, QStringLiteral("valor_insuficienciafinanceira"),
                 inscription(context, kHealthWithoutFunds), QStringLiteral("INSUFICIENCIA"));
}

// Cancellations of restos of the function (education '12', health '10') in the months.
QString functionCancellations(const BlockContext& context, const QString& monthCondition,
                              const QString& function, const QString& courtAlias, const QString& entity) {
    // clang-format off
    return QStringLiteral("SELECT COALESCE(SUM(A.VADEM),0) * -1 AS CANCELADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' AND A.VADEM < 0 AND EXTRACT(MONTH FROM A.DATAE) ") + monthCondition
         + QStringLiteral("AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) ")
         + QStringLiteral("AND SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2) = '") + function + QStringLiteral("' ")
         + courtSelection(context, courtAlias, entity);
    // clang-format on
}

// The education restos still owed, and those cancelled in the bimester. The allocation has the
// alias C in the first statement and B in the second, and the entity condition follows it.
void educationBalanceAndCancelled(BlockContext& context) {
    const QString allocationEntity = context.entityFilter(QStringLiteral(" AND C.EMPRESA = '"));
    // clang-format off
    const QString balance = kEarlierEducationOfAllocation + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
                          + QStringLiteral("AND B.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ")
                          + allocationEntity + QStringLiteral(" ");
    // Example: months "<a>" and "<b>" give "in ('<a>', '<b>') ", which follows EXTRACT(MONTH FROM
    // A.DATAE) in functionCancellations.
    const QString months = QStringLiteral("in ('") + sqlQuote(context.parameters().firstMonth) + QStringLiteral("', '") + sqlQuote(context.parameters().secondMonth) + QStringLiteral("') ");
    // clang-format on
    const double processed = context.figure(balance, QStringLiteral("PROCESSADO"));
    // Only PROCESSADO is taken from the balance statement, although it also sums NPROCESSADO.
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_processado"), processed);
    // In this statement B is the allocation, so the court codes and entity are tested on it.
    const QString cancellations =
        functionCancellations(context, months, QStringLiteral("12"), QStringLiteral("B"),
                              context.entityFilter(QStringLiteral(" AND B.EMPRESA = '")));
    context.appendDados(QStringLiteral("valor_cancelado"),
                        context.figure(cancellations, QStringLiteral("CANCELADO")));
}

// The codes tested are the commitment's (alias A), not the allocation's.
void healthCancelled(BlockContext& context) {
    // The entity condition uses B, the allocation in functionCancellations, while the court codes
    // use A.
    const QString entity = context.entityFilter(QStringLiteral(" AND B.EMPRESA = '"));
    for (const QString& month : context.months()) {
        // "= '<month>' " completes the EXTRACT(MONTH FROM A.DATAE) condition for this month.
        const QString sql = functionCancellations(context, QStringLiteral("= ") + monthLiteral(month),
                                                  QStringLiteral("10"), QStringLiteral("A"), entity);
        const double cancelled = context.figure(sql, QStringLiteral("CANCELADO"));
        // One periodicidade per month, holding only valor_cancelado.
        context.openPeriodicidade();
        context.appendDados(QStringLiteral("valor_cancelado"), cancelled);
    }
}

// Sums processed restos of earlier exercises whose DATAE month is one of the bimester's two
// months. The court codes are tested on commitment B, the entity on FRESPA A.
void earlierExercises(BlockContext& context) {
    const RunParameters& p = context.parameters();
    // clang-format off
    const QString sql =
        QStringLiteral("SELECT SUM(A.PROCESSADO) AS PROCESSADO FROM FRESPA A INNER JOIN DESPES B ON B.PKEMPR = A.PKEMP WHERE EXTRACT(YEAR FROM A.DATAE) < (SELECT MEXER FROM CADCLI) AND EXTRACT(MONTH FROM A.DATAE) IN ('") + sqlQuote(p.firstMonth) + QStringLiteral("','") + sqlQuote(p.secondMonth) + QStringLiteral("') ")
      + courtSelection(context, QStringLiteral("B"), context.entityFilter(QStringLiteral(" AND A.EMPRESA = '")));
    // clang-format on
    const double processed = context.figure(sql, QStringLiteral("PROCESSADO"));
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_processado"), processed);
}

// Asset-sale and personnel restos: the education statement, the court codes choosing the lines.
void inscribedNotProcessed(BlockContext& context) {
    // One periodicidade with only the NPROCESSADO of kEarlierEducation.
    context.openPeriodicidade();
    appendColumn(context, QStringLiteral("valor_naoprocessado"), inscription(context, kEarlierEducation),
                 QStringLiteral("NPROCESSADO"));
}

// Built on the first call. The last three titles use TitleMatch::Trimmed, and the last two both
// map to inscribedNotProcessed.
const std::vector<OpcaoBlock>& blocks() {
    static const std::vector<OpcaoBlock> list{
        {QStringLiteral("Restos à Pagar Realizado - Baixa"), TitleMatch::Exact, settled},
        {QStringLiteral("Restos à Pagar Inscritos no Final do Exercício Atual"), TitleMatch::Exact,
         inscribedAtEnd},
        {QStringLiteral("Restos à Pagar Realizado - Educação Inscrito"), TitleMatch::Exact,
         educationInscribed},
        {QStringLiteral("Restos à Pagar - Educação Saldo e Cancelado"), TitleMatch::Exact,
         educationBalanceAndCancelled},
        {QStringLiteral("Restos à Pagar Realizado - Saúde Inscrito"), TitleMatch::Exact, healthInscribed},
        {QStringLiteral("Restos à Pagar - Saúde Cancelado"), TitleMatch::Exact, healthCancelled},
        {QStringLiteral("Restos à Pagar de Exercícios Anteriores"), TitleMatch::Trimmed, earlierExercises},
        {QStringLiteral("Restos à Pagar da Aplicação de Recursos da Alienação de Ativos"),
         TitleMatch::Trimmed, inscribedNotProcessed},
        {QStringLiteral("Restos à Pagar Inscritos de Despesas com Pessoal"), TitleMatch::Trimmed,
         inscribedNotProcessed},
    };
    return list;
}

}  // namespace

QStringList UnpaidCommitmentFigures::cadastroTitles() const {
    return {QStringLiteral("Restos à Pagar")};
}

// Delegates to runOpcaoBlock, which picks the block from the table above.
void UnpaidCommitmentFigures::computeConta(BlockContext& context) {
    runOpcaoBlock(context, blocks());
}

}  // namespace lrf::generator
