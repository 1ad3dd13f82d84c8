#pragma once

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastro "Restos à Pagar": payments and cancellations of the restos a pagar
// of earlier exercises in each month, processed (liquidated before this exercise) and not
// processed, the restos inscribed at the end of the exercise, and their education and health
// shares. Commitments are selected by the court group (tipo value) and court code (conta value).
class UnpaidCommitmentFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

}  // namespace lrf::generator
