/*
 * Works out where each exercise database lives and which client library opens it. The path codes
 * "B" and "BA" give the file's directory. databaseTarget reads the configuration once and passes
 * that one snapshot to both helpers, so the path and the library always come from the same file
 * contents.
 */
#include "config/DatabaseLocations.h"

#include "config/Settings.h"

namespace lrf::config {

QString databasePath(const PathSettings& settings, ExerciseDatabase which, PathFlavour flavour) {
    if (which == ExerciseDatabase::Current)
        return resolvePath(settings, QStringLiteral("B"), flavour).path + QStringLiteral("VORN") +
               settings.year + QStringLiteral(".FDB");
    const QString directory = resolvePath(settings, QStringLiteral("BA"), flavour).path;
    // Widened to 64 bits before subtracting, so the minimum int year cannot overflow. For example,
    // "Ano" "2024" gives the name "VORN2023.FDB" in the "BA" directory.
    const qint64 previousYear = static_cast<qint64>(integerFromText(settings.year)) - 1;
    return directory + QStringLiteral("VORN") + QString::number(previousYear) + QStringLiteral(".FDB");
}

QString clientLibrary(const QString& configuredLibrary, ExerciseDatabase which, PathFlavour flavour) {
    if (!configuredLibrary.trimmed().isEmpty())
        return configuredLibrary;
    if (flavour == PathFlavour::Posix)
        return QStringLiteral("libfbclient.so.2");
    return which == ExerciseDatabase::Current ? QStringLiteral("gds32.DLL") : QStringLiteral("fbclient.dll");
}

DatabaseTarget databaseTarget(const Settings& settings, ExerciseDatabase which) {
    const IniFile ini = settings.read();
    return {databasePath(pathSettingsFrom(ini), which, kNativeFlavour),
            clientLibrary(ini.value(keys::kSection, keys::kClientLibrary), which, kNativeFlavour)};
}

}  // namespace lrf::config
