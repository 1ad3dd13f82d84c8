/*
 * Exercises the two commitment classification windows against the rows seeded below: the carried
 * one opened by "btnrestos" and the current-exercise one opened by "btnrestosatual". Each test
 * opens a window through its button and selects a cell by commitment number and column. It then
 * enters edit with BtnAltera, types or uses the F2/F3 lookups, and posts with BtnOK. Afterwards it
 * checks the grid (titles, cell text, cell colours), the messages collected in sink_, and the
 * values stored in DESPES. Lookup dialogs are driven from whenShown handlers that run while the
 * modal dialog is up, and each handler here ends its dialog by choosing or cancelling.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSet>
#include <functional>

#include "../ClassifyFixtures.h"
#include "ClassificationWindowFixture.h"
#include "classify/AutomaticClassification.h"
#include "classify/ui/CategoryLookupDialog.h"
#include "classify/ui/ChartLookupDialog.h"

namespace lrf::classify::ui {
namespace {

// Entities 1 (direct administration), 2 (type "2") and 3 (no commitment allocation); carried
// commitments 11 (entity 1) and 12 (entity 2); commitment 21 of the current exercise.
const QString kRows = test::chartRows() + QStringLiteral(R"(
INSERT INTO KARVO_TIPO (CODTIPO, DESC_TIPO, TIPO) VALUES ('10', 'Intra', 'P');
INSERT INTO KARVO_CONPLA (CODTIPO, NUM_CONTABIL, DESC_CONTABIL) VALUES ('10', '6.100.300', 'Intra 3');
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto', 8, 'I');
INSERT INTO TABFUNCAO (FUNCAO) VALUES ('04');
INSERT INTO TABSUBFUNCAO (SUBFUNCAO) VALUES ('122');
INSERT INTO TABPROGRAMA (PROGRAMA) VALUES ('0002');
INSERT INTO TABACAO (PROJATIV, ACAO) VALUES ('2002', '0001');
INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, CATEC) VALUES ('3', '1', '90', '11', '00', 'Vencimentos', '3.1.90.11.00');
INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, CATEC) VALUES ('3', '3', '90', '39', '00', 'Serviços', '3.3.90.39.00');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, BALCO, EXTRA, EMPRESA) VALUES (190, '01', '002', '01', '321101', 'S', 1);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, BALCO, EXTRA, EMPRESA) VALUES (290, '02', '001', '01', '321101', 'S', 2);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EXTRA, EMPRESA, CFPRO) VALUES (102, '01', '002', '01', 'N', 1, '04.122.0002.2002.0001');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CFPRO_ANT, CATEC_ANT) VALUES (1001, 11, 'OR', '14.11.2008', 190, '04.122.0002.2002.0001', '3.3.90.39.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC_ANT) VALUES (1002, 12, 'OR', '15.11.2008', 290, '3.1.90.11.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC) VALUES (2001, 21, 'OR', '05.03.2009', 102, '3.3.91.39.00');
INSERT INTO FRESPA (PKEMP, DATAE) VALUES (2001, '31.12.2009');
)");

class CommitmentWindowTest : public ClassificationWindowFixture {
protected:
    // Seeds kRows and names NEMPG as the key, so the commitment numbers 11, 12 and 21 are what
    // cell, select, type and rowOf take to address a row.
    CommitmentWindowTest() : ClassificationWindowFixture(kRows, QStringLiteral("NEMPG")) {}

    // Reads each column's horizontal display header in model order, so a test can compare the
    // whole title list, including the (F2)/(F3) hints that mark the columns with a lookup.
    QStringList titles() const {
        QStringList result;
        for (int column = 0; column < frame().model().columnCount(); ++column)
            result.append(frame().model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        return result;
    }
    // Sets the entity combo and then calls applyEntityFilter itself instead of going through the
    // combo's activated signal; index 0 clears the filter, as the carried-window test checks.
    void chooseEntity(int index) {
        control<QComboBox>("cbent")->setCurrentIndex(index);
        frame().applyEntityFilter();
    }
    // Presses a key while editing; true when it opened a modal window (then closed unchosen).
    bool opensALookup(int key) {
        bool opened = false;
        // A zero-delay timer fires on the next event-loop turn; if the key opened a modal dialog,
        // that turn happens inside the dialog's own loop, so activeModalWidget finds it and it is
        // closed with no choice made.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        pressKey(key);
        // Lets the timer fire before returning, so the lambda, which holds opened by reference,
        // never runs after this frame is gone.
        flushEvents();
        return opened;
    }
};

// The carried window lists only the commitments carried from earlier years, 11 and 12, not 21.
// Entity 2 has one allocation, 290, so its filter is FICHA = 290. Entity 3 has none, so the filter
// falls back to FICHA = -1, which no row matches. Index 0 removes the filter.
TEST_F(CommitmentWindowTest, CarriedWindowFiltersByTheEntitysAllocations) {
    open("btnrestos");
    EXPECT_EQ(frame().windowTitle(), "Classificação dos Restos à Pagar");
    EXPECT_EQ(titles(),
              (QStringList{"Empenho", "Ficha", "Ent.", "Data", "Tipo", "Fornec.", "VinGr.", "VinCod.",
                           "Funcional", "Categ.Econ.(F2)", "Gr.TCE(F3)", "Fonte TCE(F3)"}));
    EXPECT_EQ(frame().model().rowCount(), 2);
    // Commitment 12 is on allocation 290, whose EMPRESA is 2.
    EXPECT_EQ(cell(12, "EMPRESA"), "2");

    chooseEntity(2);  // "0002 - Câmara"
    EXPECT_EQ(frame().rows().filterText(), "FICHA = 290");
    EXPECT_EQ(frame().model().rowCount(), 1);
    chooseEntity(3);  // "0003 - Instituto": no commitment allocation
    EXPECT_EQ(frame().rows().filterText(), "FICHA = -1");
    EXPECT_EQ(frame().model().rowCount(), 0);
    chooseEntity(0);
    EXPECT_FALSE(frame().rows().isFiltered());
    EXPECT_EQ(frame().model().rowCount(), 2);

    // Emits the signal a double click would, to show that it does not start editing: the window
    // stays browsing.
    frame().grid()->doubleClicked(frame().model().index(0, 0));  // no double-click shortcut
    expectBrowsing(true);
}

// While a wrong "Funcional" is being typed, painting every row moves nothing: the current record
// and its edit stay, no row is posted, no message comes from inside a paint, and each row is
// coloured from its own values (the row in edit from what is being typed).
TEST_F(CommitmentWindowTest, PaintingEveryRowWhileOneIsInEditMovesNothingAndTellsNothing) {
    open("btnrestos");
    select(12, "CFPRO_ANT");
    control("BtnAltera")->click();
    ASSERT_TRUE(type(12, "CFPRO_ANT", "04.122.0009.2002.0001"));  // programme 0009 does not exist
    select(12, "CFPRO_ANT");
    // Selecting again keeps the row in Edit; its record number is kept to prove that painting does
    // not move the dataset.
    const int current = frame().rows().recNo();
    ASSERT_EQ(frame().rows().state(), dataset::Dataset::State::Edit);

    // A wide grid puts every cell in the viewport, so the synchronous repaint and the grab paint
    // all of them, the row in edit included.
    frame().grid()->resize(1600, 600);  // every row and column in view
    frame().grid()->viewport()->repaint();
    ASSERT_FALSE(frame().grid()->grab().isNull());
    const int functional = frame().model().columnOf("CFPRO_ANT");
    const int category = frame().model().columnOf("CATEC_ANT");
    // Asks the colour of every cell directly as well, so the checks below also cover colour reads
    // made outside a paint.
    for (int row = 0; row < frame().model().rowCount(); ++row)
        for (int column = 0; column < frame().model().columnCount(); ++column)
            frame().cellColour(row, column);

    EXPECT_TRUE(sink_.shown.isEmpty());
    EXPECT_EQ(frame().rows().recNo(), current);
    EXPECT_EQ(frame().rows().state(), dataset::Dataset::State::Edit);
    EXPECT_EQ(frame().rows().asText("CFPRO_ANT"), "04.122.0009.2002.0001");
    EXPECT_EQ(frame().rows().pendingChanges(), 0);                           // nothing posted
    EXPECT_EQ(frame().cellColour(rowOf(12), functional), CellColour::Red);   // what is being typed
    EXPECT_EQ(frame().cellColour(rowOf(11), functional), CellColour::Base);  // a valid row stays valid
    EXPECT_EQ(frame().cellColour(rowOf(11), category), CellColour::Base);
    expectBrowsing(false);
}

// Dates read as the workstation writes them, in both commitment windows.
TEST_F(CommitmentWindowTest, DatesShowAsDayMonthYear) {
    open("btnrestos");
    // The seed stores dates as 14.11.2008 and the like; the grid shows them with slashes, in day,
    // month, year order.
    EXPECT_EQ(cell(11, "DATAE"), "14/11/2008");
    EXPECT_EQ(cell(12, "DATAE"), "15/11/2008");
    // The second window shows commitment 21, the only one of the current exercise.
    open("btnrestosatual");
    EXPECT_EQ(cell(21, "DATAE"), "05/03/2009");
}

// F2 on the category cell opens the category lookup positioned on the cell's current value,
// 3.3.90.39.00 for commitment 11. Choosing 3.1.90.11.00 there writes it into the cell, and BtnOK
// posts it to DESPES row 1001.
TEST_F(CommitmentWindowTest, F2FillsTheCategoryFromTheLookupOpenedOnTheCurrentOne) {
    open("btnrestos");
    select(11, "CATEC_ANT");
    control("BtnAltera")->click();
    QString openedOn;
    whenShown<CategoryLookupDialog>([&openedOn](CategoryLookupDialog& lookup) {
        openedOn = lookup.categories().asText("CATEC");
        ASSERT_TRUE(lookup.categories().locate("CATEC", "3.1.90.11.00"));
        // recNo counts from 1 and model rows from 0, hence the minus one.
        lookup.grid()->setCurrentIndex(lookup.model().index(lookup.categories().recNo() - 1, 0));
        emit lookup.grid()->activated(lookup.grid()->currentIndex());  // Enter or a double click
    });
    pressKey(Qt::Key_F2);
    EXPECT_EQ(openedOn, "3.3.90.39.00");
    EXPECT_EQ(cell(11, "CATEC_ANT"), "3.1.90.11.00");
    control("BtnOK")->click();
    expectBrowsing(true);
    EXPECT_EQ(stored("SELECT CATEC_ANT FROM DESPES WHERE PKEMP = 1001"), "3.1.90.11.00");
}

// F3 on commitment 12's court-group cell offers only the commitment groups 01 and 10. Picking
// account 6.100.300 fills both the group, 10 from that account's CODTIPO, and the code, and
// posting stores the pair on DESPES row 1002.
TEST_F(CommitmentWindowTest, F3FillsTheCourtPairFromTheCommitmentGroups) {
    open("btnrestos");
    select(12, "GRUPO_TCE");
    control("BtnAltera")->click();
    QSet<QString> offered;
    whenShown<ChartLookupDialog>([&offered](ChartLookupDialog& lookup) {
        for (lookup.accounts().first(); !lookup.accounts().eof(); lookup.accounts().next())
            offered.insert(lookup.accounts().asText("CODTIPO"));
        ASSERT_TRUE(lookup.accounts().locate("NUM_CONTABIL", "6.100.300"));
        lookup.grid()->setCurrentIndex(lookup.model().index(lookup.accounts().recNo() - 1, 0));
        lookup.findChild<QAbstractButton*>("BtnOK")->click();
    });
    pressKey(Qt::Key_F3);
    EXPECT_EQ(offered, (QSet<QString>{"01", "10"}));
    EXPECT_EQ(cell(12, "GRUPO_TCE"), "10");
    EXPECT_EQ(cell(12, "COD_TCE"), "6.100.300");
    control("BtnOK")->click();
    // stored joins the selected columns with a bar.
    EXPECT_EQ(stored("SELECT GRUPO_TCE, COD_TCE FROM DESPES WHERE PKEMP = 1002"), "10|6.100.300");
}

// The functional code reads function.subfunction.programme.project.action against the seeded
// TABFUNCAO 04, TABSUBFUNCAO 122, TABPROGRAMA 0002 and TABACAO (2002, 0001). Programme 0009 is
// refused first, then action 0009 with a valid programme. Each refusal warns once, keeps the
// record in edit and leaves DESPES unchanged, and the valid code finally posts with no third
// message.
TEST_F(CommitmentWindowTest, RefusedFunctionalCodeStaysInEditing) {
    open("btnrestos");
    select(11, "CFPRO_ANT");
    control("BtnAltera")->click();
    EXPECT_TRUE(type(11, "CFPRO_ANT", "04.122.0009.2002.0001"));
    control("BtnOK")->click();

    EXPECT_EQ(sink_.shown, (QList<Message>{{"Atenção", "Programa Inválido", MessageIcon::Warning}}));
    expectBrowsing(false);
    EXPECT_EQ(stored("SELECT CFPRO_ANT FROM DESPES WHERE PKEMP = 1001"), "04.122.0002.2002.0001");

    EXPECT_TRUE(type(11, "CFPRO_ANT", "04.122.0002.2002.0009"));
    control("BtnOK")->click();
    expectBrowsing(false);
    EXPECT_EQ(sink_.shown.last().text, "Projativ/Ação Inválido");
    EXPECT_TRUE(type(11, "CFPRO_ANT", "04.122.0002.2002.0001"));
    control("BtnOK")->click();
    expectBrowsing(true);
    EXPECT_EQ(sink_.shown.size(), 2);
}

// Before classifying, commitment 11's empty court group paints Grey. Afterwards both commitments
// are in group 01: entity 1's with 1.100.300 and entity 2's with 2.100.000. The first then paints
// Base and the second Red.
TEST_F(CommitmentWindowTest, AutomaticClassificationThenColours) {
    open("btnrestos");
    const int group = frame().model().columnOf("GRUPO_TCE");
    EXPECT_EQ(frame().cellColour(rowOf(11), group), CellColour::Grey);
    classifyAutomatically();

    EXPECT_EQ(sink_.shown, (QList<Message>{{"OK", kClassificationSucceeded, MessageIcon::Information},
                                           {"OK", kClassificationNotice, MessageIcon::Information}}));
    EXPECT_EQ(stored("SELECT GRUPO_TCE, COD_TCE FROM DESPES WHERE PKEMP = 1001"), "01|1.100.300");
    EXPECT_EQ(stored("SELECT GRUPO_TCE, COD_TCE FROM DESPES WHERE PKEMP = 1002"), "01|2.100.000");
    EXPECT_EQ(cell(12, "COD_TCE"), "2.100.000");
    EXPECT_EQ(frame().cellColour(rowOf(11), group), CellColour::Base);
    EXPECT_EQ(frame().cellColour(rowOf(12), group), CellColour::Red);  // not in the court chart
    expectBrowsing(true);
}

// The current-exercise window shows commitment 21 only and hides and disables the entity combo,
// even in edit. Its functional and category columns are read-only: typing into them fails and F2
// opens nothing. F3 offers the whole chart, the court group and code can also be typed by hand,
// and posting leaves CATEC as it was.
TEST_F(CommitmentWindowTest, CurrentWindowEditsOnlyTheCourtPair) {
    open("btnrestosatual");
    EXPECT_EQ(frame().windowTitle(), "Classificação dos Restos à Pagar do Exercício Atual");
    EXPECT_EQ(titles(),
              (QStringList{"Empenho", "Ficha", "Ent.", "Data", "Tipo", "Fornec.", "VinGr.", "VinCod.",
                           "Funcional", "Categ.Economica", "Gr.TCE(F3)", "Fonte TCE(F3)"}));
    EXPECT_FALSE(control<QComboBox>("cbent")->isVisible());
    EXPECT_FALSE(control<QComboBox>("cbent")->isEnabled());
    EXPECT_EQ(frame().model().rowCount(), 1);
    // The seed sets no CFPRO on DESPES row 2001; the value shown is the one on its allocation,
    // 102.
    EXPECT_EQ(cell(21, "CFPRO"), "04.122.0002.2002.0001");

    select(21, "GRUPO_TCE");
    control("BtnAltera")->click();
    EXPECT_FALSE(control<QComboBox>("cbent")->isEnabled());
    EXPECT_FALSE(type(21, "CFPRO", "04.122.0002.2002.0002"));
    EXPECT_FALSE(type(21, "CATEC", "3.3.90.39.00"));
    EXPECT_FALSE(opensALookup(Qt::Key_F2));
    QSet<QString> offered;
    whenShown<ChartLookupDialog>([&offered](ChartLookupDialog& lookup) {
        for (lookup.accounts().first(); !lookup.accounts().eof(); lookup.accounts().next())
            offered.insert(lookup.accounts().asText("CODTIPO"));
        lookup.findChild<QAbstractButton*>("BtnCancelar")->click();
    });
    pressKey(Qt::Key_F3);
    // The whole chart: revenue, expense and commitment groups.
    EXPECT_TRUE(offered.contains("101") && offered.contains("201") && offered.contains("10"));
    EXPECT_TRUE(type(21, "GRUPO_TCE", "10"));
    EXPECT_TRUE(type(21, "COD_TCE", "6.100.300"));
    control("BtnOK")->click();
    expectBrowsing(true);
    EXPECT_EQ(stored("SELECT CATEC, GRUPO_TCE, COD_TCE FROM DESPES WHERE PKEMP = 2001"),
              "3.3.91.39.00|10|6.100.300");
    // 6.100.300 is in KARVO_CONPLA under group 10, so the typed pair paints Base.
    EXPECT_EQ(frame().cellColour(rowOf(21), frame().model().columnOf("GRUPO_TCE")), CellColour::Base);
}

// A failure inside a handler is told with its cause, and the window goes on: here the entity
// filter's query and the reading of the code tables before an automatic classification, each
// after a column they read was renamed under the open window.
TEST_F(CommitmentWindowTest, AFailedActionIsToldWithItsCauseAndTheWindowGoesOn) {
    struct Case {
        const char* what;
        QString table;
        QString column;
        QString summary;
        std::function<void()> act;
        std::function<void()> expectDone;
    };
    const Case cases[] = {
        {"entity filter", QStringLiteral("DESDIS"), QStringLiteral("EMPRESA"),
         QStringLiteral("Erro ao Filtrar a Entidade!!!"),
         [this] {
             auto* entities = control<QComboBox>("cbent");
             entities->setCurrentIndex(2);  // "0002 - Câmara"
             // Emitting activated runs the combo's own handler, unlike chooseEntity, so the
             // failure is raised inside that handler.
             emit entities->activated(2);
         },
         [this] { EXPECT_EQ(frame().rows().filterText(), "FICHA = 290"); }},
        {"automatic classification", QStringLiteral("TABEMPRESA"), QStringLiteral("ADM"),
         kCommitmentClassificationFailed, [this] { classifyAutomatically(); },
         [this] { EXPECT_EQ(stored("SELECT GRUPO_TCE FROM DESPES WHERE PKEMP = 1001"), "01"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window per case; messages shown while opening are cleared so that only the
        // action's messages are counted.
        open("btnrestos");
        sink_.shown.clear();
        // Renames a column through the data module's connection while the window stays open.
        const auto rename = [this, &c](const QString& from, const QString& to) {
            dataModule_->connection().execute(
                QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO %3").arg(c.table, from, to));
        };
        rename(c.column, QStringLiteral("RENAMED"));
        c.act();
        flushEvents();

        // Exactly one message is expected: captioned with the application title, carrying the
        // case's summary and an error icon, and with a detail that names the renamed column.
        ASSERT_EQ(sink_.shown.size(), 1);
        const Message& told = sink_.shown[0];
        EXPECT_EQ(told.caption, app::kApplicationTitle);
        EXPECT_EQ(told.text, c.summary);
        EXPECT_EQ(told.icon, MessageIcon::Error);
        EXPECT_TRUE(told.detail.contains(c.column)) << told.detail.toStdString();
        // The window survives and is back in browsing with no filter, both carried rows and
        // nothing written to DESPES; stored shows a NULL as <null>.
        ASSERT_FALSE(window_.isNull());
        expectBrowsing(true);
        EXPECT_FALSE(frame().rows().isFiltered());
        EXPECT_EQ(frame().model().rowCount(), 2);
        EXPECT_EQ(stored("SELECT GRUPO_TCE FROM DESPES WHERE PKEMP = 1001"), "<null>");

        // With the column back, the same action does its work in the same window.
        rename(QStringLiteral("RENAMED"), c.column);
        sink_.shown.clear();
        c.act();
        flushEvents();
        // After the column is renamed back, no message carries the application title, so no
        // failure was reported; other messages, such as classification notices, are allowed.
        for (const Message& message : sink_.shown)
            EXPECT_NE(message.caption, app::kApplicationTitle) << message.text.toStdString();
        c.expectDone();
    }
}

}  // namespace
}  // namespace lrf::classify::ui
