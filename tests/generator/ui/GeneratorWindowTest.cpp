/*
 * Drives the generator window as a user would, through the main window that opens it. The tests
 * check its captions, the lock it puts on itself and on the main window's navigation during a run,
 * the file a run writes, the messages it shows and in what order, and how cancels, errors and
 * close requests are handled. One TestInstallation and one DataModule are built per suite in
 * SetUpTestSuite, while each test gets its own main window, generator window and chosen output
 * folder. Clicking Gerar XML returns only when the run ends, so mid-run clicks are scripted
 * through atLogRow, which fires from the event loop the run keeps turning. A RecordingMessageSink
 * stands in for message boxes, recording each message and supplying scripted answers.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "TestInstallation.h"
#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "common/Messages.h"
#include "config/InstallationFiles.h"
#include "config/ProgramFiles.h"
#include "exercise/DataModule.h"
#include "generator/ui/GeneratorWindow.h"
#include "model/AccountModel.h"
#include "widgets/FolderChoice.h"
#include "widgets/RememberedChoices.h"

namespace lrf::generator::ui {
namespace {

using namespace lrf::model;

// The first message of each run these tests make, since the sample installation has no actuarial
// projection. The "\r" is part of the text the sink records, so exact comparisons keep it.
// count(kMissingActuarial) is used to count how many runs have started.
const QString kMissingActuarial = QStringLiteral(
    "Digitação da Projeção Atuarial não Encontrada!!!\rEntre no Módulo STN > Anexos 633(RREO) > Anexo XIII e "
    "digite as informações necessárias!!!");
// The second message of such a run. The adjacent literals join into one text, so the split is only
// for line length.
const QString kMissingLdo = QStringLiteral(
    "Digitação da Meta Fiscal da LDO não Encontrada!!!\rEntre no Módulo PPA/LDO > Menu LDO > Digitação da "
    "LDO e "
    "digite as informações necessárias!!!");
// With kCheckBeforeImport, these are messages 3 and 4 of a completed run, each captioned OK with
// an Information icon.
const QString kWritten = QStringLiteral("Arquivo XML Gerado com Sucesso!!!");
const QString kCheckBeforeImport =
    QStringLiteral("Antes da importação efetue a conferência das informações!!!");
// Asked when the close button is clicked while the window is locked. The scripted answer decides
// it, and kCancelled follows only a Yes.
const QString kCancelQuestion = QStringLiteral("Deseja realmente cancelar a Geração do XML?");
const QString kCancelled = QStringLiteral("Geração do XML Cancelada!!!");

// Object names of the fourteen main-window buttons that a run disables, including btngerador,
// which opens this window. btnsair and SpeedButton1 are not in the list; the close tests click
// those mid-run instead.
const QStringList kLockedButtons = {
    QStringLiteral("btngerador"),   QStringLiteral("btnmodulo"),      QStringLiteral("btnReceita"),
    QStringLiteral("BtnDespesa"),   QStringLiteral("Btndados"),       QStringLiteral("BtnGarantia"),
    QStringLiteral("btnrestos"),    QStringLiteral("btnrestosatual"), QStringLiteral("btnobrig"),
    QStringLiteral("btnderivadas"), QStringLiteral("BTNRCL"),         QStringLiteral("BTNAPORTES"),
    QStringLiteral("btndivida"),    QStringLiteral("BTNSAUDE"),
};

// Deferred deletes are sent explicitly on both sides of processEvents, so a window released with
// deleteLater is really gone and the QPointer window reads null when this returns. The second send
// covers deletions posted by the events just processed.
void flushEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returning false passes every event on, so the watched widget paints as usual while each
    // paint is counted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One installation for the suite (creating the databases costs seconds): the sample schema, three
// entities (code 0 first, as the consolidated entity usually is, and a five-digit code), the
// sample account model, and the previous exercise for the blocks that compare with it.
class GeneratorWindowTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The SQL adds the customer row and the three
    // entities whose combo entries the tests compare. The sample account model is copied into the
    // table definitions folder, where both the run and modelRows read it.
    static void SetUpTestSuite() {
        installation = new test::TestInstallation(QStringLiteral(
            "INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (0, 'Consolidado', 1);\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (12, 'Câmara Municipal', 2);\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (12345, 'Instituto Novo', 8);\n"));
        installation->createPreviousDatabase();
        installation->installSampleFile(QStringLiteral("tabdef/ID_KARVO2009.XML"),
                                        installation->tableDefinitions());
        // Ownership leaves the unique_ptr here. TearDownTestSuite deletes the data module before
        // the installation it was opened on.
        dataModule = installation->openDataModule().release();
    }
    static void TearDownTestSuite() {
        delete dataModule;
        delete installation;
    }

    // If the generator fails to open, window stays null and each test stops at its
    // ASSERT_TRUE(window) before touching a control.
    GeneratorWindowTest() {
        // The name has a space and a non-ASCII letter, so the tests see such a path carried
        // unchanged into the run, the messages and the remembered folder.
        outputDir = QDir(temp.path()).filePath(QStringLiteral("Saída Mista"));
        QDir().mkpath(outputDir);
        app::MainWindowOptions options;
        options.programDirectory = temp.path();
        // programDirectory points at this test's temporary folder, apart from every other test.
        mainWindow = std::make_unique<app::MainWindow>(sink, app::programNavigation(*dataModule), options);
        mainWindow->show();
        window = qobject_cast<GeneratorWindow*>(mainWindow->openChildWindow(QStringLiteral("btngerador")));
        flushEvents();
        if (window) {
            // Every step of the walk takes the window's events, so a click scripted for a log row lands
            // there whatever the machine's speed.
            window->setFrameInterval(std::chrono::milliseconds(0));
            // No dialog opens: the chooser hands back outputDir, and clicking the folder button
            // makes it the output folder with a trailing slash, as a user's choice would.
            window->setFolderChooser([this](QWidget*, const QString&, const QString&) { return outputDir; });
            button(QStringLiteral("EdtLocalButton"))->click();
        }
    }
    // Deleting a null QPointer's data does nothing, which covers the tests that end with the
    // window already closed. flushEvents then destroys what either window posted before the next
    // test builds its own.
    ~GeneratorWindowTest() override {
        delete window.data();  // before the main window, as the main window itself does
        mainWindow.reset();
        flushEvents();
    }

    // Searches only under the generator window, so window must not be null. A missing child fails
    // the test with its object name in the message, and the call still returns nullptr.
    template <typename T = QWidget>
    T* control(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QAbstractButton* button(const QString& name) const { return control<QAbstractButton>(name); }
    // Searches under the main window and, unlike control, adds no expectation of its own.
    QAbstractButton* mainButton(const QString& name) const {
        return mainWindow->findChild<QAbstractButton*>(name);
    }
    // The run always writes this name inside the chosen folder; the tests check for it there and
    // nowhere else.
    QString outputFile() const { return QDir(outputDir).filePath(QStringLiteral("lrfcapturacontas.xml")); }

    // Runs action once, from the run's next keep-alive after the log list reaches `rows` rows: that
    // is where a user's click lands while the run goes on.
    void atLogRow(int rows, std::function<void()> action) {
        // rowsInserted can come many times per run. The shared flag, copied into the lambda, makes
        // the action fire once, at the first insertion that brings rowCount to at least rows.
        QAbstractItemModel* model = control<QTreeWidget>(QStringLiteral("lstArqs"))->model();
        auto fired = std::make_shared<bool>(false);
        // window as the context object drops the connection with the window. A spent connection
        // stays and returns at once on later rows and runs.
        QObject::connect(model, &QAbstractItemModel::rowsInserted, window,
                         [this, model, rows, fired, action] {
                             if (*fired || model->rowCount() < rows)
                                 return;
                             *fired = true;
                             // singleShot(0) defers the action to the next turn of the loop the
                             // run spins, rather than running it inside the model's signal while
                             // the row is still being added.
                             QTimer::singleShot(0, window, action);
                         });
    }

    // What a user sees of the lock: "Gerar XML", the close button's caption, the lists, and the
    // fourteen navigation buttons of the main window.
    void expectLocked(bool locked, const char* when) const {
        // Locked means btngerar and both combo boxes are disabled, the close button reads
        // Cancela&r and every listed main-window button is disabled. Idle is the reverse, with
        // Fecha&r. EdtLocalButton is not part of the lock.
        SCOPED_TRACE(when);
        EXPECT_EQ(button(QStringLiteral("btngerar"))->isEnabled(), !locked);
        EXPECT_EQ(button(QStringLiteral("btnfechar"))->text(),
                  locked ? QStringLiteral("Cancela&r") : QStringLiteral("Fecha&r"));
        EXPECT_EQ(control(QStringLiteral("cbent"))->isEnabled(), !locked);
        EXPECT_EQ(control(QStringLiteral("CbMes"))->isEnabled(), !locked);
        for (const QString& name : kLockedButtons)
            EXPECT_EQ(mainButton(name)->isEnabled(), !locked) << name.toStdString();
    }

    // Reads through the QPointer, so it also answers false once the window has been destroyed.
    bool running() const {
        const GeneratorWindow* generator = window.data();
        return generator != nullptr && generator->isRunning();
    }
    // Counts exact matches among every text shown since the sink was last cleared.
    qsizetype count(const QString& text) const { return sink.texts().count(text); }

    // Every conta of the sample model as a log row shows it, in model order.
    static QList<QStringList> modelRows() {
        // Reads the same model file the run reads, found ignoring case, and flattens its four
        // levels in the order of the log's four columns. For example, two cadastros, each with one
        // opção, one tipo and three contas, give six rows.
        const AccountModel model = readAccountModel(
            config::findFileIgnoringCase(installation->tableDefinitions(), config::kAccountModelFileName));
        QList<QStringList> rows;
        for (const ModelCadastro& cadastro : model.cadastros)
            for (const ModelOpcao& opcao : cadastro.opcoes)
                for (const ModelTipo& tipo : opcao.tipos)
                    for (const ModelConta& conta : tipo.contas)
                        rows.append({cadastro.name, opcao.name, tipo.name, conta.name});
        return rows;
    }
    // The number of top-level cadastros. The first-level bar p1 ends a completed run with this as
    // both its maximum and its value.
    static int modelCadastroCount() {
        return int(readAccountModel(config::findFileIgnoringCase(installation->tableDefinitions(),
                                                                 config::kAccountModelFileName))
                       .cadastros.size());
    }
    // The sample model with every periodicidade unreadable as a number: the first block that opens
    // one ends the run with an error.
    static QByteArray brokenModel(const QByteArray& sampleModel) {
        // Latin-1 turns every byte into one character and back, whatever the file's encoding.
        return QString::fromLatin1(sampleModel)
            .replace(QRegularExpression(QStringLiteral("ROWperiodicidade properties=\"\\d+\"")),
                     QStringLiteral("ROWperiodicidade properties=\"x\""))
            .toLatin1();
    }

    // Set in SetUpTestSuite and shared by every test, so a file a test changes in the installation
    // is what the next test finds.
    static test::TestInstallation* installation;
    static exercise::DataModule* dataModule;

    test::TempDir temp;
    QString outputDir;
    RecordingMessageSink sink;
    std::unique_ptr<app::MainWindow> mainWindow;
    // A QPointer, so the tests can see the main window destroy the generator: it reads null once
    // the window is gone.
    QPointer<GeneratorWindow> window;
};

test::TestInstallation* GeneratorWindowTest::installation = nullptr;
exercise::DataModule* GeneratorWindowTest::dataModule = nullptr;

TEST_F(GeneratorWindowTest, OpensFromTheMainWindowWithItsChoicesAndIdle) {
    ASSERT_TRUE(window);
    // The window the fixture opened is the main window's current child.
    EXPECT_EQ(mainWindow->childWindow(), window.data());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Gerador XML"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("header"))->text(),
              QStringLiteral("Gerador XML - LRF (Layout Vrs. 4.3)"));

    // The captions beside the choices; the lists are reached through theirs.
    QStringList captions;
    QMap<QString, QString> captionOf;
    // Labels with a buddy map the buddy's object name to their caption; that is how the combo
    // boxes' captions are found.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        captions.append(label->text());
        if (label->buddy())
            captionOf.insert(label->buddy()->objectName(), label->text());
    }
    EXPECT_EQ(captionOf.value(QStringLiteral("cbent")), QStringLiteral("Entidade"));
    EXPECT_EQ(captionOf.value(QStringLiteral("CbMes")), QStringLiteral("Bimestre de Referência"));
    EXPECT_TRUE(captions.contains(QStringLiteral("Pasta onde o arquivo será gerado")))
        << captions.join('|').toStdString();

    auto* entities = control<QComboBox>(QStringLiteral("cbent"));
    QStringList entries;
    for (int i = 0; i < entities->count(); ++i)
        entries.append(entities->itemText(i));
    // Each entry is the code padded to four digits, a separator and the name upper-cased. Entity
    // 12 shows as 0012, while 12345 keeps its five digits.
    EXPECT_EQ(entries,
              (QStringList{QStringLiteral("0000 - CONSOLIDADO"), QStringLiteral("0012 - CÂMARA MUNICIPAL"),
                           QStringLiteral("12345 - INSTITUTO NOVO")}));
    EXPECT_EQ(entities->currentIndex(), 0);

    auto* bimesters = control<QComboBox>(QStringLiteral("CbMes"));
    ASSERT_EQ(bimesters->count(), 6);
    EXPECT_EQ(bimesters->itemText(0), QStringLiteral("1º BIMESTRE"));
    EXPECT_EQ(bimesters->itemText(5), QStringLiteral("6º BIMESTRE"));
    EXPECT_EQ(bimesters->currentIndex(), 0);

    EXPECT_EQ(button(QStringLiteral("btngerar"))->text(), QStringLiteral("&Gerar XML"));
    expectLocked(false, "idle");
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("progressArea"))->title(),
              QStringLiteral("Registro Gerado no Arquivo"));
    // Only their existence is checked, through control's expectation; the pointers are dropped.
    for (int level = 1; level <= 4; ++level) {
        control<QProgressBar>(QStringLiteral("p%1").arg(level));
        control<QLabel>(QStringLiteral("Status%1").arg(level));
    }
    QTreeWidgetItem* header = control<QTreeWidget>(QStringLiteral("lstArqs"))->headerItem();
    ASSERT_EQ(header->columnCount(), 4);
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2), header->text(3)}),
              (QStringList{QStringLiteral("Cadastro"), QStringLiteral("Opção"), QStringLiteral("Tipo"),
                           QStringLiteral("Conta")}));
    // Opening the window shows no message.
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(GeneratorWindowTest, FolderFieldShowsTheChosenPath) {
    ASSERT_TRUE(window);
    auto* field = control<QLineEdit>(QStringLiteral("EdtLocal"));
    EXPECT_TRUE(field->isReadOnly());
    // With no remembered folder, the starting folder is the home folder with a trailing slash.
    EXPECT_EQ(GeneratorWindow::initialOutputFolder(), QDir::homePath() + QStringLiteral("/"));

    QStringList asked;
    // The chooser is given the dialog caption and the current folder as its start, and returning
    // an empty string stands for a dialog the user closed.
    window->setFolderChooser([&](QWidget*, const QString& caption, const QString& start) {
        asked = {caption, start};
        return QString();  // the user gives up: nothing changes
    });
    button(QStringLiteral("EdtLocalButton"))->click();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Selecione onde o Arquivo será Gerado"), outputDir + "/"}));
    EXPECT_EQ(window->outputFolder(), outputDir + "/");
    // Where case matters, the field shows the folder as it exists (not upper-cased).
    EXPECT_EQ(field->text(), outputDir + "/");

    // The folder button stays usable during a run: the file goes where the field points at the end.
    const QString laterDir = QDir(temp.path()).filePath(QStringLiteral("Outra Pasta"));
    QDir().mkpath(laterDir);
    bool buttonEnabledMidRun = false;
    // At the second log row, the button is checked and clicked with a new chooser. The run writes
    // at its end, so the file lands in laterDir and not in the folder the run began with.
    atLogRow(2, [&] {
        buttonEnabledMidRun = button(QStringLiteral("EdtLocalButton"))->isEnabled();
        window->setFolderChooser([&](QWidget*, const QString&, const QString&) { return laterDir; });
        button(QStringLiteral("EdtLocalButton"))->click();
    });
    button(QStringLiteral("btngerar"))->click();
    EXPECT_TRUE(buttonEnabledMidRun);
    EXPECT_EQ(field->text(), laterDir + "/");
    EXPECT_TRUE(QFile::exists(QDir(laterDir).filePath(QStringLiteral("lrfcapturacontas.xml"))))
        << sink.texts().join("\n").toStdString();
    EXPECT_FALSE(QFile::exists(outputFile()));
}

TEST_F(GeneratorWindowTest, RunWritesTheFileLogsEveryContaAndShowsBothSuccessMessagesInOrder) {
    ASSERT_TRUE(window);
    // Index 2 is the third bimester, and the written document's sistema element carries value="3".
    control<QComboBox>(QStringLiteral("CbMes"))->setCurrentIndex(2);
    int returned = 0;
    // runReturned is emitted once when the run's click returns; a second emission would show a run
    // reported twice.
    QObject::connect(window, &GeneratorWindow::runReturned, [&returned] { ++returned; });
    button(QStringLiteral("btngerar"))->click();

    // Two missing-data notices come first, then the two success messages; nothing else is shown in
    // a normal run.
    EXPECT_EQ(sink.texts(), (QStringList{kMissingActuarial, kMissingLdo, kWritten, kCheckBeforeImport}));
    ASSERT_EQ(sink.shown.size(), 4);
    for (int i : {2, 3}) {
        EXPECT_EQ(sink.shown[i].caption, QStringLiteral("OK"));
        EXPECT_EQ(sink.shown[i].icon, MessageIcon::Information);
    }
    // The success says where the document went, and the viewer will start there.
    EXPECT_EQ(sink.shown[2].detail,
              QStringLiteral("Arquivo gerado: ") + QDir::toNativeSeparators(outputFile()));
    // The remembered document folder becomes the output folder, compared as directories so the
    // trailing slash does not matter.
    EXPECT_EQ(QDir(widgets::RememberedChoices::lastDocumentFolder()), QDir(outputDir));
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(running());
    expectLocked(false, "after a completed run");
    const QByteArray document = test::readFile(outputFile());
    EXPECT_TRUE(document.contains("<sistema name=\"LRF\" properties=\"lrfcapturacontas\" value=\"3\""))
        << document.left(300).toStdString();

    // One log row per conta of the model, in model order, the last one scrolled into view.
    const QList<QStringList> expected = modelRows();
    auto* log = control<QTreeWidget>(QStringLiteral("lstArqs"));
    ASSERT_EQ(log->topLevelItemCount(), expected.size());
    // Only the first and last rows are compared in full, which checks both ends of the model
    // order.
    for (int i : {0, int(expected.size()) - 1}) {
        const QTreeWidgetItem* row = log->topLevelItem(i);
        EXPECT_EQ(QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}), expected[i]);
        EXPECT_FALSE(row->icon(0).isNull()) << "state image";
    }
    // The newest row's rectangle must fall inside the viewport, so the list scrolled to it.
    const QRect lastRow = log->visualItemRect(log->topLevelItem(log->topLevelItemCount() - 1));
    EXPECT_TRUE(log->viewport()->rect().intersects(lastRow)) << "the newest row is in view";
    auto* p1 = control<QProgressBar>(QStringLiteral("p1"));
    EXPECT_EQ(p1->maximum(), modelCadastroCount());
    EXPECT_EQ(p1->value(), p1->maximum());
    auto* overall = control<QProgressBar>(QStringLiteral("pGeral"));
    // The overall bar's maximum is the number of contas in the model, and it ends full.
    EXPECT_EQ(overall->maximum(), expected.size());
    EXPECT_EQ(overall->value(), overall->maximum());
    EXPECT_EQ(control<QLabel>(QStringLiteral("Status4"))->text(), expected.back().at(3));

    // The log keeps its rows across runs while the window is open.
    button(QStringLiteral("btngerar"))->click();
    // A second run in the same window appends another full set of rows instead of clearing the
    // list.
    EXPECT_EQ(log->topLevelItemCount(), 2 * expected.size());
}

// The folder and the bimester come back at the next opening, for this user; a folder that is gone
// gives way to the starting one.
TEST_F(GeneratorWindowTest, FolderAndBimesterAreRememberedBetweenOpenings) {
    ASSERT_TRUE(window);
    control<QComboBox>(QStringLiteral("CbMes"))->setCurrentIndex(3);
    // window is re-pointed at whatever openChildWindow returns, and flushEvents lets any window it
    // replaced be destroyed first.
    const auto reopen = [this] {
        window = qobject_cast<GeneratorWindow*>(mainWindow->openChildWindow(QStringLiteral("btngerador")));
        flushEvents();
        return window.data();
    };
    ASSERT_NE(reopen(), nullptr);
    // folderFieldText gives the form in which the field shows a folder, the same form outputFolder
    // reports.
    EXPECT_EQ(window->outputFolder(), widgets::folderFieldText(outputDir));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("CbMes"))->currentIndex(), 3);

    // With the remembered folder gone, the starting folder comes back while the bimester is still
    // remembered.
    QDir(outputDir).removeRecursively();
    ASSERT_NE(reopen(), nullptr);
    EXPECT_EQ(window->outputFolder(), GeneratorWindow::initialOutputFolder());
    EXPECT_EQ(control<QComboBox>(QStringLiteral("CbMes"))->currentIndex(), 3);
}

TEST_F(GeneratorWindowTest, ProgressAndStatusMoveAndTheWindowRepaintsDuringTheRun) {
    ASSERT_TRUE(window);
    window->resize(1000, 700);
    // Installed on Status4 and p4, which change on each conta, to prove the run lets them paint
    // while it goes on.
    PaintCounter painted;
    control(QStringLiteral("Status4"))->installEventFilter(&painted);
    control(QStringLiteral("p4"))->installEventFilter(&painted);
    flushEvents();

    // One picture of the window at each threshold: the log count, paints so far, the first and
    // fourth status labels, the four level bars, the overall bar, and the lock as seen on btngerar
    // and the close caption.
    struct Snapshot {
        int rows;
        int paints;
        QString status1;
        QString status4;
        QList<int> bars;
        std::pair<int, int> overall;
        bool running;
        bool locked;
        QString closeCaption;
    };
    QList<Snapshot> snapshots;
    // Besides recording, each snapshot checks that every listed navigation button is disabled at
    // that moment.
    const auto take = [&] {
        QList<int> bars;
        for (int level = 1; level <= 4; ++level)
            bars.append(control<QProgressBar>(QStringLiteral("p%1").arg(level))->value());
        auto* overall = control<QProgressBar>(QStringLiteral("pGeral"));
        snapshots.append({control<QTreeWidget>(QStringLiteral("lstArqs"))->topLevelItemCount(),
                          painted.paints,
                          control<QLabel>(QStringLiteral("Status1"))->text(),
                          control<QLabel>(QStringLiteral("Status4"))->text(),
                          bars,
                          {overall->value(), overall->maximum()},
                          running(),
                          !button(QStringLiteral("btngerar"))->isEnabled(),
                          button(QStringLiteral("btnfechar"))->text()});
        bool anyNavigationEnabled = false;
        for (const QString& name : kLockedButtons)
            anyNavigationEnabled |= mainButton(name)->isEnabled();
        EXPECT_FALSE(anyNavigationEnabled) << "mid-run the main window's navigation is locked";
    };
    const QList<QStringList> contas = modelRows();
    const int all = int(contas.size());
    // More than 100 contas keeps the four thresholds apart. With 101, they are 2, 25, 50 and 100.
    ASSERT_GT(all, 100);
    const QList<int> thresholds = {2, all / 4, all / 2, all - 1};
    for (int rows : thresholds)
        atLogRow(rows, take);
    button(QStringLiteral("btngerar"))->click();

    ASSERT_EQ(snapshots.size(), thresholds.size());
    for (qsizetype i = 0; i < snapshots.size(); ++i) {
        const Snapshot& s = snapshots[i];
        SCOPED_TRACE(s.rows);
        // With a zero frame interval, each step of the walk lets the events through, so the action
        // fires exactly at its threshold row.
        EXPECT_EQ(s.rows, thresholds[i]) << "the keep-alive right after that row";
        EXPECT_TRUE(s.running);
        EXPECT_TRUE(s.locked);
        EXPECT_EQ(s.closeCaption, QStringLiteral("Cancela&r"));
        // The overall bar counts the contas written of all the model's contas.
        EXPECT_EQ(s.overall, std::pair(s.rows, all));
        // The keep-alive after a logged conta: the status shows that conta, or already the next one.
        EXPECT_TRUE(s.status4 == contas[s.rows - 1][3] || s.status4 == contas[s.rows][3])
            << s.status4.toStdString();
        EXPECT_TRUE(s.status1 == contas[s.rows - 1][0] || s.status1 == contas[s.rows][0])
            << s.status1.toStdString();
        // From one threshold to the next, the counted paints must grow and at least one level bar
        // must have moved.
        if (i > 0) {
            EXPECT_GT(s.paints, snapshots[i - 1].paints) << "the status line and bar were repainted mid-run";
            EXPECT_NE(s.bars, snapshots[i - 1].bars) << "the bars show another place of the walk";
        }
    }
    EXPECT_GT(snapshots.front().paints, 0);
}

TEST_F(GeneratorWindowTest, CancelQuestionDuringARun) {
    ASSERT_TRUE(window);
    struct Case {
        const char* what;
        Answer answer;
        bool written;
    };
    const QList<Case> cases = {
        {"cancel confirmed: the run stops at its next cancel check", Answer::Yes, false},
        {"cancel answered No: nothing changes, the run completes", Answer::No, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no file, no shown messages and an empty log, so indices and counts
        // refer to this run only.
        QFile::remove(outputFile());
        sink.shown.clear();
        // The one scripted answer is taken by the cancel question.
        sink.scriptedAnswers = {c.answer};
        auto* log = control<QTreeWidget>(QStringLiteral("lstArqs"));
        log->clear();
        bool lockedWhenAsked = false;
        int rowsWhenAnswered = -1;
        // At the third row, the lock is checked and the close button, captioned Cancela&r by then,
        // is clicked. The question is answered inside that click.
        atLogRow(3, [&] {
            lockedWhenAsked = !button(QStringLiteral("btngerar"))->isEnabled();
            button(QStringLiteral("btnfechar"))->click();
            rowsWhenAnswered = log->topLevelItemCount();
        });
        button(QStringLiteral("btngerar"))->click();

        EXPECT_TRUE(lockedWhenAsked);
        // The question is message 3, after the two missing-data notices.
        ASSERT_GE(sink.shown.size(), 3);
        EXPECT_EQ(sink.shown[2], (Message{QStringLiteral("Atenção"), kCancelQuestion, MessageIcon::None,
                                          MessageButtons::YesNo, Answer::No}));
        EXPECT_EQ(QFile::exists(outputFile()), c.written);
        expectLocked(false, "after the run");
        EXPECT_FALSE(running());
        // The main window's cancel request is cleared once the run has taken it, whichever answer
        // was given.
        EXPECT_FALSE(mainWindow->isCancelRequested()) << "the run took the request";
        if (c.written) {
            // mid(3) skips the two notices and the question; with No, the run goes on to both
            // success messages.
            EXPECT_EQ(sink.texts().mid(3), (QStringList{kWritten, kCheckBeforeImport}));
            EXPECT_GT(log->topLevelItemCount(), 3);
        } else {
            ASSERT_EQ(sink.shown.size(), 4) << sink.texts().join("\n").toStdString();
            EXPECT_EQ(sink.shown[3], (Message{QStringLiteral("Atenção"), kCancelled, MessageIcon::Warning,
                                              MessageButtons::Ok, Answer::Ok}));
            // The cancel is checked after the third row, so the run stops no earlier than that.
            EXPECT_GE(rowsWhenAnswered, 3);
            // No bar keeps the partial values of the cancelled run.
            for (const char* bar : {"pGeral", "p1", "p2", "p3", "p4"})
                EXPECT_EQ(control<QProgressBar>(QString::fromLatin1(bar))->value(), 0) << bar;
            EXPECT_TRUE(control<QLabel>(QStringLiteral("Status1"))->text().isEmpty());
            // The conta computed before the click may still be logged; none is computed after.
            EXPECT_GE(log->topLevelItemCount(), rowsWhenAnswered);
            // At most one conta, the one being computed when the question was answered, is logged
            // after it.
            EXPECT_LE(log->topLevelItemCount(), rowsWhenAnswered + 1) << "no conta after the cancel";
        }
    }
}

TEST_F(GeneratorWindowTest, RunEndingInAnErrorKeepsTheWindowLockedUntilACancelIsConfirmed) {
    ASSERT_TRUE(window);
    const QString modelPath = installation->tableDefinitions() + config::kAccountModelFileName;
    const QByteArray sampleModel = test::readFile(modelPath);
    installation->writeFile(modelPath, brokenModel(sampleModel));
    // The destructor writes the sample model back even when an ASSERT returns early, so the shared
    // installation reaches later tests intact.
    struct RestoreModel {
        QString path;
        QByteArray bytes;
        ~RestoreModel() { installation->writeFile(path, bytes); }
    } restore{modelPath, sampleModel};

    button(QStringLiteral("btngerar"))->click();
    // Three messages: the two notices and the error raised when the first block reads a
    // periodicidade of "x".
    ASSERT_EQ(sink.shown.size(), 3) << sink.texts().join("\n").toStdString();
    EXPECT_TRUE(sink.shown[2].text.startsWith(QStringLiteral("ERRO: "))) << sink.shown[2].text.toStdString();
    EXPECT_TRUE(sink.shown[2].text.contains(QStringLiteral("'x'"))) << sink.shown[2].text.toStdString();
    EXPECT_EQ(sink.shown[2].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(sink.shown[2].icon, MessageIcon::Error);
    EXPECT_FALSE(QFile::exists(outputFile()));
    EXPECT_FALSE(running());
    // The error leaves the window locked although no run is going on. Only a confirmed cancel
    // unlocks it.
    expectLocked(true, "after the error");

    // "Cancelar" answered No leaves it locked; Yes brings idle back.
    sink.shown.clear();
    // The two answers are taken in order by the next two questions.
    sink.scriptedAnswers = {Answer::No, Answer::Yes};
    button(QStringLiteral("btnfechar"))->click();
    expectLocked(true, "cancel answered No");
    button(QStringLiteral("btnfechar"))->click();
    expectLocked(false, "cancel confirmed");
    // No shows only the question. Yes shows the question and then kCancelled.
    EXPECT_EQ(sink.texts(), (QStringList{kCancelQuestion, kCancelQuestion, kCancelled}));
    ASSERT_TRUE(window) << "a confirmed cancel does not close the window";

    // Once the model is mended the next run completes: nothing of the cancel lingers.
    installation->writeFile(modelPath, sampleModel);
    sink.shown.clear();
    button(QStringLiteral("btngerar"))->click();
    EXPECT_TRUE(QFile::exists(outputFile())) << sink.texts().join("\n").toStdString();

    // An exit button in the error state closes the window and gives the main window its navigation back.
    installation->writeFile(modelPath, brokenModel(sampleModel));
    button(QStringLiteral("btngerar"))->click();
    expectLocked(true, "second error");
    // In the error state, the main window's exit button closes and destroys the generator, and the
    // navigation comes back enabled.
    mainButton(QStringLiteral("btnsair"))->click();
    flushEvents();
    EXPECT_FALSE(window);
    for (const QString& name : kLockedButtons)
        EXPECT_TRUE(mainButton(name)->isEnabled()) << name.toStdString();
}

TEST_F(GeneratorWindowTest, NothingClosesTheWindowDuringARun) {
    ASSERT_TRUE(window);
    QStringList attempts;
    QString statusMidRun;
    // At the second row, every way of closing is tried. A refusal is recorded per attempt, and
    // "still open" is recorded if the window survives the events that follow.
    atLogRow(2, [&] {
        mainButton(QStringLiteral("btnsair"))->click();
        mainButton(QStringLiteral("SpeedButton1"))->click();
        if (!mainWindow->close())
            attempts.append(QStringLiteral("main window refused"));
        if (!mainWindow->closeChildWindow())
            attempts.append(QStringLiteral("child refused"));
        if (!window->close())
            attempts.append(QStringLiteral("window refused"));
        QCoreApplication::processEvents();
        if (window && mainWindow->childWindow() == window)
            attempts.append(QStringLiteral("still open"));
        // Read inside the action, while the run still holds the window.
        statusMidRun = mainWindow->statusBar()->currentMessage();
    });
    button(QStringLiteral("btngerar"))->click();

    EXPECT_EQ(attempts, (QStringList{QStringLiteral("main window refused"), QStringLiteral("child refused"),
                                     QStringLiteral("window refused"), QStringLiteral("still open")}));
    // Not silently: the status bar says why.
    EXPECT_EQ(statusMidRun,
              QStringLiteral("Geração do XML em andamento: cancele a geração antes de fechar."));
    flushEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_TRUE(QFile::exists(outputFile()));
    // After the run, no exit question was asked, since the exit click came while a child window
    // was open.
    EXPECT_EQ(sink.texts(), (QStringList{kMissingActuarial, kMissingLdo, kWritten, kCheckBeforeImport}))
        << "no exit question while a child window is open";

    // After the run the exit button closes (and destroys) the window.
    mainButton(QStringLiteral("btnsair"))->click();
    flushEvents();
    EXPECT_FALSE(window);
}

TEST_F(GeneratorWindowTest, RequestsAfterAConfirmedCancelWaitForTheRunToReturn) {
    ASSERT_TRUE(window);
    struct Case {
        const char* what;
        std::function<void()> request;
        bool secondRun;
        bool closes;
    };
    // A confirmed cancel makes the window look idle at once, while the first run is still
    // unwinding. Each request made in that gap must wait until the run returns.
    const QList<Case> cases = {
        {"Gerar XML", [this] { button(QStringLiteral("btngerar"))->click(); }, true, false},
        {"exit button", [this] { mainButton(QStringLiteral("btnsair"))->click(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(window);
        QFile::remove(outputFile());
        sink.shown.clear();
        sink.scriptedAnswers = {Answer::Yes};
        int runsStartedBeforeReturn = -1;
        bool openBeforeReturn = false;
        // The log keeps rows across runs in this window, so the threshold is two rows past what is
        // already there.
        atLogRow(control<QTreeWidget>(QStringLiteral("lstArqs"))->topLevelItemCount() + 2, [&] {
            button(QStringLiteral("btnfechar"))->click();  // confirmed: the window looks idle at once
            c.request();
            QCoreApplication::processEvents();
            // One notice means no second run was started inside the first.
            runsStartedBeforeReturn = int(count(kMissingActuarial));
            openBeforeReturn = window && mainWindow->childWindow() == window;
        });
        button(QStringLiteral("btngerar"))->click();
        EXPECT_EQ(runsStartedBeforeReturn, 1) << "no second run inside the first";
        EXPECT_TRUE(openBeforeReturn);
        EXPECT_FALSE(QFile::exists(outputFile())) << "the cancelled run wrote nothing";

        // The deferred request is carried out here: Gerar XML starts a second run that writes the
        // file, and exit destroys the window.
        flushEvents();  // the request is carried out now
        EXPECT_EQ(count(kMissingActuarial), c.secondRun ? 2 : 1);
        EXPECT_EQ(QFile::exists(outputFile()), c.secondRun);
        EXPECT_EQ(bool(window), !c.closes);
    }
}

TEST_F(GeneratorWindowTest, EntityCodeIsTheEntryUpToTheSeparator) {
    ASSERT_TRUE(window);
    QStringList statements;
    // Every statement the run sends is recorded, to see which entity filter it carries.
    window->setStatementRecorder([&statements](const QString& sql) { statements.append(sql); });
    // The revenue budget queries carry the entity filter " and b.empresa = 'N'" (other blocks may
    // name entities for other reasons, e.g. the consolidated entity lists its members).
    const QRegularExpression entityFilter(QStringLiteral(" and b\\.empresa = '(\\d*)'"));
    struct Case {
        int entry;
        QSet<QString> filtered;
    };
    // Code 0 (the first entry, "0000 - ...") filters nothing; a five-digit code is taken whole.
    const QList<Case> cases = {{0, {}}, {1, {QStringLiteral("12")}}, {2, {QStringLiteral("12345")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        statements.clear();
        control<QComboBox>(QStringLiteral("cbent"))->setCurrentIndex(c.entry);
        button(QStringLiteral("btngerar"))->click();
        ASSERT_TRUE(QFile::exists(outputFile())) << sink.texts().join("\n").toStdString();
        QSet<QString> codes;
        int budgetQueries = 0;
        for (const QString& sql : statements) {
            // Only revenue budget queries are considered, since other blocks may name entities for
            // other reasons.
            if (!sql.contains(QStringLiteral(" from recorc ")))
                continue;
            ++budgetQueries;
            for (auto match = entityFilter.globalMatch(sql); match.hasNext();)
                codes.insert(match.next().captured(1));
        }
        // At least one such query is required, so an empty set means the code-0 run filtered
        // nothing, not that no query ran.
        ASSERT_GT(budgetQueries, 0);
        EXPECT_EQ(codes, c.filtered);
    }
}

TEST_F(GeneratorWindowTest, EmptyEntityListReportsTheConversionErrorAndStartsNoRun) {
    ASSERT_TRUE(window);
    // With no entries, taking the code fails before a run starts.
    control<QComboBox>(QStringLiteral("cbent"))->clear();
    button(QStringLiteral("btngerar"))->click();
    // The single message is the conversion error; no missing-data notice appears, since no run
    // began.
    ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join("\n").toStdString();
    EXPECT_EQ(sink.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(QFile::exists(outputFile()));
    expectLocked(false, "no run");
    EXPECT_EQ(control<QTreeWidget>(QStringLiteral("lstArqs"))->topLevelItemCount(), 0);
}

TEST_F(GeneratorWindowTest, ADamagedOrMissingAccountModelIsARunError) {
    ASSERT_TRUE(window);
    // The model file as the settings locate it, the one the run opens.
    const QString modelPath = config::accountModelFile(dataModule->settings());
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // A truncated document and an absent file must both give the same kind of error.
    const Case cases[] = {
        {"damaged", [&] { installation->writeFile(modelPath, "<DATAPACKET><METADATA>"); }},
        {"missing", [&] { QFile::remove(modelPath); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        sink.shown.clear();
        button(QStringLiteral("btngerar"))->click();
        // Only the last message is checked, since the error may come after other messages.
        ASSERT_FALSE(sink.shown.isEmpty());
        const Message& last = sink.shown.last();
        EXPECT_EQ(last.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(last.icon, MessageIcon::Error);
        EXPECT_TRUE(last.text.startsWith(QStringLiteral("ERRO: "))) << last.text.toStdString();
        EXPECT_FALSE(QFile::exists(outputFile()));
        // The error comes before any run starts, so the window stays unlocked, unlike an error
        // raised during a run.
        expectLocked(false, "no run started");
    }
}

}  // namespace
}  // namespace lrf::generator::ui
