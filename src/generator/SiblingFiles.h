#pragma once

#include <QString>
#include <optional>

#include "dataset/Dataset.h"

namespace lrf::generator {

class BlockContext;

// Data files that other programs of the suite write into the exercise data directory, as data
// packets: the generator only reads them.
//
// The budget guidelines program's comparison of the fiscal targets: COD (line number, integer),
// ESP (text), VANO1 to VANO6 and VPER1 to VPER5 (amounts), ANO (integer), SQL and TOT (texts).
// The targets are VANO4 of lines 5 and 13 (nominal result) and 6 and 14 (primary result).
inline const QString kBudgetGuidelinesComparisonFile = QStringLiteral("LDOCOMPARA.XML");
// The actuarial program's projection of the pension scheme, one record per year: ANO (integer),
// REPASSE, RECEITA, DESPESA and REPASSE_RECEBIDO (currency).
inline const QString kActuarialProjectionFile = QStringLiteral("ANX13_RPPSS_P441.XML");

// The file's records; none when the file does not exist. A file that exists but cannot be read
// ends the run with an error naming it.
std::optional<dataset::Dataset> loadSiblingFile(const BlockContext& context, const QString& fileName);

}  // namespace lrf::generator
