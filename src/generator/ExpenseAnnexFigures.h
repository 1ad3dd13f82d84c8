#pragma once

#include <QString>
#include <vector>

#include "generator/FigureFamily.h"

namespace lrf::generator {

// The last blocks of the cadastro "Despesas", selected by the opcao name without its surrounding
// blanks: use and carried-over balance of asset-sale proceeds, other pension-scheme expenses and
// their budget, and the legislative entities' expenses for consolidation with the executive.
std::vector<OpcaoBlock> expenseAnnexBlocks();

// The first nine characters of the conta code ("3.1.90.11.00" -> "3.1.90.11"): the legislative
// figures take every allocation whose court account code starts with them.
QString legislativeCodePrefix(const QString& contaCode);

}  // namespace lrf::generator
