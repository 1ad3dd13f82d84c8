/*
 * Tests the start-up sequence that runs when the main window is first shown. That sequence
 * connects the databases, checks the account model and chart files, offers the chart load, and
 * fills in the title and status panes. A fixture builds the data module, main window and sequence
 * in the program's order, then pumps events until the sequence reports a result. It tears them
 * down in reverse. A scripted message sink records every message box with its answer and lets a
 * test inspect the screen while a box is up. The tests cover a full sample installation through to
 * the exit button, a table of broken installations with the messages and outcome each one gives,
 * and an unreadable database.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "BuildInfo.h"
#include "TempDir.h"
#include "TestInstallation.h"
#include "Unprivileged.h"
#include "app/MainWindow.h"
#include "app/StartupSequence.h"
#include "app/WindowRegistration.h"
#include "cli/SampleInstallation.h"
#include "config/DatabaseLocations.h"
#include "exercise/ChartLoad.h"
#include "exercise/ChartVersionFile.h"
#include "exercise/DataModule.h"
#include "widgets/WaitWindow.h"

namespace lrf::app {
namespace {

using widgets::WaitWindow;

// The build's version, which appears both in the window title and in the "Vrs" pane.
const QString kVersion = QString::fromLatin1(build::kVersion);

// The messages of the start-up as the users read them, written out rather than taken from the
// code under test ("\r" is the line break of the message boxes).
const QString kCurrentDatabaseText =
    QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!");
const QString kPreviousDatabaseText = QStringLiteral(
    "Erro ao Conectar com a Base de Dados do Exercício Anterior!\rA Dívida Consolidada Previdenciária do "
    "Exercício Anterior deve ser digitada manualmente!!");
const QString kAccountModelText = QStringLiteral(
    "O Arquivo \"ID_KARVO2009.XML\" não foi Encontrado, atualize o Definição de Tabelas!!!\r\rO Aplicativo "
    "será Finalizado...");
const QString kClientLibraryText = QStringLiteral(
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (DBEXPIDA30.dll) "
    "!!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
    "\"Biblioteca para Conexão (III)\" .\r\rO Sistema será finalizado.");
const QString kEmptyExerciseYearText = QStringLiteral(
    "O ano do exercício (CADCLI.MEXER) está vazio ou inválido: \"\".\rInforme o ano com quatro dígitos no "
    "cadastro do cliente; nenhum XML será gerado.");
const QString kChartQuestionText = QStringLiteral("Deseja atualizar o Plano de Contas do TCE/RV?");
const QString kChartLoadedText = QStringLiteral("Importação Efetuada com Sucesso!!!");

// Records the messages, answers from a script, and lets a test look at the screen while a
// message is up.
class WatchingSink : public RecordingMessageSink {
public:
    // The hook runs before the scripted answer is returned, so it sees the screen exactly as it is
    // while the message is up.
    Answer show(const Message& message) override {
        if (onShow)
            onShow(message);
        return RecordingMessageSink::show(message);
    }
    std::function<void(const Message&)> onShow;
};

// Builds the expected record of a box with only an OK button; the icon defaults to Error, which
// most start-up failures use.
Message errorBox(const QString& caption, const QString& text, MessageIcon icon = MessageIcon::Error) {
    return {caption, text, icon, MessageButtons::Ok, Answer::Ok};
}

class StartupSequenceTest : public ::testing::Test {
protected:
    // Creates the windows as the program does and shows the main window; the sequence runs
    // from its first showing.
    void start(const config::Settings& settings) {
        // The data module comes first because the window's navigation is built from it. The
        // sequence comes last because it refers to both. Its quit callback only counts calls, so
        // an ending program is observed rather than carried out.
        dataModule = std::make_unique<exercise::DataModule>(settings);
        MainWindowOptions options;
        options.programDirectory = programDir.path();
        window = std::make_unique<MainWindow>(sink, programNavigation(*dataModule), options);
        startup = std::make_unique<StartupSequence>(*window, *dataModule, [this] { ++quitCalls; });
        window->show();
        // The sequence begins on the first showing. The loop gives it up to 1000 event rounds, so
        // a sequence that never runs leaves the result at NotRun and fails the checks instead of
        // hanging.
        for (int i = 0; i < 1000 && startup->result() == StartupSequence::Result::NotRun; ++i)
            QCoreApplication::processEvents();
    }
    void stop() {
        // Destruction runs in reverse order of creation, so the sequence and window are gone
        // before the data module they refer to.
        startup.reset();
        window.reset();
        dataModule.reset();
    }
    void TearDown() override { stop(); }

    QString pane(const QString& name) const {
        const QLabel* label = window->findChild<QLabel*>(name);
        // The placeholder lets a missing pane fail the comparison with a readable value instead of
        // a null dereference.
        return label ? label->text() : QStringLiteral("<no pane>");
    }
    void click(const QString& name) {
        QAbstractButton* button = window->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
        // Processes events so the work triggered by the click has finished before the test looks.
        QCoreApplication::processEvents();
    }

    test::TempDir programDir;
    WatchingSink sink;
    // Each quit requested by the sequence adds one; the table test resets it for every case.
    int quitCalls = 0;
    std::unique_ptr<exercise::DataModule> dataModule;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<StartupSequence> startup;
};

TEST_F(StartupSequenceTest, SampleInstallationStartsLoadsTheChartAndKeepsRunning) {
    const test::TempDir installationDir;
    const cli::SampleInstallation installation =
        cli::createSampleInstallation({installationDir.file(QStringLiteral("vorn")), 2009});
    QFile ini(installation.iniFile);
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("TCE_Host=tce.example.org\r\n");
    ini.close();
    // The suite's program beside this one dates the installation.
    QFile suite(programDir.write(QStringLiteral("KARVO2009.EXE"), "MZ"));
    ASSERT_TRUE(suite.open(QIODevice::ReadWrite));
    // This modification time reappears in the title as "Atualizado dia 15/03/2009 10:20:30".
    ASSERT_TRUE(suite.setFileTime(QDateTime(QDate(2009, 3, 15), QTime(10, 20, 30)),
                                  QFileDevice::FileModificationTime));
    suite.close();

    // The sample ships the chart files and an empty chart: the load is offered, and taken.
    sink.scriptedAnswers = {Answer::Yes};
    // A snapshot of the wait window taken when the closing message appears. The -1 values mark
    // that no snapshot was taken.
    struct Gauge {
        bool visible = false;
        bool gaugeVisible = false;
        int value = -1;
        int maximum = -1;
    } atClosingMessage;
    sink.onShow = [&](const Message& message) {
        // Only the success message is of interest; the earlier question comes before the load has
        // run.
        if (message.text != kChartLoadedText)
            return;
        const QList<WaitWindow*> waits = window->findChildren<WaitWindow*>();
        // The snapshot is taken only if there is exactly one wait window. Otherwise the defaults
        // stay and the visibility checks below fail.
        if (waits.size() != 1)
            return;
        atClosingMessage = {waits.first()->isVisible(), waits.first()->isGaugeVisible(),
                            waits.first()->value(), waits.first()->maximum()};
    };

    // Everything up to the closing message happens inside start, which returns once the sequence
    // has a result.
    start(config::Settings(installation.iniFile));

    EXPECT_EQ(startup->result(), StartupSequence::Result::Completed);
    EXPECT_EQ(quitCalls, 0);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("VORN 8.0 - MÓDULO TCE/RV - Atualizado dia 15/03/2009 10:20:30 - Versão: ") +
                  kVersion);
    EXPECT_EQ(pane(QStringLiteral("Exerc")), QStringLiteral("Ex: 2009"));
    EXPECT_EQ(pane(QStringLiteral("Vrs")), QStringLiteral("Vrs: ") + kVersion);
    EXPECT_FALSE(window->navigationButton(QStringLiteral("btndivida"))->isEnabled());
    EXPECT_EQ(window->captureModuleUrl(), QUrl(QStringLiteral("http://tce.example.org:8080/lrfcaptura")));
    EXPECT_TRUE(dataModule->isCurrentOpen());
    EXPECT_TRUE(dataModule->isPreviousOpen());

    EXPECT_EQ(sink.shown,
              (QList<Message>{{QStringLiteral("Atenção"), kChartQuestionText, MessageIcon::None,
                               MessageButtons::YesNo, Answer::No},
                              errorBox(QStringLiteral("OK"), kChartLoadedText, MessageIcon::Information)}));
    EXPECT_EQ(startup->chartReport().outcome, exercise::ChartLoadReport::Outcome::Loaded);
    // The wait window and its gauge stay up until the closing message is answered, then go.
    EXPECT_TRUE(atClosingMessage.visible);
    EXPECT_TRUE(atClosingMessage.gaugeVisible);
    // The gauge stands one step short of its maximum, 318 of 319, when the closing message
    // appears.
    EXPECT_EQ(atClosingMessage.maximum, 32 + 287);
    EXPECT_EQ(atClosingMessage.value, 32 + 286);
    // After the answer, the wait window is destroyed, not merely hidden.
    EXPECT_TRUE(window->findChildren<WaitWindow*>().isEmpty());

    // The program goes on: a navigation click replaces the open child window...
    sink.shown.clear();
    click(QStringLiteral("Btndados"));
    // The QPointer turns null once the viewer is deleted, which lets the test see that the next
    // click disposed of it.
    const QPointer<QWidget> viewer = window->childWindow();
    ASSERT_FALSE(viewer.isNull());
    click(QStringLiteral("btngerador"));
    // The replaced child is deleted through a deferred delete. Flushing those events lets the
    // QPointer observe the deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    ASSERT_NE(window->childWindow(), nullptr);
    EXPECT_EQ(window->childWindow()->objectName(), QStringLiteral("TFrmGeraXML"));
    // The replacement leaves a single MDI subwindow rather than stacking a second one.
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);

    // ... and the exit button first closes that child, then asks; No keeps the program running.
    click(QStringLiteral("btnsair"));
    // The first exit click only closes the open child, and it shows no message.
    EXPECT_EQ(window->childWindow(), nullptr);
    EXPECT_TRUE(sink.shown.isEmpty());
    click(QStringLiteral("btnsair"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown.first().text, QStringLiteral("Deseja Finalizar o Módulo Gerador XML?"));
    // After the question the window stays visible and no quit is requested.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(quitCalls, 0);
}

TEST_F(StartupSequenceTest, WhatIsMissingDecidesWhetherTheProgramGoesOn) {
    const QString clientRecord = QStringLiteral(
        "INSERT INTO CADCLI (CGC, MEXER) VALUES ('12.345.678/0001-90', '2009');\n"
        "INSERT INTO KARVO_TIPO (CODTIPO, DESC_TIPO, TIPO) VALUES ('101', 'Receitas Correntes', 'R');\n");
    // Each value names one thing left out or spoiled in an otherwise complete installation;
    // Nothing is the control case.
    enum class Break {
        Nothing,
        CurrentDatabase,
        CurrentNotADatabase,
        ClientLibrary,
        PreviousDatabase,
        AccountModel,
        VersionFile,
        ExerciseYear
    };
    struct Case {
        const char* what;
        Break broken;
        StartupSequence::Result result;
        int quits;
        QString exercisePane;
        bool debtButtonEnabled;
        // A message with an empty caption is matched loosely in the loop below, by caption, icon
        // and file name, instead of field by field.
        QList<Message> messages;  // empty caption: the application's default error report
        QString databaseCause;    // the current database's, after the first message
    };
    // Missing or invalid current-database, client-library and account-model problems end the
    // program. A missing previous database is reported, yet the start completes. An unreadable
    // version file stops the sequence without quitting.
    const QList<Case> cases = {
        {"everything in place",
         Break::Nothing,
         StartupSequence::Result::Completed,
         0,
         QStringLiteral("Ex: 2009"),
         false,
         {},
         {}},
        {"current exercise's database missing",
         Break::CurrentDatabase,
         StartupSequence::Result::ProgramEnded,
         1,
         QString(),
         true,
         {errorBox(QStringLiteral("Erro"), kCurrentDatabaseText)},
         QStringLiteral("o arquivo não existe")},
        {"current exercise's database not a database",
         Break::CurrentNotADatabase,
         StartupSequence::Result::ProgramEnded,
         1,
         QString(),
         true,
         {errorBox(QStringLiteral("Erro"), kCurrentDatabaseText)},
         QStringLiteral("o arquivo não é um banco de dados do Firebird")},
        {"client library missing",
         Break::ClientLibrary,
         StartupSequence::Result::ProgramEnded,
         1,
         QString(),
         true,
         {errorBox(QStringLiteral("Erro na Base de Dados"), kClientLibraryText)},
         {}},
        {"previous exercise's database missing",
         Break::PreviousDatabase,
         StartupSequence::Result::Completed,
         0,
         QStringLiteral("Ex: 2009"),
         true,
         {errorBox(QStringLiteral("Erro"), kPreviousDatabaseText)},
         {}},
        {"account model missing",
         Break::AccountModel,
         StartupSequence::Result::ProgramEnded,
         1,
         QString(),
         false,
         {errorBox(QStringLiteral("Atenção"), kAccountModelText, MessageIcon::Warning)},
         {}},
        {"unreadable chart version file",
         Break::VersionFile,
         StartupSequence::Result::Stopped,
         0,
         QStringLiteral("Ex: 2009"),
         false,
         {errorBox(QString(), QString())},
         {}},
        // Every date of a run would lack its year: the user is told at once, the program goes on
        // (the runs are refused).
        {"exercise year empty",
         Break::ExerciseYear,
         StartupSequence::Result::Completed,
         0,
         QStringLiteral("Ex: "),
         false,
         {errorBox(QStringLiteral("Atenção"), kEmptyExerciseYearText, MessageIcon::Warning)},
         {}},
    };
    // Each case gets a fresh installation and fresh windows, stopped at the end of the loop, so no
    // state carries from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For ExerciseYear, the client record's MEXER value '2009' becomes an empty string before
        // the current database is filled.
        test::TestInstallation installation(
            c.broken == Break::ExerciseYear
                ? QString(clientRecord).replace(QStringLiteral("'2009'"), QStringLiteral("''"))
                : clientRecord);
        // The previous exercise's database gets the unmodified client record unless that database
        // is the thing being left out.
        if (c.broken != Break::PreviousDatabase)
            installation.createPreviousDatabase(clientRecord);
        if (c.broken != Break::AccountModel)
            installation.installSampleFile(QStringLiteral("tabdef/ID_KARVO2009.XML"),
                                           installation.tableDefinitions());
        const QString versionFile = installation.tableDefinitions() + exercise::kChartVersionFileName;
        if (c.broken == Break::VersionFile)
            installation.writeFile(versionFile, "?");
        else
            exercise::writeChartEdition(versionFile, exercise::kExpectedChartEdition);
        QString ini =
            QStringLiteral("[VORN]\r\nAno=2009\r\nCaminho_Base_Dados=%1\r\n").arg(installation.directory());
        if (c.broken == Break::CurrentDatabase)
            ini.replace(QStringLiteral("Ano=2009"), QStringLiteral("Ano=2031"));
        if (c.broken == Break::ClientLibrary)
            ini += QStringLiteral("DLL=libfbclient-que-nao-existe.so\r\n");
        installation.writeFile(installation.iniPath(), ini.toUtf8());
        if (c.broken == Break::CurrentNotADatabase)
            installation.writeFile(installation.currentDatabase(), QByteArray(20000, 'x'));
        QList<Message> expected = c.messages;
        // Database failures add a line naming the target and the cause, such as "\rBanco de dados
        // \"<path>\": o arquivo não existe.", appended to the first message.
        if (!c.databaseCause.isEmpty()) {
            const QString database =
                config::databaseTarget(installation.settings(), config::ExerciseDatabase::Current).database;
            expected.first().text +=
                QStringLiteral("\rBanco de dados \"%1\": %2.").arg(database, c.databaseCause);
        }
        sink.shown.clear();
        // The fixture's sink and counter are shared by all cases, so both are reset before each
        // start.
        quitCalls = 0;

        start(installation.settings());

        EXPECT_EQ(startup->result(), c.result);
        EXPECT_EQ(quitCalls, c.quits);
        EXPECT_EQ(pane(QStringLiteral("Exerc")), c.exercisePane);
        EXPECT_EQ(window->navigationButton(QStringLiteral("btndivida"))->isEnabled(), c.debtButtonEnabled);
        ASSERT_EQ(sink.shown.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // The default error report's text isn't fixed, so only its caption, its icon and the
            // fact that it names the version file are checked.
            if (expected[i].caption.isEmpty()) {
                EXPECT_EQ(sink.shown[i].caption, QStringLiteral("TCE/RV (XML)"));
                EXPECT_EQ(sink.shown[i].icon, MessageIcon::Error);
                EXPECT_TRUE(sink.shown[i].text.contains(exercise::kChartVersionFileName))
                    << sink.shown[i].text.toStdString();
            } else {
                EXPECT_EQ(sink.shown[i], expected[i]);
            }
        }
        // Tears down the windows before the next case builds its own, releasing the installation's
        // files.
        stop();
    }
}

// The desktop names a database file this account may not read (tried without root, which reads
// every file).
TEST_F(StartupSequenceTest, ADatabaseThisAccountMayNotReadIsNamedWithItsCause) {
    // The test returns early when reranUnprivileged() says so. The checks below hold only without
    // root, since root can read every file.
    if (test::reranUnprivileged())
        return;
    test::TestInstallation installation;
    // Mode 0 removes every permission, so opening the current database fails for this account.
    ASSERT_EQ(::chmod(QFile::encodeName(installation.currentDatabase()).constData(), 0), 0);

    start(installation.settings());

    EXPECT_EQ(startup->result(), StartupSequence::Result::ProgramEnded);
    EXPECT_EQ(quitCalls, 1);
    // The account named in the message is the one running the test, looked up from the effective
    // user id.
    const QString account = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(
        sink.shown.first(),
        errorBox(QStringLiteral("Erro"),
                 kCurrentDatabaseText +
                     QStringLiteral("\rBanco de dados \"%1\": esta conta (%2) não tem permissão para abrir o "
                                    "arquivo.")
                         .arg(installation.currentDatabase(), account)));
}

}  // namespace
}  // namespace lrf::app
