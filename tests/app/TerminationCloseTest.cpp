#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <csignal>
#include <memory>

#include "ChildProcess.h"
#include "TempDir.h"
#include "TestDatabase.h"
#include "TestInstallation.h"
#include "app/MainWindow.h"
#include "app/TerminationClose.h"
#include "app/WindowRegistration.h"
#include "cli/SampleInstallation.h"
#include "common/Messages.h"
#include "common/TerminationSignals.h"
#include "config/InstallationFiles.h"
#include "db/Database.h"
#include "exercise/ChartLoad.h"
#include "exercise/ChartVersionFile.h"
#include "exercise/DataModule.h"
#include "generator/ui/GeneratorWindow.h"
#include "model/AccountModel.h"

namespace lrf::app {
namespace {

const QString kClientRecord = QStringLiteral(
    "INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (0, 'Consolidado', 1);\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (12, 'Câmara Municipal', 2);\n");

// The desktop program as a session manager or a service stop ends it: a real SIGTERM to the
// built lrf-gui. It once kept running indefinitely (the client library took the signal).
QProcess* startDesktop(const QString& ini) {
    auto* program = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // What the program remembers for its user goes beside the installation, never to the real user's.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QFileInfo(ini).absolutePath() + QStringLiteral("/config"));
    program->setProcessEnvironment(environment);
    program->start(test::builtProgram(QStringLiteral("lrf-gui")), {QStringLiteral("--ini"), ini});
    return program;
}

void expectEndsWithinASecond(QProcess& program) {
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(test::waitUntilCatching(program.processId(), SIGTERM));
    ASSERT_TRUE(test::waitUntilIdle(program.processId())) << "the program never waited for the user";
    const qint64 took = test::signalAndWait(program, SIGTERM);
    ASSERT_GE(took, 0) << "still running after SIGTERM";
    EXPECT_LT(took, 1000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 143);
}

TEST(DesktopTermination, SigtermAtTheFirstStartQuestionEndsTheProgramAndLoadsNothing) {
    // An empty group table: the start-up asks whether to load the chart, and waits.
    test::TestInstallation installation(kClientRecord);
    installation.createPreviousDatabase();
    installation.installSampleFile(QStringLiteral("tabdef/ID_KARVO2009.XML"),
                                   installation.tableDefinitions());
    installation.installSampleFile(QStringLiteral("tabdef/KARVOTIPO2009.XML"),
                                   installation.tableDefinitions());
    installation.installSampleFile(QStringLiteral("tabdef/KARVOCONPLA2009.XML"),
                                   installation.tableDefinitions());
    exercise::writeChartEdition(installation.tableDefinitions() + exercise::kChartVersionFileName,
                                exercise::kExpectedChartEdition);

    std::unique_ptr<QProcess> program(startDesktop(installation.iniPath()));
    expectEndsWithinASecond(*program);

    // The question closed unanswered: No.
    db::Connection reader(test::testClientLibrary());
    reader.open(test::testConnectionSettings(installation.currentDatabase()));
    EXPECT_EQ(reader.query(QStringLiteral("SELECT COUNT(*) FROM KARVO_TIPO")).rows.first().first(),
              QVariant(0));
}

TEST(DesktopTermination, SigtermWhileIdleEndsTheProgram) {
    test::TempDir temp;
    const cli::SampleInstallation installation =
        cli::createSampleInstallation({temp.file(QStringLiteral("vorn")), 2009});
    std::unique_ptr<QProcess> program(startDesktop(installation.iniFile));
    expectEndsWithinASecond(*program);
}

// During a run the signal cancels it as a confirmed cancel does: no document, no temporary
// file, and the program's loops are asked to end with 143.
TEST(DesktopTermination, SigtermDuringARunCancelsItAndEndsTheProgram) {
    test::TestInstallation installation(kClientRecord);
    installation.createPreviousDatabase();
    installation.installSampleFile(QStringLiteral("tabdef/ID_KARVO2009.XML"),
                                   installation.tableDefinitions());
    const std::unique_ptr<exercise::DataModule> dataModule = installation.openDataModule();
    test::TempDir output;
    RecordingMessageSink sink;
    MainWindow mainWindow(sink, programNavigation(*dataModule), MainWindowOptions{});
    mainWindow.show();
    QList<int> quits;
    TerminationClose termination(mainWindow, [&quits](int status) { quits.append(status); });
    QPointer<generator::ui::GeneratorWindow> window = qobject_cast<generator::ui::GeneratorWindow*>(
        mainWindow.openChildWindow(QStringLiteral("btngerador")));
    ASSERT_TRUE(window);
    // The window takes its events at every step of the walk: the signal raised after the third
    // row is seen at the next step, whatever the machine's speed.
    window->setFrameInterval(std::chrono::milliseconds(0));
    window->setFolderChooser([&output](QWidget*, const QString&, const QString&) { return output.path(); });
    window->findChild<QAbstractButton*>(QStringLiteral("EdtLocalButton"))->click();

    // Counted before the signal: once it has arrived, reading a file is cancelled too.
    int contas = 0;
    for (const model::ModelCadastro& cadastro :
         model::readAccountModel(config::accountModelFile(dataModule->settings())).cadastros)
        for (const model::ModelOpcao& opcao : cadastro.opcoes)
            for (const model::ModelTipo& tipo : opcao.tipos)
                contas += int(tipo.contas.size());
    QAbstractItemModel* log = window->findChild<QTreeWidget*>(QStringLiteral("lstArqs"))->model();
    bool sent = false;
    QObject::connect(log, &QAbstractItemModel::rowsInserted, window, [&] {
        if (sent || log->rowCount() < 3)
            return;
        sent = true;
        QTimer::singleShot(0, window, [] { std::raise(SIGTERM); });
    });
    window->findChild<QAbstractButton*>(QStringLiteral("btngerar"))->click();
    const auto running = [&window] {
        const generator::ui::GeneratorWindow* generator = window.data();
        return generator != nullptr && generator->isRunning();
    };
    for (int i = 0; i < 200 && running(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    EXPECT_TRUE(sent);
    EXPECT_EQ(quits, QList<int>{143});
    // Raised after the third row, taken from the pipe at the next step, seen at the next check.
    EXPECT_LE(log->rowCount(), 5) << "the run stopped at a cancel check soon after the signal";
    EXPECT_GT(contas, 100);
    EXPECT_FALSE(mainWindow.isCancelRequested()) << "the run took the request";
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "no document, no temporary file";
    delete window.data();
    termination::release();
    termination::clear();
}

}  // namespace
}  // namespace lrf::app
