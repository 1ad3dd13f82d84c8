/*
 * Checks TaxIncentiveFigures on the tax-incentive allocations of kRows, through a suite-wide
 * installation and harness, for three opcao titles of the cadastro "Incentivos Fiscais". Every run
 * uses the padded conta " 1.00 " and tipo " 211 " and sets only bimester and entity. Tests compare
 * the figures written per month and the exact statement texts, down to their blanks.
 */
#include <gtest/gtest.h>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "generator/TaxIncentiveFigures.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Tax incentive allocations 211 / 1.00: 111 of entity 1 (budget 6000, raised by 400 on 10
// February), 211 of entity 2 (budget 900); 112 has another court code. Liquidations of January
// and February with one annulment in each month, a commitment of kind RD and one of March.
// Every figure below is worked out from these rows by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (111, '01', '002', '01', 1, 6000, '211', '1.00');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (211, '02', '001', '01', 2, 900, '211', '1.00');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (112, '01', '002', '01', 1, 50, '211', '2.00');
INSERT INTO DESORC (FICHA, DOTAC) VALUES (111, 6000);
INSERT INTO DESORC (FICHA, DOTAC) VALUES (211, 900);
INSERT INTO DESORC (FICHA, DOTAC) VALUES (112, 50);
INSERT INTO CADDECRETO (DECRETO, DTLAN) VALUES (1, '2009-02-10');
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (1, 111, 400);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2001, 1, 'OR', '2009-01-05', 111, 500);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2002, 2, 'OR', '2009-02-05', 111, 700);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2003, 3, 'RD', '2009-01-06', 111, 99);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2004, 4, 'OR', '2009-01-05', 211, 300);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2005, 5, 'OR', '2009-03-05', 111, 800);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2006, 6, 'OR', '2009-01-05', 112, 11);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (1, 2001, 1, '2009-01-10', 500);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (2, 2001, 1, '2009-01-12', -40);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (3, 2002, 1, '2009-02-10', 700);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (4, 2003, 1, '2009-01-10', 99);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (5, 2003, 1, '2009-01-11', -9);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (6, 2004, 1, '2009-01-10', 300);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (7, 2004, 1, '2009-02-15', -25);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (8, 2005, 1, '2009-03-10', 800);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (9, 2006, 1, '2009-01-10', 11);
)");

// The titles are used exactly as written, spelling and trailing blanks included.
// TitlesMustMatchExactly shows that other spellings and trimmed forms select nothing.
const QString kUpdated = QStringLiteral("Incentivos Fiscais - Atualizada e Liquidada");
const QString kAnnulled = QStringLiteral("Incetivo Fiscal - Anulado ");
const QString kBudget = QStringLiteral("Orçamento de Incentivos Fiscais ");

class TaxIncentiveFiguresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }

    // Bimester 1 covers January and February, so updated and annulled figures come out as two
    // periodicidades.
    static QString run(const QString& opcao, int entity, int bimester = 1) {
        harness_->setPeriod(bimester, entity);
        TaxIncentiveFigures family;
        return harness_->run(family, test::ContaPlace::of(QStringLiteral("Incentivos Fiscais"), opcao,
                                                          QStringLiteral(" 1.00 "), QStringLiteral(" 211 "),
                                                          QStringLiteral("1")));
    }
    static const QStringList& statements() { return harness_->statements(); }

private:
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

// Entity 1, bimester 1: January is updated 6000 and liquidated 500, leaving out the -40 annulment,
// RD's 99 and ficha 112. February is 6400 after the decree's 400, liquidated 700. Entity 0 adds
// ficha 211's 900 and 300. Bimester 2 gives March with 800 and April with 0.
TEST_F(TaxIncentiveFiguresTest, FiguresOfEachMonthAndTheBudget) {
    const struct {
        const QString& opcao;
        int entity;
        int bimester;
        const char* expected;
    } cases[] = {
        // The decree of February raises the updated budget of the second month only; the RD
        // commitment, the annulment and the other court code stay out of the liquidations.
        {kUpdated, 1, 1,
         "valor_atualizado=6000.00 valor_liquidado=500.00 | valor_atualizado=6400.00 valor_liquidado=700.00"},
        {kUpdated, 0, 1,
         "valor_atualizado=6900.00 valor_liquidado=800.00 | valor_atualizado=7300.00 valor_liquidado=700.00"},
        {kUpdated, 1, 2,
         "valor_atualizado=6400.00 valor_liquidado=800.00 | valor_atualizado=6400.00 valor_liquidado=0.00"},
        // Annulments as positive figures; a month without any reads a null.
        {kAnnulled, 1, 1, "valor_anulado=40.00 | valor_anulado=0.00"},
        {kAnnulled, 0, 1, "valor_anulado=40.00 | valor_anulado=25.00"},
        {kAnnulled, 2, 1, "valor_anulado=0.00 | valor_anulado=25.00"},
        {kBudget, 1, 1, "valor_orcado=6000.00"},
        {kBudget, 0, 4, "valor_orcado=6900.00"},
    };
    // The budget title writes a single figure: 6000 for entity 1, and 6900 for every entity
    // whatever the bimester. Annulled for entity 0 sums the -40 of January and ficha 211's -25 of
    // February, while RD's -9 stays out.
    for (const auto& c : cases)
        EXPECT_EQ(run(c.opcao, c.entity, c.bimester), QString::fromUtf8(c.expected))
            << c.opcao.toStdString() << " entity " << c.entity << " bimester " << c.bimester;
}

// The updated statement sums DOTAC and ALTDO of DESPESA_NIVEL over one month, with the account and
// entity conditions inside the join and two blanks after the entity. Liquidations filter by month
// number and by the year read from CADCLI, take positive values only and leave out RD commitments.
TEST_F(TaxIncentiveFiguresTest, StatementsCarryTheEntityFollowedByABlank) {
    run(kUpdated, 2);
    EXPECT_EQ(statements()[0],
              QStringLiteral(
                  "SELECT COALESCE(SUM(A.DOTAC),0) + COALESCE(SUM(A.ALTDO),0) AS ATUALIZADO FROM "
                  "DESPESA_NIVEL('01.01.2009','31.01.2009') A INNER JOIN DESDIS B ON B.FICHA = A.FICHA AND "
                  "B.GRUPO_TCE = '211' AND B.COD_TCE = '1.00'  AND B.EMPRESA = '2'  "));
    EXPECT_EQ(
        statements()[1],
        QStringLiteral("SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES Y ON "
                       "Y.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM "
                       "A.DATAE) = '01' AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND "
                       "A.VADEM > 0 AND Y.TPEM <> 'RD' AND B.GRUPO_TCE = '211' AND B.COD_TCE = '1.00'  AND "
                       "B.EMPRESA = '2' "));
    EXPECT_TRUE(statements()[2].contains(QStringLiteral("DESPESA_NIVEL('01.02.2009','28.02.2009')")));

    // The two months of the annulments send different texts.
    run(kAnnulled, 0);
    // The annulment statements have no COALESCE, so a month without annulments returns null and is
    // written as 0.00. The January and February prefixes differ in their spacing, and each is
    // checked exactly as sent.
    const QString rest = QStringLiteral(
        " AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP INNER JOIN DESDIS B ON "
        "B.FICHA = "
        "Y.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) = '%1' AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER "
        "FROM "
        "CADCLI) AND A.VADEM < 0 AND Y.TPEM <> 'RD' AND B.GRUPO_TCE = '211' AND B.COD_TCE = '1.00' ");
    EXPECT_EQ(statements(),
              (QStringList{QStringLiteral("SELECT SUM(A.VADEM) * -1 ") + rest.arg(QStringLiteral("01")),
                           QStringLiteral("SELECT SUM(A.VADEM)* -1") + rest.arg(QStringLiteral("02"))}));
}

// Neither the other spelling nor the trimmed forms of the two titles select a figure, and no
// statement is sent.
TEST_F(TaxIncentiveFiguresTest, TitlesMustMatchExactly) {
    for (const QString& title :
         {QStringLiteral("Incentivo Fiscal - Anulado "), QStringLiteral("Incetivo Fiscal - Anulado"),
          QStringLiteral("Orçamento de Incentivos Fiscais")}) {
        EXPECT_EQ(run(title, 1), QString()) << title.toStdString();
        EXPECT_TRUE(statements().isEmpty()) << title.toStdString();
    }
}

}  // namespace
