/*
 * Tests the viewer window that the main window opens for "Btndados": refusals without a folder or
 * document, the cascading tipo menu built from a loaded document, the grid it fills, its colours,
 * the remembered folder and printing. The fixture shares one test installation and data module
 * across the suite, but builds a new main window and viewer for each test. It swaps the viewer's
 * folder dialog and report preview for lambdas that return a chosen folder and record what would
 * be printed, so no dialog blocks. Tests find controls by object name and compare the messages the
 * watching sink recorded.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

#include "../TestDocuments.h"
#include "TestInstallation.h"
#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "common/Messages.h"
#include "exercise/DataModule.h"
#include "viewer/ui/ViewerWindow.h"
#include "widgets/WaitWindow.h"

namespace lrf::viewer::ui {
namespace {

// Expected when "Carregar" is clicked before any folder is chosen; the refusal test expects it
// first, then kNotFound once an empty folder is chosen.
const Message kNoFolder{QStringLiteral("Atenção"), QStringLiteral("Selecione o Local do Arquivo XML!!!"),
                        MessageIcon::Warning};
const Message kNotFound{QStringLiteral("Atenção"),
                        QStringLiteral("Arquivo XML \"lrfcapturacontas.xml\" não Encontrado!!!"),
                        MessageIcon::Warning};
// The grid label's text while a document is loaded but no tipo has been chosen yet.
const QString kChooseTipo = QStringLiteral("Escolha no botão \"Menu\" o tipo a visualizar.");

// Deferred deletes run before and after the event pass, so a window closed with deleteLater, or
// one whose deletion is posted during the pass, is destroyed before a test reads a QPointer to it.
void flushEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records every message and whether a wait window was on the screen when it came.
class WatchingSink : public RecordingMessageSink {
public:
    // The flag is appended before forwarding, so waitWindowShown[i] belongs to shown[i]; with no
    // frame set it records false.
    Answer show(const Message& message) override {
        waitWindowShown.append(frame && !frame->findChildren<widgets::WaitWindow*>().isEmpty());
        return RecordingMessageSink::show(message);
    }
    // A QPointer, so a destroyed main window reads as null rather than dangling.
    QPointer<QWidget> frame;
    QList<bool> waitWindowShown;
};

test::FigureSpec figure(const char* properties, const char* value) {
    return {QString::fromUtf8(properties), QString::fromUtf8(value)};
}

// Two tipos of different shapes: one of two periodicidades with two figures each, one of a single
// figure; every amount differs, so a swapped column or a row of the wrong tipo shows.
QList<test::CadastroSpec> document(const QString& firstTipoName) {
    // Each conta is name, code, ID and a list of periodicidades, each with its figures; these
    // three fields become the grid's first three columns.
    const test::ContaSpec pessoal{
        QStringLiteral("Pessoal e Encargos"),
        QStringLiteral("3.1"),
        QStringLiteral("11"),
        {{1, {figure("valor_empenhado", "101.00"), figure("valor_liquidado", "101.50")}},
         {2, {figure("valor_empenhado", "102.00"), figure("valor_liquidado", "102.50")}}}};
    const test::ContaSpec juros{
        QStringLiteral("Juros"),
        QStringLiteral("3.2"),
        QStringLiteral("12"),
        {{1, {figure("valor_empenhado", "201.00"), figure("valor_liquidado", "201.50")}},
         {2, {figure("valor_empenhado", "202.00"), figure("valor_liquidado", "202.50")}}}};
    // IPTU has only periodicidade 2, yet the grid shows it under "Periodicidade (1)" with value
    // "2", so the columns are numbered by position and not by the periodicidade's number.
    const test::ContaSpec iptu{QStringLiteral("IPTU"),
                               QStringLiteral("1.1"),
                               QStringLiteral("7"),
                               {{2, {figure("valor_realizado", "333.33")}}}};
    // Two cadastros, each with one group holding one tipo; the tests reach them as "01 - Receitas
    // & Transferências > 01 - Realizada(1) > 101 - <firstTipoName>" and "02 - Despesas > 01 -
    // Empenhada(2) > 201 - Despesas Correntes".
    return {{QStringLiteral("Receitas & Transferências"),
             {{QStringLiteral("Realizada"),
               QStringLiteral("1"),
               {{firstTipoName, QStringLiteral("101"), QStringLiteral("5"), {iptu}}}}}},
            {QStringLiteral("Despesas"),
             {{QStringLiteral("Empenhada"),
               QStringLiteral("2"),
               {{QStringLiteral("Despesas Correntes"),
                 QStringLiteral("201"),
                 QStringLiteral("6"),
                 {pessoal, juros}}}}}}};
}

// The text a user reads on a menu item ("&&" shows one "&").
QString shownText(const QAction* action) {
    // A literal "&" is stored as "&&" in an action's text, so "Receitas && Transferências" reads
    // "Receitas & Transferências"; a single mnemonic "&" is left as is.
    QString text = action->text();
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The item reached through the captions of a cascade, or nullptr.
QAction* menuItem(QMenu* menu, const QStringList& path) {
    QAction* found = nullptr;
    // An empty path returns nullptr; a path that goes on past an item with no submenu also returns
    // nullptr, because menu is then null.
    for (const QString& caption : path) {
        if (!menu)
            return nullptr;
        found = nullptr;
        // If two items share a caption, the last one wins.
        for (QAction* action : menu->actions())
            if (shownText(action) == caption)
                found = action;
        if (!found)
            return nullptr;
        menu = found->menu();
    }
    return found;
}

// One installation for the suite (a database costs a second): the client record that heads the
// report.
class ViewerWindowTest : public ::testing::Test {
protected:
    // The CADCLI row gives the client name, address and tax number that the printing test expects
    // in the report header.
    static void SetUpTestSuite() {
        installation = new test::TestInstallation(QStringLiteral(
            "INSERT INTO CADCLI (CGC, CLNT1, ENDERE, MEXER) "
            "VALUES ('12.345.678/0001-90', 'Prefeitura de Vila Nova', 'Rua das Flores, 100', '2009');\n"));
        // The data module is released to a raw pointer owned by the suite and deleted before the
        // installation, in reverse order of creation.
        dataModule = installation->openDataModule().release();
    }
    static void TearDownTestSuite() {
        delete dataModule;
        delete installation;
    }

    // Each test gets a main window that lives in its own temporary program directory, so folders
    // remembered by one test do not reach the next.
    ViewerWindowTest() {
        app::MainWindowOptions options;
        options.programDirectory = temp.path();
        mainWindow = std::make_unique<app::MainWindow>(sink, app::programNavigation(*dataModule), options);
        // Lets the sink look for wait windows under this main window when a message comes.
        sink.frame = mainWindow.get();
        mainWindow->show();
        window = qobject_cast<ViewerWindow*>(mainWindow->openChildWindow(QStringLiteral("Btndados")));
        flushEvents();
        // If the viewer did not open, the hooks stay uninstalled and each test stops at its
        // ASSERT_NE(window, nullptr).
        if (window) {
            // Records each dialog caption and returns chosenFolder; an empty chosenFolder plays a
            // cancelled dialog.
            window->setFolderChooser([this](QWidget*, const QString& caption, const QString&) {
                folderDialogCaptions.append(caption);
                return chosenFolder;
            });
            // Replaces the preview with a recorder: it keeps the title, client header, row count
            // and extra fields and opens no dialog, so the print click returns at once.
            window->setReportPreview([this](QWidget*, const ReportContent& content) {
                printed = PrintedReport{content.title, content.client, content.table->rowCount(),
                                        content.extraFields};
            });
        }
    }
    ~ViewerWindowTest() override {
        // data() is null when a test already closed the window, and deleting null does nothing;
        // the window goes before the main window that holds it.
        delete window.data();
        mainWindow.reset();
        flushEvents();
    }

    // Reports a missing control by name without stopping the test, and returns whatever findChild
    // found.
    template <typename T = QWidget>
    T* control(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString& name) const { control<QAbstractButton>(name)->click(); }
    void chooseFolder(const QString& folder) {
        // Set before the click, because the click calls the folder chooser, which returns this
        // value.
        chosenFolder = folder;
        click(QStringLiteral("EdtLocalButton"));
    }
    QMenu* menu() const { return control<QToolButton>(QStringLiteral("btnMenu"))->menu(); }
    // ASSERT_NE in a void helper leaves only the helper on failure, not the calling test.
    void chooseTipo(const QStringList& path) const {
        QAction* item = menuItem(menu(), path);
        ASSERT_NE(item, nullptr) << path.join(QStringLiteral(" > ")).toStdString();
        item->trigger();
    }

    // The view has no model until a tipo is chosen, so this returns null right after loading.
    QAbstractItemModel* grid() const { return control<QTableView>(QStringLiteral("DBGrid1"))->model(); }
    QStringList columnTitles() const {
        QStringList titles;
        // grid() is checked on every pass, so a view without a model yields an empty list.
        for (int c = 0; grid() && c < grid()->columnCount(); ++c)
            titles.append(grid()->headerData(c, Qt::Horizontal).toString());
        return titles;
    }
    // Expects a model; call only after a tipo has been shown.
    QStringList rowTexts(int row) const {
        QStringList texts;
        for (int c = 0; c < grid()->columnCount(); ++c)
            texts.append(grid()->index(row, c).data().toString());
        return texts;
    }

    struct PrintedReport {
        QString title;
        ClientHeader client;
        // The row count of the report's table, not of the grid.
        int rows = 0;
        QStringList extraFields;
    };

    static test::TestInstallation* installation;
    static exercise::DataModule* dataModule;

    test::TempDir temp;
    WatchingSink sink;
    std::unique_ptr<app::MainWindow> mainWindow;
    QPointer<ViewerWindow> window;
    QString chosenFolder;
    QStringList folderDialogCaptions;
    // Stays empty until "Imprimir" reaches the preview hook.
    std::optional<PrintedReport> printed;
};

test::TestInstallation* ViewerWindowTest::installation = nullptr;
exercise::DataModule* ViewerWindowTest::dataModule = nullptr;

TEST_F(ViewerWindowTest, OpensFromDadosXmlEmpty) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Visualização do XML"));
    EXPECT_TRUE(mainWindow->childSubWindow()->isMaximized());
    EXPECT_TRUE(control<QLineEdit>(QStringLiteral("EdtLocal"))->isReadOnly());
    EXPECT_FALSE(control(QStringLiteral("btnMenu"))->isEnabled());
    EXPECT_EQ(control<QAbstractButton>(QStringLiteral("btnFechar"))->text(), QStringLiteral("Fecha&r"));
    bool labelled = false;
    for (const QLabel* label : window->findChildren<QLabel*>())
        labelled = labelled || label->text() == QStringLiteral("Selecione o Local do Arquivo XML");
    EXPECT_TRUE(labelled);

    // A null QPointer after flushing shows the window was destroyed, not just hidden, and the main
    // window no longer holds a child.
    click(QStringLiteral("btnFechar"));
    flushEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(mainWindow->childWindow(), nullptr);
}

TEST_F(ViewerWindowTest, RefusesWithoutFolderWithoutDocumentAndWithNothingShown) {
    ASSERT_NE(window, nullptr);
    // No folder yet: kNoFolder comes while no wait window is up.
    click(QStringLiteral("btnCarregar"));

    // A folder without a document: the wait window is up while the message is read, and gone after.
    test::TempDir empty;
    chooseFolder(empty.path());
    EXPECT_EQ(folderDialogCaptions, QStringList{QStringLiteral("Local do Arquivo XML")});
    // The field shows the chosen folder in native separators with one trailing separator.
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("EdtLocal"))->text(),
              QDir::toNativeSeparators(empty.path()) + QDir::separator());
    // The empty folder has no document, so kNotFound comes with a wait window on screen, and none
    // is left afterward.
    click(QStringLiteral("btnCarregar"));
    EXPECT_TRUE(mainWindow->findChildren<widgets::WaitWindow*>().isEmpty());
    EXPECT_FALSE(control(QStringLiteral("btnMenu"))->isEnabled());

    // Nothing to print before a tipo is shown: "Imprimir" waits for one.
    EXPECT_FALSE(control(QStringLiteral("btnImprimir"))->isEnabled());
    EXPECT_EQ(sink.shown, (QList<Message>{kNoFolder, kNotFound}));
    EXPECT_EQ(sink.waitWindowShown, (QList<bool>{false, true}));
    EXPECT_FALSE(printed.has_value());

    // A cancelled folder dialog leaves the field as it was.
    chooseFolder(QString());
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("EdtLocal"))->text(),
              QDir::toNativeSeparators(empty.path()) + QDir::separator());
}

TEST_F(ViewerWindowTest, ChoosingATipoFillsTheGridWithItsContasAndFigures) {
    ASSERT_NE(window, nullptr);
    test::TempDir folder;
    // Naming the first tipo "Correntes" lets the second chooseTipo reach "101 - Correntes".
    test::writeTestDocument(folder.path(), document(QStringLiteral("Correntes")));
    chooseFolder(folder.path());
    click(QStringLiteral("btnCarregar"));
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_TRUE(mainWindow->findChildren<widgets::WaitWindow*>().isEmpty());
    ASSERT_TRUE(control(QStringLiteral("btnMenu"))->isEnabled());
    // Loading builds the menu but leaves the grid without a model until a tipo is chosen.
    EXPECT_EQ(grid(), nullptr);

    chooseTipo({QStringLiteral("02 - Despesas"), QStringLiteral("01 - Empenhada(2)"),
                QStringLiteral("201 - Despesas Correntes")});
    // Headings in Portuguese, amounts in the Brazilian form; the conta's code as written.
    EXPECT_EQ(columnTitles(), (QStringList{"Descrição", "Código", "ID", "Periodicidade (1)",
                                           "Valor empenhado (1)", "Valor liquidado (1)", "Periodicidade (2)",
                                           "Valor empenhado (2)", "Valor liquidado (2)"}));
    ASSERT_EQ(grid()->rowCount(), 2);
    // "101.00" from the document is shown as "101,00".
    EXPECT_EQ(rowTexts(0), (QStringList{"Pessoal e Encargos", "3.1", "11", "1", "101,00", "101,50", "2",
                                        "102,00", "102,50"}));
    EXPECT_EQ(rowTexts(1),
              (QStringList{"Juros", "3.2", "12", "1", "201,00", "201,50", "2", "202,00", "202,50"}));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblTipo"))->text(), QStringLiteral("201 - Despesas Correntes"));

    // Another tipo replaces columns and rows; an "&" of a name reads as written in the menu.
    chooseTipo({QStringLiteral("01 - Receitas & Transferências"), QStringLiteral("01 - Realizada(1)"),
                QStringLiteral("101 - Correntes")});
    EXPECT_EQ(columnTitles(),
              (QStringList{"Descrição", "Código", "ID", "Periodicidade (1)", "Valor realizado (1)"}));
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(rowTexts(0), (QStringList{"IPTU", "1.1", "7", "2", "333,33"}));
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(ViewerWindowTest, LoadingAnotherFolderReplacesTheMenuAndEmptiesTheGrid) {
    ASSERT_NE(window, nullptr);
    test::TempDir first;
    test::TempDir second;
    test::writeTestDocument(first.path(), document(QStringLiteral("Primeiro")));
    test::writeTestDocument(second.path(), document(QStringLiteral("Segundo")));
    chooseFolder(first.path());
    click(QStringLiteral("btnCarregar"));
    const QStringList firstTipo{QStringLiteral("01 - Receitas & Transferências"),
                                QStringLiteral("01 - Realizada(1)"), QStringLiteral("101 - Primeiro")};
    chooseTipo(firstTipo);
    ASSERT_NE(grid(), nullptr);

    chooseFolder(second.path());
    click(QStringLiteral("btnCarregar"));
    // The first document's tipo is gone from the menu and the second's is present, so the menu is
    // rebuilt and not added to.
    EXPECT_EQ(menuItem(menu(), firstTipo), nullptr);
    EXPECT_NE(menuItem(menu(), {QStringLiteral("01 - Receitas & Transferências"),
                                QStringLiteral("01 - Realizada(1)"), QStringLiteral("101 - Segundo")}),
              nullptr);
    // A new load drops the shown tipo: no model, the hint label, and printing disabled again.
    EXPECT_EQ(grid(), nullptr);
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblTipo"))->text(), kChooseTipo);
    EXPECT_FALSE(control(QStringLiteral("btnImprimir"))->isEnabled());
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(ViewerWindowTest, AfterLoadingTheMenuOpensAndPrintingWaitsForATipo) {
    ASSERT_NE(window, nullptr);
    test::TempDir folder;
    test::writeTestDocument(folder.path(), document(QStringLiteral("Correntes")));
    chooseFolder(folder.path());
    EXPECT_FALSE(control(QStringLiteral("btnImprimir"))->isEnabled());
    click(QStringLiteral("btnCarregar"));
    // After loading the menu pops up by itself; events are flushed so the popup is visible before
    // the check.
    flushEvents();
    EXPECT_TRUE(menu()->isVisible());
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblTipo"))->text(), kChooseTipo);
    EXPECT_FALSE(control(QStringLiteral("btnImprimir"))->isEnabled());
    chooseTipo({QStringLiteral("02 - Despesas"), QStringLiteral("01 - Empenhada(2)"),
                QStringLiteral("201 - Despesas Correntes")});
    EXPECT_TRUE(control(QStringLiteral("btnImprimir"))->isEnabled());
    // Closed so the open popup does not outlive the test.
    menu()->close();
}

// The folder field starts where the last document was generated or opened, for this user only.
TEST_F(ViewerWindowTest, TheFolderStartsAtTheLastDocumentOpened) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(control<QLineEdit>(QStringLiteral("EdtLocal"))->text().isEmpty());  // nothing yet
    test::TempDir folder;
    test::writeTestDocument(folder.path(), document(QStringLiteral("Correntes")));
    chooseFolder(folder.path());
    click(QStringLiteral("btnCarregar"));
    // Loading opens the menu popup, which is closed before the window is opened again.
    menu()->close();

    auto* reopened = qobject_cast<ViewerWindow*>(mainWindow->openChildWindow(QStringLiteral("Btndados")));
    flushEvents();
    ASSERT_NE(reopened, nullptr);
    // The reopened window's field starts at the folder loaded before.
    EXPECT_EQ(reopened->findChild<QLineEdit*>(QStringLiteral("EdtLocal"))->text(),
              QDir::toNativeSeparators(folder.path()) + QDir::separator());
}

TEST_F(ViewerWindowTest, GridRowsAlternateAndTheCurrentCellIsAmber) {
    ASSERT_NE(window, nullptr);
    test::TempDir folder;
    test::writeTestDocument(folder.path(), document(QStringLiteral("Correntes")));
    chooseFolder(folder.path());
    click(QStringLiteral("btnCarregar"));
    chooseTipo({QStringLiteral("02 - Despesas"), QStringLiteral("01 - Empenhada(2)"),
                QStringLiteral("201 - Despesas Correntes")});
    auto* view = control<QTableView>(QStringLiteral("DBGrid1"));
    flushEvents();
    // Grabbed after flushing, so the viewport is painted with the current cell set.
    const QImage picture = view->viewport()->grab().toImage();
    const auto colourAt = [&](int row, int column) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        // One pixel in from the cell's top-left corner, to read the cell's fill and not a grid
        // line.
        return QColor(picture.pixel(cell.left() + 1, cell.top() + 1));
    };
    EXPECT_EQ(colourAt(0, 0), QColor(247, 222, 156));  // the current cell
    // Column 1 is read for the row colours because cell (0,0) is the current cell and shows amber
    // instead.
    EXPECT_EQ(colourAt(0, 1), QColor(239, 239, 230));  // record 1: odd
    EXPECT_EQ(colourAt(1, 1), QColor(247, 247, 239));  // record 2: even
}

TEST_F(ViewerWindowTest, PrintingShowsTheTipoReportHeadedByTheClientRecord) {
    ASSERT_NE(window, nullptr);
    test::TempDir folder;
    test::writeTestDocument(folder.path(), document(QStringLiteral("Correntes")));
    chooseFolder(folder.path());
    click(QStringLiteral("btnCarregar"));
    chooseTipo({QStringLiteral("02 - Despesas"), QStringLiteral("01 - Empenhada(2)"),
                QStringLiteral("201 - Despesas Correntes")});
    click(QStringLiteral("btnImprimir"));
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->title, QStringLiteral("201 - Despesas Correntes"));
    EXPECT_EQ(printed->client.name, QStringLiteral("Prefeitura de Vila Nova"));
    EXPECT_EQ(printed->client.address, QStringLiteral("Rua das Flores, 100"));
    EXPECT_EQ(printed->client.taxNumber, QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(printed->rows, 2);
    // Periodicidade_1 is listed but Periodicidade_2 is not; the five names are what the window
    // passes as extra fields for this tipo.
    EXPECT_EQ(printed->extraFields, (QStringList{"Periodicidade_1", "valor_empenhado_1", "valor_liquidado_1",
                                                 "valor_empenhado_2", "valor_liquidado_2"}));
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(ViewerWindowTest, TheWorkstationPreviewOpensMaximisedWithTheReportPages) {
    ASSERT_NE(window, nullptr);
    // An empty hook makes the window use its own preview dialog instead of the fixture's recorder.
    window->setReportPreview({});
    test::TempDir folder;
    test::writeTestDocument(folder.path(), document(QStringLiteral("Correntes")));
    chooseFolder(folder.path());
    click(QStringLiteral("btnCarregar"));
    chooseTipo({QStringLiteral("02 - Despesas"), QStringLiteral("01 - Empenhada(2)"),
                QStringLiteral("201 - Despesas Correntes")});
    bool maximised = false;
    int pages = 0;
    QString title;
    // The click below blocks in the modal preview's event loop; this zero-delay timer runs inside
    // that loop, reads the dialog and rejects it so the click returns. If no preview is modal, the
    // values keep their defaults and the expectations fail.
    QTimer::singleShot(0, window, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        maximised = preview->isMaximized();
        title = preview->windowTitle();
        if (auto* pagesView = preview->findChild<QPrintPreviewWidget*>()) {
            // The preview is laid out before the page count is read.
            pagesView->updatePreview();
            pages = pagesView->pageCount();
        }
        preview->reject();
    });
    click(QStringLiteral("btnImprimir"));
    EXPECT_TRUE(maximised);
    EXPECT_EQ(title, QStringLiteral("201 - Despesas Correntes"));
    EXPECT_EQ(pages, 1);
}

}  // namespace
}  // namespace lrf::viewer::ui
