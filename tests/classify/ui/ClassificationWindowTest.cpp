/*
 * Drives the revenue and expense classification windows through the fixture as a user would. The
 * tests cover editing and confirming or cancelling the court columns, the F2 and F3 lookups, the
 * automatic classification with its question and wait window, the cell colours, database refusals,
 * an update conflict with a second connection, and closing while editing. Each test gets a fresh
 * installation from kRows, which holds seven revenue fichas and three expense fichas. Results are
 * read back from the database with stored(), and questions are answered by the sink's scripted
 * answers. Refusals are provoked with CHECK constraints on RECDIS, one built into kRows and one
 * added during a test.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "../ClassifyFixtures.h"
#include "ClassificationWindowFixture.h"
#include "TestDatabase.h"
#include "TestInstallation.h"
#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "classify/AutomaticClassification.h"
#include "classify/ui/CategoryLookupDialog.h"
#include "classify/ui/ChartLookupDialog.h"
#include "classify/ui/ExpenseClassificationWindow.h"
#include "classify/ui/RevenueClassificationWindow.h"
#include "common/Messages.h"
#include "db/Database.h"
#include "exercise/DataModule.h"
#include "widgets/DatasetTableModel.h"
#include "widgets/WaitWindow.h"

namespace lrf::classify::ui {
namespace {

// Two entities, revenue and expense allocations of both, the small court chart, and a few
// economic categories; allocation 9 is refused by the database whenever its court account is
// "9.9.99.99.99" (a rule of the host database).
const QString kRows = test::chartRows() + QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura Municipal', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto de Previdência', 8, 'I');
INSERT INTO RECDIS (FICHA, CODRE, TIPO, EXTRA, TOTOR, EMPRESA, BALCO_TCE) VALUES (1, '1112.02.00', 'OR', 'N', 100, 1, '1.1.12.02.00');
INSERT INTO RECDIS (FICHA, CODRE, TIPO, EXTRA, TOTOR, EMPRESA) VALUES (2, '1112.04.31', 'OR', 'N', 200, 1);
INSERT INTO RECDIS (FICHA, CODRE, TIPO, EXTRA, TOTOR, EMPRESA) VALUES (3, '1721.33.00', 'SD', 'N', 300, 3);
INSERT INTO RECDIS (FICHA, CODRE, TIPO, EXTRA, TOTOR, EMPRESA) VALUES (4, '1724.01.00', 'EF', 'N', 0, 3);
INSERT INTO RECDIS (FICHA, CODRE, TIPO, EXTRA, TOTOR, EMPRESA, BALCO_TCE) VALUES (5, '9721.01.02', 'OR', 'S', 0, 1, '9.7.21.01.02');
INSERT INTO RECDIS (FICHA, CODRE, TIPO, EXTRA, TOTOR, EMPRESA, BALCO_TCE, GRUPO_TCE, COD_TCE) VALUES (6, '2111.01.00', 'RD', 'N', 0, 1, '2.1.11.01.00', '106', '1.10');
INSERT INTO RECDIS (FICHA, CODRE, TIPO, EXTRA, TOTOR, EMPRESA) VALUES (9, '1325.00.00', 'OR', 'N', 0, 1);
ALTER TABLE RECDIS ADD CONSTRAINT CK_RECDIS_REFUSED CHECK (FICHA <> 9 OR BALCO_TCE IS NULL OR BALCO_TCE <> '9.9.99.99.99');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, CATEGORIA, CATEC, TIPO, EXTRA, DOTAC, EMPRESA) VALUES (101, '01', '002', '01', '12', '3', '3.1.90.11.00', 'FM', 'N', 100, 1);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, CATEGORIA, CATEC, TIPO, EXTRA, DOTAC, EMPRESA) VALUES (102, '01', '002', '01', '04', '3', '3.3.90.39.00', 'OR', 'N', 100, 1);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, CATEGORIA, CATEC, TIPO, EXTRA, DOTAC, EMPRESA) VALUES (103, '01', '005', '01', '10', '3', '3.1.90.11.00', 'SD', 'N', 100, 3);
INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, CATEC) VALUES ('3', '1', '90', '11', '00', 'Vencimentos', '3.1.90.11.00');
INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, CATEC) VALUES ('3', '3', '90', '39', '00', 'Serviços de Terceiros D''Água', '3.3.90.39.00');
INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, CATEC) VALUES ('4', '4', '90', '52', '00', 'Equipamentos', '4.4.90.52.00');
)");

class ClassificationWindowTest : public ClassificationWindowFixture {
protected:
    // Every test here starts from the same rows; the key column stays FICHA.
    ClassificationWindowTest() : ClassificationWindowFixture(kRows) {}
};

TEST_F(ClassificationWindowTest, RevenueWindowShowsItsGridAndEntities) {
    open("btnReceita");
    EXPECT_EQ(frame().windowTitle(), "Classificação das Fichas de Receita");
    QStringList titles;
    for (int column = 0; column < frame().model().columnCount(); ++column)
        titles.append(frame().model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    // Ten columns, with the court columns last and their lookup keys in the titles.
    EXPECT_EQ(titles, (QStringList{"Ficha", "Rec. VORN", "VinGrupo", "VinCodigo", "Tipo", "Extra", "Entidade",
                                   "Plano TCE (F2)", "Grupo TCE (F3)", "Fonte TCE (F3)"}));
    auto* entities = control<QComboBox>("cbent");
    QStringList items;
    for (int i = 0; i < entities->count(); ++i)
        items.append(entities->itemText(i));
    // The consolidated entry comes first, then each entity with its number padded to four digits.
    EXPECT_EQ(items, (QStringList{"0000 - CONSOLIDADO", "0001 - Prefeitura Municipal",
                                  "0003 - Instituto de Previdência"}));
    // Consolidated view: fichas 1 to 6 and 9 of both entities.
    EXPECT_EQ(frame().model().rowCount(), 7);
    expectBrowsing(true);
}

TEST_F(ClassificationWindowTest, EditAndConfirmWritesOnlyTheCourtColumns) {
    open("btnReceita");
    select(2);
    control("BtnAltera")->click();
    expectBrowsing(false);
    // The refused edit leaves CODRE as it was, which the stored row confirms below.
    EXPECT_FALSE(type(2, "CODRE", "9999.99.99"));  // read-only column
    EXPECT_TRUE(type(2, "BALCO_TCE", "1.1.12.04.30"));
    EXPECT_TRUE(type(2, "GRUPO_TCE", "009"));
    control("BtnOK")->click();
    expectBrowsing(true);
    // Only the typed columns change; COD_TCE was never set and stays NULL, and CODRE keeps its
    // value.
    EXPECT_EQ(stored("SELECT CODRE, BALCO_TCE, GRUPO_TCE, COD_TCE FROM RECDIS WHERE FICHA = 2"),
              "1112.04.31|1.1.12.04.30|009|<null>");
    EXPECT_TRUE(sink_.shown.isEmpty());
}

TEST_F(ClassificationWindowTest, ConfirmWithNothingChangedSucceedsSilently) {
    open("BtnDespesa");
    // The signal is emitted directly, entering editing on the first row without any change made.
    frame().grid()->doubleClicked(frame().model().index(0, 0));  // a double-click edits
    expectBrowsing(false);
    control("BtnOK")->click();
    expectBrowsing(true);
    EXPECT_TRUE(sink_.shown.isEmpty());
}

TEST_F(ClassificationWindowTest, CancelDiscardsEveryChange) {
    open("btnReceita");
    select(2);
    control("BtnAltera")->click();
    type(2, "BALCO_TCE", "1.1.12.04.30");
    select(3);
    type(3, "GRUPO_TCE", "106");
    // Both rows' pending changes are reverted in the grid, not only the current row's.
    control("BtnCancelar")->click();
    expectBrowsing(true);
    EXPECT_EQ(cell(2, "BALCO_TCE"), "");
    EXPECT_EQ(cell(3, "GRUPO_TCE"), "");
    EXPECT_EQ(frame().rows().pendingChanges(), 0);
    // Nothing was written, since the changes were never confirmed.
    EXPECT_EQ(stored("SELECT BALCO_TCE, GRUPO_TCE FROM RECDIS WHERE FICHA = 2"), "<null>|<null>");
}

// Both changes are saved together, so the refusal of ficha 9 also keeps ficha 2 out of the
// database.
TEST_F(ClassificationWindowTest, FailedConfirmationStaysInEditingAndKeepsEveryChange) {
    open("btnReceita");
    control("BtnAltera")->click();
    select(2);
    type(2, "BALCO_TCE", "1.1.12.04.30");
    select(9);
    type(9, "BALCO_TCE", "9.9.99.99.99");
    control("BtnOK")->click();

    // The engine's refusal, naming the rule, under the summary.
    ASSERT_EQ(sink_.shown.size(), 1);
    EXPECT_EQ(sink_.shown[0].caption, "Erro");
    EXPECT_EQ(sink_.shown[0].text, "Erro ao Gravar os Dados!!!");
    EXPECT_EQ(sink_.shown[0].icon, MessageIcon::Error);
    // The summary line is fixed; the engine's message goes into the detail.
    EXPECT_TRUE(sink_.shown[0].detail.contains("CK_RECDIS_REFUSED")) << sink_.shown[0].detail.toStdString();
    expectBrowsing(false);
    // Ficha 2's valid change was not written on its own: the save is all or nothing.
    EXPECT_EQ(stored("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 2"), "<null>");

    // Corrected, the second confirmation writes both allocations.
    select(9);
    // Ficha 2's change was kept in the grid through the failure, so this confirmation writes it
    // too.
    type(9, "BALCO_TCE", "1.3.25.00.00");
    control("BtnOK")->click();
    expectBrowsing(true);
    EXPECT_EQ(stored("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 2"), "1.1.12.04.30");
    EXPECT_EQ(stored("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 9"), "1.3.25.00.00");
}

TEST_F(ClassificationWindowTest, F2FillsTheCourtAccountFromTheLookup) {
    open("btnReceita");
    // The lookup is scheduled only afterwards, so this press must open nothing or it would be left
    // modal.
    pressKey(Qt::Key_F2);  // browsing: nothing opens
    // The current cell decides which court column the lookup fills.
    select(2, "BALCO_TCE");
    control("BtnAltera")->click();
    QStringList offered;
    // Scheduled before the key press, whose modal loop runs the action.
    whenShown<ChartLookupDialog>([&offered](ChartLookupDialog& lookup) {
        EXPECT_EQ(lookup.windowTitle(), "Pesquisa Plano de Contas do TCE/RV");
        for (lookup.accounts().first(); !lookup.accounts().eof(); lookup.accounts().next())
            offered.append(lookup.accounts().asText("CODTIPO"));
        ASSERT_TRUE(lookup.accounts().locate("NUM_CONTABIL", "1.1.12.04.30"));
        // recNo counts from 1, the grid rows from 0.
        lookup.grid()->setCurrentIndex(lookup.model().index(lookup.accounts().recNo() - 1, 0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);  // Enter chooses the row
        QCoreApplication::sendEvent(lookup.grid(), &enter);
    });
    pressKey(Qt::Key_F2);
    EXPECT_EQ(offered, QStringList(10, "101"));  // the current revenue accounts only
    // The chosen account is in the grid at once but reaches the database only on OK.
    EXPECT_EQ(cell(2, "BALCO_TCE"), "1.1.12.04.30");
    control("BtnOK")->click();
    EXPECT_EQ(stored("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 2"), "1.1.12.04.30");
}

TEST_F(ClassificationWindowTest, F3SearchKeepsTheCallersFilterAndCloseChangesNothing) {
    open("btnReceita");
    select(3, "GRUPO_TCE");  // an "SD" revenue: the list holds group 106 only
    control("BtnAltera")->click();
    QStringList found;
    whenShown<ChartLookupDialog>([&found](ChartLookupDialog& lookup) {
        // The radio buttons are taken by position.
        lookup.findChildren<QRadioButton*>().at(1)->click();  // "Código"
        lookup.findChild<QLineEdit*>("EdtPesquisa")->setText("1");
        // Code "1" is matched as a prefix, and only within the group list the window passed in.
        lookup.search();
        for (lookup.accounts().first(); !lookup.accounts().eof(); lookup.accounts().next())
            found.append(lookup.accounts().asText("CODTIPO") + " " +
                         lookup.accounts().asText("NUM_CONTABIL"));
        // A group the caller's filter excludes: nothing.
        lookup.findChildren<QRadioButton*>().at(0)->click();  // "Grupo"
        lookup.findChild<QLineEdit*>("EdtPesquisa")->setText("105");
        lookup.search();
        // A typed group outside the caller's list finds nothing instead of widening the search.
        EXPECT_EQ(lookup.accounts().recordCount(), 0);
        // Cancel closes the lookup without choosing, so the cell and the pending changes stay as
        // they were.
        lookup.findChild<QAbstractButton*>("BtnCancelar")->click();
    });
    pressKey(Qt::Key_F3);
    EXPECT_EQ(found, (QStringList{"106 1.10", "106 1.20"}));
    EXPECT_EQ(cell(3, "GRUPO_TCE"), "");
    EXPECT_EQ(frame().rows().pendingChanges(), 0);
}

TEST_F(ClassificationWindowTest, AutomaticClassificationOfOneEntityThenColours) {
    open("btnReceita");
    auto* entities = control<QComboBox>("cbent");
    entities->setCurrentIndex(2);  // "0003 - Instituto de Previdência"
    // The combo's index alone does not refilter; applyEntityFilter does.
    frame().applyEntityFilter();
    // Entity 3 has fichas 3 and 4.
    EXPECT_EQ(frame().model().rowCount(), 2);
    // The run classifies only the rows in view.
    classifyAutomatically();

    EXPECT_EQ(sink_.texts(), (QStringList{kClassificationSucceeded, kClassificationNotice}));
    EXPECT_EQ(stored("SELECT BALCO_TCE, GRUPO_TCE, COD_TCE FROM RECDIS WHERE FICHA = 3"),
              "1.7.21.33.00|106|1.10");
    EXPECT_EQ(stored("SELECT BALCO_TCE, GRUPO_TCE, COD_TCE FROM RECDIS WHERE FICHA = 4"),
              "1.7.24.01.00|105|7.00");
    EXPECT_EQ(stored("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 2"), "<null>");  // entity 1 untouched
    expectBrowsing(true);

    // Back to the consolidated view to see the colours of both entities' rows.
    entities->setCurrentIndex(0);
    frame().applyEntityFilter();
    const int account = frame().model().columnOf("BALCO_TCE");
    const int group = frame().model().columnOf("GRUPO_TCE");
    // A court cell the run filled is shown in the base colour.
    EXPECT_EQ(frame().cellColour(rowOf(3), group), CellColour::Base);
    // Ficha 2 is still unclassified, so its account is grey, still to be given.
    EXPECT_EQ(frame().cellColour(rowOf(2), account), CellColour::Grey);
    EXPECT_EQ(frame().cellColour(rowOf(5), account), CellColour::Red);  // extra-budgetary "9"
    EXPECT_EQ(frame().cellColour(rowOf(6), group), CellColour::Red);    // "211" outside group 009
}

TEST_F(ClassificationWindowTest, ExpenseWindowChecksAndClassifiesHealth) {
    open("BtnDespesa");
    EXPECT_EQ(frame().windowTitle(), "Classificação das Fichas de Despesa");
    const int group = frame().model().columnOf("GRUPO_TCE");
    EXPECT_EQ(frame().cellColour(rowOf(101), group), CellColour::Red);   // education, blank group
    EXPECT_EQ(frame().cellColour(rowOf(102), group), CellColour::Grey);  // function 04, blank group
    // Money shows with a comma and two decimals: 100 becomes "100,00".
    EXPECT_EQ(cell(101, "DOTAC"), "100,00");
    classifyAutomatically();
    EXPECT_EQ(stored("SELECT BALCO_TCE, GRUPO_TCE, COD_TCE FROM DESDIS WHERE FICHA = 103"),
              "3.1.90.11.00|206|1.11");
    EXPECT_EQ(stored("SELECT BALCO_TCE, GRUPO_TCE, COD_TCE FROM DESDIS WHERE FICHA = 102"),
              "3.3.90.39.00|<null>|<null>");
    // The classified group cell is no longer flagged.
    EXPECT_EQ(frame().cellColour(rowOf(103), group), CellColour::Base);
}

TEST_F(ClassificationWindowTest, CategoryLookupOpensOnTheCurrentCategoryAndSearchesAQuote) {
    // The lookup is built on the connection directly, without a classification window.
    CategoryLookupDialog lookup(dataModule_->connection(), sink_);
    lookup.openAt("3.3.90.39.00");
    EXPECT_EQ(lookup.windowTitle(), "Pesquisa TabCatec");
    EXPECT_EQ(lookup.categories().asText("CATEC"), "3.3.90.39.00");
    // A blank category positions on the first record.
    lookup.openAt("   ");
    EXPECT_EQ(lookup.categories().recNo(), 1);
    lookup.findChildren<QRadioButton*>().at(1)->click();  // "Descrição"
    lookup.findChild<QLineEdit*>("EdtPesquisa")->setText("D'Água");
    lookup.search();
    // No error message: the quote did not break the statement.
    EXPECT_TRUE(sink_.shown.isEmpty());
    ASSERT_EQ(lookup.categories().recordCount(), 1);
    // Of the three categories only one name contains the quoted text.
    EXPECT_EQ(lookup.categories().asText("CATEC"), "3.3.90.39.00");
}

}  // namespace
}  // namespace lrf::classify::ui

namespace lrf::classify::ui {
namespace {

// A ficha classified by hand a minute ago is not replaced without the user's word: the question
// says how many of the fichas in view are classified already, and Não changes nothing.
TEST_F(ClassificationWindowTest, AutomaticClassificationAsksFirstAndNoLeavesTheRowsAsTheyWere) {
    // First a hand classification of ficha 4, saved through the window.
    open("btnReceita");
    select(4);
    control("BtnAltera")->click();
    ASSERT_TRUE(type(4, "BALCO_TCE", "1.7.24.01.00"));
    ASSERT_TRUE(type(4, "GRUPO_TCE", "105"));
    ASSERT_TRUE(type(4, "COD_TCE", "2.00"));
    control("BtnOK")->click();
    ASSERT_EQ(stored("SELECT BALCO_TCE, GRUPO_TCE, COD_TCE FROM RECDIS WHERE FICHA = 4"),
              "1.7.24.01.00|105|2.00");
    // Only the question the click asks should be in the sink.
    sink_.shown.clear();

    // No must leave every row, hand-classified or not, untouched.
    sink_.scriptedAnswers = {Answer::No};
    control("btnclass")->click();
    flushEvents();
    // Fichas 1, 5 and 6 came classified, 4 was classified by hand: four of the seven in view.
    EXPECT_EQ(sink_.shown,
              (QList<Message>{{"Atenção",
                               "A Classificação Automática vai classificar as 7 fichas em tela. 4 "
                               "delas já estão classificadas e serão classificadas novamente: as "
                               "classificações feitas à mão serão substituídas.\r\rDeseja efetuar "
                               "a Classificação Automática?",
                               MessageIcon::Question, MessageButtons::YesNo, Answer::No}}));
    // The hand classification survives.
    EXPECT_EQ(stored("SELECT BALCO_TCE, GRUPO_TCE, COD_TCE FROM RECDIS WHERE FICHA = 4"),
              "1.7.24.01.00|105|2.00");
    // Ficha 3 was not classified either, so the run did not start at all.
    EXPECT_EQ(stored("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 3"), "<null>");
    // Answering No also leaves nothing pending and the window browsing.
    EXPECT_EQ(frame().rows().pendingChanges(), 0);
    expectBrowsing(true);

    // Of one entity, only its fichas are counted.
    auto* entities = control<QComboBox>("cbent");
    // Entity 3 shows fichas 3 and 4, and only 4 is classified.
    entities->setCurrentIndex(2);  // "0003 - Instituto de Previdência"
    frame().applyEntityFilter();
    sink_.shown.clear();
    sink_.scriptedAnswers = {Answer::No};
    // The question is asked synchronously within the click, so no flush is needed before counting.
    control("btnclass")->click();
    ASSERT_EQ(sink_.shown.size(), 1);
    EXPECT_TRUE(
        sink_.shown[0].text.startsWith("A Classificação Automática vai classificar as 2 fichas em tela. 1 "
                                       "delas"))
        << sink_.shown[0].text.toStdString();
}

// The wait window is on the screen from the click on: the run's first read (the references, before
// any progress) already happens under it, and it steps aside for the closing messages.
TEST_F(ClassificationWindowTest, TheAutomaticRunsWaitWindowShowsBeforeItsFirstRead) {
    open("btnReceita");
    // Looks for any visible WaitWindow among the top-level widgets.
    const auto waitWindowShown = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<widgets::WaitWindow*>(window) && window->isVisible())
                return true;
        return false;
    };
    QList<bool> shownAtStatements;
    // Called for every statement the connection runs, recording whether the wait window was
    // visible at that moment.
    dataModule_->connection().setStatementTrace(
        [&](const QString&, qint64) { shownAtStatements.append(waitWindowShown()); });
    classifyAutomatically();
    // Cleared before the checks, so the queries that follow are not recorded.
    dataModule_->connection().setStatementTrace({});
    ASSERT_FALSE(shownAtStatements.isEmpty());
    // Even the run's first statement ran with the wait window on screen.
    EXPECT_TRUE(shownAtStatements.first());
    EXPECT_FALSE(waitWindowShown());  // gone with the run
    // The success and notice messages still reach the sink after the window is gone.
    EXPECT_EQ(sink_.texts(), (QStringList{kClassificationSucceeded, kClassificationNotice}));
}

// The one failure message of an automatic run says why under its first line.
TEST_F(ClassificationWindowTest, AFailedAutomaticClassificationShowsTheEnginesReason) {
    open("btnReceita");
    // Ficha 9's account would be given as "1.3.25.00.00"; the host database refuses every account there.
    dataModule_->connection().execute(QStringLiteral(
        "ALTER TABLE RECDIS ADD CONSTRAINT CK_RECDIS_NO_ACCOUNT CHECK (FICHA <> 9 OR BALCO_TCE IS NULL)"));
    classifyAutomatically();
    ASSERT_EQ(sink_.shown.size(), 1);
    // A refusal gives exactly one message, the failure one.
    EXPECT_EQ(sink_.shown[0].text, kClassificationFailed);
    EXPECT_TRUE(sink_.shown[0].detail.contains("CK_RECDIS_NO_ACCOUNT"))
        << sink_.shown[0].detail.toStdString();
    EXPECT_EQ(stored("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 3"), "<null>");  // rolled back
}

// Another user's transaction holds the ficha being saved: the engine refuses the update when that
// transaction commits. The save is rolled back, the user told that the program ends, and it ends.
TEST_F(ClassificationWindowTest, AnUpdateConflictEndsTheProgramAfterTheRollback) {
    // Ficha 2 is changed in the grid but not yet confirmed.
    open("btnReceita");
    select(2);
    control("BtnAltera")->click();
    ASSERT_TRUE(type(2, "BALCO_TCE", "1.1.12.04.30"));

    // The other workstation: its change of ficha 2 not yet committed.
    std::unique_ptr<exercise::DataModule> other = installation_.openDataModule();
    db::Connection& otherConnection = other->connection();
    otherConnection.startTransaction();
    // The uncommitted update holds ficha 2, so this window's update must wait for it.
    otherConnection.execute(QStringLiteral("UPDATE RECDIS SET GRUPO_TCE = '777' WHERE FICHA = 2"));
    // It commits once this window's update is waiting for its lock, as the monitoring tables show:
    // the update still running in two snapshots taken one after the other (an update of one row
    // that does not wait ends long before the second).
    std::unique_ptr<exercise::DataModule> monitor = installation_.openDataModule();
    std::atomic<bool> committed{false};
    // The main thread blocks in the OK click below; this thread waits until that update is seen
    // waiting, then commits the other transaction.
    std::thread otherWorkstation([&] {
        // After sixty seconds the thread commits anyway, so the test cannot hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int seenWaiting = 0;
        while (seenWaiting < 2 && std::chrono::steady_clock::now() < deadline) {
            db::Connection& watch = monitor->connection();
            watch.startTransaction();  // a fresh monitoring snapshot each time
            // Counts statements of other attachments in MON$STATE 1 whose text starts with UPDATE
            // RECDIS.
            const db::Result waiting = watch.query(QStringLiteral(
                "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT STARTING WITH 'UPDATE RECDIS'"));
            watch.commit();
            // A snapshot without the update resets the count, so two consecutive sightings are
            // needed.
            seenWaiting = waiting.rows.value(0).value(0).toInt() > 0 ? seenWaiting + 1 : 0;
            std::this_thread::yield();
        }
        otherConnection.commit();
        // Checked after the join, to tell a real commit from a thread that never ran.
        committed = true;
    });
    // Returns only after the engine refused the waiting update and the window handled the
    // conflict.
    control("BtnOK")->click();
    // Joined before any check, so the thread's captured references stay valid.
    otherWorkstation.join();
    ASSERT_TRUE(committed);

    ASSERT_EQ(sink_.shown.size(), 1);
    EXPECT_TRUE(sink_.shown[0].text.startsWith("Ocorreram Problemas e o sistema será finalizado!"))
        << sink_.shown[0].text.toStdString();
    // The program was ended exactly once.
    EXPECT_EQ(programEnds_, 1);
    EXPECT_FALSE(transactionOpenAtEnd_);  // rolled back before the end
    // The other workstation's 777 stands, and this window's account was rolled back.
    EXPECT_EQ(stored("SELECT BALCO_TCE, GRUPO_TCE FROM RECDIS WHERE FICHA = 2"), "<null>|777");
}

// Closing the window with a ficha in edit asks; each answer does what it says.
TEST_F(ClassificationWindowTest, ClosingTheWindowInEditAsksWhetherToSave) {
    const struct {
        Answer answer;
        bool closed;
        const char* stored;
    } cases[] = {
        {Answer::Yes, true, "1.1.12.04.30"}, {Answer::No, true, "<null>"}, {Answer::Cancel, false, "<null>"}};
    for (const auto& c : cases) {
        // Labels any failure with the answer being tried.
        SCOPED_TRACE(int(c.answer));
        // Each answer opens a fresh window, since the earlier answers closed theirs.
        open("btnReceita");
        select(2);
        control("BtnAltera")->click();
        ASSERT_TRUE(type(2, "BALCO_TCE", "1.1.12.04.30"));
        sink_.shown.clear();
        sink_.scriptedAnswers = {c.answer};
        // Closing the MDI subwindow is what triggers the question.
        mainWindow_->childSubWindow()->close();
        flushEvents();
        ASSERT_EQ(sink_.shown.size(), 1);
        EXPECT_EQ(sink_.shown[0].text, "Deseja salvar as alterações?");
        EXPECT_EQ(sink_.shown[0].buttons, MessageButtons::YesNoCancel);
        // window_ is null exactly when the window was deleted.
        EXPECT_EQ(window_.isNull(), c.closed);
        EXPECT_EQ(stored("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 2"), c.stored);
        if (!c.closed) {
            expectBrowsing(false);
            EXPECT_EQ(cell(2, "BALCO_TCE"), "1.1.12.04.30");
            // Leaves editing so the fixture's teardown deletes a browsing window.
            control("BtnCancelar")->click();
        } else if (c.answer == Answer::Yes) {
            // Put back for the next answer.
            dataModule_->connection().execute(
                QStringLiteral("UPDATE RECDIS SET BALCO_TCE = NULL WHERE FICHA = 2"));
        }
    }
}

}  // namespace
}  // namespace lrf::classify::ui
