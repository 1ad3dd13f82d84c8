#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "QStringPrinter.h"

namespace lrf::test {

// A fresh directory removed when the test ends.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    // Absolute path of a name inside the directory.
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes bytes to a file inside the directory (creating folders) and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// The repository's sample folder (schema, seed data, model, chart files).
QString sampleDir();
QByteArray readFile(const QString& path);

}  // namespace lrf::test
