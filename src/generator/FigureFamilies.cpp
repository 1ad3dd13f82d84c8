#include "generator/DeductionFigures.h"
#include "generator/EducationHealthFigures.h"
#include "generator/ExpenseFigures.h"
#include "generator/FigureFamily.h"
#include "generator/FunctionFigures.h"
#include "generator/RevenueFigures.h"

namespace lrf::generator {

std::vector<std::unique_ptr<FigureFamily>> figureFamilies() {
    std::vector<std::unique_ptr<FigureFamily>> families;
    families.push_back(std::make_unique<RevenueFigures>());
    families.push_back(std::make_unique<ExpenseFigures>());
    families.push_back(std::make_unique<FunctionFigures>());
    families.push_back(std::make_unique<DeductionFigures>());
    families.push_back(std::make_unique<EducationHealthFigures>());
    return families;
}

}  // namespace lrf::generator
