/*
 * Drives each manual-entry window through the main window as a user would. A navigation button
 * opens an AnnexEditor, cells are edited through the grid's own line editor, and BtnAltera, BtnOK
 * and BtnCancelar are clicked. After that, both the grid and the file on disk are checked. What a
 * window writes is then read back through entityRecords and through a generator run whose XML
 * output dadosValue searches. One installation and data module serve the whole suite, so each test
 * first deletes earlier annex files and builds a new MainWindow whose message sink records
 * messages and gives scripted answers.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QXmlStreamReader>
#include <functional>
#include <memory>

#include "FullDisk.h"
#include "TestInstallation.h"
#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "common/Messages.h"
#include "db/Database.h"
#include "exercise/DataModule.h"
#include "generator/Generation.h"
#include "manual/AnnexFile.h"
#include "manual/ui/AnnexEditor.h"

namespace lrf::manual::ui {
namespace {

// Exact text the failed-save message must carry; it is compared whole in
// FailedSaveKeepsThePreviousFileAndStaysInEditing.
const QString kSaveFailed = QStringLiteral("Erro ao Gravar os Dados!!!");

void flushEvents() {
    // Deferred deletions are sent both before and after processing events, because handling posted
    // events such as a close can schedule new deleteLater calls. After both passes a closed window
    // is really destroyed and the QPointer to it reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A run that nobody watches: no cancel, no progress.
class QuietObserver : public generator::GenerationObserver {
public:
    void setProgress(int, int, int) override {}
    void setStatus(int, const QString&) override {}
    void addLogRow(const QStringList&) override {}
    void keepAlive() override {}
    // Never asks to cancel, so every run started by generate goes on to its outcome.
    bool takeCancelRequest() override { return false; }
};

// The value of a dados of the conta with this id in a generated document.
QString dadosValue(const QString& documentPath, const QString& contaId, const QString& dados) {
    // A missing document and missing dados give distinct marker texts rather than an empty string,
    // so a failed comparison shows which lookup failed.
    QFile file(documentPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(sem documento)");
    QXmlStreamReader xml(&file);
    bool inConta = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // The flag is recomputed at every conta start tag. So only dados elements reached after
        // the conta with the wanted id, and before the next conta, are examined. The first one
        // whose properties attribute matches gives its value attribute.
        if (xml.isStartElement() && xml.name() == QLatin1String("conta"))
            inConta = xml.attributes().value(QLatin1String("id")) == contaId;
        else if (inConta && xml.isStartElement() && xml.name() == QLatin1String("dados") &&
                 xml.attributes().value(QLatin1String("properties")) == dados)
            return xml.attributes().value(QLatin1String("value")).toString();
    }
    return QStringLiteral("(sem dados)");
}

// One installation for the suite (databases cost seconds to create): three entities, the second
// of type 1 so that "the first entity of type 1" is not simply the first entity, and the sample
// account model for the runs that read the files back.
class ManualEntryWindowsTest : public ::testing::Test {
protected:
    // Entity 2 is inserted before entity 1, so windows that list entities in the table's order
    // start with Câmara Municipal while the others start with entity 1. Entity 1 is the only
    // entity of type 1.
    static void SetUpTestSuite() {
        installation = new test::TestInstallation(QStringLiteral(
            "INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'Câmara Municipal', 2);\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'Prefeitura Municipal', 1);\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'Instituto de Previdência', 8);\n"));
        installation->installSampleFile(QStringLiteral("tabdef/ID_KARVO2009.XML"),
                                        installation->tableDefinitions());
        // The data module is released into a raw static pointer and deleted in TearDownTestSuite,
        // before the installation it was opened from.
        dataModule = installation->openDataModule().release();
    }
    static void TearDownTestSuite() {
        delete dataModule;
        delete installation;
    }

    ManualEntryWindowsTest() {
        const QDir data(installation->dataDirectory());
        // Tests share the data directory, so annex files left by an earlier test are removed and
        // each window starts by building its rows anew.
        for (const QString& name : data.entryList({QStringLiteral("KARVO_*")}, QDir::Files))
            QFile::remove(data.filePath(name));
        app::MainWindowOptions options;
        options.programDirectory = installation->directory();
        // Messages from the main window and its children go to sink, where tests read them and
        // script the answers.
        mainWindow = std::make_unique<app::MainWindow>(sink, app::programNavigation(*dataModule), options);
        mainWindow->show();
    }
    ~ManualEntryWindowsTest() override {
        // The child window is deleted while the main window still exists. The final flush then
        // carries out any pending deleteLater, so no widget outlives the test.
        delete window.data();
        mainWindow.reset();
        flushEvents();
    }

    AnnexEditor* open(const QString& button) {
        // Null when the button opens no window, or one that is not an AnnexEditor. Because window
        // is a QPointer, it also turns null once the editor is destroyed, for example after
        // Fechar.
        window = qobject_cast<AnnexEditor*>(mainWindow->openChildWindow(button));
        flushEvents();
        return window.data();
    }

    template <typename T = QWidget>
    T* control(const QString& name) const {
        // Searches only the current child window; a missing control is reported as a test failure
        // that names it.
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString& name) const {
        control<QAbstractButton>(name)->click();
        flushEvents();
    }
    QTableView* grid() const { return control<QTableView>(QStringLiteral("DBGrid1")); }
    // Titles are matched exactly, trailing space included, so callers pass titles such as "Valor "
    // with their space.
    int columnOf(const QString& title) const {
        QAbstractItemModel* model = grid()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        ADD_FAILURE() << "no column " << title.toStdString();
        // After the failure, column 0 is used so the test can go on and report further mismatches.
        return 0;
    }
    // What the grid shows in a column, top to bottom.
    QStringList shown(const QString& title) const {
        QAbstractItemModel* model = grid()->model();
        QStringList texts;
        for (int r = 0; r < model->rowCount(); ++r)
            texts.append(model->index(r, columnOf(title)).data().toString());
        return texts;
    }
    // Types into a cell as a user does: selects it, opens its editor, types, presses Enter.
    void type(int row, const QString& title, const QString& text) const {
        const QModelIndex index = grid()->model()->index(row, columnOf(title));
        grid()->setCurrentIndex(index);
        grid()->edit(index);
        // The editor the delegate opened is the viewport's QLineEdit child; if there is none, the
        // cell cannot be edited in the window's current state.
        auto* editor = grid()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "no editor on " << title.toStdString();
        editor->setText(text);
        // Return makes the editor commit its text through the delegate, the same path a keyboard
        // user takes, so validation and formatting run as in real use.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        flushEvents();
    }
    bool editing() const {
        // Returns false once the window has been destroyed, so it can be asked after any way of
        // leaving an edit.
        const AnnexEditor* editor = window.data();
        return editor != nullptr && editor->isEditing();
    }
    void selectEntity(int index) const {
        control<QComboBox>(QStringLiteral("CbEnt"))->setCurrentIndex(index);
        flushEvents();
    }

    QString filePath(ManualFileKind kind) const {
        // The path is resolved by AnnexFile itself, so the expected name follows the declaration.
        return AnnexFile(manualFile(kind), installation->dataDirectory()).path();
    }
    bool fileExists(ManualFileKind kind) const { return QFile::exists(filePath(kind)); }
    QByteArray fileBytes(ManualFileKind kind) const {
        QFile file(filePath(kind));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The value the generator's reader gives for an entity's record meeting the condition.
    static double readBack(ManualFileKind kind, int entity, const QString& condition, const QString& field) {
        std::optional<dataset::Dataset> records =
            entityRecords(manualFile(kind), installation->dataDirectory(), entity, condition);
        // An absent file and a file with no matching record both count as failures; -1 then keeps
        // later comparisons from passing by chance.
        if (!records || records->isEmpty()) {
            ADD_FAILURE() << "no record";
            return -1;
        }
        return records->asDouble(field);
    }
    // Generates the document for the entity and the bimester; the file written.
    QString generate(int entity, int bimester) {
        QuietObserver observer;
        RecordingMessageSink runMessages;
        QString written;
        // Output goes to this test's own temporary directory, and written receives the path of the
        // produced document. The run's messages are joined into the failure text when the outcome
        // is not Written.
        const generator::GenerationOutcome outcome = generator::generate(
            *dataModule, observer, runMessages, {entity, bimester, output.path()}, {}, &written);
        EXPECT_EQ(outcome, generator::GenerationOutcome::Written)
            << runMessages.texts().join(" | ").toStdString();
        return written;
    }

    // Shared by every test of the suite; set in SetUpTestSuite and freed in TearDownTestSuite.
    static test::TestInstallation* installation;
    static exercise::DataModule* dataModule;

    // Per-test state, recreated by the fixture for every test.
    test::TempDir output;
    RecordingMessageSink sink;
    std::unique_ptr<app::MainWindow> mainWindow;
    // Guarded pointer, cleared when the editor is deleted, including by its own close.
    QPointer<AnnexEditor> window;
};

test::TestInstallation* ManualEntryWindowsTest::installation = nullptr;
exercise::DataModule* ManualEntryWindowsTest::dataModule = nullptr;

TEST_F(ManualEntryWindowsTest, EveryWindowOpensFromItsButtonWithItsCaptionAndGrid) {
    struct Case {
        const char* button;
        ManualFileKind kind;
        QStringList titles;
        bool entitySelector;
    };
    const Case cases[] = {
        {"BTNRCL", ManualFileKind::NetRevenue, {"Entidade", "Bim. Ref. Prestação", "Valor "}, false},
        {"BTNAPORTES",
         ManualFileKind::PreviousContributions,
         {"Entidade", "Conta TCE", "Descrição Conta", "Valor"},
         true},
        {"btndivida", ManualFileKind::PreviousDebt, {"Entidade VORN", "Cód. TCE", "Nome", "Valor "}, true},
        {"btnobrig",
         ManualFileKind::Obligations,
         {"Entidade VORN", "Tipo", "Nome", "Valor Processado"},
         true},
        {"BTNSAUDE",
         ManualFileKind::HealthExpense,
         {"Entidade", "Mês", "Conta TCE", "Descrição Conta", "Orçado Inicial", "Orçado Atual", "Liquidado",
          "Liquidado Anulado"},
         true},
        {"BtnGarantia",
         ManualFileKind::Guarantees,
         {"Entidade VORN", "Código", "Descrição", "Vlr. 1º Bim.", "Vlr. 2º Bim.", "Vlr. 3º Bim.",
          "Vlr. 4º Bim.", "Vlr. 5º Bim.", "Vlr. 6º Bim."},
         true},
        {"btnderivadas",
         ManualFileKind::PublicPrivatePartnership,
         {"Entidade VORN", "2007", "2008", "2009", "2010", "2011", "2012", "2013", "2014", "2015", "2016",
          "2017"},
         false},
    };
    // Enabled before the loop so that the debt window can be opened like the others.
    mainWindow->findChild<QAbstractButton*>(QStringLiteral("btndivida"))->setEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NE(open(QString::fromLatin1(c.button)), nullptr);
        const ManualFile& declaration = manualFile(c.kind);
        // Each window is identified by its declared window class and caption, not by the button
        // that opened it.
        EXPECT_EQ(window->objectName(), declaration.windowClass);
        EXPECT_EQ(window->windowTitle(), declaration.caption);
        QStringList titles;
        for (int col = 0; col < grid()->model()->columnCount(); ++col)
            titles.append(grid()->model()->headerData(col, Qt::Horizontal).toString());
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("CbEnt")) != nullptr, c.entitySelector);
        // The net revenue and partnership windows have no entity selector. For the others, the
        // first item shows which entity the grid starts on.
        if (c.entitySelector) {
            EXPECT_EQ(control<QComboBox>(QStringLiteral("CbEnt"))->itemText(0),
                      c.kind == ManualFileKind::Obligations || c.kind == ManualFileKind::Guarantees
                          ? QStringLiteral("0002 - Câmara Municipal")  // query in the table's order
                          : QStringLiteral("0001 - Prefeitura Municipal"));
        }
        EXPECT_EQ(control<QAbstractButton>(QStringLiteral("BtnAltera"))->text(), QStringLiteral("&Alterar"));
        // Outside editing, Confirmar is disabled and the cancel button closes the window, hence
        // its Fecha&r caption.
        EXPECT_FALSE(control<QAbstractButton>(QStringLiteral("BtnOK"))->isEnabled());
        EXPECT_EQ(control<QAbstractButton>(QStringLiteral("BtnCancelar"))->text(), QStringLiteral("Fecha&r"));
    }
}

TEST_F(ManualEntryWindowsTest, AportesBuildsEighteenRowsAndWritesNothingUntilConfirmed) {
    ASSERT_NE(open(QStringLiteral("BTNAPORTES")), nullptr);
    // 3 entities × 6 codes = 18 rows are built in memory, but the grid shows only the 6 of the
    // selected entity, entity 1.
    EXPECT_EQ(window->dataset().rowCount(), 18);
    EXPECT_EQ(shown(QStringLiteral("Entidade")), QStringList(6, QStringLiteral("1")));
    EXPECT_EQ(shown(QStringLiteral("Conta TCE")),
              (QStringList{"1.110", "1.120", "1.130", "1.210", "1.220", "1.230"}));
    EXPECT_EQ(shown(QStringLiteral("Valor")).first(), QStringLiteral("0,00"));
    // Building the rows writes no file for this window; only a confirmed edit does.
    EXPECT_FALSE(fileExists(ManualFileKind::PreviousContributions));

    click(QStringLiteral("BtnAltera"));
    EXPECT_EQ(control<QAbstractButton>(QStringLiteral("BtnCancelar"))->text(), QStringLiteral("Cancela&r"));
    type(1, QStringLiteral("Valor"), QStringLiteral("1.234,56"));
    // A committed cell is still held only in memory; the file appears on BtnOK.
    EXPECT_FALSE(fileExists(ManualFileKind::PreviousContributions));
    click(QStringLiteral("BtnOK"));
    ASSERT_TRUE(fileExists(ManualFileKind::PreviousContributions));
    EXPECT_EQ(AnnexFile(manualFile(ManualFileKind::PreviousContributions), installation->dataDirectory())
                  .load()
                  .rowCount(),
              18);
}

TEST_F(ManualEntryWindowsTest, NetRevenueIsWrittenAtOnceForTheFirstEntityOfType1OrEntity0) {
    ASSERT_NE(open(QStringLiteral("BTNRCL")), nullptr);
    // Entity 1 is the only entity of type 1, so all six bimester rows go to it even though entity
    // 2 comes first in the table.
    EXPECT_EQ(shown(QStringLiteral("Entidade")), QStringList(6, QStringLiteral("1")));
    EXPECT_EQ(shown(QStringLiteral("Bim. Ref. Prestação")), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // Unlike the contributions window, this file exists right after opening, with no confirmation.
    ASSERT_TRUE(fileExists(ManualFileKind::NetRevenue));
    EXPECT_EQ(QFileInfo(filePath(ManualFileKind::NetRevenue)).fileName(),
              QStringLiteral("KARVO_RCL2009.XML"));
    delete window.data();
    QFile::remove(filePath(ManualFileKind::NetRevenue));

    db::Connection& connection = dataModule->connection();
    // With no entity of type 1 left, the rows must go to entity 0. The type is restored right
    // after opening so the shared database is as the other tests expect it.
    connection.execute(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 9 WHERE TIPO = 1"));
    ASSERT_NE(open(QStringLiteral("BTNRCL")), nullptr);
    connection.execute(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 1"));
    EXPECT_EQ(shown(QStringLiteral("Entidade")), QStringList(6, QStringLiteral("0")));
    EXPECT_EQ(
        readBack(ManualFileKind::NetRevenue, 0, QStringLiteral("BIMESTRE = 6"), QStringLiteral("VALOR")),
        0.0);
}

TEST_F(ManualEntryWindowsTest, ConfirmWithTheSecondEntityWritesEveryEntityAndKeepsItsFilter) {
    ASSERT_NE(open(QStringLiteral("btndivida")), nullptr);
    // In this window's selector, index 1 is entity 2.
    selectEntity(1);
    EXPECT_EQ(shown(QStringLiteral("Entidade VORN")), QStringList(7, QStringLiteral("2")));
    click(QStringLiteral("BtnAltera"));
    // Rows 2 and 3 of an entity are codes 2.100 and 2.200, as the read-backs below confirm.
    type(2, QStringLiteral("Valor "), QStringLiteral("-2500,75"));
    type(3, QStringLiteral("Valor "), QStringLiteral("310.5"));  // typed in the plain form
    click(QStringLiteral("BtnOK"));

    EXPECT_TRUE(sink.shown.isEmpty());
    // Confirming leaves the entity filter on: the grid still shows the seven rows of entity 2, now
    // formatted.
    EXPECT_EQ(shown(QStringLiteral("Entidade VORN")), QStringList(7, QStringLiteral("2")));
    EXPECT_EQ(shown(QStringLiteral("Valor ")).mid(2, 2), (QStringList{"-2.500,75", "310,50"}));
    EXPECT_FALSE(control<QAbstractButton>(QStringLiteral("BtnOK"))->isEnabled());
    const dataset::Dataset written =
        AnnexFile(manualFile(ManualFileKind::PreviousDebt), installation->dataDirectory()).load();
    // All 3 × 7 rows are written, not only the filtered ones.
    EXPECT_EQ(written.rowCount(), 21);
    EXPECT_EQ(readBack(ManualFileKind::PreviousDebt, 2, QStringLiteral("codigo = '2.100'"),
                       QStringLiteral("VALOR")),
              -2500.75);
    EXPECT_EQ(readBack(ManualFileKind::PreviousDebt, 2, QStringLiteral("codigo = '2.200'"),
                       QStringLiteral("VALOR")),
              310.5);
    // Entity 1's row with the same code keeps 0, so the typed value reached entity 2 only.
    EXPECT_EQ(readBack(ManualFileKind::PreviousDebt, 1, QStringLiteral("codigo = '2.100'"),
                       QStringLiteral("VALOR")),
              0.0);
}

TEST_F(ManualEntryWindowsTest, CancelThenCloseLeavesTheFileAsLastConfirmed) {
    ASSERT_NE(open(QStringLiteral("btnobrig")), nullptr);
    click(QStringLiteral("BtnAltera"));
    type(0, QStringLiteral("Valor Processado"), QStringLiteral("100"));
    click(QStringLiteral("BtnOK"));
    // Bytes of the last confirmed file, compared whole after the cancel.
    const QByteArray confirmed = fileBytes(ManualFileKind::Obligations);
    ASSERT_FALSE(confirmed.isEmpty());

    click(QStringLiteral("BtnAltera"));
    type(1, QStringLiteral("Valor Processado"), QStringLiteral("999"));  // posted by moving on
    type(2, QStringLiteral("Valor Processado"), QStringLiteral("888"));
    // The first click leaves editing and the second closes the window.
    click(QStringLiteral("BtnCancelar"));
    EXPECT_EQ(control<QAbstractButton>(QStringLiteral("BtnCancelar"))->text(), QStringLiteral("Fecha&r"));
    click(QStringLiteral("BtnCancelar"));
    EXPECT_TRUE(window.isNull());
    // Neither the posted 999 nor the 888 still in edit reaches the file.
    EXPECT_EQ(fileBytes(ManualFileKind::Obligations), confirmed);
    // This window's first entity is 2, so the earlier 100 lies there under tipo 1.10.
    EXPECT_EQ(
        readBack(ManualFileKind::Obligations, 2, QStringLiteral("tipo = '1.10'"), QStringLiteral("valor")),
        100.0);
}

TEST_F(ManualEntryWindowsTest, CancelDropsOnlyTheRowInEditAndConfirmWritesTheOnesPostedBefore) {
    ASSERT_NE(open(QStringLiteral("btnobrig")), nullptr);
    click(QStringLiteral("BtnAltera"));
    type(1, QStringLiteral("Valor Processado"), QStringLiteral("999"));
    type(2, QStringLiteral("Valor Processado"), QStringLiteral("888"));  // still in edit
    grid()->viewport()->repaint();  // painting every row must not post it
    // Cancel discards the 888 of the row still in edit. Row 1's 999 was posted when the cursor
    // moved to row 2, so it stays in the dataset.
    click(QStringLiteral("BtnCancelar"));
    EXPECT_EQ(shown(QStringLiteral("Valor Processado")).mid(1, 2), (QStringList{"999,00", "0,00"}));
    click(QStringLiteral("BtnAltera"));
    // A confirm with nothing typed writes the dataset as it stands, posted 999 included. Rows 1
    // and 2 are tipos 1.21 and 1.22.
    click(QStringLiteral("BtnOK"));
    EXPECT_EQ(
        readBack(ManualFileKind::Obligations, 2, QStringLiteral("tipo = '1.21'"), QStringLiteral("valor")),
        999.0);
    EXPECT_EQ(
        readBack(ManualFileKind::Obligations, 2, QStringLiteral("tipo = '1.22'"), QStringLiteral("valor")),
        0.0);
}

TEST_F(ManualEntryWindowsTest, HealthShowsTheThreeRowsOfTheEntityAndMonth) {
    ASSERT_NE(open(QStringLiteral("BTNSAUDE")), nullptr);
    auto* months = control<QComboBox>(QStringLiteral("CbMes"));
    // Twelve months, each listed as its number and name.
    EXPECT_EQ(months->count(), 12);
    EXPECT_EQ(months->itemText(2), QStringLiteral("03 - MARÇO"));
    // The dataset holds every entity and month: 3 entities × 12 months × 3 codes = 108 rows.
    EXPECT_EQ(window->dataset().rowCount(), 3 * 12 * 3);
    selectEntity(2);
    // Entity index 2 is entity 3 and month index 1 is 02, so the grid then shows just that pair's
    // three codes.
    months->setCurrentIndex(1);
    flushEvents();
    EXPECT_EQ(shown(QStringLiteral("Entidade")), QStringList(3, QStringLiteral("3")));
    EXPECT_EQ(shown(QStringLiteral("Mês")), QStringList(3, QStringLiteral("02")));
    EXPECT_EQ(shown(QStringLiteral("Conta TCE")), (QStringList{"4.10", "4.20", "4.30"}));
    // The health grid paints its own colours and opens no edit on a double click.
    EXPECT_FALSE(grid()->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(ManualEntryWindowsTest, RowColoursAlternateAndTheSelectedCellIsOrange) {
    ASSERT_NE(open(QStringLiteral("BtnGarantia")), nullptr);
    QAbstractItemModel* model = grid()->model();
    // Rows alternate between two background colours and the text stays black; the selection colour
    // comes from the grid's palette, not from the model.
    EXPECT_EQ(model->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(215, 232, 227));
    EXPECT_EQ(model->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(245, 250, 248));
    EXPECT_EQ(model->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(grid()->palette().color(QPalette::Highlight), QColor(255, 204, 102));
    // Guarantees keep their code order; display with "-" before negatives.
    EXPECT_EQ(shown(QStringLiteral("Código")).mid(0, 4), (QStringList{"1.11", "1.12", "1.13", "1.21"}));
}

TEST_F(ManualEntryWindowsTest, DoubleClickEntersEditingExceptInTheHealthWindow) {
    for (const char* button : {"BtnGarantia", "BTNSAUDE"}) {
        SCOPED_TRACE(button);
        ASSERT_NE(open(QString::fromLatin1(button)), nullptr);
        const QModelIndex cell = grid()->model()->index(0, 4);
        // The signal is emitted directly, so the test checks the window's reaction and not the
        // view's mouse handling.
        emit grid()->doubleClicked(cell);
        // Only the guarantees window enters editing.
        EXPECT_EQ(editing(), QByteArray(button) == "BtnGarantia");
        if (editing())
            click(QStringLiteral("BtnCancelar"));  // nothing typed to keep
    }
}

TEST_F(ManualEntryWindowsTest, PartnershipTextIsKeptInTheGeneratorsFormAndNonNumbersAreRefused) {
    ASSERT_NE(open(QStringLiteral("btnderivadas")), nullptr);
    // Like the net revenue file, the partnership file is written as soon as the window opens.
    EXPECT_TRUE(fileExists(ManualFileKind::PublicPrivatePartnership));
    EXPECT_EQ(shown(QStringLiteral("2007")), (QStringList{"0,00", "0,00", "0,00"}));
    click(QStringLiteral("BtnAltera"));
    type(0, QStringLiteral("2008"), QStringLiteral("dois mil"));
    // A non-number is refused at once with a single message, and the cell keeps its previous
    // value.
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].text,
              QStringLiteral("\"dois mil\" não é um valor. Digite o valor com vírgula antes dos "
                             "centavos, por exemplo 1.500,50."));
    EXPECT_EQ(shown(QStringLiteral("2008")).first(), QStringLiteral("0,00"));
    // Kept in the one form the generator reads; shown with thousands and two decimals, whatever
    // the user typed.
    struct Case {
        const char* column;
        const char* typed;
        const char* kept;
        const char* displayed;
    };
    const Case cases[] = {{"2007", "1.500,5", "1500,50", "1.500,50"},
                          {"2009", "2500.25", "2500,25", "2.500,25"},
                          {"2010", "-1234,5", "-1234,50", "-1.234,50"},
                          {"2011", "", "0,00", "0,00"},
                          {"2012", "1234567", "1234567,00", "1.234.567,00"}};
    // Every case is typed into the same grid row, each in its own year column.
    for (const Case& c : cases)
        type(1, QString::fromLatin1(c.column), QString::fromUtf8(c.typed));
    const dataset::Dataset& rows = window->dataset();
    for (const Case& c : cases) {
        // Year columns map to fields from ANO1 on, with field number = year − 2006: 2007 is ANO1
        // and 2012 is ANO6.
        const int field = rows.fieldIndex(QStringLiteral("ANO%1").arg(QByteArray(c.column).toInt() - 2006));
        // The stored text is read from the window's dataset and the displayed text from the grid.
        EXPECT_EQ(rows.valueAt(2, field).toString(), QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_EQ(shown(QString::fromLatin1(c.column)).at(1), QString::fromUtf8(c.displayed)) << c.typed;
    }
}

// Obligations and the other amounts of the manual-entry grids read alike: "1.250,00" and "75,50",
// never "1.250" or "75,5".
TEST_F(ManualEntryWindowsTest, AmountsShowWithThousandsAndTwoDecimals) {
    ASSERT_NE(open(QStringLiteral("btnobrig")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("Valor Processado")).first(), QStringLiteral("0,00"));
    click(QStringLiteral("BtnAltera"));
    type(0, QStringLiteral("Valor Processado"), QStringLiteral("1250"));
    type(1, QStringLiteral("Valor Processado"), QStringLiteral("75,5"));
    // Three typed decimals are shown with two, so 1234567.891 displays as 1.234.567,89.
    type(2, QStringLiteral("Valor Processado"), QStringLiteral("1234567.891"));
    EXPECT_EQ(shown(QStringLiteral("Valor Processado")).mid(0, 3),
              (QStringList{"1.250,00", "75,50", "1.234.567,89"}));
    EXPECT_TRUE(sink.shown.isEmpty());
}

// Every way of leaving a grid in edit asks "Deseja salvar as alterações?": Sim saves as
// "&Confirmar" does, Não drops the edit, Cancelar keeps the user in it with what was typed.
TEST_F(ManualEntryWindowsTest, EachWayOfLeavingAnEditAsksAndDoesWhatTheAnswerSays) {
    // Each way of leaving is a callable run after the edit is made; windowStays tells whether the
    // child window should survive a Yes or No.
    struct Way {
        const char* name;
        std::function<void()> leave;
        bool windowStays;  // when the edit is settled (the entity filter keeps the window)
    };
    const Way ways[] = {
        {"another navigation button",
         [this] { mainWindow->navigationButton(QStringLiteral("BTNAPORTES"))->click(); }, false},
        {"Sair", [this] { mainWindow->exitClicked(); }, false},
        {"the program's title-bar close", [this] { mainWindow->close(); }, false},
        {"the child window's own close", [this] { mainWindow->childSubWindow()->close(); }, false},
        {"another entity", [this] { selectEntity(1); }, true},
    };
    // Every way is tried with every answer, 5 × 3 = 15 runs in one test.
    const Answer answers[] = {Answer::Yes, Answer::No, Answer::Cancel};
    // The exact question expected, with Cancel as its default answer.
    const Message question{QStringLiteral("Atenção"), QStringLiteral("Deseja salvar as alterações?"),
                           MessageIcon::Question, MessageButtons::YesNoCancel, Answer::Cancel};
    for (const Way& way : ways) {
        for (const Answer answer : answers) {
            SCOPED_TRACE(std::string(way.name) + " / " + std::to_string(int(answer)));
            // Each run starts with no file, so a file afterwards can only come from a Yes.
            QFile::remove(filePath(ManualFileKind::Obligations));
            // An earlier run may have closed the main window, so it is shown again before the next
            // child is opened.
            mainWindow->show();
            ASSERT_NE(open(QStringLiteral("btnobrig")), nullptr);
            click(QStringLiteral("BtnAltera"));
            type(0, QStringLiteral("Valor Processado"), QStringLiteral("4321"));
            ASSERT_TRUE(editing());
            sink.shown.clear();
            // The program's close asks its own question first.
            sink.scriptedAnswers = QByteArray(way.name).contains("title-bar")
                                       ? QList<Answer>{Answer::Yes, answer}
                                       : QList<Answer>{answer};
            way.leave();
            flushEvents();

            QList<Message> questions;
            for (const Message& message : sink.shown)
                if (message.text == question.text)
                    questions.append(message);
            // Whichever way is used, the save question appears exactly once.
            EXPECT_EQ(questions, QList<Message>{question});
            // Cancel keeps everything as it was: the window, its edit and typed value, the
            // selected entity and the visible main window, and still no file.
            if (answer == Answer::Cancel) {
                ASSERT_FALSE(window.isNull());
                EXPECT_TRUE(editing());
                EXPECT_EQ(shown(QStringLiteral("Valor Processado")).first(), QStringLiteral("4.321,00"));
                EXPECT_EQ(control<QComboBox>(QStringLiteral("CbEnt"))->currentIndex(), 0);
                EXPECT_EQ(mainWindow->childWindow(), window.data());
                EXPECT_TRUE(mainWindow->isVisible());
                EXPECT_FALSE(fileExists(ManualFileKind::Obligations));
                // Leaves editing directly before the next run.
                window->cancelEdit();
                continue;
            }
            // A Yes or a No closes the window, except when the way of leaving was a change of
            // entity.
            EXPECT_EQ(window.isNull(), !way.windowStays);
            EXPECT_FALSE(editing());
            // Yes saves as Confirmar does: entity 2, this window's first, gets 4321 under tipo
            // 1.10.
            if (answer == Answer::Yes)
                EXPECT_EQ(readBack(ManualFileKind::Obligations, 2, QStringLiteral("tipo = '1.10'"),
                                   QStringLiteral("valor")),
                          4321.0);
            else
                EXPECT_FALSE(fileExists(ManualFileKind::Obligations));
        }
    }
}

TEST_F(ManualEntryWindowsTest, FailedSaveKeepsThePreviousFileAndStaysInEditing) {
    ASSERT_NE(open(QStringLiteral("BtnGarantia")), nullptr);
    click(QStringLiteral("BtnAltera"));
    type(0, QStringLiteral("Vlr. 1º Bim."), QStringLiteral("10"));
    click(QStringLiteral("BtnOK"));
    const QByteArray confirmed = fileBytes(ManualFileKind::Guarantees);
    ASSERT_FALSE(confirmed.isEmpty());

    click(QStringLiteral("BtnAltera"));
    type(0, QStringLiteral("Vlr. 1º Bim."), QStringLiteral("20"));
    {
        // Writes fail only while this FullDisk object is in scope.
        const test::FullDisk full;
        click(QStringLiteral("BtnOK"));
    }
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0], (Message{QStringLiteral("Erro"), kSaveFailed, MessageIcon::Error}));
    // A failed save leaves the earlier file bytes untouched.
    EXPECT_EQ(fileBytes(ManualFileKind::Guarantees), confirmed);
    EXPECT_TRUE(editing());
    // While editing, all 3 × 12 rows are listed; the successful save below brings back the filter
    // and its 12 rows.
    EXPECT_EQ(grid()->model()->rowCount(), 36);  // the filter stays off
    // The status bar names the file that could not be written.
    EXPECT_TRUE(mainWindow->statusBar()->currentMessage().contains(QStringLiteral("KARVO_Garantia2008.xml")));

    click(QStringLiteral("BtnOK"));  // the disk has room again
    EXPECT_EQ(grid()->model()->rowCount(), 12);
    EXPECT_EQ(
        readBack(ManualFileKind::Guarantees, 2, QStringLiteral("codigo = '1.11'"), QStringLiteral("Valor1")),
        20.0);
}

TEST_F(ManualEntryWindowsTest, DamagedFileIsReportedAndKeptUnlessTheUserRebuildsIt) {
    const QByteArray damaged("<DATAPACKET><METADATA>");
    // A cut-off data packet stands where the net revenue file is expected.
    installation->writeFile(installation->dataDirectory() + QStringLiteral("KARVO_RCL2009.XML"), damaged);

    // The first open answers No to the rebuild question.
    sink.scriptedAnswers = {Answer::No};
    ASSERT_NE(open(QStringLiteral("BTNRCL")), nullptr);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].text.contains(QStringLiteral("KARVO_RCL2009.XML")));
    EXPECT_EQ(sink.shown[0].buttons, MessageButtons::YesNo);
    // Declined: the grid stays empty, editing cannot start, and closing the window leaves the
    // damaged bytes in place.
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_FALSE(control<QAbstractButton>(QStringLiteral("BtnAltera"))->isEnabled());
    delete window.data();
    EXPECT_EQ(fileBytes(ManualFileKind::NetRevenue), damaged);

    // Answered Yes: the damaged file is set aside with its bytes, and six fresh rows are built and
    // saved.
    sink.scriptedAnswers = {Answer::Yes};
    ASSERT_NE(open(QStringLiteral("BTNRCL")), nullptr);
    EXPECT_EQ(grid()->model()->rowCount(), 6);
    QFile aside(installation->dataDirectory() + QStringLiteral("KARVO_RCL2009.XML.danificado"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    EXPECT_EQ(
        readBack(ManualFileKind::NetRevenue, 1, QStringLiteral("BIMESTRE = 1"), QStringLiteral("VALOR")),
        0.0);
}

TEST_F(ManualEntryWindowsTest, EntityCreatedAfterTheFileHasAnEmptyGridAndTheStatusBarSaysHowToGetRows) {
    AnnexFile file(manualFile(ManualFileKind::Guarantees), installation->dataDirectory());
    // A file built for entities 1 and 2 only and saved before the window opens, so entity 3 has no
    // rows in it.
    file.save(file.build({1, 2}));
    ASSERT_NE(open(QStringLiteral("BtnGarantia")), nullptr);
    selectEntity(2);  // entity 3
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    const QString status = mainWindow->statusBar()->currentMessage();
    EXPECT_TRUE(status.contains(QStringLiteral("0003"))) << status.toStdString();
    // The status bar names the entity as 0003 and tells the user to rename or delete the file so
    // that its rows get built.
    EXPECT_TRUE(status.contains(QStringLiteral("renomeie ou apague o arquivo"))) << status.toStdString();
    // The file's 24 rows are loaded as they are; nothing is added for entity 3.
    EXPECT_EQ(window->dataset().rowCount(), 24);
}

// ---- what a window writes is what the generator reads

TEST_F(ManualEntryWindowsTest, NetRevenueTypedAppearsInTheGeneratedDocument) {
    ASSERT_NE(open(QStringLiteral("BTNRCL")), nullptr);
    click(QStringLiteral("BtnAltera"));
    // Rows 2 and 3 are bimesters 3 and 4. The document for bimester 3 carries the row 2 value,
    // 154.800,37 written as 154800.37.
    type(2, QStringLiteral("Valor "), QStringLiteral("154.800,37"));
    type(3, QStringLiteral("Valor "), QStringLiteral("1"));
    click(QStringLiteral("BtnOK"));
    const QString document = generate(1, 3);
    EXPECT_EQ(dadosValue(document, QStringLiteral("1066"), QStringLiteral("valor_realizado")),
              QStringLiteral("154800.37"));
}

TEST_F(ManualEntryWindowsTest, ContributionsTypedAppearInTheGeneratedDocument) {
    ASSERT_NE(open(QStringLiteral("BTNAPORTES")), nullptr);
    selectEntity(2);  // entity 3
    click(QStringLiteral("BtnAltera"));
    // Row 1 is this entity's second code. Conta 1080 of the same document stays 0.00, so only the
    // typed account changed.
    type(1, QStringLiteral("Valor"), QStringLiteral("8.000,10"));
    click(QStringLiteral("BtnOK"));
    const QString document = generate(3, 1);
    EXPECT_EQ(dadosValue(document, QStringLiteral("1081"), QStringLiteral("valor_realizado")),
              QStringLiteral("8000.10"));
    EXPECT_EQ(dadosValue(document, QStringLiteral("1080"), QStringLiteral("valor_realizado")),
              QStringLiteral("0.00"));
}

TEST_F(ManualEntryWindowsTest, PartnershipTypedAppearsInTheGeneratedDocument) {
    ASSERT_NE(open(QStringLiteral("btnderivadas")), nullptr);
    click(QStringLiteral("BtnAltera"));
    // Row 1 is entity 1, and 2007 and 2017 are the first and last year columns.
    type(1, QStringLiteral("2007"), QStringLiteral("1.500,5"));
    type(1, QStringLiteral("2017"), QStringLiteral("2500.25"));
    click(QStringLiteral("BtnOK"));
    const QString document = generate(1, 6);  // the second row is entity 1 (the query's order)
    EXPECT_EQ(dadosValue(document, QStringLiteral("1159"), QStringLiteral("valor_exercicioanterior")),
              QStringLiteral("1500.50"));
    EXPECT_EQ(dadosValue(document, QStringLiteral("1159"), QStringLiteral("valor_exercicio09")),
              QStringLiteral("2500.25"));
}

// Every other window: the generator's reader gives the typed value, the window shows the file as
// written and saves it back byte for byte, and the generated document carries the value in the
// figure that reads it (the previous exercise's database is absent here, so the pension debt of
// the previous exercise comes from the file; a guarantee's bimester amount is split between its
// two months).
TEST_F(ManualEntryWindowsTest, ValuesTypedInTheOtherWindowsLoadBackUnchanged) {
    struct Case {
        const char* button;
        ManualFileKind kind;
        int entityIndex;
        int entity;
        int row;
        const char* column;
        const char* typed;
        const char* displayed;
        const char* condition;
        const char* field;
        double expected;
        int bimester;
        const char* contaId;
        const char* dados;
        const char* figure;
    };
    // The two entity numbers in each case differ because selector order varies by window. Index 2
    // is entity 3 in the debt and guarantee windows, while index 1 is entity 1 in the obligations
    // window and entity 2 in the health window.
    const Case cases[] = {
        {"btndivida", ManualFileKind::PreviousDebt, 2, 3, 0, "Valor ", "-1.000,01", "-1.000,01",
         "codigo = '1.100'", "VALOR", -1000.01, 1, "1380", "valor_realizado", "-1000.01"},
        {"btnobrig", ManualFileKind::Obligations, 1, 1, 4, "Valor Processado", "77,7", "77,70",
         "tipo = '1.40'", "valor", 77.7, 1, "1430", "valor_processado", "77.70"},
        // Annulments are written with their sign turned.
        {"BTNSAUDE", ManualFileKind::HealthExpense, 1, 2, 2, "Liquidado Anulado", "3,33", "3,33",
         "bimestre = '01' and codigo = '4.30'", "VALORANULADO", 3.33, 1, "1242", "valor_anulado", "-3.33"},
        {"BtnGarantia", ManualFileKind::Guarantees, 2, 3, 5, "Vlr. 6º Bim.", "-66,06", "-66,06",
         "codigo = '1.23'", "Valor6", -66.06, 6, "1419", "valor_realizado", "-33.03"},
    };
    mainWindow->findChild<QAbstractButton*>(QStringLiteral("btndivida"))->setEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NE(open(QString::fromLatin1(c.button)), nullptr);
        selectEntity(c.entityIndex);
        click(QStringLiteral("BtnAltera"));
        type(c.row, QString::fromUtf8(c.column), QString::fromUtf8(c.typed));
        click(QStringLiteral("BtnOK"));
        // Bytes after the first confirm, compared later with a save that changes nothing.
        const QByteArray written = fileBytes(c.kind);
        EXPECT_EQ(readBack(c.kind, c.entity, QString::fromLatin1(c.condition), QString::fromLatin1(c.field)),
                  c.expected);
        const QString document = generate(c.entity, c.bimester);
        EXPECT_EQ(dadosValue(document, QString::fromLatin1(c.contaId), QString::fromLatin1(c.dados)),
                  QString::fromLatin1(c.figure));

        // Reopening loads the saved file. The cell must show its displayed form, and a confirm
        // with nothing typed must write identical bytes.
        ASSERT_NE(open(QString::fromLatin1(c.button)), nullptr);
        selectEntity(c.entityIndex);
        EXPECT_EQ(grid()->model()->index(c.row, columnOf(QString::fromUtf8(c.column))).data().toString(),
                  QString::fromUtf8(c.displayed));
        click(QStringLiteral("BtnAltera"));
        click(QStringLiteral("BtnOK"));
        EXPECT_EQ(fileBytes(c.kind), written);
    }
}

}  // namespace
}  // namespace lrf::manual::ui
