#pragma once

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The figures of the cadastros "Educação" and "Saúde": budget, updated budget, liquidation,
// payment and annulment of the expense allocations classified for education or health, and the
// revenue earmarked for education, selected by the court group (tipo value) and court code (conta
// value) that the classification wrote. The health codes 4.10, 4.20 and 4.30 come from the health
// expense file the accountant types, not from the database.
class EducationHealthFigures : public FigureFamily {
public:
    QStringList cadastroTitles() const override;
    void computeConta(BlockContext& context) override;
};

}  // namespace lrf::generator
