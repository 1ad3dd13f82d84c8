#pragma once

#include <QString>

namespace lrf::config {

class Settings;

// What a run needs of the configuration before any database is opened: the section [VORN], a
// four-digit exercise year "Ano" and the base folder "Caminho_Base_Dados" (which must exist in a
// local installation). Otherwise the engine would be asked for paths such as "ARQ/VORN.FDB" and
// answer with an I/O error that names neither the file nor the key. Returns the problem, naming
// the file, the section and the key; empty when the keys are fine.
QString runSettingsProblem(const Settings& settings);

}  // namespace lrf::config
