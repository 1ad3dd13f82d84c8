#pragma once

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastro "Projeção Atuarial": for the projection year of each conta (its
// id), the pension scheme's revenue and expense and the balance carried from the year before,
// read from the actuarial projection file that the suite's actuarial program keeps.
class ActuarialFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

}  // namespace lrf::generator
