#pragma once

#include <QString>
#include <vector>

#include "generator/FigureFamily.h"

namespace lrf::generator {

// Blocks of the cadastro "Despesas" that write per-entity schedules, selected by the exact
// opcao name: "Programação Financeira" (twelve monthly disbursement totals per entity, from the
// host's schedule) and "De Caráter Continuado Derivada das PPP" (eleven yearly amounts typed into
// the PPP window).
std::vector<OpcaoBlock> scheduleBlocks();

}  // namespace lrf::generator
