/*
 * Builds a local installation in a temporary directory. It writes an ini holding the year and the
 * base path, makes TABDEF and the data folders for the year and the year before, and creates the
 * current database from the sample schema plus the test's rows. Database paths come from
 * config::databaseTarget on the ini's settings, so they follow what the ini says.
 */
#include "TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "TestDatabase.h"
#include "config/DatabaseLocations.h"
#include "db/Database.h"
#include "exercise/DataModule.h"

namespace lrf::test {

TestInstallation::TestInstallation(const QString& rows, int year) : year_(year) {
    directory_ = temp_.path() + QLatin1Char('/');
    // The ini is written with CRLF lines. Ano is the year, and the base path is the directory with
    // its trailing slash.
    iniPath_ = temp_.write(
        QStringLiteral("Vorn.ini"),
        QStringLiteral("[VORN]\r\nAno=%1\r\nCaminho_Base_Dados=%2\r\n").arg(year).arg(directory_).toUtf8());
    QDir().mkpath(directory_ + QStringLiteral("TABDEF"));
    QDir().mkpath(directory_ + QStringLiteral("ARQ%1").arg(year));
    // Year 2009, for example, gives both ARQ2009 and ARQ2008.
    QDir().mkpath(directory_ + QStringLiteral("ARQ%1").arg(year - 1));
    // currentDatabase reads the ini, so it must be called after the ini has been written.
    createDatabase(currentDatabase(), rows);
}

void TestInstallation::createPreviousDatabase(const QString& rows) {
    createDatabase(config::databaseTarget(settings(), config::ExerciseDatabase::Previous).database, rows);
}

QString TestInstallation::schemaScript() {
    return QString::fromUtf8(readFile(sampleDir() + QStringLiteral("/schema.sql")));
}

void TestInstallation::createDatabase(const QString& path, const QString& rows) const {
    db::Connection connection(testClientLibrary());
    connection.createDatabase(testConnectionSettings(path));
    // The schema always runs first, so the rows can fill its tables; empty rows are skipped.
    connection.executeScript(schemaScript());
    if (!rows.isEmpty())
        connection.executeScript(rows);
    connection.close();
}

QString TestInstallation::tableDefinitions() const {
    return directory_ + QStringLiteral("TABDEF/");
}

QString TestInstallation::dataDirectory() const {
    return directory_ + QStringLiteral("ARQ%1/").arg(year_);
}

QString TestInstallation::currentDatabase() const {
    return config::databaseTarget(settings(), config::ExerciseDatabase::Current).database;
}

void TestInstallation::installSampleFile(const QString& sampleName, const QString& directory) const {
    // Only the file name is kept: "tabdef/ID_KARVO2009.XML" lands as ID_KARVO2009.XML in
    // directory.
    writeFile(QDir(directory).filePath(QFileInfo(sampleName).fileName()),
              readFile(sampleDir() + QLatin1Char('/') + sampleName));
}

void TestInstallation::writeFile(const QString& path, const QByteArray& bytes) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

std::unique_ptr<exercise::DataModule> TestInstallation::openDataModule() const {
    auto dataModule = std::make_unique<exercise::DataModule>(settings());
    dataModule->openCurrent();
    // The previous exercise is attached only when its database file exists, that is, after
    // createPreviousDatabase.
    if (QFileInfo::exists(config::databaseTarget(settings(), config::ExerciseDatabase::Previous).database))
        dataModule->openPrevious();
    return dataModule;
}

}  // namespace lrf::test
