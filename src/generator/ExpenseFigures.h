#pragma once

#include <vector>

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastro "Despesas": commitments, liquidations, payments, additional
// credits, annulments and the budget of the allocations with the conta's court account code
// (this file), then the financial programming and PPP schedules (ScheduleFigures.h) and the
// asset-sale, other pension-scheme and legislative consolidation figures (ExpenseAnnexFigures.h).
class ExpenseFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

// The blocks of realised, additional, annulled and budgeted expense, selected by the exact
// opcao name.
std::vector<OpcaoBlock> expenseBlocks();

}  // namespace lrf::generator
