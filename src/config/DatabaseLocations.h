#pragma once

#include <QString>

#include "config/PathResolver.h"

namespace lrf::config {

class Settings;

// The two exercise databases the data module attaches: `Conexao` and `Conexao_Ant`.
enum class ExerciseDatabase { Current, Previous };

// Directory of path code "B" + "VORN" + "Ano" + ".FDB" for the current exercise; directory of
// "BA" + "VORN" + ("Ano" - 1) + ".FDB" for the previous one. A server installation gives
// "server:path". Throws lrf::Error when the previous exercise is asked for and "Ano" is not an integer.
QString databasePath(const PathSettings& settings, ExerciseDatabase which, PathFlavour flavour);

// The client library: "DLL" when not blank, else the platform's Firebird client ("gds32.DLL" for
// the current and "fbclient.dll" for the previous exercise on Windows, "libfbclient.so.2" on Linux).
QString clientLibrary(const QString& configuredLibrary, ExerciseDatabase which, PathFlavour flavour);

// What a connection needs, from one read of the configuration file (native flavour).
struct DatabaseTarget {
    QString database;
    QString clientLibrary;
};
DatabaseTarget databaseTarget(const Settings& settings, ExerciseDatabase which);

}  // namespace lrf::config
