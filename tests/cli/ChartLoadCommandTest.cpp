/*
 * Checks the chart-load verb run in process. It loads the TCE/RV groups and accounts from the
 * installation's table definition files into KARVO_TIPO and KARVO_CONPLA only when given --yes,
 * and leaves a loaded chart alone. On failure it exits with kFailure, prints nothing and commits
 * no rows. Row counts are read through a second connection, so they show only what the command
 * committed.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "TestInstallation.h"
#include "cli/Commands.h"
#include "db/Database.h"
#include "exercise/ChartLoad.h"
#include "exercise/ChartVersionFile.h"

namespace lrf {
namespace {

// Opens its own connection to the installation's current database and returns the single COUNT(*)
// value.
int committedRows(const test::TestInstallation& installation, const QString& table) {
    db::Connection reader(test::testClientLibrary());
    reader.open(test::testConnectionSettings(installation.currentDatabase()));
    return reader.query(QStringLiteral("SELECT COUNT(*) FROM ") + table).rows.first().first().toInt();
}

// Only the exit code and stdout; stderr is not captured here.
struct CommandRun {
    int exitCode;
    std::string out;
};

// Without --yes the verb's question takes its default answer, No.
CommandRun chartLoad(const test::TestInstallation& installation, bool yes) {
    QStringList arguments = {QStringLiteral("chart-load"), QStringLiteral("--ini"), installation.iniPath()};
    if (yes)
        arguments.append(QStringLiteral("--yes"));
    testing::internal::CaptureStdout();
    const int exitCode = cli::runCommand(arguments);
    return {exitCode, testing::internal::GetCapturedStdout()};
}

// The steps run in order on one installation. Without --yes nothing loads and the exit is
// kDeclined. With it, 32 groups and 286 accounts load and one repeated account is skipped. A third
// run finds the chart loaded, reports edition 5 and changes no counts.
TEST(ChartLoadCommandTest, LoadsTheChartOnlyWhenToldYesAndOnlyOnce) {
    const test::TestInstallation installation;
    installation.installSampleFile(QStringLiteral("tabdef/KARVOTIPO2009.XML"),
                                   installation.tableDefinitions());
    installation.installSampleFile(QStringLiteral("tabdef/KARVOCONPLA2009.XML"),
                                   installation.tableDefinitions());
    // The start-up rules of every verb want the account model in place.
    installation.installSampleFile(QStringLiteral("tabdef/ID_KARVO2009.XML"),
                                   installation.tableDefinitions());
    const QString versionFile = installation.tableDefinitions() + exercise::kChartVersionFileName;

    struct Step {
        const char* what;
        bool yes;
        int exitCode;
        const char* out;
        int groups;
        int accounts;
    };
    const Step steps[] = {
        {"no version file, question answered No by default", false, cli::kDeclined,
         "Plano de contas do TCE/RV não carregado.\n", 0, 0},
        {"--yes loads the chart", true, cli::kSuccess,
         "Plano de contas do TCE/RV carregado: 32 grupos, 286 contas, 1 repetidas ignoradas.\n", 32, 286},
        {"a loaded chart is left alone", true, cli::kSuccess,
         "Plano de contas do TCE/RV já carregado (edição 5).\n", 32, 286},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const CommandRun run = chartLoad(installation, step.yes);
        EXPECT_EQ(run.exitCode, step.exitCode);
        EXPECT_EQ(QString::fromStdString(run.out), QString::fromUtf8(step.out));
        EXPECT_EQ(committedRows(installation, QStringLiteral("KARVO_TIPO")), step.groups);
        EXPECT_EQ(committedRows(installation, QStringLiteral("KARVO_CONPLA")), step.accounts);
        EXPECT_EQ(exercise::readChartEdition(versionFile), exercise::kExpectedChartEdition);
    }
}

// Each case gets its own installation with the groups file present: one lacks the accounts file,
// and the other's ini names year 2031, for which the installation holds no database.
TEST(ChartLoadCommandTest, FailuresExitWithOneAndKeepNothing) {
    struct Case {
        const char* what;
        bool accountsFile;
        bool database;
    };
    const Case cases[] = {
        {"accounts file missing", false, true},
        {"exercise database missing", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TestInstallation installation;
        installation.installSampleFile(QStringLiteral("tabdef/KARVOTIPO2009.XML"),
                                       installation.tableDefinitions());
        if (c.accountsFile)
            installation.installSampleFile(QStringLiteral("tabdef/KARVOCONPLA2009.XML"),
                                           installation.tableDefinitions());
        // The ini uses CRLF line ends and points Caminho_Base_Dados at the installation folder.
        if (!c.database)
            installation.writeFile(installation.iniPath(),
                                   QStringLiteral("[VORN]\r\nAno=2031\r\nCaminho_Base_Dados=%1\r\n")
                                       .arg(installation.directory())
                                       .toUtf8());

        const CommandRun run = chartLoad(installation, true);

        EXPECT_EQ(run.exitCode, cli::kFailure);
        EXPECT_EQ(run.out, std::string());
        // Row counts can only be read when the database exists; there, not even the groups whose
        // file was present are committed.
        if (c.database) {
            EXPECT_EQ(committedRows(installation, QStringLiteral("KARVO_TIPO")), 0);
        }
    }
}

}  // namespace
}  // namespace lrf
