/*
 * Checks the DeductionFigures family against a small installation filled from kRows. Each test
 * runs the family on one conta of the cadastro "Deduções" through a BlockHarness. It then compares
 * the figures returned as text with values worked out by hand, and the SQL statements the latest
 * run sent with the exact text expected. The installation and harness are built once for the whole
 * suite, so every test reads the same rows, and each run sets its own period and entity first.
 * Runs whose tipo or opcao pick no block give empty text and send no statement.
 */
#include <gtest/gtest.h>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "generator/DeductionFigures.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Deduction 9.7.21.01.02 (court group 110 / 1.00) of entity 1 (budget -12000.00, altered by
// -200.00) and of entity 2 (-600.00). Allocation 3 has group 110 / 1.00 but a revenue code that is
// no deduction; allocation 4 is a deduction of group 111 / 1.00. Every figure below is worked out
// from these rows by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA, ALTDO, GRUPO_TCE, COD_TCE) VALUES (1, '9721.01.02', '9.7.21.01.02', 1, -200, '110', '1.00');
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA, ALTDO, GRUPO_TCE, COD_TCE) VALUES (2, '9721.01.02', '9.7.21.01.02', 2, 0, '110', '1.00');
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA, ALTDO, GRUPO_TCE, COD_TCE) VALUES (3, '1724.01.00', '1.7.24.01.00', 1, 0, '110', '1.00');
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA, ALTDO, GRUPO_TCE, COD_TCE) VALUES (4, '9722.01.01', '9.7.22.01.01', 1, 0, '111', '1.00');
INSERT INTO RECORC (FICHA, TOTOR, EMPRESA) VALUES (1, -12000, 1);
INSERT INTO RECORC (FICHA, TOTOR, EMPRESA) VALUES (2, -600, 2);
INSERT INTO RECORC (FICHA, TOTOR, EMPRESA) VALUES (3, 777, 1);
INSERT INTO RECORC (FICHA, TOTOR, EMPRESA) VALUES (4, -3000, 1);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2009-01-15', -1000);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (2, 1, '2009-02-15', -1100);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (3, 1, '2009-03-15', -5000);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (4, 2, '2009-01-15', -50);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (5, 2, '2009-02-15', -60);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (6, 3, '2009-01-15', 70);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (7, 4, '2009-01-15', -250);
)");

class DeductionFiguresTest : public ::testing::Test {
protected:
    // Built once per suite, not per test: every test reads the same rows of kRows through the one
    // harness.
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    // Deleted in reverse order of creation; the harness was built on the installation, so it goes
    // first.
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }

    // Runs the family on one conta of the cadastro "Deduções" under a tipo with the given id and
    // an opcao with the given id (the titles play no part).
    static QString run(const QString& tipoId, const QString& opcaoId, const QString& contaValue, int entity,
                       int bimester = 1, const QString& year = QStringLiteral("2009")) {
        // The period is set on the shared harness before every run, so no bimester, entity or year
        // of an earlier test carries over. Entity 0 asks for every entity, and the tests below
        // show it by expecting no empresa filter.
        harness_->setPeriod(bimester, entity, year);
        test::ContaPlace place =
            test::ContaPlace::of(QStringLiteral("Deduções"), QStringLiteral("Qualquer título"), contaValue,
                                 QStringLiteral("001"), QStringLiteral("1"));
        // Overwriting the ids after of() lets one place try any tipo and opcao pair. The ids go in
        // exactly as given, blanks included, which the trimming cases below rely on.
        place.tipoId = tipoId;
        place.opcaoId = opcaoId;
        DeductionFigures family;
        return harness_->run(family, place);
    }
    // Holds only the statements of the latest run: the budget test runs five cases and then
    // expects a single statement, that of the last case.
    static const QStringList& statements() { return harness_->statements(); }

private:
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

// %1 is the month, %2 its last day, %3 the where clause and %4 the empresa filter, which is empty
// when every entity is asked for. Both sums are negated, so the negative deduction rows come out
// positive.
const QString kMovement = QStringLiteral(
    "select coalesce(sum(a.orcada_atual),0) * -1 as atualizada, coalesce(sum(a.mes),0) * -1 as realizada "
    "from "
    "receita_nivel ('01.%1.2009','%2.%1.2009') A inner join recdis b on b.ficha = a.ficha %3%4");

TEST_F(DeductionFiguresTest, MovementOfADeductionAccountIsWrittenPositive) {
    // Entity 1: updated budget -(-12000 - 200), realised -(-1000) | -(-1100).
    EXPECT_EQ(run(QStringLiteral("81"), QStringLiteral("movimento"), QStringLiteral(" 9.7.21.01.02 "), 1),
              QStringLiteral("valor_atualizado=12200.00 valor_realizado=1000.00 | "
                             "valor_atualizado=12200.00 valor_realizado=1100.00"));
    // The conta is trimmed before it goes into the literal: ' 9.7.21.01.02 ' is sent as
    // '9.7.21.01.02'.
    const QString account = QStringLiteral("where b.balco_tce = '9.7.21.01.02' ");
    const QString entity1 = QStringLiteral(" and b.empresa = '1'");
    // Bimester 1 sends one statement per month, in order: January up to day 31, then February up
    // to day 28 of 2009. Each statement gives one group of figures, and the groups are joined by '
    // | ' in the same order.
    EXPECT_EQ(statements(), (QStringList{kMovement.arg("01", "31", account, entity1),
                                         kMovement.arg("02", "28", account, entity1)}));

    // Every entity: entity 2's -600.00 budget and its -50.00 | -60.00 join in.
    EXPECT_EQ(run(QStringLiteral("81"), QStringLiteral("movimento"), QStringLiteral("9.7.21.01.02"), 0),
              QStringLiteral("valor_atualizado=12800.00 valor_realizado=1050.00 | "
                             "valor_atualizado=12800.00 valor_realizado=1160.00"));
    EXPECT_EQ(statements(),
              (QStringList{kMovement.arg("01", "31", account, ""), kMovement.arg("02", "28", account, "")}));
}

TEST_F(DeductionFiguresTest, GroupOneHundredTenCountsDeductionsOfItsCourtGroupAndCode) {
    // Allocation 3 (revenue code not of a deduction) and 4 (group 111) stay out.
    EXPECT_EQ(run(QStringLiteral(" 110 "), QStringLiteral("movimento"), QStringLiteral(" 1.00 "), 1),
              QStringLiteral("valor_atualizado=12200.00 valor_realizado=1000.00 | "
                             "valor_atualizado=12200.00 valor_realizado=1100.00"));
    // The second month sends its where with two blanks.
    const QString entity1 = QStringLiteral(" and b.empresa = '1'");
    // Under tipo 110 the tipo id is matched against GRUPO_TCE and the conta against COD_TCE, both
    // trimmed. The CODRE LIKE '9%' term drops allocation 3, whose CODRE starts with 1, and
    // GRUPO_TCE drops allocation 4, whose group is 111.
    EXPECT_EQ(
        statements(),
        (QStringList{
            kMovement.arg("01", "31",
                          QStringLiteral("where b.CODRE LIKE '9%' AND B.GRUPO_TCE = '110' AND B.COD_TCE "
                                         "= '1.00'  "),
                          entity1),
            kMovement.arg("02", "28",
                          QStringLiteral("where  b.CODRE LIKE '9%' AND B.GRUPO_TCE = '110' AND "
                                         "B.COD_TCE = '1.00'  "),
                          entity1)}));
    // Entity 0 also sums allocation 2 of entity 2, which shares group 110 / 1.00. That gives 12200
    // + 600 = 12800 budgeted, 1000 + 50 = 1050 in January and 1100 + 60 = 1160 in February.
    EXPECT_EQ(run(QStringLiteral("110"), QStringLiteral("movimento"), QStringLiteral("1.00"), 0),
              QStringLiteral("valor_atualizado=12800.00 valor_realizado=1050.00 | "
                             "valor_atualizado=12800.00 valor_realizado=1160.00"));
}

TEST_F(DeductionFiguresTest, BudgetIsTheInitialBudgetOfTheWholeExercise) {
    struct Case {
        const char* tipoId;
        const char* conta;
        int entity;
        int bimester;
        const char* figures;
    };
    // The budget leaves out ALTDO and does not change with the bimester. Entity 1 gives -(-12000)
    // = 12000 in bimester 1 or 6, and entity 0 adds entity 2's 600 for 12600. Under tipo 110,
    // entity 2 alone gives 600.
    const Case cases[] = {
        {"81", "9.7.21.01.02", 1, 1, "valor_orcado=12000.00"},
        {"81", "9.7.21.01.02", 1, 6, "valor_orcado=12000.00"},
        {"81", "9.7.21.01.02", 0, 3, "valor_orcado=12600.00"},
        {"110", "1.00", 1, 2, "valor_orcado=12000.00"},
        {"110", "1.00", 2, 2, "valor_orcado=600.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(QString::fromLatin1(c.tipoId), QStringLiteral("orcado"), QString::fromLatin1(c.conta),
                      c.entity, c.bimester),
                  QString::fromLatin1(c.figures))
            << c.tipoId << " " << c.entity << " " << c.bimester;
    // Only the last case (tipo 110, entity 2, bimester 2) is left here. It is one statement over
    // the whole year that negates the sum of orcada_inicial and leaves the sum of mes unnegated.
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "select coalesce(sum(a.orcada_inicial),0) * -1 as atualizada, coalesce(sum(a.mes),0) as "
            "realizada "
            "from receita_nivel ('01.01.2009','31.12.2009') A inner join recdis b on b.ficha = a.ficha where "
            "b.CODRE LIKE '9%' AND B.GRUPO_TCE = '110' AND B.COD_TCE = '1.00'   and b.empresa = '2'")});

    // The year of the budget is the exercise's.
    run(QStringLiteral("81"), QStringLiteral("orcado"), QStringLiteral("9.7.21.01.02"), 0, 1,
        QStringLiteral("2012"));
    // With entity 0 nothing follows the where clause. The dates are those of the 2012 exercise,
    // although the bimester is 1.
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "select coalesce(sum(a.orcada_inicial),0) * -1 as atualizada, coalesce(sum(a.mes),0) as "
            "realizada "
            "from receita_nivel ('01.01.2012','31.12.2012') A inner join recdis b on b.ficha = a.ficha where "
            "b.balco_tce = '9.7.21.01.02' ")});
}

TEST_F(DeductionFiguresTest, TipoAndOpcaoIdsSelectTheBlock) {
    struct Case {
        const char* tipoId;
        const char* opcaoId;
        const char* figures;
    };
    // Opcao ids are matched with case and blanks as written, so 'Movimento' and ' orcado' pick
    // nothing. Neither do an empty opcao or tipo 104.
    const Case cases[] = {
        {" 81", "movimento", ""},                                               // 81 is compared exactly
        {"81 ", "orcado", ""},    {" 110", "orcado", "valor_orcado=12000.00"},  // 110 after trimming
        {"110", "Movimento", ""}, {"110", " orcado", ""},
        {"81", "", ""},           {"104", "movimento", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            run(QString::fromLatin1(c.tipoId), QString::fromLatin1(c.opcaoId), QStringLiteral("1.00"), 1),
            QString::fromLatin1(c.figures))
            << '"' << c.tipoId << "\" \"" << c.opcaoId << '"';
        // An empty figures string marks a case that picks no block; such a run must also send no
        // statement at all.
        if (!*c.figures) {
            EXPECT_TRUE(statements().isEmpty());
        }
    }
}

TEST_F(DeductionFiguresTest, AQuoteInTheAccountStaysInsideItsLiteral) {
    // No row has that balco_tce, so the coalesce yields 0.00. What matters is that the quote is
    // doubled inside the statement's literal.
    EXPECT_EQ(run(QStringLiteral("81"), QStringLiteral("orcado"), QStringLiteral("9.7'21"), 1),
              QStringLiteral("valor_orcado=0.00"));
    EXPECT_TRUE(statements()[0].contains(QStringLiteral("where b.balco_tce = '9.7''21' ")));
}

}  // namespace
