#include "generator/DeductionFigures.h"
#include "generator/EducationHealthFigures.h"
#include "generator/ExpenseFigures.h"
#include "generator/FigureFamily.h"
#include "generator/FunctionFigures.h"
#include "generator/RevenueFigures.h"

namespace lrf {

std::vector<std::unique_ptr<FigureFamily>> figureFamilies() {
    std::vector<std::unique_ptr<FigureFamily>> families;
    families.push_back(std::make_unique<RevenueFigures>());
    families.push_back(std::make_unique<ExpenseFigures>());
    families.push_back(std::make_unique<generator::FunctionFigures>());
    families.push_back(std::make_unique<generator::DeductionFigures>());
    families.push_back(std::make_unique<generator::EducationHealthFigures>());
    return families;
}

}  // namespace lrf
