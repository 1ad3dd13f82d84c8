#pragma once

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastros "Obrigações Financeiras " (the entity's financial obligations,
// typed by the user into the obligations data file) and "Disponibilidades" (cash and bank
// balances at the end of the bimester, from the cash ledger).
class ObligationAndCashFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

}  // namespace lrf::generator
