/*
 * Finds the program's directory, the directory that holds its configuration, and files whose names
 * may differ in case. defaultIniPath chains the three: the program directory, the configuration
 * directory it maps to, then a case-insensitive search there for Vorn.ini.
 */
#include "config/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>

#include "BuildInfo.h"

namespace lrf::config {

QString programDirectory() {
    return QCoreApplication::applicationDirPath();
}

QString findFileIgnoringCase(const QString& directory, const QString& name) {
    const QDir dir(directory);
    // The exact spelling is tried first so it wins over other case variants. Otherwise the listing
    // is sorted by name, and the first variant in that order is taken.
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

QString configurationDirectory(const QString& programDirectory) {
    // cleanPath drops a trailing separator and "." parts before the comparison, so the installed
    // directory is recognised however it is spelt.
    if (QDir::cleanPath(programDirectory) == QLatin1String(build::kInstalledProgramDirectory))
        return QString::fromUtf8(build::kInstalledConfigurationDirectory);
    return programDirectory;
}

QString defaultIniPath() {
    return findFileIgnoringCase(configurationDirectory(programDirectory()), QString::fromUtf16(kIniFileName));
}

}  // namespace lrf::config
