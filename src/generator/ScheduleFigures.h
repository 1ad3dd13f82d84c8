#pragma once

#include <QString>
#include <vector>

#include "generator/FigureFamily.h"

namespace lrf {

// Blocks of the cadastro "Despesas" that write per-entity schedules, selected by the exact
// opcao name: "Programação Financeira" (twelve monthly disbursement totals per entity, from the
// host's schedule) and "De Caráter Continuado Derivada das PPP" (eleven yearly amounts typed into
// the PPP window).
std::vector<OpcaoBlock> scheduleBlocks();

inline const QString kPublicPrivatePartnershipFileName = QStringLiteral("KARVO_PPP2008.XML");

// An amount the PPP window keeps as typed text, read as the workstation reads it: Brazilian
// Portuguese, "," before the decimals and "." between thousands ("1.500,50"). Blank text is 0.
// Throws lrf::Error for any other text.
double amountFromTypedText(const QString& text);

}  // namespace lrf
