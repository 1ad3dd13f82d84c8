/*
 * Gives the paths of the installation's data and table-definition directories (codes "D" and "TD")
 * and of files inside them. Each call resolves the configuration afresh and matches the file name
 * without regard to case.
 */
#include "config/InstallationFiles.h"

#include "config/ProgramFiles.h"
#include "config/Settings.h"

namespace lrf::config {

QString dataDirectory(const Settings& settings) {
    return installationPath(settings, QStringLiteral("D"));
}

QString tableDefinitionDirectory(const Settings& settings) {
    return installationPath(settings, QStringLiteral("TD"));
}

QString dataFile(const Settings& settings, const QString& name) {
    return findFileIgnoringCase(dataDirectory(settings), name);
}

QString tableDefinitionFile(const Settings& settings, const QString& name) {
    return findFileIgnoringCase(tableDefinitionDirectory(settings), name);
}

QString accountModelFile(const Settings& settings) {
    return tableDefinitionFile(settings, kAccountModelFileName);
}

}  // namespace lrf::config
