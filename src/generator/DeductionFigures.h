#pragma once

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastro "Deduções": deductions from revenue as updated budget and realised
// amount per month, and as budget for the year. Unlike the other cadastros the tipo id ("81": by
// court account, "110": by court group and code of the Fundeb deductions) and the opcao id
// ("movimento", "orcado") select the block, not the titles.
class DeductionFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

}  // namespace lrf::generator
