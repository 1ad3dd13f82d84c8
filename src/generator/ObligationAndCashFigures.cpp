#include "generator/ObligationAndCashFigures.h"

#include <QHash>

#include "dataset/CommandDataset.h"
#include "generator/BlockContext.h"
#include "generator/Primitives.h"
#include "manual/ManualFiles.h"

namespace lrf::generator {
namespace {

const QString kObligations = QStringLiteral("Obrigações Financeiras ");
const QString kCash = QStringLiteral("Disponibilidades");

// The amount of the first of the entity's records (any entity's for entity 0) whose kind is the
// conta's value as the model writes it; 0 without the file or such a record.
void obligations(BlockContext& context) {
    double figure = 0;
    if (std::optional<dataset::Dataset> records =
            context.dataFileRecords(manual::manualFile(manual::ManualFileKind::Obligations))) {
        if (records->locate(QStringLiteral("tipo"), context.conta().value()))
            figure = records->asDouble(QStringLiteral("valor"));
    }
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_processado"), figure);
}

// clang-format off
// Credits minus debits of the cash and bank accounts whose code starts with the chart account's
// first four characters, from the start of the exercise to the end of the bimester. Each prefix
// is selected with its balance, so that DISTINCT folds the chart accounts of one prefix into one
// balance but keeps two prefixes whose balances happen to be equal.
const QString kBalanceOfPrefix = QStringLiteral("select distinct  SUBSTRING(A.BALCO FROM 1 FOR 4) AS PREFIXO, (SELECT Cast(sum(b.credi) as DOUBLE PRECISION)-   cast(sum(b.debit) as DOUBLE PRECISION) from ordcai B   INNER JOIN DESCON ON DESCON.CONTA=B.CONTA   WHERE EXTRACT(MONTH FROM B.DTLAN)<= '");
const QString kBalanceOfPrefixUpper = QStringLiteral("select DISTINCT  SUBSTRING(A.BALCO FROM 1 FOR 4) AS PREFIXO, (SELECT Cast(sum(b.credi) as DOUBLE PRECISION)-   cast(sum(b.debit) as DOUBLE PRECISION) from ordcai B   INNER JOIN DESCON ON DESCON.CONTA=B.CONTA   WHERE EXTRACT(MONTH FROM B.DTLAN)<= '");
const QString kChartAccounts = QStringLiteral("FROM CONPLA A WHERE SUBSTRING(A.BALCO FROM 4 FOR 1)<>'0' ");

struct CashLine {
    QString firstText;
    QString kindCondition;
    QString chartSelection;
};

// The cash lines by conta id. Ids "4024" and "4025" select no chart account: always 0.
const QHash<QString, CashLine> kCashLines{
    {QStringLiteral("4016"), {kBalanceOfPrefix, QString(), QStringLiteral("AND (A.BALCO LIKE '311100%') ")}},
    {QStringLiteral("4018"), {kBalanceOfPrefix, QString(), QStringLiteral("AND (A.BALCO LIKE '311200%') ")}},
    {QStringLiteral("4020"), {kBalanceOfPrefixUpper, QStringLiteral("  AND DESCON.TIPO = 'FU' "), QString()}},
    {QStringLiteral("4021"), {kBalanceOfPrefix, QString(), QStringLiteral("AND A.BALCO LIKE '311300%' OR A.BALCO LIKE '312100%' OR A.BALCO LIKE '312200%' ")}},
    {QStringLiteral("4022"), {kBalanceOfPrefix, QString(), QStringLiteral("AND (A.BALCO LIKE '311400%') ")}},
    {QStringLiteral("4023"), {kBalanceOfPrefix, QString(), QStringLiteral("AND (A.BALCO LIKE '311500%') ")}},
    {QStringLiteral("4024"), {kBalanceOfPrefix, QString(), QStringLiteral("AND (A.BALCO = '-1') ")}},
    {QStringLiteral("4025"), {kBalanceOfPrefix, QString(), QStringLiteral("AND (A.BALCO = '-1') ")}},
};
// clang-format on

// The conta id selects the cash line; an id without a line gets 0 and sends no statement.
void cashBalance(BlockContext& context) {
    double figure = 0;
    const auto line = kCashLines.constFind(context.conta().id());
    if (line != kCashLines.constEnd()) {
        const QString entity =
            context.entityCode() == 0
                ? QString()
                : context.entityFilter(QStringLiteral(" AND DESCON.EMPRESA = '")) + QStringLiteral(" ");
        // clang-format off
        const QString sql = line->firstText + sqlQuote(context.parameters().secondMonth) + QStringLiteral("' ")
                          + QStringLiteral("  AND EXTRACT(YEAR FROM B.DTLAN) = (SELECT MEXER FROM CADCLI) ")
                          + line->kindCondition
                          + QStringLiteral("  AND DESCON.BALCO LIKE SUBSTRING(A.BALCO FROM 1 FOR 4)||'%' ")
                          + entity
                          + QStringLiteral(") as SALDO ")
                          + kChartAccounts + line->chartSelection;
        // clang-format on
        dataset::CommandDataset& balances = context.query(sql);
        for (balances.first(); !balances.eof(); balances.next())
            figure += balances.asDouble(QStringLiteral("SALDO"));
    }
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_realizado"), figure);
}

}  // namespace

QStringList ObligationAndCashFigures::cadastroTitles() const {
    return {kObligations, kCash};
}

void ObligationAndCashFigures::computeConta(BlockContext& context) {
    if (context.cadastro().name() == kObligations)
        obligations(context);
    else
        cashBalance(context);
}

}  // namespace lrf::generator
