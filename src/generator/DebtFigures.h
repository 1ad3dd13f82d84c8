#pragma once

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastros "Dívida Consolidada" (movement of the debt accounts in the
// bimester, of the whole entity and of its pension scheme, of this and of the previous exercise)
// and "Dívidas Amortizadas/Refinanciamento" (commitments, liquidations, payments, annulments and
// budget of the debt amortisation allocations).
class DebtFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

}  // namespace lrf::generator
