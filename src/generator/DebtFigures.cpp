/*
 * Computes the figures of two cadastros, consolidated debt and amortised or refinanced debt.
 * computeConta picks a list of titled blocks by the cadastro name and hands it to runOpcaoBlock;
 * each block builds SQL from the bimester months, the tipo and conta values read as court group
 * and court code, and the entity filter, then appends one periodicidade with its dados.
 * Consolidated figures are credits minus debits of ledger accounts chosen per court code.
 * Amortised figures sum commitments, liquidations and payments of allocations tagged with the
 * court group and code. The previous exercise's pension debt comes from the previous database when
 * it is open, otherwise from a typed data file.
 */
#include "generator/DebtFigures.h"

#include <QHash>

#include "dataset/CommandDataset.h"
#include "generator/BlockContext.h"
#include "generator/Primitives.h"
#include "manual/ManualFiles.h"

namespace lrf::generator {
namespace {

// Compared exactly with the cadastro name in computeConta; cadastroTitles returns it too.
const QString kConsolidated = QStringLiteral("Dívida Consolidada");
const QString kAmortised = QStringLiteral("Dívidas Amortizadas/Refinanciamento");

// clang-format off
// The municipal accounts that each court code of the consolidated debt reads; a code that is
// not listed has no accounts and its figure is 0.
const QHash<QString, QString> kRealisedAccounts{
    {QStringLiteral("1.220"), QStringLiteral("and balco like '3411%' ")},
    {QStringLiteral("1.300"), QStringLiteral("and balco like '3424%' ")},
    {QStringLiteral("1.502"), QStringLiteral("and balco = '342101' ")},
    {QStringLiteral("1.503"), QStringLiteral("and balco like '3421%' and balco not in ('342101','342102') ")},
    {QStringLiteral("1.504"), QStringLiteral("and balco = '342102' ")},
    {QStringLiteral("1.700"), QStringLiteral("and balco like '3422%' ")},
};

// The pension scheme's accounts leave out the synthetic accounts (fifth and sixth digits 00).
const QHash<QString, QString> kPensionAccounts{
    {QStringLiteral("1.100"), QStringLiteral("and balco like '343%' and substring(balco from 5 for 2) <> '00' ")},
    {QStringLiteral("1.200"), QStringLiteral("and balco like '3422%' and substring(balco from 5 for 2) <> '00' ")},
    {QStringLiteral("2.100"), QStringLiteral("and balco like '311%' and substring(balco from 5 for 2) <> '00' ")},
    {QStringLiteral("2.200"), QStringLiteral("and (balco like '3133%' or balco like '333%') and substring(balco from 5 for 2) <> '00' ")},
    {QStringLiteral("2.300"), QStringLiteral("and balco like '3131%' and substring(balco from 5 for 2) <> '00' ")},
    {QStringLiteral("3.000"), QStringLiteral("and (balco like '3232%' or balco like '3233%') and substring(balco from 5 for 2) <> '00' ")},
};

// Restricts ledger rows to entities whose tipo is '8' in tabempresa; only the pension debt queries
// add it, after the month list.
const QString kPensionRestriction =
    QStringLiteral("and empresa in (select tabempresa.empresa from tabempresa where tabempresa.tipo = '8') ");
// clang-format on

// The court code whose figure is the restos paid to the pension scheme, not a debt movement.
const QString kPensionPaymentsCode = QStringLiteral("2.400");

// Which exercise's database the debt queries read.
enum class Exercise { Current, Previous };

// Example: months "03" and "04" give "('03','04') "; the trailing space lets the next clause be
// appended directly.
QString bimesterMonths(const BlockContext& context) {
    const RunParameters& p = context.parameters();
    return QStringLiteral("('") + sqlQuote(p.firstMonth) + QStringLiteral("','") + sqlQuote(p.secondMonth) +
           QStringLiteral("') ");
}

// The run entity's condition on an entity column (nothing for entity 0): the ledger's own
// "EMPRESA", or "e.empresa" where the entity is the allocation's.
QString entityCondition(const BlockContext& context, const QString& column) {
    // Example: entity 5 and column EMPRESA give " AND EMPRESA = '5'"; entity 0 gives nothing, so
    // every entity's rows are summed.
    return context.entityFilter(QStringLiteral(" AND ") + column + QStringLiteral(" = '"));
}

// Credits minus debits of the accounts in both months of the bimester.
QString debtMovementQuery(const BlockContext& context, const QString& pensionRestriction,
                          const QString& accounts) {
    // clang-format off
    return QStringLiteral("select coalesce(sum(credi)-sum(debit),0) as valor from condia where extract(month from datae) in ") + bimesterMonths(context)
         + pensionRestriction
         + QStringLiteral("and extract(year from datae) = (select mexer from cadcli) ")
         + accounts
         + entityCondition(context, QStringLiteral("EMPRESA"));
    // clang-format on
}

// Payments in the bimester of earlier exercises' pension commitments (function 09) that were
// liquidated before this exercise; the entity is the allocation's. The previous exercise counts
// only its investment commitments (economic code 4.6).
QString pensionPaymentsQuery(const BlockContext& context, Exercise exercise) {
    // The query asks (select mexer from cadcli) of the database it runs on, so on the previous
    // exercise's database the years are that exercise's own.
    const QString investments =
        exercise == Exercise::Previous ? QStringLiteral("and d.catec_ant like '4.6%' ") : QString();
    // clang-format off
    return QStringLiteral("select coalesce(sum(a.vapag),0) as valor from viewvapag a inner join dessub b on b.pkemp = a.pkemp and b.numsub = a.numsub inner join viewliq c on c.pkemp = b.pkemp and c.numsub = b.numliq inner join despes d on d.pkemp = a.pkemp inner join desdis e on e.ficha = d.ficha where e.balco like '3211%' ")
         + investments
         + QStringLiteral("and substring(d.cfpro_ant from 1 for 2) = '09' and extract(year from c.datae) < (select cadcli.mexer from cadcli) and extract(month from a.dtpag) in ") + bimesterMonths(context)
         + QStringLiteral("and extract(year from a.dtpag) = (select cadcli.mexer from cadcli) ")
         + entityCondition(context, QStringLiteral("e.empresa"));
    // clang-format on
}

// Reads the valor column of the first row; previous-exercise statements go through queryPrevious
// and so never through the reuse.
double valueOf(BlockContext& context, Exercise exercise, const QString& sql) {
    dataset::CommandDataset& result =
        exercise == Exercise::Previous ? context.queryPrevious(sql) : context.query(sql);
    result.first();
    return result.asDouble(QStringLiteral("valor"));
}

// Every consolidated block writes one periodicidade with the single dados valor_realizado.
void appendRealised(BlockContext& context, double figure) {
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_realizado"), figure);
}

void realisedDebt(BlockContext& context) {
    double figure = 0;
    // A court code missing from the table sends no query, yet still writes a valor_realizado of 0.
    const auto accounts = kRealisedAccounts.constFind(context.courtCode());
    if (accounts != kRealisedAccounts.constEnd())
        figure = valueOf(context, Exercise::Current, debtMovementQuery(context, QString(), *accounts));
    appendRealised(context, figure);
}

double pensionDebtFigure(BlockContext& context, Exercise exercise) {
    const QString code = context.courtCode();
    // 2.400 is tested before the account table, so it always reads the payments query.
    if (code == kPensionPaymentsCode)
        return valueOf(context, exercise, pensionPaymentsQuery(context, exercise));
    const auto accounts = kPensionAccounts.constFind(code);
    if (accounts == kPensionAccounts.constEnd())
        return 0;
    // The pension restriction is added here only, not for the realised debt.
    return valueOf(context, exercise, debtMovementQuery(context, kPensionRestriction, *accounts));
}

void pensionDebt(BlockContext& context) {
    appendRealised(context, pensionDebtFigure(context, Exercise::Current));
}

// Typed by the user when the previous exercise's database could not be opened: the first
// record of the conta's code (of the entity, or of any entity for entity 0).
double typedPreviousPensionDebt(BlockContext& context) {
    // The condition is " codigo = '" + the quoted court code + "'". The figure is VALOR of the
    // current record of the records returned; a missing file or no matching record gives 0.
    const std::optional<dataset::Dataset> debts = context.dataFileRecords(
        manual::manualFile(manual::ManualFileKind::PreviousDebt),
        QStringLiteral(" codigo = '") + sqlQuote(context.courtCode()) + QStringLiteral("'"));
    return !debts || debts->isEmpty() ? 0 : debts->asDouble(QStringLiteral("VALOR"));
}

void previousPensionDebt(BlockContext& context) {
    // The choice follows whether the previous exercise's database was opened at startup; either
    // way one valor_realizado is written.
    const double figure = context.previousExerciseOpen() ? pensionDebtFigure(context, Exercise::Previous)
                                                         : typedPreviousPensionDebt(context);
    appendRealised(context, figure);
}

// ---- Dívidas Amortizadas/Refinanciamento: allocations of the court group and code

QString courtSelection(const BlockContext& context, const QString& alias) {
    // Example: group "3", code "1.1" and alias C give "AND C.GRUPO_TCE = '3' AND C.COD_TCE = '1.1'
    // ".
    return QStringLiteral("AND ") + alias + QStringLiteral(".GRUPO_TCE = '") +
           sqlQuote(context.courtGroup()) + QStringLiteral("' ") + QStringLiteral("AND ") + alias +
           QStringLiteral(".COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ");
}

void amortised(BlockContext& context) {
    // Both queries keep positive values (VADEM > 0), leave out commitments of kind 'RD' and
    // allocations with DOTAC 0, and read only the bimester months of the year in MEXER.
    const QString months = bimesterMonths(context);
    // clang-format off
    const QString committed =
        QStringLiteral("SELECT COALESCE(SUM(A.VADEM),0) AS EMPENHADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.GRUPO_TCE = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
      + QStringLiteral("AND B.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ")
      + QStringLiteral("AND EXTRACT(MONTH FROM A.DATAE) IN ") + months
      + QStringLiteral("AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) ")
      + QStringLiteral("AND A.TPEM <> 'RD' ")
      + QStringLiteral("AND A.VADEM > 0 ")
      + QStringLiteral("AND B.DOTAC <> 0 ")
      + context.entityFilter(QStringLiteral(" AND B.EMPRESA = '"));
    // Unlike the commitments query, the entity here is the allocation's C.EMPRESA, read through
    // VIEWLIQ joined to DESPES.
    const QString liquidated =
        QStringLiteral("SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) IN ") + months
      + QStringLiteral("AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) ")
      + QStringLiteral("AND C.DOTAC <> 0 ")
      + QStringLiteral("AND A.VADEM > 0 ")
      + QStringLiteral("AND B.TPEM <> 'RD' ")
      + courtSelection(context, QStringLiteral("C"))
      + context.entityFilter(QStringLiteral(" AND C.EMPRESA = '"));
    // clang-format on
    context.openPeriodicidade();
    // The two dados go into one periodicidade, empenhado first and liquidado second.
    context.appendDados(QStringLiteral("valor_empenhado"),
                        context.figure(committed, QStringLiteral("empenhado")));
    context.appendDados(QStringLiteral("valor_liquidado"),
                        context.figure(liquidated, QStringLiteral("liquidado")));
}

// Payments charged to allocations opened without appropriation (DOTAC 0), counted only when
// the budget foresees a credit operation.
void amortisedAdditionalCredit(BlockContext& context) {
    // clang-format off
    const QString creditBudget =
        QStringLiteral("SELECT COALESCE(SUM(TOTOR),0) AS CREDITO FROM RECDIS WHERE BALCO_TCE IN ('2.1.15.00.00','2.1.16.00.00','8.1.15.00.00','8.1.16.00.00') ")
      + context.entityFilter(QStringLiteral(" AND EMPRESA = '"));
    // clang-format on
    dataset::CommandDataset& budget = context.queryAuxiliary(creditBudget);
    // The budget is read on the auxiliary dataset, and its value is taken before the payment query
    // replaces the general one. When CREDITO is 0 the payment query gets the extra condition
    // A.FICHA = -1; otherwise it gets none.
    budget.first();
    const QString guard =
        budget.asDouble(QStringLiteral("CREDITO")) == 0 ? QStringLiteral(" AND A.FICHA = -1 ") : QString();
    // clang-format off
    const QString paid =
        QStringLiteral("SELECT COALESCE(SUM(A.VAPAG),0) AS valor_creditoadicional FROM VIEWVAPAG A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE C.GRUPO_TCE = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
      + QStringLiteral("AND C.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ")
      + QStringLiteral("AND B.TPEM <> 'RD' ")
      + QStringLiteral("AND C.DOTAC = 0 ")
      + guard + QStringLiteral(" ")
      + context.entityFilter(QStringLiteral(" AND C.EMPRESA = '"));
    // clang-format on
    context.openPeriodicidade();
    // The dados name and the SQL alias are the same text.
    context.appendDados(QStringLiteral("valor_creditoadicional"),
                        context.figure(paid, QStringLiteral("valor_creditoadicional")));
}

// Annulments of the bimester, written as positive figures; an annulment of a commitment of
// kind 'RD' does not count.
void amortisedAnnulled(BlockContext& context) {
    // Negative VADEM sums are multiplied by -1. Example: annulments of -150 and -50 sum to -200
    // and are written as 200. A commitment annulment is left out when its PKEMPA points at a
    // commitment of kind 'RD'.
    const QString months = bimesterMonths(context);
    // clang-format off
    const QString commitments =
        QStringLiteral("SELECT COALESCE(SUM(A.VADEM),0)* -1 AS EMPENHADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.GRUPO_TCE = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
      + QStringLiteral("AND B.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ")
      + QStringLiteral("AND EXTRACT(MONTH FROM A.DATAE) IN ") + months
      + QStringLiteral("AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) ")
      + QStringLiteral("AND A.VADEM < 0 ")
      + QStringLiteral("AND A.PKEMPA NOT IN (SELECT Z.PKEMP FROM DESPES Z WHERE Z.TPEM = 'RD') ")
      + QStringLiteral("AND B.DOTAC <> 0 ")
      + context.entityFilter(QStringLiteral(" AND B.EMPRESA = '"));
    // The same sign flip, on negative liquidations of non-'RD' commitments with the court
    // selection on the allocation.
    const QString liquidations =
        QStringLiteral("SELECT COALESCE(SUM(A.VADEM),0) * -1 AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) IN ") + months
      + QStringLiteral("AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) ")
      + QStringLiteral("AND C.DOTAC <> 0 ")
      + QStringLiteral("AND A.VADEM < 0 ")
      + QStringLiteral("AND B.TPEM <> 'RD' ")
      + courtSelection(context, QStringLiteral("C"))
      + context.entityFilter(QStringLiteral(" AND C.EMPRESA = '"));
    // clang-format on
    context.openPeriodicidade();
    // valor_cancelado comes from the commitment annulments, valor_anulado from the liquidation
    // annulments.
    context.appendDados(QStringLiteral("valor_cancelado"),
                        context.figure(commitments, QStringLiteral("empenhado")));
    context.appendDados(QStringLiteral("valor_anulado"),
                        context.figure(liquidations, QStringLiteral("liquidado")));
}

// The budget of the whole exercise.
void amortisedBudget(BlockContext& context) {
    // clang-format off
    const QString sql =
        QStringLiteral("SELECT COALESCE(SUM(DESORC.DOTAC),0) AS VALOR_ORCADO FROM DESORC INNER JOIN DESDIS C ON C.FICHA = DESORC.FICHA WHERE C.GRUPO_TCE = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
      + QStringLiteral("AND C.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ")
      + context.entityFilter(QStringLiteral(" AND DESORC.EMPRESA = '"));
    // clang-format on
    context.openPeriodicidade();
    // This block is not in amortisedBlocks; computeConta calls it by the opcao id.
    context.appendDados(QStringLiteral("valor_orcado"), context.figure(sql, QStringLiteral("VALOR_ORCADO")));
}

// The lists are built once, on first use, and shared by every conta of the run.
const std::vector<OpcaoBlock>& consolidatedBlocks() {
    static const std::vector<OpcaoBlock> blocks{
        {QStringLiteral("Dívidas Consolidada Realizada"), TitleMatch::Trimmed, realisedDebt},
        {QStringLiteral("Dívidas Consolidada Previdenciária"), TitleMatch::Trimmed, pensionDebt},
        {QStringLiteral("Dívidas Consolidada Previdenciária do Exercício Anterior"), TitleMatch::Trimmed,
         previousPensionDebt},
    };
    return blocks;
}

// Unlike the consolidated list, these titles use TitleMatch::Exact.
const std::vector<OpcaoBlock>& amortisedBlocks() {
    static const std::vector<OpcaoBlock> blocks{
        {QStringLiteral("Dívidas Amortizadas/Refinanciamento"), TitleMatch::Exact, amortised},
        {QStringLiteral("Dívidas Amortizadas Crédito Adicional"), TitleMatch::Exact,
         amortisedAdditionalCredit},
        {QStringLiteral("Dívida Amortizada - Anulada"), TitleMatch::Exact, amortisedAnnulled},
    };
    return blocks;
}

}  // namespace

QStringList DebtFigures::cadastroTitles() const {
    return {kConsolidated, kAmortised};
}

void DebtFigures::computeConta(BlockContext& context) {
    // Any other cadastro given to this family takes the amortised path.
    if (context.cadastro().name() == kConsolidated) {
        runOpcaoBlock(context, consolidatedBlocks());
        return;
    }
    // The name and the id are tested one after the other: an opcao matching both gets both.
    runOpcaoBlock(context, amortisedBlocks());
    // Tested after runOpcaoBlock, so when an opcao matches a block title as well, the budget
    // periodicidade comes after that block's.
    if (context.opcao().id() == QLatin1String("orcado"))
        amortisedBudget(context);
}

}  // namespace lrf::generator
