#pragma once

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastros "Garantias e Contragarantias" (guarantees typed per bimester into
// the guarantees data file, half in each month), "Operação de Crédito" (credit-operation revenue
// of the bimester, every entity) and "Meta Fiscal da LDO" (nominal and primary result targets
// from the budget guidelines program's comparison file).
class GuaranteeCreditTargetFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

}  // namespace lrf::generator
