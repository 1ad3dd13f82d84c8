/*
 * Checks the RevenueFigures family against the rows of kRows and two manual-entry data packets.
 * Each test compares the text written for each periodicidade and the SQL statements the harness
 * recorded. All tests share one TestInstallation and one BlockHarness for the suite. A run sets
 * the period (bimester, entity, exercise year) on the harness, builds a fresh family and runs it
 * on a conta of the cadastro "Receitas", and the opcao title picks the figure. statements() then
 * holds only the texts sent by the latest run, so each check on them follows the run it describes.
 */
#include <gtest/gtest.h>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "common/Error.h"
#include "common/RunObserver.h"
#include "generator/BlockContext.h"
#include "generator/RevenueFigures.h"
#include "model/OutputDocument.h"

using namespace lrf;
using namespace lrf::model;
using namespace lrf::generator;

namespace {

// Entities 1 and 2 share the court account 1.1.12.02.00; entity 3 holds the pension-scheme
// contributions. Figures of every test below are worked out from these rows by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto', 8, 'I');
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA, ALTDO) VALUES (1, '1112.02.00', '1.1.12.02.00', 1, 600);
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA) VALUES (2, '1112.02.00', '1.1.12.02.00', 2);
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA) VALUES (3, '1113.05.00', '1.1.13.05.00', 1);
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA) VALUES (4, '9000.00.01', '9.0.00.00.01', 1);
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA) VALUES (5, '9000.00.01', '9.0.00.00.01', 2);
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA) VALUES (6, '9000.00.02', '9.0.00.00.02', 1);
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA) VALUES (7, '9000.00.03', '9.0.00.00.03', 2);
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, ALTDO, GRUPO_TCE, COD_TCE) VALUES (21, '7990.00.00', 3, 1200, '107', '1.110');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, GRUPO_TCE, COD_TCE) VALUES (22, '7990.00.00', 1, '107', '1.110');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, GRUPO_TCE, COD_TCE) VALUES (23, '7990.00.00', 3, '107', '1.120');
INSERT INTO RECORC (FICHA, TOTOR) VALUES (1, 1200);
INSERT INTO RECORC (FICHA, TOTOR) VALUES (2, 600);
INSERT INTO RECORC (FICHA, TOTOR) VALUES (3, 999);
INSERT INTO RECORC (FICHA, TOTOR) VALUES (4, 60);
INSERT INTO RECORC (FICHA, TOTOR) VALUES (5, 40);
INSERT INTO RECORC (FICHA, TOTOR) VALUES (6, 0.05);
INSERT INTO RECORC (FICHA, TOTOR) VALUES (7, -30);
INSERT INTO RECORC (FICHA, TOTOR) VALUES (21, 6000);
INSERT INTO RECORC (FICHA, TOTOR) VALUES (22, 400);
INSERT INTO RECORC (FICHA, TOTOR) VALUES (23, 77);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2009-01-15', 100);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (2, 1, '2009-01-31', 10);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (3, 1, '2009-01-22', -30);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (4, 1, '2009-02-01', 200);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (5, 1, '2009-02-28', 5);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (6, 1, '2009-02-10', -7.5);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (7, 1, '2009-03-01', 1000);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (8, 2, '2009-01-20', 40);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (9, 2, '2009-02-14', -12.25);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (10, 3, '2009-01-15', 9999);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (11, 21, '2009-01-15', 500);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (12, 21, '2009-02-15', 500);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (13, 21, '2009-02-24', -100);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (14, 21, '2009-03-15', 500);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (15, 22, '2009-02-15', 40);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (16, 23, '2009-01-15', 33);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (17, 1, '2012-02-29', 3);
INSERT INTO DESCON (CONTA, TIPO, EMPRESA) VALUES (10, 'FU', 1);
INSERT INTO DESCON (CONTA, TIPO, EMPRESA) VALUES (11, 'FA', 2);
INSERT INTO DESCON (CONTA, TIPO, EMPRESA) VALUES (12, 'CX', 1);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT) VALUES (1, 10, '2009-01-05', 1000);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, CREDI) VALUES (2, 10, '2009-02-20', 250);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT) VALUES (3, 10, '2009-02-28', 5);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT) VALUES (4, 10, '2009-03-01', 999);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT) VALUES (5, 11, '2009-02-10', 300);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT) VALUES (6, 12, '2009-01-10', 7777);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT) VALUES (7, 10, '2009-06-30', 1);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT) VALUES (8, 10, '2009-07-01', 2);
)");

// Net current revenue as the RCL window keeps it; entity 2's first bimester comes first.
const QByteArray kNetRevenueFile = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ENTIDADE" fieldtype="i4"/><FIELD attrname="BIMESTRE" fieldtype="i4"/><FIELD attrname="VALOR" fieldtype="r8"/></FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ENTIDADE="2" BIMESTRE="1" VALOR="300"/><ROW ENTIDADE="1" BIMESTRE="1" VALOR="1000.5"/><ROW ENTIDADE="1" BIMESTRE="2" VALOR="2000"/><ROW ENTIDADE="2" BIMESTRE="2" VALOR="400"/>
</ROWDATA></DATAPACKET>
)";

// Previous-exercise contributions keyed by entity and code. Entity 1 holds 0 under 1.120, and an
// every-entity request for that code finds it before entity 2's 12.5.
const QByteArray kContributionsFile = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ENTIDADE" fieldtype="i4"/><FIELD attrname="CODIGO" fieldtype="string" WIDTH="6"/><FIELD attrname="NOME" fieldtype="string" WIDTH="100"/><FIELD attrname="VALOR" fieldtype="r8"/></FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ENTIDADE="1" CODIGO="1.110" NOME="Recursos para Cobertura de Insuficiências Financeiras" VALOR="500.25"/>
<ROW ENTIDADE="1" CODIGO="1.120" NOME="Recursos para Formação de Reserva" VALOR="0"/>
<ROW ENTIDADE="2" CODIGO="1.110" NOME="Recursos para Cobertura de Insuficiências Financeiras" VALOR="70"/>
<ROW ENTIDADE="2" CODIGO="1.120" NOME="Recursos para Formação de Reserva" VALOR="12.5"/>
</ROWDATA></DATAPACKET>
)";

// Keeps one installation and one harness for the whole suite, so the database rows are loaded once
// and every test reaches them through run().
class RevenueFiguresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The harness is built from the installation, so the installation is created first here
        // and deleted last in TearDownTestSuite.
        installation_ = new test::TestInstallation(kRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }

    // Runs the family on one conta of the cadastro "Receitas" of the 2009 exercise.
    static QString run(const QString& opcao, const QString& contaValue, int entity, int bimester = 1,
                       const QString& tipoValue = {}, const QString& year = QStringLiteral("2009")) {
        // Bimester 1 covers January and February. A year other than "2009" moves every date bound
        // of the statements, as MonthEndFollowsTheExerciseYear shows.
        harness_->setPeriod(bimester, entity, year);
        RevenueFigures family;
        // The conta and tipo values are passed as given, padding included, so tests with blanks
        // around a code check that the statements carry it trimmed.
        return harness_->run(family, test::ContaPlace::of(QStringLiteral("Receitas"), opcao, contaValue,
                                                          tipoValue, QStringLiteral("1")));
    }
    static const QStringList& statements() { return harness_->statements(); }
    static const test::TestInstallation& installation() { return *installation_; }
    static test::BlockHarness& harness() { return *harness_; }

private:
    // Null until SetUpTestSuite runs; tests reach them only through the accessors above.
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

// ---- Part of the figures that comes from the database, compared with sums worked out by hand.

TEST_F(RevenueFiguresTest, RealisedAndUpdatedForEachMonth) {
    // Updated budget 1200 + 600 alterations; January 100 + 10 on the 31st (the cancellation of
    // 30 is not realised revenue), February 200 on the 1st + 5 on the 28th.
    EXPECT_EQ(run(QStringLiteral("Receita Realizada e Atualizada"), QStringLiteral(" 1.1.12.02.00 "), 1),
              QStringLiteral("valor_atualizado=1800.00 valor_realizado=110.00 | "
                             "valor_atualizado=1800.00 valor_realizado=205.00"));
    // One value per periodicidade of the bimester's two months, both 1 here.
    EXPECT_EQ(harness().periodicidadeProperties(), (QList<int>{1, 1}));
    // Updated-budget template: %1 is the month, %2 its last day and %3 the entity filter, which is
    // empty for entity 0. For January 2009 it reads receita_nivel ('01.01.2009','31.01.2009').
    const QString updated = QStringLiteral(
        "select coalesce(sum(a.orcada_atual),0) as atualizada from receita_nivel ('01.%1.2009','%2.%1.2009') "
        "A "
        "inner join recdis b on b.ficha = a.ficha where b.balco_tce = '1.1.12.02.00' %3");
    // Realised revenue counts only positive entries (A.VAREC > 0). That is why the January entry
    // of -30 on ficha 1 leaves 110 rather than 80.
    const QString realised = QStringLiteral(
        "SELECT COALESCE(SUM(A.VAREC),0) AS REALIZADA FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
        "WHERE A.VAREC > 0 AND B.BALCO_TCE = '1.1.12.02.00' AND A.DTLAN >= '01.%1.2009' AND A.DTLAN <= "
        "'%2.%1.2009' %3");
    // Entity filter with its leading blank, as the family appends it after the date condition.
    const QString entity1 = QStringLiteral(" and b.empresa = '1'");
    EXPECT_EQ(statements(),
              (QStringList{updated.arg("01", "31", entity1), realised.arg("01", "31", entity1),
                           updated.arg("02", "28", entity1), realised.arg("02", "28", entity1)}));

    // Every entity: entity 2's budget of 600 and its 40 in January join in.
    EXPECT_EQ(run(QStringLiteral("Receita Realizada e Atualizada"), QStringLiteral("1.1.12.02.00"), 0),
              QStringLiteral("valor_atualizado=2400.00 valor_realizado=150.00 | "
                             "valor_atualizado=2400.00 valor_realizado=205.00"));
    // With entity 0 the filter is empty, so each statement ends in the blank before it. The
    // updated figure is 1800 + 600 of ficha 2 = 2400, and January is 110 + 40.
    EXPECT_EQ(statements(), (QStringList{updated.arg("01", "31", ""), realised.arg("01", "31", ""),
                                         updated.arg("02", "28", ""), realised.arg("02", "28", "")}));

    // An account without entries in a month still gets its periodicidade.
    EXPECT_EQ(run(QStringLiteral("Receita Realizada e Atualizada"), QStringLiteral("1.1.12.02.00"), 2),
              QStringLiteral("valor_atualizado=600.00 valor_realizado=40.00 | "
                             "valor_atualizado=600.00 valor_realizado=0.00"));
}

// Cancellations are the month's negative entries, made positive by the statement's * -1. Entity 1
// has -30 in January and -7.5 in February. Entity 2 has only -12.25 in February, so every entity
// gives 7.5 + 12.25 = 19.75.
TEST_F(RevenueFiguresTest, CancellationsAreWrittenPositive) {
    EXPECT_EQ(run(QStringLiteral("Receita Cancelada"), QStringLiteral("1.1.12.02.00"), 1),
              QStringLiteral("valor_cancelado=30.00 | valor_cancelado=7.50"));
    EXPECT_EQ(run(QStringLiteral("Receita Cancelada"), QStringLiteral("1.1.12.02.00"), 2),
              QStringLiteral("valor_cancelado=0.00 | valor_cancelado=12.25"));
    EXPECT_EQ(run(QStringLiteral("Receita Cancelada"), QStringLiteral("1.1.12.02.00"), 0),
              QStringLiteral("valor_cancelado=30.00 | valor_cancelado=19.75"));
    // Compared after the entity-0 run, so no entity filter follows the dates and the text ends in
    // a blank.
    const QString cancelled = QStringLiteral(
        "SELECT COALESCE(SUM(A.VAREC),0) * -1 AS CANCELADA FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = "
        "A.FICHA "
        "WHERE A.VAREC < 0 AND B.BALCO_TCE = '1.1.12.02.00' AND A.DTLAN >= '01.%1.2009' AND A.DTLAN <= "
        "'%2.%1.2009' ");
    EXPECT_EQ(statements(), (QStringList{cancelled.arg("01", "31"), cancelled.arg("02", "28")}));
}

// Unlike the realised figure, this statement has no sign condition. %3 gives the month of the end
// date separately, so one window can span two months.
TEST_F(RevenueFiguresTest, FinancialSurplusCountsEntriesOfBothSigns) {
    const QString used = QStringLiteral(
        "SELECT COALESCE(SUM(A.VAREC),0) AS REALIZADA FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
        "WHERE B.BALCO_TCE = '1.1.12.02.00' AND A.DTLAN >= '01.%1.2009' AND A.DTLAN <= '%2.%3.2009' %4");
    // January 100 + 10 - 30, February 200 + 5 - 7.50 (and entity 2's -12.25 with every entity).
    EXPECT_EQ(run(QStringLiteral("Superávit Financeiro Utilizado"), QStringLiteral("1.1.12.02.00"), 1),
              QStringLiteral("valor_realizado=80.00 | valor_realizado=197.50"));
    EXPECT_EQ(statements(), (QStringList{used.arg("01", "31", "01", " and b.empresa = '1'"),
                                         used.arg("02", "28", "02", " and b.empresa = '1'")}));
    // Entity 0 adds ficha 2: January is 80 + 40 = 120, and February is 197.50 - 12.25 = 185.25.
    EXPECT_EQ(run(QStringLiteral("Superávit Financeiro Utilizado"), QStringLiteral("1.1.12.02.00"), 0),
              QStringLiteral("valor_realizado=120.00 | valor_realizado=185.25"));

    // Verified: one window from the first day of the bimester to the end of its second month.
    EXPECT_EQ(run(QStringLiteral("Superávit Financeiro Verificado"), QStringLiteral("1.1.12.02.00"), 1),
              QStringLiteral("valor_realizado=277.50"));
    // Verified sends a single statement from 01.01 to 28.02. That gives 80 + 197.50 = 277.50 for
    // entity 1, and 120 + 185.25 = 305.25 for every entity.
    EXPECT_EQ(statements(), QStringList{used.arg("01", "28", "02", " and b.empresa = '1'")});
    EXPECT_EQ(run(QStringLiteral("Superávit Financeiro Verificado"), QStringLiteral("1.1.12.02.00"), 0),
              QStringLiteral("valor_realizado=305.25"));
    EXPECT_EQ(statements(), QStringList{used.arg("01", "28", "02", "")});
}

// Every case runs with bimester 4, yet each result has six figures: the budget is spread over the
// whole exercise, not only the requested bimester.
TEST_F(RevenueFiguresTest, BudgetIsSpreadOverTheSixBimesters) {
    struct Case {
        const char* what;
        const char* code;
        int entity;
        const char* figures;
    };
    // Spreading 100: the share 100 / 6 = 16.666... rounds to 16.67, and the first bimester takes
    // 100 - 5 × 16.67 = 16.65. For 0.05 the share rounds to 0.01, and the first takes 0.05 - 0.05
    // = 0.00. A negative total writes zeros.
    const Case cases[] = {
        {"100.00: the first bimester takes the rounding difference", "9.0.00.00.01", 0,
         "16.65 16.67 16.67 16.67 16.67 16.67"},
        {"60.00 of one entity", "9.0.00.00.01", 1, "10.00 10.00 10.00 10.00 10.00 10.00"},
        {"0.05", "9.0.00.00.02", 1, "0.00 0.01 0.01 0.01 0.01 0.01"},
        {"a negative total", "9.0.00.00.03", 2, "0.00 0.00 0.00 0.00 0.00 0.00"},
        {"no budget", "9.9.99.99.99", 0, "0.00 0.00 0.00 0.00 0.00 0.00"},
        {"1200.00, whatever the bimester", "1.1.12.02.00", 1, "200.00 200.00 200.00 200.00 200.00 200.00"},
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const QString& figure : QString::fromLatin1(c.figures).split(QLatin1Char(' ')))
            expected.append(QStringLiteral("valor_orcado=") + figure);
        EXPECT_EQ(run(QStringLiteral("Receita Orçamento"), QString::fromLatin1(c.code), c.entity, 4),
                  expected.join(QStringLiteral(" | ")))
            << c.what;
    }
    // Only the last case's statement is kept. It reads recorc.totor with no date window, so ficha
    // 1's 600 of alterations stay out and each figure is 1200 / 6 = 200. The two blanks before the
    // entity filter are part of the text.
    EXPECT_EQ(statements(),
              QStringList{QStringLiteral(
                  "select coalesce(sum(a.totor),0) as atualizada from recorc A inner join recdis b on "
                  "b.ficha = a.ficha where b.balco_tce = '1.1.12.02.00'  and b.empresa = '1'")});
    // Entity 0 drops the filter and keeps the trailing blank.
    run(QStringLiteral("Receita Orçamento"), QStringLiteral("9.0.00.00.01"), 0);
    EXPECT_EQ(statements(),
              QStringList{QStringLiteral(
                  "select coalesce(sum(a.totor),0) as atualizada from recorc A inner join recdis b on "
                  "b.ficha = a.ficha where b.balco_tce = '9.0.00.00.01' ")});
}

// The first figure plus five shares gives back the total. For 12345.67 the share 2057.61 makes the
// first 12345.67 - 10288.05 = 2057.62. For 0.01 the share is 0 and the first keeps it all.
TEST_F(RevenueFiguresTest, SpreadKeepsTheTotal) {
    for (const double total : {100.0, 0.05, 1000000.0, 12345.67, 0.01}) {
        const BudgetSpread spread = spreadOverBimesters(total);
        EXPECT_NEAR(spread.first + 5 * spread.share, total, 1e-9) << total;
    }
}

// Month ends follow the exercise year passed to the harness. In 2012 February ends on the 29th, so
// the entry of 3 on that day is realised, and ficha 1 has no January 2012 entries.
TEST_F(RevenueFiguresTest, MonthEndFollowsTheExerciseYear) {
    // 2012 is a leap year: the entry of 29 February counts, and the passes end on 31.01 and 29.02.
    EXPECT_EQ(run(QStringLiteral("Receita Realizada e Atualizada"), QStringLiteral("1.1.12.02.00"), 1, 1, {},
                  QStringLiteral("2012")),
              QStringLiteral("valor_atualizado=1800.00 valor_realizado=0.00 | "
                             "valor_atualizado=1800.00 valor_realizado=3.00"));
    ASSERT_EQ(statements().size(), 4);
    EXPECT_TRUE(statements()[0].contains(QStringLiteral("('01.01.2012','31.01.2012')")));
    EXPECT_TRUE(statements()[2].contains(QStringLiteral("('01.02.2012','29.02.2012')")));
    EXPECT_TRUE(statements()[3].contains(QStringLiteral("A.DTLAN <= '29.02.2012'")));
    // Without a year argument the run uses 2009, whose February ends on the 28th.
    run(QStringLiteral("Superávit Financeiro Verificado"), QStringLiteral("1.1.12.02.00"), 1);
    EXPECT_TRUE(statements()[0].contains(QStringLiteral("A.DTLAN <= '28.02.2009'")));
}

// For each of these titles (letter case, doubled or surrounding blanks, a missing cedilla, the
// cadastro's own name) the family writes nothing and sends no statement. Padded titles of the
// Fundeb balance and the net revenue still match, as their own tests show.
TEST_F(RevenueFiguresTest, OpcaoTitlesAreComparedExactly) {
    for (const char* title : {"receita cancelada", "Receita  Cancelada", " Receita Cancelada",
                              "Receita Cancelada ", "Receita Orcamento", "Receitas"}) {
        EXPECT_EQ(run(QString::fromUtf8(title), QStringLiteral("1.1.12.02.00"), 1), QString()) << title;
        EXPECT_TRUE(statements().isEmpty()) << title;
    }
}

// Notes each cancel check ("C") in one trace with the statements sent ("S"), and reports a
// cancel request at the check numbered cancelAt (1 for the first; 0 for none).
class TracingObserver : public SilentObserver {
public:
    // The trace is held by reference, so the list must outlive the observer.
    TracingObserver(QStringList& trace, int cancelAt) : trace_(trace), cancelAt_(cancelAt) {}
    // Each check is logged before it is counted. checks_ reaches 1 at the first call, so a
    // cancelAt of 0 never matches and that run is never cancelled.
    bool takeCancelRequest() override {
        trace_.append(QStringLiteral("C"));
        return ++checks_ == cancelAt_;
    }

private:
    QStringList& trace_;
    int cancelAt_;
    int checks_ = 0;
};

// Every case runs on conta 1.110 with tipo 107, for bimester 1 of entity 1. It compares the
// interleaved trace, the number of periodicidades left in the conta, and whether Cancelled was
// thrown.
TEST_F(RevenueFiguresTest, CancelChecksOfTheRevenueCadastro) {
    // The cadastro checks on entry, and again before the budget and the verified surplus.
    struct Case {
        const char* opcao;
        int cancelAt;
        const char* trace;  // cancel checks and statements, in order
        int periodicidades;
        bool cancelled;
    };
    // A cancel at a check leaves the conta without periodicidades and sends nothing after that
    // check. For "Receita Orçamento" with cancelAt 2, the entry check passes, the check before the
    // budget statement cancels, and the trace stops at "C C".
    const Case cases[] = {
        {"Receita Realizada e Atualizada", 0, "C S S S S", 2, false},
        {"Receita Cancelada", 0, "C S S", 2, false},
        {"Superávit Financeiro Utilizado", 0, "C S S", 2, false},
        {"Receita Orçamento", 0, "C C S", 6, false},
        {"Superávit Financeiro Verificado", 0, "C C S", 1, false},
        {"Saldo de Recursos do Fundeb", 0, "C S", 1, false},
        {"Aportes ao RPPS", 0, "C S S", 1, false},
        {"Orçamento dos Aportes ao RPPS", 0, "C S", 1, false},
        {"Receita Corrente Líquida - RCL", 0, "C", 1, false},
        {"Aportes ao RPPS Exercício Anterior", 0, "C", 1, false},
        {"Nenhuma", 0, "C", 0, false},
        {"Receita Cancelada", 1, "C", 0, true},
        {"Receita Orçamento", 1, "C", 0, true},
        {"Receita Orçamento", 2, "C C", 0, true},
        {"Superávit Financeiro Verificado", 2, "C C", 0, true},
    };
    for (const Case& c : cases) {
        QStringList trace;
        TracingObserver observer(trace, c.cancelAt);
        // The observer and the statement hook write to the same list, which keeps the C and S
        // marks in the order they happened.
        harness().setObserver(observer);
        harness().onStatement = [&trace](const QString&) { trace.append(QStringLiteral("S")); };
        harness().setPeriod(1, 1);
        RevenueFigures family;
        bool cancelled = false;
        try {
            harness().run(family, test::ContaPlace::of(QStringLiteral("Receitas"), QString::fromUtf8(c.opcao),
                                                       QStringLiteral("1.110"), QStringLiteral("107"),
                                                       QStringLiteral("1")));
        } catch (const Cancelled&) {
            cancelled = true;
        }
        // The observer and the hook both refer to locals of this iteration, so the harness is
        // detached from them before those locals go out of scope.
        harness().watchSilently();
        harness().onStatement = {};
        const ContaElement& conta = harness().conta();
        EXPECT_EQ(trace.join(QLatin1Char(' ')), QString::fromLatin1(c.trace)) << c.opcao << " " << c.cancelAt;
        EXPECT_EQ(conta.count(), c.periodicidades) << c.opcao << " " << c.cancelAt;
        EXPECT_EQ(cancelled, c.cancelled) << c.opcao << " " << c.cancelAt;
    }
}

// The single quote in the code is doubled inside the SQL literal, so the condition stays one
// literal and matches no account, giving 0.00 for both months.
TEST_F(RevenueFiguresTest, QuotesInACodeStayInsideTheLiteral) {
    EXPECT_EQ(run(QStringLiteral("Receita Cancelada"), QStringLiteral("1.1'2"), 0),
              QStringLiteral("valor_cancelado=0.00 | valor_cancelado=0.00"));
    EXPECT_TRUE(statements()[0].contains(QStringLiteral("B.BALCO_TCE = '1.1''2' AND")));
}

// ---- Net current revenue, Fundeb balance and pension-scheme contributions

TEST_F(RevenueFiguresTest, FundebBalanceCountsEveryMovementUpToTheBimesterEnd) {
    // Fundeb balance: debits less credits of every DESCON account of tipo FA or FU, up to the
    // bimester's last day, with the entity filter inside the subquery. Entity 1 gives 1000 - 250 +
    // 5 = 755, and account 11 of entity 2 adds 300 for 1055. The CX account 12 is never counted.
    const QString balance = QStringLiteral(
        "select (coalesce(sum(ordcai.debit),0)-coalesce(sum(ordcai.credi),0)) as REALIZADA from ordcai where "
        "ordcai.conta in (select descon.conta from descon where descon.tipo in ('FA','FU') %1) and "
        "ordcai.dtlan <= "
        "'%2'");
    // 1000 - 250 + 5 on Fundeb account 10; the cash account 12 does not count.
    EXPECT_EQ(run(QStringLiteral("Saldo de Recursos do Fundeb"), QStringLiteral("1.00"), 1),
              QStringLiteral("valor_realizado=755.00"));
    EXPECT_EQ(statements(),
              QStringList{balance.arg(QStringLiteral(" and descon.empresa = '1'"), "28.02.2009")});
    EXPECT_EQ(run(QStringLiteral("Saldo de Recursos do Fundeb"), QStringLiteral("1.00"), 0),
              QStringLiteral("valor_realizado=1055.00"));
    EXPECT_EQ(statements(), QStringList{balance.arg("", "28.02.2009")});
    // Third bimester: no lower bound, so January to 30 June (999 in March, 1 on 30.06; not 01.07).
    EXPECT_EQ(run(QStringLiteral(" Saldo de Recursos do Fundeb "), QStringLiteral("1.00"), 1, 3),
              QStringLiteral("valor_realizado=1755.00"));
    // The padded title still selects the balance. Bimester 3 ends on 30.06: 755 + 999 of March + 1
    // of 30 June = 1755, while the 2 of 01.07 falls outside.
    EXPECT_EQ(statements(),
              QStringList{balance.arg(QStringLiteral(" and descon.empresa = '1'"), "30.06.2009")});
}

// These contributions select accounts by GRUPO_TCE and COD_TCE, both trimmed, instead of
// BALCO_TCE. Entity 3's realised figure takes entries of both signs in January and February: 500 +
// 500 - 100 = 900, without March's 500. The updated budget is 6000 + 1200 = 7200.
TEST_F(RevenueFiguresTest, ContributionsBySourceGroupAndCode) {
    // Entity 3: budget 6000 + 1200 alterations; 500 + 500 - 100 reversed in the bimester.
    EXPECT_EQ(
        run(QStringLiteral("Aportes ao RPPS"), QStringLiteral(" 1.110 "), 3, 1, QStringLiteral(" 107 ")),
        QStringLiteral("valor_atualizado=7200.00 valor_realizado=900.00"));
    EXPECT_EQ(statements(),
              (QStringList{
                  QStringLiteral("SELECT COALESCE(SUM(A.ORCADA_ATUAL),0) AS ATUALIZADA FROM "
                                 "RECEITA_NIVEL('01.01.2009','28.02.2009') A INNER JOIN RECDIS B ON B.FICHA "
                                 "= A.FICHA WHERE B.GRUPO_TCE = '107' AND B.COD_TCE = '1.110'  and "
                                 "B.empresa = '3'"),
                  QStringLiteral("SELECT COALESCE(SUM(A.VAREC),0) AS REALIZADA FROM RECEIT A INNER JOIN "
                                 "RECDIS B ON B.FICHA = A.FICHA WHERE B.GRUPO_TCE = '107' AND B.COD_TCE = "
                                 "'1.110' AND A.DTLAN >= '01.01.2009' AND A.DTLAN <= '28.02.2009'  and "
                                 "B.empresa = '3'")}));
    // Every entity: entity 1's 400 and 40 join in; code 1.120 of entity 3 stays out.
    EXPECT_EQ(run(QStringLiteral("Aportes ao RPPS"), QStringLiteral("1.110"), 0, 1, QStringLiteral("107")),
              QStringLiteral("valor_atualizado=7600.00 valor_realizado=940.00"));
    // For entity 0 each statement ends with its last condition plus a blank. Entity 1's ficha 22
    // adds 400 and 40, while ficha 23, of code 1.120, stays out.
    ASSERT_EQ(statements().size(), 2);
    EXPECT_TRUE(statements()[0].endsWith(QStringLiteral("AND B.COD_TCE = '1.110' ")));
    EXPECT_TRUE(statements()[1].endsWith(QStringLiteral("AND A.DTLAN <= '28.02.2009' ")));

    // The contributions budget reads ORCADA_INICIAL over the whole exercise, whatever the
    // bimester. That gives 6000 for entity 3, without its 1200 of alterations, and 6400 once
    // entity 1's 400 joins.
    const QString budget = QStringLiteral(
        "SELECT COALESCE(SUM(A.ORCADA_INICIAL),0) AS ORCADO FROM RECEITA_NIVEL('01.01.2009','31.12.2009') A "
        "INNER JOIN RECDIS B ON B.FICHA = A.FICHA WHERE B.GRUPO_TCE = '107' AND B.COD_TCE = '1.110' %1");
    EXPECT_EQ(run(QStringLiteral("Orçamento dos Aportes ao RPPS"), QStringLiteral("1.110"), 3, 5,
                  QStringLiteral("107")),
              QStringLiteral("valor_orcado=6000.00"));
    EXPECT_EQ(statements(), QStringList{budget.arg(QStringLiteral(" and B.empresa = '3'"))});
    EXPECT_EQ(run(QStringLiteral("Orçamento dos Aportes ao RPPS"), QStringLiteral("1.110"), 0, 1,
                  QStringLiteral("107")),
              QStringLiteral("valor_orcado=6400.00"));
    EXPECT_EQ(statements(), QStringList{budget.arg("")});
}

// Net current revenue and previous-year contributions come from data packets in the installation's
// data directory, with no statement sent. While a file is absent the figure is 0.
TEST_F(RevenueFiguresTest, ManualEntryFilesSelectTheirRecord) {
    const QString rcl = QStringLiteral("Receita Corrente Líquida - RCL");
    const QString previous = QStringLiteral("Aportes ao RPPS Exercício Anterior");
    // Before the files exist every figure is 0.
    EXPECT_EQ(run(rcl, QStringLiteral("1.00"), 1), QStringLiteral("valor_realizado=0.00"));
    EXPECT_EQ(run(previous, QStringLiteral("1.110"), 1), QStringLiteral("valor_realizado=0.00"));

    // Found whatever the letter case of the names.
    installation().writeFile(installation().dataDirectory() + QStringLiteral("karvo_rcl2009.xml"),
                             kNetRevenueFile);
    installation().writeFile(installation().dataDirectory() + QStringLiteral("KARVO_Aportes2009.xml"),
                             kContributionsFile);
    struct Case {
        QString opcao;
        const char* code;
        int entity;
        int bimester;
        const char* figure;
    };
    // RCL takes the record of the entity and bimester. With entity 0 it takes the bimester's first
    // record in file order, which is entity 2's 300. The contributions ignore the bimester (entity
    // 2 in bimester 4 gives 70) and match only entity and code. An unknown code, or one with a
    // quote, reads 0.
    const Case cases[] = {
        {rcl, "1.00", 1, 1, "1000.50"},
        {rcl, "1.00", 1, 2, "2000.00"},
        {rcl, "1.00", 2, 2, "400.00"},
        {rcl, "1.00", 0, 1, "300.00"},  // every entity: the first record of the bimester
        {rcl, "1.00", 3, 1, "0.00"},    // no record for the entity
        {rcl, "1.00", 1, 6, "0.00"},
        {QStringLiteral("  ") + rcl + QStringLiteral(" "), "1.00", 1, 1, "1000.50"},
        {previous, "1.110", 1, 1, "500.25"},
        {previous, "1.110", 2, 4, "70.00"},
        {previous, "1.120", 2, 1, "12.50"},
        {previous, "1.120", 0, 1, "0.00"},  // entity 1's record comes first and holds 0
        {previous, "1.110", 0, 1, "500.25"},
        {previous, "1.130", 1, 1, "0.00"},
        {previous, "1.1'0", 1, 1, "0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.opcao, QString::fromLatin1(c.code), c.entity, c.bimester),
                  QStringLiteral("valor_realizado=") + QString::fromLatin1(c.figure))
            << c.opcao.toStdString() << " " << c.code << " entity " << c.entity << " bimester " << c.bimester;
        // No case sends a statement, since both figures come from the files.
        EXPECT_TRUE(statements().isEmpty());
    }
    // An inner difference of the title selects nothing.
    EXPECT_EQ(run(QStringLiteral("Receita Corrente Liquida - RCL"), QStringLiteral("1.00"), 1), QString());

    // A file that is not a data packet ends the run.
    installation().writeFile(installation().dataDirectory() + QStringLiteral("karvo_rcl2009.xml"),
                             "<DATAPACKET>");
    // A file that is present but is not a data packet makes the run throw Error instead of reading
    // 0.
    EXPECT_THROW(run(rcl, QStringLiteral("1.00"), 1), Error);
}

}  // namespace
