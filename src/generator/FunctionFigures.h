#pragma once

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastro "Despesas por Função/Subfunção": realised, annulled and budgeted
// expense of every budget function and subfunction in use, intra-budgetary operations (modality
// 91) apart. The model cannot know the pairs in advance, so the block writes one tipo "Função"
// with one conta "SubFunção" per pair found in the database, the first pair taking over the
// model's placeholder.
class FunctionFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

}  // namespace lrf::generator
