/*
 * Fills the three dados of each conta of the actuarial projection cadastro. computeConta hands the
 * conta to projection, which first asks TABEMPRESA whether the run entity has tipo 1. Only for
 * that entity does it load the sibling actuarial file and look up the row whose ANO is the conta's
 * id, and the row of the year before. Either way a periodicidade is opened and revenue, expense
 * and balance are appended, so another entity, or a file that does not load, still yields the
 * three dados as zeros.
 */
#include "generator/ActuarialFigures.h"

#include "config/PathResolver.h"
#include "dataset/CommandDataset.h"
#include "generator/BlockContext.h"
#include "generator/Primitives.h"
#include "generator/SiblingFiles.h"

namespace lrf::generator {
namespace {

// The projection belongs to the executive entity (type 1); every other entity gets zeros.
bool isExecutiveEntity(BlockContext& context) {
    // Entity 0 never counts as executive, so no query is sent and its figures stay zero.
    if (context.entityCode() == 0)
        return false;
    dataset::CommandDataset& entity =
        context.queryAuxiliary(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = '") +
                               QString::number(context.entityCode()) + QStringLiteral("'"));
    entity.first();
    return entity.asInteger(QStringLiteral("tipo")) == 1;
}

struct Projection {
    double revenue = 0;
    double expense = 0;
    double balance = 0;
};

// locate moves the current row, so each read follows its own locate. Example: with rows 2011
// (RECEITA 100, REPASSE 20, DESPESA 90) and 2010 (RECEITA 80, REPASSE 10, DESPESA 70), year 2011
// gives revenue 120, expense 90 and balance 80 + 10 - 70 = 20.
Projection projectionOf(dataset::Dataset& years, int year) {
    Projection projection;
    if (years.locate(QStringLiteral("ANO"), year)) {
        projection.revenue =
            years.asDouble(QStringLiteral("RECEITA")) + years.asDouble(QStringLiteral("REPASSE"));
        projection.expense = years.asDouble(QStringLiteral("DESPESA"));
    }
    // The balance carried from the year before; the earliest year has none.
    if (years.locate(QStringLiteral("ANO"), year - 1))
        projection.balance = years.asDouble(QStringLiteral("REPASSE")) +
                             years.asDouble(QStringLiteral("RECEITA")) -
                             years.asDouble(QStringLiteral("DESPESA"));
    return projection;
}

void projection(BlockContext& context) {
    const bool executive = isExecutiveEntity(context);
    // The cancel request is checked after the entity query and before the file is loaded.
    context.cancelCheck();
    Projection figures;
    if (executive) {
        // The conta's id is read as an integer and used as the projection year.
        if (std::optional<dataset::Dataset> years = loadSiblingFile(context, kActuarialProjectionFile))
            figures = projectionOf(*years, config::integerFromText(context.conta().id()));
    }
    // The periodicidade is opened even when every figure is zero, so each conta carries the same
    // three dados.
    context.openPeriodicidade();
    context.appendDados(QStringLiteral("valor_receitaprevidenciaria"), figures.revenue);
    context.keepAlive();
    context.appendDados(QStringLiteral("valor_despesaprevidenciaria"), figures.expense);
    context.keepAlive();
    context.appendDados(QStringLiteral("valor_saldofinanceiroexercant"), figures.balance);
    context.keepAlive();
}

}  // namespace

QStringList ActuarialFigures::cadastroTitles() const {
    return {QStringLiteral("Projeção Atuarial")};
}

// The cadastro has one block; every conta of it gets the same three dados names.
void ActuarialFigures::computeConta(BlockContext& context) {
    projection(context);
}

}  // namespace lrf::generator
