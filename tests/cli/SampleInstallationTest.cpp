/*
 * Checks createSampleInstallation: the folder layout it returns for an exercise year, and that its
 * databases open both through the program's own DataModule and through Firebird's isql-fb. It also
 * checks that another year moves every date with it. Finally it checks that it refuses a folder
 * already holding an installation, or one under a folder named vorn_8, and leaves nothing behind
 * in that case. Each test creates its installation under a TempDir of its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "TempDir.h"
#include "cli/SampleInstallation.h"
#include "config/InstallationFiles.h"
#include "exercise/DataModule.h"
#include "generator/Generation.h"
#include "model/AccountModel.h"

using namespace lrf;
using namespace lrf::model;
using namespace lrf::generator;

namespace {

// Reads the exercise year from the first row of cadcli; the dataset stays open on that query.
QString exerciseYear(dataset::CommandDataset& dataset) {
    dataset.openQuery(QStringLiteral("select mexer from cadcli"));
    dataset.first();
    return dataset.asText(QStringLiteral("MEXER"));
}

TEST(SampleInstallation, CreatesAWorkingLocalInstallation) {
    test::TempDir temp;
    const QString base = temp.file(QStringLiteral("vorn"));
    const cli::SampleInstallation installation = cli::createSampleInstallation({base, 2009});

    // For year 2009 under base: the current database sits in ARQ2009, the previous exercise's in
    // ARQ2008, and the table definitions in a TABDEF folder.
    EXPECT_EQ(installation.currentDatabase, base + QStringLiteral("/ARQ2009/VORN2009.FDB"));
    EXPECT_EQ(installation.previousDatabase, base + QStringLiteral("/ARQ2008/VORN2008.FDB"));
    EXPECT_EQ(installation.tableDefinitions, base + QStringLiteral("/TABDEF/"));
    EXPECT_EQ(installation.dataDirectory, base + QStringLiteral("/ARQ2009/"));
    for (const char* file :
         {"ID_KARVO2009.XML", "KARVOTIPO2009.XML", "KARVOCONPLA2009.XML", "Vrs_plano_karvo.xml"})
        EXPECT_TRUE(QFileInfo::exists(installation.tableDefinitions + QString::fromLatin1(file))) << file;

    // Through the program's own configuration and data module, as the windows reach it.
    exercise::DataModule dataModule(config::Settings(installation.iniFile));
    // Both databases are opened before their queries are used: auxiliaryQuery reads the current
    // exercise, previousQuery the one before.
    dataModule.openCurrent();
    dataModule.openPrevious();
    EXPECT_EQ(exerciseYear(dataModule.auxiliaryQuery()), QStringLiteral("2009"));
    EXPECT_EQ(exerciseYear(dataModule.previousQuery()), QStringLiteral("2008"));
    dataModule.auxiliaryQuery().openQuery(QStringLiteral("select nome from tabempresa where empresa = 1"));
    EXPECT_TRUE(dataModule.auxiliaryQuery().asText(QStringLiteral("NOME")).contains(QStringLiteral("ã")))
        << "accented names arrive intact";
}

TEST(SampleInstallation, DatabaseAnswersFirebirdsOwnTool) {
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    // The test needs the tool on PATH and fails, rather than skips, without it.
    ASSERT_FALSE(isql.isEmpty()) << "isql-fb is installed by scripts/bootstrap";
    test::TempDir temp;
    const auto installation = cli::createSampleInstallation({temp.file(QStringLiteral("vorn")), 2009});
    QProcess process;
    // -q keeps isql-fb quiet and -u names the database user. The query comes through standard
    // input, and closing that channel ends the session so the process can finish.
    process.start(isql, {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("QTRVORN8"),
                         installation.currentDatabase});
    ASSERT_TRUE(process.waitForStarted());
    process.write("select mexer from cadcli;\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_TRUE(process.readAllStandardOutput().contains("2009"));
}

TEST(SampleInstallation, AnotherYearShiftsEveryDate) {
    test::TempDir temp;
    const auto installation = cli::createSampleInstallation({temp.file(QStringLiteral("vorn")), 2008});
    exercise::DataModule dataModule(config::Settings(installation.iniFile));
    dataModule.openCurrent();
    dataModule.openPrevious();
    EXPECT_EQ(exerciseYear(dataModule.auxiliaryQuery()), QStringLiteral("2008"));
    EXPECT_EQ(exerciseYear(dataModule.previousQuery()), QStringLiteral("2007"));
    // Revenue entries all fall in the exercise asked for.
    dataModule.auxiliaryQuery().openQuery(
        QStringLiteral("select count(*) as n, sum(case when extract(year from dtlan) = 2008 then 1 else 0 "
                       "end) as inyear from receit"));
    // A count above zero keeps the next check from passing on an empty table: every revenue
    // entry's dtlan year must then be 2008.
    EXPECT_GT(dataModule.auxiliaryQuery().asInteger(QStringLiteral("N")), 0);
    EXPECT_EQ(dataModule.auxiliaryQuery().asInteger(QStringLiteral("INYEAR")),
              dataModule.auxiliaryQuery().asInteger(QStringLiteral("N")));
}

TEST(SampleInstallation, RefusesADirectoryThatAlreadyHoldsOne) {
    test::TempDir temp;
    const QString base = temp.file(QStringLiteral("vorn"));
    cli::createSampleInstallation({base, 2009});
    try {
        cli::createSampleInstallation({base, 2009});
        // Reached only if the second call returned; the first call must leave an installation that
        // the second one recognises.
        FAIL() << "a second installation over the first";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Já existe uma instalação")))
            << error.message().toStdString();
    }
}

// The suite's paths are cut at "VORN_8": an installation under such a folder would look for its
// table definitions elsewhere. It once failed half-way and the retry then took the half for an
// installation.
TEST(SampleInstallation, UnderAFolderNamedVorn8IsRefusedAndLeavesNothing) {
    test::TempDir temp;
    const QString base = temp.file(QStringLiteral("obras/vorn_8/exemplo"));
    // Two attempts: the second must fail with the same message as the first, which holds only if
    // the first left nothing that looks like an installation.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            cli::createSampleInstallation({base, 2009});
            FAIL() << "an installation whose paths lead elsewhere";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("\"VORN_8\"")))
                << error.message().toStdString();
        }
        // The topmost folder of base, obras, must be gone too, not only vorn_8 and exemplo.
        EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("obras"))))
            << "nothing left behind, parents included";
    }
}

}  // namespace
