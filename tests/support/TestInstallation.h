#pragma once

#include <QString>
#include <memory>

#include "TempDir.h"
#include "config/Settings.h"

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::test {

// A local installation in a temporary directory, laid out as `lrf sample` lays it out:
// Vorn.ini, ARQ<year>/VORN<year>.FDB built from the sample schema plus the test's own rows,
// TABDEF/ and the exercise data directory (ARQ<year>/).
class TestInstallation {
public:
    explicit TestInstallation(const QString& rows = {}, int year = 2009);

    // The previous exercise's database, from the sample schema plus rows.
    void createPreviousDatabase(const QString& rows = {});

    const QString& directory() const { return directory_; }
    const QString& iniPath() const { return iniPath_; }
    config::Settings settings() const { return config::Settings(iniPath_); }
    QString tableDefinitions() const;  // ends with "/"
    QString dataDirectory() const;     // ends with "/"
    QString currentDatabase() const;
    // Copies a file of the repository's sample folder (e.g. "tabdef/ID_KARVO2009.XML") to dir.
    void installSampleFile(const QString& sampleName, const QString& directory) const;
    void writeFile(const QString& path, const QByteArray& bytes) const;

    // A data module on this installation with the current exercise attached (and the
    // previous one when it exists).
    std::unique_ptr<exercise::DataModule> openDataModule() const;

    // The schema every test database starts from.
    static QString schemaScript();

private:
    void createDatabase(const QString& path, const QString& rows) const;

    TempDir temp_;
    int year_;
    QString directory_;
    QString iniPath_;
};

}  // namespace lrf::test
