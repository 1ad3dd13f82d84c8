/*
 * Finds a file in a directory whatever the case of its name. The exact path is tried first.
 * Otherwise the sorted listing is scanned, and the first case-insensitive match in name order
 * wins.
 */
#include "data/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace lrf::data {

QString findFileNoCase(const QString& dir, const QString& name) {
    const QDir directory(dir);
    const QFileInfo exact(directory.filePath(name));
    if (exact.isFile()) return exact.filePath();
    // Hidden and system files are listed too, so a file with such attributes is still found by
    // name.
    const QStringList entries = directory.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return directory.filePath(entry);
    return {};
}

QString filePathNoCase(const QString& dir, const QString& name) {
    const QString found = findFileNoCase(dir, name);
    // When nothing matches, the path keeps the caller's spelling, so the file can be created under
    // that name.
    return found.isEmpty() ? QDir(dir).filePath(name) : found;
}

}  // namespace lrf::data
