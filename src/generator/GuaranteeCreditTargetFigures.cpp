#include "generator/GuaranteeCreditTargetFigures.h"

#include <array>

#include "generator/BlockContext.h"
#include "generator/Primitives.h"
#include "generator/SiblingFiles.h"
#include "manual/ManualFiles.h"

namespace lrf::generator {
namespace {

const QString kGuarantees = QStringLiteral("Garantias e Contragarantias");
const QString kCredit = QStringLiteral("Operação de Crédito");
const QString kTarget = QStringLiteral("Meta Fiscal da LDO");

// Half the bimester's amount of the entity's line whose code is the conta's value as the model
// writes it; 0 when the entity has no such line.
double guaranteeHalf(dataset::Dataset& guarantees, const BlockContext& context) {
    if (!guarantees.locate(QStringLiteral("codigo"), context.conta().value()))
        return 0;
    return guarantees.asDouble(QStringLiteral("VALOR") + context.bimesterDigit()) / 2;
}

// One periodicidade per month of the bimester, each with half the bimester's amount.
void guarantees(BlockContext& context) {
    // Entity 0 reads the lines typed for entity 0, not every entity's.
    std::optional<dataset::Dataset> lines = context.dataFileRecords(
        manual::manualFile(manual::ManualFileKind::Guarantees), {}, manual::ConsolidatedRecords::EntityZero);
    for (int month = 0; month < 2; ++month) {
        const double half = lines ? guaranteeHalf(*lines, context) : 0;
        context.openPeriodicidade();
        context.appendDados(QStringLiteral("valor_realizado"), half);
    }
}

// Revenue of the court group and code in both months, whatever the entity.
void creditOperations(BlockContext& context) {
    const RunParameters& p = context.parameters();
    // clang-format off
    const QString sql =
        QStringLiteral("SELECT COALESCE(SUM(A.VAREC),0) AS VALOR FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA WHERE EXTRACT(MONTH FROM A.DTREC) IN ('") + sqlQuote(p.firstMonth) + QStringLiteral("','") + sqlQuote(p.secondMonth) + QStringLiteral("') ")
      + QStringLiteral("AND EXTRACT(YEAR FROM A.DTREC) = (SELECT MEXER FROM CADCLI) ")
      + QStringLiteral("AND B.GRUPO_TCE = '") + sqlQuote(context.courtGroup()) + QStringLiteral("' ")
      + QStringLiteral("AND B.COD_TCE = '") + sqlQuote(context.courtCode()) + QStringLiteral("' ");
    // clang-format on
    const double figure = context.figure(sql, QStringLiteral("VALOR"));
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_realizado"), figure);
}

// The targets of the comparison file's lines: nominal result lines 5 and 13, primary result
// lines 6 and 14; an absent line adds nothing. The same for every entity and conta.
void fiscalTargets(BlockContext& context) {
    double nominal = 0;
    double primary = 0;
    if (std::optional<dataset::Dataset> lines = loadSiblingFile(context, kBudgetGuidelinesComparisonFile)) {
        struct Line {
            int number;
            double* target;
        };
        for (const Line& line :
             std::array<Line, 4>{{{5, &nominal}, {13, &nominal}, {6, &primary}, {14, &primary}}})
            if (lines->locate(QStringLiteral("COD"), line.number))
                *line.target += lines->asDouble(QStringLiteral("VANO4"));
    }
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_nominal"), nominal);
    context.appendDados(QStringLiteral("valor_primario"), primary);
}

}  // namespace

QStringList GuaranteeCreditTargetFigures::cadastroTitles() const {
    return {kGuarantees, kCredit, kTarget};
}

void GuaranteeCreditTargetFigures::computeConta(BlockContext& context) {
    const QString cadastro = context.cadastro().name();
    if (cadastro == kGuarantees)
        guarantees(context);
    else if (cadastro == kCredit)
        creditOperations(context);
    else
        fiscalTargets(context);
}

}  // namespace lrf::generator
