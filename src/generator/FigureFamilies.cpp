/*
 * Creates one instance of each figure family, owned through unique_ptr, in a fixed order that any
 * caller iterating the vector sees: revenue first, guarantee, credit and target figures last.
 */
#include "generator/ActuarialFigures.h"
#include "generator/DebtFigures.h"
#include "generator/DeductionFigures.h"
#include "generator/EducationHealthFigures.h"
#include "generator/ExpenseFigures.h"
#include "generator/FigureFamily.h"
#include "generator/FunctionFigures.h"
#include "generator/GuaranteeCreditTargetFigures.h"
#include "generator/ObligationAndCashFigures.h"
#include "generator/RevenueFigures.h"
#include "generator/TaxIncentiveFigures.h"
#include "generator/UnpaidCommitmentFigures.h"

namespace lrf::generator {

std::vector<std::unique_ptr<FigureFamily>> figureFamilies() {
    // Each call builds new instances, owned by whoever holds the returned vector; moving the
    // vector out keeps the single ownership of every unique_ptr.
    std::vector<std::unique_ptr<FigureFamily>> families;
    families.push_back(std::make_unique<RevenueFigures>());
    families.push_back(std::make_unique<ExpenseFigures>());
    families.push_back(std::make_unique<FunctionFigures>());
    families.push_back(std::make_unique<DeductionFigures>());
    families.push_back(std::make_unique<ActuarialFigures>());
    families.push_back(std::make_unique<EducationHealthFigures>());
    families.push_back(std::make_unique<DebtFigures>());
    families.push_back(std::make_unique<UnpaidCommitmentFigures>());
    families.push_back(std::make_unique<ObligationAndCashFigures>());
    families.push_back(std::make_unique<TaxIncentiveFigures>());
    families.push_back(std::make_unique<GuaranteeCreditTargetFigures>());
    return families;
}

}  // namespace lrf::generator
