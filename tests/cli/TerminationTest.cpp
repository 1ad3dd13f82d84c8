#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>

#include "ChildProcess.h"
#include "SampleSuite.h"
#include "TempDir.h"
#include "cli/SampleInstallation.h"
#include "config/InstallationFiles.h"

namespace lrf::cli {
namespace {

// `lrf generate` as a user's shell or a service manager runs it, stopped by a real signal while
// the run goes on (reading its account model). The client library once took SIGTERM for itself: the run ended
// with "ERRO: connection shutdown" and exit 1.
class GenerateTermination : public test::SampleSuite<::testing::TestWithParam<std::pair<int, int>>> {
protected:
    static void SetUpTestSuite() {
        SampleSuite::SetUpTestSuite();
        // The sample run takes about a second: a model with 900 000 more (empty) cadastros keeps
        // the run in the reading of its model for seconds, where a signal once waited.
        const QString model = installation->tableDefinitions + config::kAccountModelFileName;
        QByteArray bytes = test::readFile(model);
        const qsizetype end = bytes.lastIndexOf("</cadastro>");
        bytes.insert(end, QByteArray("<ROWcadastro name=\"Receitas\"/>").repeated(900'000));
        QFile file(model);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_P(GenerateTermination, EndsTheRunWithTheSignalsStatusAndNoFile) {
    const auto [signal, status] = GetParam();
    const QString out = temp->file(QStringLiteral("out%1").arg(signal));
    QDir().mkpath(out);
    QProcess lrf;
    lrf.start(test::builtProgram(QStringLiteral("lrf")),
              {QStringLiteral("generate"), QStringLiteral("--ini"), installation->iniFile,
               QStringLiteral("--entity"), QStringLiteral("0"), QStringLiteral("--bimester"),
               QStringLiteral("6"), QStringLiteral("--out"), out});
    ASSERT_TRUE(lrf.waitForStarted());
    // The run owns the signal from its start to its end.
    ASSERT_TRUE(test::waitUntilCatching(lrf.processId(), signal)) << lrf.readAllStandardError().toStdString();

    ASSERT_GE(test::signalAndWait(lrf, signal), 0) << "still running after the signal";

    const QString errors = QString::fromUtf8(lrf.readAllStandardError());
    EXPECT_EQ(lrf.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lrf.exitCode(), status) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Geração do XML Cancelada!!!"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("ERRO"))) << errors.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "no document, no temporary file";
}

INSTANTIATE_TEST_SUITE_P(Signals, GenerateTermination,
                         ::testing::Values(std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}));

}  // namespace
}  // namespace lrf::cli
