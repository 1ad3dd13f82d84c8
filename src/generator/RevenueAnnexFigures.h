#pragma once

#include <vector>

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The remaining blocks of the cadastro "Receitas", selected by the opcao name without its
// surrounding blanks: net current revenue and the previous exercise's pension-scheme
// contributions (typed in by the user, read from their data files), the Fundeb balance, and the
// pension-scheme contributions of the exercise with their budget.
std::vector<OpcaoBlock> revenueAnnexBlocks();

}  // namespace lrf::generator
