#pragma once

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastro "Incentivos Fiscais": updated budget, liquidations and annulled
// liquidations of each month and the budget of the expense allocations that the court group
// (tipo value) and court code (conta value) classify as tax incentives.
class TaxIncentiveFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

}  // namespace lrf::generator
