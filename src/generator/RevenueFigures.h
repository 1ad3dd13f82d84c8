#pragma once

#include <vector>

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastro "Receitas": revenue realised, updated, cancelled and budgeted,
// financial surplus (this file), then net current revenue, Fundeb balance and pension-scheme
// contributions (RevenueAnnexFigures.h).
class RevenueFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

// The blocks of realised, cancelled and budgeted revenue and of the financial surplus, selected
// by the exact opcao name.
std::vector<OpcaoBlock> revenueBlocks();

// One sixth of a yearly budget for each bimester, in the figure format's cents: the first
// bimester takes the rounding difference so that the six add up to the total. A total of zero
// or below gives six zeros.
struct BudgetSpread {
    double first = 0;
    double share = 0;
};
BudgetSpread spreadOverBimesters(double total);

}  // namespace lrf::generator
