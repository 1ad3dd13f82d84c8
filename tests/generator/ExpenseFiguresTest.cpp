/*
 * Checks the ExpenseFigures family against a 2009 exercise seeded from kRows. Each run() sets
 * bimester and entity on a BlockHarness shared by the suite and places a conta of the cadastro
 * "Despesas" under a title, a code and an optional tipo value. It returns the written figures as
 * text, with records joined by " | ". Tests compare both the figures, each worked by hand from the
 * seeded rows, and the exact SQL texts in statements(), since the family sends fixed texts whose
 * spacing and condition order the expectations pin down. Blocks fed by manual XML files get files
 * written into the installation's data directory and removed afterwards. legislativeCodePrefix and
 * manual::amountFromTypedText are also checked directly.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "common/Error.h"
#include "generator/ExpenseAnnexFigures.h"
#include "generator/ExpenseFigures.h"
#include "generator/ScheduleFigures.h"
#include "manual/ManualFiles.h"

using namespace lrf;
using namespace lrf::model;
using namespace lrf::generator;

namespace {

// Court account 3.1.90.11.00: allocation 101 of entity 1, 102 of entity 2 (legislative), 103 of
// entity 1 and 108 of entity 2 extra-budgetary; 106 of entity 2 has another code with the same
// first nine characters, 107 another code altogether. 110 / 111 are asset-sale allocations (204 /
// 1.10), 301 an other pension-scheme expense (207 / 1.10). Kind RD: commitments 1003 and 1016.
// Every figure below is worked out from these rows by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura Municipal', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara Municipal', 2, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto de Previdência', 8, 'I');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO_TCE, DOTAC) VALUES (101, '01', '002', '01', 1, 'N', '3.1.90.11.00', 1000);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO_TCE, DOTAC) VALUES (102, '02', '001', '01', 2, 'N', '3.1.90.11.00', 500);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO_TCE, DOTAC) VALUES (103, '01', '002', '01', 1, 'S', '3.1.90.11.00', 250);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO_TCE, DOTAC) VALUES (106, '02', '001', '01', 2, 'N', '3.1.90.11.99', 80);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO_TCE, DOTAC) VALUES (107, '02', '001', '01', 2, 'N', '3.1.90.13.00', 90);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO_TCE, DOTAC) VALUES (108, '02', '001', '01', 2, 'S', '3.1.90.11.00', 40);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (110, '01', '006', '01', 1, 3000, '204', '1.10');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (111, '03', '001', '01', 3, 50, '204', '1.10');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (301, '03', '001', '01', 3, 2400, '207', '1.10');
INSERT INTO DESORC (FICHA, DOTAC) VALUES (101, 1000);
INSERT INTO DESORC (FICHA, DOTAC) VALUES (102, 500);
INSERT INTO DESORC (FICHA, DOTAC) VALUES (103, 250);
INSERT INTO DESORC (FICHA, DOTAC) VALUES (106, 80);
INSERT INTO DESORC (FICHA, DOTAC) VALUES (107, 90);
INSERT INTO DESORC (FICHA, DOTAC) VALUES (108, 40);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1001, 1, 'OR', NULL, '2009-01-05', 101, 300);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1002, 2, 'OR', NULL, '2009-01-31', 101, 20);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1003, 3, 'RD', NULL, '2009-01-06', 101, 999);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1004, 4, 'AN', 1001, '2009-01-10', 101, -50);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1005, 5, 'AN', 1003, '2009-01-12', 101, -111);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1006, 6, 'OR', NULL, '2009-02-03', 101, 400);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1007, 7, 'AN', 1006, '2009-02-27', 101, -150);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1008, 8, 'OR', NULL, '2009-01-10', 102, 70);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1009, 9, 'OR', NULL, '2009-01-10', 103, 5000);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1010, 10, 'AN', 1009, '2009-01-11', 103, -500);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1011, 11, 'OR', NULL, '2009-03-01', 101, 8888);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1012, 12, 'AN', 1008, '2009-02-20', 102, -20);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1013, 13, 'OR', NULL, '2009-02-15', 106, 30);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1014, 14, 'OR', NULL, '2009-01-15', 107, 44);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1015, 15, 'OR', NULL, '2009-01-16', 108, 55);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1016, 16, 'RD', NULL, '2009-01-17', 102, 66);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1017, 17, 'AN', 1016, '2009-01-18', 102, -6);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1101, 18, 'OR', NULL, '2009-01-05', 110, 500);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (3001, 19, 'OR', NULL, '2009-01-05', 301, 600);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (1, 1001, 1, '2009-01-15', 250);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (2, 1001, 1, '2009-01-20', -25);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (3, 1003, 1, '2009-01-15', 999);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (4, 1003, 1, '2009-01-16', -99);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (5, 1006, 1, '2009-02-10', 400);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (6, 1006, 1, '2009-02-28', -40);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (7, 1008, 1, '2009-01-15', 70);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (8, 1008, 1, '2009-01-28', -7);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (9, 1009, 1, '2009-01-15', 5000);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (10, 1009, 1, '2009-01-16', -100);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (11, 1013, 1, '2009-02-16', 30);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (12, 1015, 1, '2009-01-17', 55);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (13, 1101, 1, '2009-02-10', 400);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (14, 1101, 1, '2009-03-05', 100);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (15, 3001, 1, '2009-01-10', 600);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (16, 1016, 1, '2009-01-18', 66);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (17, 1015, 1, '2009-01-18', -5);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (1, 1001, 1, '2009-01-20', 200);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (2, 1003, 1, '2009-01-20', 999);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (3, 1006, 1, '2009-02-20', 360);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (4, 1006, 1, '2009-02-25', -10);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (5, 1008, 1, '2009-01-25', 70);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (6, 1009, 1, '2009-01-20', 4900);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (7, 1013, 1, '2009-02-20', 25);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (8, 1015, 1, '2009-01-20', 55);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (9, 1016, 1, '2009-01-20', 66);
INSERT INTO CADDECRETO (DECRETO, DTLAN) VALUES (1, '2009-01-10');
INSERT INTO CADDECRETO (DECRETO, DTLAN) VALUES (2, '2009-02-28');
INSERT INTO CADDECRETO (DECRETO, DTLAN) VALUES (3, '2008-01-15');
INSERT INTO CADDECRETO (DECRETO, DTLAN) VALUES (4, '2009-03-10');
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (1, 101, 600);
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (1, 103, 70);
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (1, 102, 5);
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (1, 108, 4);
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (1, 110, 100);
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (1, 301, 60);
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (2, 101, 40);
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (2, 106, 8);
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (3, 101, 9000);
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (4, 101, 1);
INSERT INTO CRODES (FICHA, CODLO, PODER, ORGAO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES (101, '01.002.01', '01', '002', 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 300);
INSERT INTO CRODES (FICHA, CODLO, PODER, ORGAO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES (103, '01.002.01', '01', '002', 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10);
INSERT INTO CRODES (FICHA, CODLO, PODER, ORGAO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES (104, '01.002.02', '01', '002', NULL, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25);
INSERT INTO CRODES (FICHA, CODLO, PODER, ORGAO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES (102, '02.001.01', '02', '001', 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50);
INSERT INTO CRODES (FICHA, CODLO, PODER, ORGAO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES (105, '02.001.02', '02', '001', 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50);
INSERT INTO DESCON (CONTA, TIPO, EMPRESA, SALDOINICIAL) VALUES (20, 'AA', 1, 25000);
INSERT INTO DESCON (CONTA, TIPO, EMPRESA, SALDOINICIAL) VALUES (21, 'AA', 3, 100);
INSERT INTO DESCON (CONTA, TIPO, EMPRESA, SALDOINICIAL) VALUES (22, 'FU', 1, 7);
)");

// Title prefix of the legislative blocks; tests append the block's name. For " Realizada" this
// leaves two blanks after the dash, and only that form selects the block.
const QString kLegislative = QStringLiteral("Despesa - Do Legislativo para Consolidação com o Executivo - ");
// Appended to every legislative text in place of an entity filter, so the chosen entity never
// narrows these figures. In kRows only entity 2 has TIPO 2.
const QString kLegislativeCondition =
    QStringLiteral("AND B.EMPRESA IN (SELECT TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.TIPO = 2) ");

// The statements of a month pass whose two months send the same texts: the first month's texts,
// then the same with the second month's first and last day.
QStringList withSecondMonth(const QStringList& january) {
    // QString(sql) copies each text before replace(), which changes the string it is called on, so
    // the january list stays as given.
    QStringList february;
    for (const QString& sql : january)
        february.append(QString(sql)
                            .replace(QStringLiteral("'01.01.2009'"), QStringLiteral("'01.02.2009'"))
                            .replace(QStringLiteral("'31.01.2009'"), QStringLiteral("'28.02.2009'")));
    // January's texts first, then February's, the order in which a two-month run sends them.
    return january + february;
}

// Fixture sharing one seeded installation and one harness across its tests. The only state that
// changes between tests is the manual PPP file, and the test that writes it removes it.
class ExpenseFiguresTest : public ::testing::Test {
protected:
    // The harness is built on the installation, so it comes second.
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    // Reverse order of creation, the harness before the installation it was built on.
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }

    // Runs the family on one conta of the cadastro "Despesas" of the 2009 exercise.
    static QString run(const QString& opcao, const QString& contaValue, int entity, int bimester = 1,
                       const QString& tipoValue = {}) {
        // Entity 0 sums every entity. Bimester n covers months 2n-1 and 2n, so bimester 2 is March
        // and April and bimester 3 is May and June.
        harness_->setPeriod(bimester, entity);
        // A new family per run; only the harness and installation carry over.
        ExpenseFigures family;
        return harness_->run(family, test::ContaPlace::of(QStringLiteral("Despesas"), opcao, contaValue,
                                                          tipoValue, QStringLiteral("2")));
    }
    // Texts of the latest run only.
    static const QStringList& statements() { return harness_->statements(); }
    // Gives the tipo, conta and periodicidade values the latest run left in the harness.
    static test::BlockHarness& harness() { return *harness_; }
    // Gives the data directory the manual files are written to.
    static const test::TestInstallation& installation() { return *installation_; }

private:
    // Null until SetUpTestSuite.
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

// ---- Commitments, liquidations, payments, credits, annulments and budget of one court account

TEST_F(ExpenseFiguresTest, RealisedLeavesOutKindRdAndExtraBudgetary) {
    // Entity 1, January: committed 300 + 20 (the RD commitment of 999 and the extra-budgetary 5000
    // stay out), liquidated 250 (the annulment of 25 is not a liquidation), paid 200. February:
    // 400, 400 and 360 (the reversed payment of 10 stays out).
    EXPECT_EQ(run(QStringLiteral("Despesa Realizada"), QStringLiteral(" 3.1.90.11.00 "), 1),
              QStringLiteral("valor_empenhado=320.00 valor_liquidado=250.00 valor_realizado=200.00 | "
                             "valor_empenhado=400.00 valor_liquidado=400.00 valor_realizado=360.00"));
    // The entity filter follows each text's trailing blank. Entity 0 appends nothing.
    const QString filter = QStringLiteral(" and b.empresa = '1'");
    // January's texts for committed, liquidated and paid. Each covers the first to the last day of
    // the month with both days included, so commitment 1002 of 31.01 counts.
    const QStringList firstMonth{
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VADEM),0) AS EMPENHADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = "
            "A.FICHA WHERE A.VADEM > 0 AND B.EXTRA = 'N' AND A.TPEM <> 'RD' AND B.BALCO_TCE = "
            "'3.1.90.11.00' AND A.DATAE >= '01.01.2009' AND A.DATAE <= '31.01.2009' ") +
            filter,
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = "
            "A.PKEMP INNER JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE = '3.1.90.11.00' AND "
            "B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.VADEM > 0 AND A.DATAE >= '01.01.2009' AND A.DATAE <= "
            "'31.01.2009' ") +
            filter,
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VAPAG),0) AS REALIZADO FROM VIEWVAPAG A INNER JOIN DESPES D ON D.PKEMP "
            "= A.PKEMP INNER JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE = '3.1.90.11.00' AND "
            "B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.VAPAG > 0 AND A.DTPAG >= '01.01.2009' AND A.DTPAG <= "
            "'31.01.2009' ") +
            filter};
    // The second month sends the host's other texts: conditions in another order, and payments
    // joined to the allocation through the payment row.
    const QStringList secondMonth{
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VADEM),0) AS EMPENHADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = "
            "A.FICHA WHERE A.VADEM > 0 AND B.BALCO_TCE = '3.1.90.11.00' AND B.EXTRA = 'N' AND A.TPEM <> "
            "'RD' AND A.DATAE >= '01.02.2009' AND A.DATAE <= '28.02.2009' ") +
            filter,
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = "
            "A.PKEMP INNER JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE = '3.1.90.11.00' AND "
            "A.VADEM > 0 AND B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.DATAE >= '01.02.2009' AND A.DATAE <= "
            "'28.02.2009' ") +
            filter,
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VAPAG),0) AS REALIZADO FROM VIEWVAPAG A INNER JOIN DESPES D ON D.PKEMP "
            "= A.PKEMP INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.BALCO_TCE = '3.1.90.11.00' AND "
            "A.VAPAG > 0 AND B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.DTPAG >= '01.02.2009' AND A.DTPAG <= "
            "'28.02.2009' ") +
            filter};
    // Six texts: January's three, then February's three.
    EXPECT_EQ(statements(), firstMonth + secondMonth);
    // One entry per record written, that is one per month.
    EXPECT_EQ(harness().periodicidadeProperties(), (QList<int>{2, 2}));

    // Entity 2 adds 70 committed, liquidated and paid in January (its RD commitment stays out).
    EXPECT_EQ(run(QStringLiteral("Despesa Realizada"), QStringLiteral("3.1.90.11.00"), 0),
              QStringLiteral("valor_empenhado=390.00 valor_liquidado=320.00 valor_realizado=270.00 | "
                             "valor_empenhado=400.00 valor_liquidado=400.00 valor_realizado=360.00"));
    // Entity 0 still sends two months of three texts, and no text names an entity.
    ASSERT_EQ(statements().size(), 6);
    for (const QString& sql : statements())
        EXPECT_FALSE(sql.contains(QStringLiteral("empresa"))) << sql.toStdString();
    // With no filter, the first text ends on the closing date and its trailing blank.
    EXPECT_TRUE(statements()[0].endsWith(QStringLiteral("A.DATAE <= '31.01.2009' ")));
}

TEST_F(ExpenseFiguresTest, AdditionalCreditCountsByDecreeDate) {
    // January: decree 1 gives 101 +600 and the extra-budgetary 103 +70 (entity 1), 102 +5 and
    // 108 +4 (entity 2); February: decree 2 gives 101 +40. Decree 3 is of 2008.
    EXPECT_EQ(run(QStringLiteral("Crédito Adicional da Despesa"), QStringLiteral("3.1.90.11.00"), 1),
              QStringLiteral("valor_creditoadicional=670.00 | valor_creditoadicional=40.00"));
    // %1 is the month number and %2 the entity filter, which applies to the allocation C. The year
    // comes from CADCLI, which shuts out decree 3 of 2008. There is no EXTRA condition, so the
    // extra-budgetary 103 counts for entity 1, and 108 counts when entity 2 is included.
    const QString credit = QStringLiteral(
        "SELECT COALESCE(SUM(A.VALOR),0) AS orcada FROM DESALD A INNER JOIN CADDECRETO B ON B.DECRETO = "
        "A.DECRETO "
        "INNER JOIN DESDIS C ON C.FICHA = A.FICHA WHERE EXTRACT(MONTH FROM B.DTLAN) IN ('%1') AND "
        "EXTRACT(YEAR FROM "
        "B.DTLAN) = (SELECT MEXER FROM CADCLI) AND C.BALCO_TCE = '3.1.90.11.00' %2");
    // Entity 1: 600 + 70 = 670 in January, 40 in February, one text per month.
    EXPECT_EQ(statements(), (QStringList{credit.arg("01", " and c.empresa = '1'"),
                                         credit.arg("02", " and c.empresa = '1'")}));
    // Entity 0 adds entity 2's 102 +5 and 108 +4, giving 679. In February 106's +8 is filed under
    // 3.1.90.11.99 and stays out.
    EXPECT_EQ(run(QStringLiteral("Crédito Adicional da Despesa"), QStringLiteral("3.1.90.11.00"), 0),
              QStringLiteral("valor_creditoadicional=679.00 | valor_creditoadicional=40.00"));
    // No filter: %2 is empty and the text ends on the code clause's blank.
    EXPECT_EQ(statements(), (QStringList{credit.arg("01", ""), credit.arg("02", "")}));
    // March: decree 4 (+1); the month end date plays no part.
    EXPECT_EQ(run(QStringLiteral("Crédito Adicional da Despesa"), QStringLiteral("3.1.90.11.00"), 1, 2),
              QStringLiteral("valor_creditoadicional=1.00 | valor_creditoadicional=0.00"));
    // Bimester 2 sends months 03 and 04; index 1 is April's text. Only the month number is tested,
    // never a day.
    EXPECT_EQ(statements()[1], credit.arg("04", " and c.empresa = '1'"));
}

TEST_F(ExpenseFiguresTest, AnnulmentsAreWrittenPositive) {
    // Entity 1: January annulment 50 of commitment 1001 (the annulment of the RD commitment and
    // the extra-budgetary one stay out), liquidation annulled 25; February 150 and 40.
    EXPECT_EQ(run(QStringLiteral("Despesa Anulada"), QStringLiteral("3.1.90.11.00"), 1),
              QStringLiteral(
                  "valor_cancelado=50.00 valor_anulado=25.00 | valor_cancelado=150.00 valor_anulado=40.00"));
    // %1 is the month, %2 its last day and %3 the entity filter. Commitment annulments are
    // negative VADEM rows whose PKEMPA is not an RD commitment, so 1005, which annuls RD 1003,
    // stays out. The EXTRA condition drops 1010 on allocation 103.
    const QString commitments = QStringLiteral(
        "SELECT COALESCE(SUM(A.VADEM),0) AS ANULADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
        "WHERE "
        "A.VADEM < 0 AND B.EXTRA = 'N' AND B.BALCO_TCE = '3.1.90.11.00' AND A.DATAE >= '01.%1.2009' AND "
        "A.PKEMPA "
        "NOT IN (SELECT Z.PKEMP FROM DESPES Z WHERE Z.TPEM = 'RD' ) AND A.DATAE <= '%2.%1.2009' %3");
    // Liquidation annulments are negative VIEWLIQ rows of non-RD commitments, so 1003's -99 stays
    // out. Its own alias C and order of conditions differ from the commitment text.
    const QString liquidations = QStringLiteral(
        "SELECT COALESCE(SUM(C.VADEM),0) AS ANULADO FROM VIEWLIQ C INNER JOIN DESPES A ON A.PKEMP = C.PKEMP "
        "INNER "
        "JOIN DESDIS B ON B.FICHA = A.FICHA WHERE C.VADEM < 0 AND B.EXTRA = 'N' AND B.BALCO_TCE = "
        "'3.1.90.11.00' "
        "AND C.DATAE >= '01.%1.2009' AND A.TPEM <> 'RD' AND C.DATAE <= '%2.%1.2009' %3");
    const QString filter = QStringLiteral(" and b.empresa = '1'");
    // For each month, the commitment text comes first, then the liquidation text.
    EXPECT_EQ(statements(),
              (QStringList{commitments.arg("01", "31", filter), liquidations.arg("01", "31", filter),
                           commitments.arg("02", "28", filter), liquidations.arg("02", "28", filter)}));
    // Entity 2 adds the liquidation annulled by 7 in January and the commitment annulled by 20 in
    // February.
    EXPECT_EQ(run(QStringLiteral("Despesa Anulada"), QStringLiteral("3.1.90.11.00"), 0),
              QStringLiteral(
                  "valor_cancelado=50.00 valor_anulado=32.00 | valor_cancelado=170.00 valor_anulado=40.00"));
    // In the entity-0 run these give 25 + 7 = 32 and 150 + 20 = 170. Entity 1017, which annuls RD
    // 1016, and 1015's -5 on extra-budgetary 108 stay out. The filter slot stays empty.
    EXPECT_EQ(statements(), (QStringList{commitments.arg("01", "31", ""), liquidations.arg("01", "31", ""),
                                         commitments.arg("02", "28", ""), liquidations.arg("02", "28", "")}));
}

TEST_F(ExpenseFiguresTest, BudgetCountsExtraBudgetaryAllocations) {
    // There is no EXTRA condition and no date: one figure from DESORC for the whole bimester.
    const QString budget = QStringLiteral(
        "SELECT COALESCE(SUM(A.DOTAC),0) AS ORCADA FROM DESORC A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
        "WHERE "
        "B.BALCO_TCE = '3.1.90.11.00' %1");
    // Entity 1: 1000, plus 250 from extra-budgetary 103, gives 1250.
    EXPECT_EQ(run(QStringLiteral("Despesa Orçamento"), QStringLiteral("3.1.90.11.00"), 1),
              QStringLiteral("valor_orcado=1250.00"));
    EXPECT_EQ(statements(), QStringList{budget.arg(QStringLiteral(" and b.empresa = '1'"))});
    // Entity 0 in bimester 6 adds 102's 500 and 108's 40, giving 1790. Allocations 106 and 107
    // carry other codes.
    EXPECT_EQ(run(QStringLiteral("Despesa Orçamento"), QStringLiteral("3.1.90.11.00"), 0, 6),
              QStringLiteral("valor_orcado=1790.00"));
    // No entity filter; the bimester does not enter the text.
    EXPECT_EQ(statements(), QStringList{budget.arg("")});
}

TEST_F(ExpenseFiguresTest, TitlesOfTheExpenseBlocksAreExact) {
    // Each title differs from a working one only in case, doubled blanks or a leading or trailing
    // blank. Trimming is not uniform across blocks: other tests show leading blanks accepted for
    // the asset-sale and legislative annulment titles.
    for (const char* title : {"despesa realizada", "Despesa Realizada ", "Despesa  Orçamento",
                              " Programação Financeira", "De Caráter Continuado Derivada das PPP "}) {
        // An empty result means no block was selected, and no statement may have been sent.
        EXPECT_EQ(run(QString::fromUtf8(title), QStringLiteral("3.1.90.11.00"), 1), QString()) << title;
        EXPECT_TRUE(statements().isEmpty()) << title;
    }
}

// ---- Financial programming and PPP

TEST_F(ExpenseFiguresTest, FinancialProgrammingWritesEveryEntity) {
    // Entity 1: schedule line 01.002.01 sums 100 + 10 (300 + 10 in December) and counts once
    // although two allocations share its branch and organ; line 01.002.02 adds 1.25 from
    // February. Entity 2: lines 02.001.01 and 02.001.02 have equal sums and both count (the
    // line code is part of the distinct row). Entity 3 has no line.
    const QString entity1 = QStringLiteral(
        "valor_mes1=110.00 valor_mes2=111.25 valor_mes3=111.25 valor_mes4=111.25 valor_mes5=111.25 "
        "valor_mes6=111.25 valor_mes7=111.25 valor_mes8=111.25 valor_mes9=111.25 valor_mes10=111.25 "
        "valor_mes11=111.25 valor_mes12=311.25");
    const QString entity2 = QStringLiteral(
        "valor_mes1=100.00 valor_mes2=100.00 valor_mes3=100.00 valor_mes4=100.00 valor_mes5=100.00 "
        "valor_mes6=100.00 valor_mes7=100.00 valor_mes8=100.00 valor_mes9=100.00 valor_mes10=100.00 "
        "valor_mes11=100.00 valor_mes12=100.00");
    // Entity 3's allocations share no branch and organ with any CRODES line, so every month reads
    // 0.
    const QString entity3 = QStringLiteral(
        "valor_mes1=0.00 valor_mes2=0.00 valor_mes3=0.00 valor_mes4=0.00 valor_mes5=0.00 valor_mes6=0.00 "
        "valor_mes7=0.00 valor_mes8=0.00 valor_mes9=0.00 valor_mes10=0.00 valor_mes11=0.00 valor_mes12=0.00");
    // Entity 0 writes one record per entity, in the order the entity list returns them, joined by
    // " | ".
    EXPECT_EQ(run(QStringLiteral("Programação Financeira"), QString(), 0),
              entity1 + QStringLiteral(" | ") + entity2 + QStringLiteral(" | ") + entity3);
    // The tipo and conta keep the last entity's administration kind and name.
    EXPECT_EQ(harness().tipo().value(), QStringLiteral("I"));
    EXPECT_EQ(harness().conta().value(), QStringLiteral("Instituto de Previdência"));
    // One periodicidade entry per entity record.
    EXPECT_EQ(harness().periodicidadeProperties(), (QList<int>{2, 2, 2}));

    const QString schedule = QStringLiteral(
        "SELECT DISTINCT B.EMPRESA, C.NOME, C.ADM, A.CODLO, (SELECT SUM(Z.VJANEIRO) FROM CRODES Z WHERE "
        "Z.CODLO = "
        "A.CODLO) AS "
        "JANEIRO, (SELECT SUM(Z.VFEVEREIRO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS FEVEREIRO, (SELECT "
        "SUM(Z.VMARCO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS MARCO, (SELECT SUM(Z.VABRIL) FROM CRODES Z "
        "WHERE "
        "Z.CODLO = A.CODLO) AS ABRIL, (SELECT SUM(Z.VMAIO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS MAIO, "
        "(SELECT "
        "SUM(Z.VJUNHO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS JUNHO, (SELECT SUM(Z.VJULHO) FROM CRODES Z "
        "WHERE "
        "Z.CODLO = A.CODLO) AS JULHO, (SELECT SUM(Z.VAGOSTO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS "
        "AGOSTO, "
        "(SELECT SUM(Z.VSETEMBRO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS SETEMBRO, (SELECT "
        "SUM(Z.VOUTUBRO) FROM "
        "CRODES Z WHERE Z.CODLO = A.CODLO) AS OUTUBRO, (SELECT SUM(Z.VNOVEMBRO) FROM CRODES Z WHERE Z.CODLO "
        "= "
        "A.CODLO) AS NOVEMBRO, (SELECT SUM(Z.VDEZEMBRO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS DEZEMBRO "
        "FROM "
        "CRODES A INNER JOIN DESDIS B ON B.PODER = A.PODER AND B.ORGAO = A.ORGAO INNER JOIN TABEMPRESA C ON "
        "C.EMPRESA = B.EMPRESA WHERE B.EMPRESA = '%1' ");
    // First the entity list, then one schedule text per entity, with %1 holding its number.
    EXPECT_EQ(statements(),
              (QStringList{QStringLiteral("SELECT * FROM TABEMPRESA  ORDER BY EMPRESA ASCENDING"),
                           schedule.arg(1), schedule.arg(2), schedule.arg(3)}));

    // One entity: one periodicidade, the same in every bimester.
    EXPECT_EQ(run(QStringLiteral("Programação Financeira"), QString(), 2, 5), entity2);
    // With one entity, the tipo and conta take entity 2's ADM and name.
    EXPECT_EQ(harness().tipo().value(), QStringLiteral("D"));
    EXPECT_EQ(harness().conta().value(), QStringLiteral("Câmara Municipal"));
    // The entity list is narrowed to entity 2, and a single schedule text follows it.
    EXPECT_EQ(statements(),
              (QStringList{
                  QStringLiteral("SELECT * FROM TABEMPRESA  where empresa = '2' ORDER BY EMPRESA ASCENDING"),
                  schedule.arg(2)}));
}

// Builds a manual packet in the shape the PPP block reads: an ENTIDADE field and eleven string
// fields ANO1 to ANO11, followed by the given ROW texts as they stand.
QByteArray partnershipFile(const QStringList& rows) {
    QByteArray packet =
        R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)"
        R"(<FIELD attrname="ENTIDADE" fieldtype="i4"/>)";
    // Eleven year fields, one for each of the eleven figures the block writes.
    for (int year = 1; year <= 11; ++year)
        packet +=
            QStringLiteral(R"(<FIELD attrname="ANO%1" fieldtype="string" WIDTH="20"/>)").arg(year).toUtf8();
    // Closes the field list before the rows, with empty PARAMS as in the health packet.
    packet += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (const QString& row : rows)
        packet += row.toUtf8();
    // Closes the row data and the packet after the last row.
    return packet + "</ROWDATA></DATAPACKET>";
}

TEST_F(ExpenseFiguresTest, PartnershipAmountsComeFromTheEntitysRecord) {
    // Also becomes the conta's value, as checked after the first run.
    const QString title = QStringLiteral("De Caráter Continuado Derivada das PPP");
    // Eleven zeros: the previous and current exercise, then exercises 01 to 09.
    const QString zeros = QStringLiteral(
        "valor_exercicioanterior=0.00 valor_exercicioatual=0.00 valor_exercicio01=0.00 "
        "valor_exercicio02=0.00 "
        "valor_exercicio03=0.00 valor_exercicio04=0.00 valor_exercicio05=0.00 valor_exercicio06=0.00 "
        "valor_exercicio07=0.00 valor_exercicio08=0.00 valor_exercicio09=0.00");
    // No file yet.
    EXPECT_EQ(run(title, QString(), 1), zeros);
    // Without the file no statement is sent and every figure is zero.
    EXPECT_EQ(harness().conta().value(), QStringLiteral("De Caráter Continuado Derivada das PPP"));
    EXPECT_TRUE(statements().isEmpty());

    // Entity 2 first in the file; amounts as typed on a Brazilian workstation.
    installation().writeFile(
        installation().dataDirectory() + QStringLiteral("karvo_ppp2008.xml"),
        partnershipFile(
            {QStringLiteral(
                 R"(<ROW ENTIDADE="2" ANO1="150,50" ANO2="1.000,25" ANO3="0" ANO4="3" ANO5="4" ANO6="5" )"
                 R"(ANO7="6" ANO8="7" ANO9="8" ANO10="9" ANO11="-10,5"/>)"),
             QStringLiteral(
                 R"(<ROW ENTIDADE="1" ANO1="1" ANO2="2" ANO3="3" ANO4="4" ANO5="5" ANO6="6" ANO7="7" )"
                 R"(ANO8="8" ANO9="9" ANO10="10" ANO11=" "/>)")}));
    // ANO1 goes to the previous exercise, ANO2 to the current one, and ANO3 to ANO11 to exercises
    // 01 to 09. "1.000,25" reads 1000.25 and "-10,5" reads -10.50.
    const QString entity2 = QStringLiteral(
        "valor_exercicioanterior=150.50 valor_exercicioatual=1000.25 valor_exercicio01=0.00 "
        "valor_exercicio02=3.00 "
        "valor_exercicio03=4.00 valor_exercicio04=5.00 valor_exercicio05=6.00 valor_exercicio06=7.00 "
        "valor_exercicio07=8.00 valor_exercicio08=9.00 valor_exercicio09=-10.50");
    // Entity 2 reads its own record, although it is the first one in the file.
    EXPECT_EQ(run(title, QString(), 2), entity2);
    EXPECT_EQ(run(title, QString(), 0), entity2) << "every entity: the first record of the file";
    // Entity 1's ANO11 is a single blank, read as 0.
    EXPECT_EQ(run(title, QString(), 1),
              QStringLiteral("valor_exercicioanterior=1.00 valor_exercicioatual=2.00 valor_exercicio01=3.00 "
                             "valor_exercicio02=4.00 valor_exercicio03=5.00 valor_exercicio04=6.00 "
                             "valor_exercicio05=7.00 valor_exercicio06=8.00 valor_exercicio07=9.00 "
                             "valor_exercicio08=10.00 valor_exercicio09=0.00"));
    // No record for the entity: zeros rather than the end of the run.
    EXPECT_EQ(run(title, QString(), 3), zeros);

    // A text that is no amount ends the run.
    installation().writeFile(installation().dataDirectory() + QStringLiteral("karvo_ppp2008.xml"),
                             partnershipFile({QStringLiteral(R"(<ROW ENTIDADE="1" ANO1="abc"/>)")}));
    // An amount that is no number throws Error, and its message is checked. Reaching ADD_FAILURE
    // means nothing was thrown. Only Error is caught, so another exception type fails the test.
    try {
        run(title, QString(), 1);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        // The message quotes the text as it was typed.
        EXPECT_EQ(error.message(), QStringLiteral("'abc' não é um valor de ponto flutuante válido"));
    }
    // Removes the file so the shared data directory is back to no PPP file; this test's first run
    // relies on that.
    QFile::remove(installation().dataDirectory() + QStringLiteral("karvo_ppp2008.xml"));
}

// Dots group thousands and the comma marks decimals. Blanks around the text are dropped and an
// empty text reads 0. A second comma or a currency sign throws Error.
TEST(TypedAmountTest, ReadsTheWorkstationsForm) {
    EXPECT_EQ(manual::amountFromTypedText(QStringLiteral("150,50")), 150.5);
    EXPECT_EQ(manual::amountFromTypedText(QStringLiteral("1.500,50")), 1500.5);
    EXPECT_EQ(manual::amountFromTypedText(QStringLiteral(" 0 ")), 0);
    EXPECT_EQ(manual::amountFromTypedText(QStringLiteral("-3")), -3);
    EXPECT_EQ(manual::amountFromTypedText(QString()), 0);
    EXPECT_THROW(manual::amountFromTypedText(QStringLiteral("12,3,4")), Error);
    EXPECT_THROW(manual::amountFromTypedText(QStringLiteral("R$ 10")), Error);
}

// ---- Asset sale, other pension-scheme expenses and legislative consolidation

TEST_F(ExpenseFiguresTest, AssetSaleAndOtherPensionExpenseOfTheBimester) {
    // %1 is the first month, %2 the last day and month of the bimester's second month, %3 the
    // group and %4 the entity filter. One text and one record per bimester, over the span from the
    // first day of its first month to the last day of its second.
    const QString applied = QStringLiteral(
        "select (coalesce(sum(a.dotac),0) + coalesce(sum(a.altdo),0)) as dotacao, coalesce(sum(a.liqmes),0) "
        "as "
        "liquidacao from despesa_nivel ('01.%1.2009','%2.2009') a inner join desdis b on b.ficha = a.ficha "
        "and "
        "b.grupo_tce = '%3' and b.cod_tce = '1.10' %4");
    // A leading blank still selects this block, as the bimester-2 run shows.
    const QString asset = QStringLiteral("Aplicação de Recursos da Alienação de Ativos");
    // Allocation 110: 3000 + 100 by decree 1; liquidated 400 in February, 100 in March.
    EXPECT_EQ(run(asset, QStringLiteral(" 1.10 "), 1, 1, QStringLiteral(" 204 ")),
              QStringLiteral("valor_atualizado=3100.00 valor_liquidado=400.00"));
    // Blanks around the tipo value and code are dropped before the text is built: " 204 " becomes
    // '204'.
    EXPECT_EQ(statements(), QStringList{applied.arg("01", "28.02", "204", " and b.empresa = '1'")});
    // Entity 0 adds allocation 111's 50, giving 3150; 111 has no liquidation.
    EXPECT_EQ(run(asset, QStringLiteral("1.10"), 0, 1, QStringLiteral("204")),
              QStringLiteral("valor_atualizado=3150.00 valor_liquidado=400.00"));
    EXPECT_EQ(statements(), QStringList{applied.arg("01", "28.02", "204", "")});
    // Bimester 2 has 110's liquidation of 100 on 05.03, and the updated figure is unchanged.
    EXPECT_EQ(run(QStringLiteral(" ") + asset, QStringLiteral("1.10"), 1, 2, QStringLiteral("204")),
              QStringLiteral("valor_atualizado=3100.00 valor_liquidado=100.00"));
    // Bimester 3 has no liquidation, yet the updated figure still includes January's decree of
    // +100.
    EXPECT_EQ(run(asset, QStringLiteral("1.10"), 1, 3, QStringLiteral("204")),
              QStringLiteral("valor_atualizado=3100.00 valor_liquidado=0.00"));
    // Bimester 3 spans 01.05 to 30.06.
    EXPECT_EQ(statements(), QStringList{applied.arg("05", "30.06", "204", " and b.empresa = '1'")});

    // Allocation 301 of entity 3: 2400 + 60; liquidated 600 in January.
    EXPECT_EQ(
        run(QStringLiteral("Demais Despesas RPPS"), QStringLiteral("1.10"), 3, 1, QStringLiteral("207")),
        QStringLiteral("valor_atualizado=2460.00 valor_liquidado=600.00"));
    // Entity 3's filter takes the entity number as given.
    EXPECT_EQ(statements(), QStringList{applied.arg("01", "28.02", "207", " and b.empresa = '3'")});
    // Entity 1 has no allocation under 207 / 1.10.
    EXPECT_EQ(
        run(QStringLiteral("Demais Despesas RPPS"), QStringLiteral("1.10"), 1, 1, QStringLiteral("207")),
        QStringLiteral("valor_atualizado=0.00 valor_liquidado=0.00"));
    // Entity 0 gives entity 3's figures, since only entity 3 has 207 / 1.10.
    EXPECT_EQ(
        run(QStringLiteral("Demais Despesas RPPS"), QStringLiteral("1.10"), 0, 1, QStringLiteral("207")),
        QStringLiteral("valor_atualizado=2460.00 valor_liquidado=600.00"));
    EXPECT_EQ(statements(), QStringList{applied.arg("01", "28.02", "207", "")});
    // The pension budget is the allocation alone, 2400, without the decree's 60.
    EXPECT_EQ(run(QStringLiteral("Orçamento Demais Despesas RPPS"), QStringLiteral("1.10"), 0, 1,
                  QStringLiteral("207")),
              QStringLiteral("valor_orcado=2400.00"));
    // Entity 0: no entity filter, so the text ends on the code clause's blank.
    EXPECT_EQ(statements(),
              QStringList{QStringLiteral(
                  "select (coalesce(sum(a.dotac),0)) as dotacao from despesa_nivel "
                  "('01.01.2009','28.02.2009') a inner join desdis b on b.ficha = a.ficha and b.grupo_tce "
                  "= '207' and b.cod_tce = '1.10' ")});
    // Entity 3 gives the same 2400.
    EXPECT_EQ(run(QStringLiteral("Orçamento Demais Despesas RPPS"), QStringLiteral("1.10"), 3, 1,
                  QStringLiteral("207")),
              QStringLiteral("valor_orcado=2400.00"));
}

TEST_F(ExpenseFiguresTest, CarriedAssetSaleBalanceIsTheSameInEveryBimester) {
    const QString title =
        QStringLiteral("Saldo Financeiro do Exercício Anterior a Aplicar da Alienação de Ativos");
    // Sum of SALDOINICIAL over TIPO 'AA' accounts: entity 1's account 20 holds 25000. Neither the
    // conta's code nor the bimester enters the text.
    EXPECT_EQ(run(title, QStringLiteral("3.00"), 1, 1), QStringLiteral("valor_realizado=25000.00"));
    EXPECT_EQ(statements(),
              QStringList{QStringLiteral(
                  "SELECT COALESCE(SUM(SALDOINICIAL),0) AS SALDO FROM DESCON WHERE TIPO = 'AA'  and "
                  "empresa = '1'")});
    // Bimester 6 gives the same figure, since the text carries no date.
    EXPECT_EQ(run(title, QStringLiteral("3.00"), 1, 6), QStringLiteral("valor_realizado=25000.00"));
    // Entity 0 adds entity 3's 100 for 25100. The 'FU' account 22 stays out.
    EXPECT_EQ(run(title, QStringLiteral("3.00"), 0, 4), QStringLiteral("valor_realizado=25100.00"));
    EXPECT_EQ(statements(),
              QStringList{QStringLiteral(
                  "SELECT COALESCE(SUM(SALDOINICIAL),0) AS SALDO FROM DESCON WHERE TIPO = 'AA' ")});
}

TEST_F(ExpenseFiguresTest, LegislativeFiguresIgnoreTheChosenEntity) {
    // Legislative allocations starting 3.1.90.11: 102 and 106 budgetary, 108 extra-budgetary.
    // January: committed, liquidated and paid 70 (the RD commitment 1016 and the extra-budgetary
    // 1015 stay out); February: 30 committed and liquidated, 25 paid, all on allocation 106.
    const QString realised = QStringLiteral(
        "valor_empenhado=70.00 valor_liquidado=70.00 valor_realizado=70.00 | "
        "valor_empenhado=30.00 valor_liquidado=30.00 valor_realizado=25.00");
    // Entities 0, 1 and 2 give the same figures.
    for (const int entity : {0, 1, 2}) {
        EXPECT_EQ(run(kLegislative + QStringLiteral(" Realizada"), QStringLiteral("3.1.90.11.00"), entity),
                  realised)
            << entity;
    }
    // The text matches the first nine characters of the code with LIKE instead of the exact code,
    // and kLegislativeCondition replaces the entity filter.
    const QStringList january{
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VADEM),0) AS EMPENHADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = "
            "A.FICHA WHERE A.VADEM > 0 AND B.EXTRA = 'N' AND A.TPEM <> 'RD' AND B.BALCO_TCE LIKE "
            "'3.1.90.11%' AND A.DATAE >= '01.01.2009' AND A.DATAE <= '31.01.2009' ") +
            kLegislativeCondition,
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = "
            "A.PKEMP INNER JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE LIKE '3.1.90.11%' AND "
            "B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.VADEM > 0 AND A.DATAE >= '01.01.2009' AND A.DATAE <= "
            "'31.01.2009' ") +
            kLegislativeCondition,
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VAPAG),0) AS REALIZADO FROM VIEWVAPAG A INNER JOIN DESPES D ON D.PKEMP "
            "= A.PKEMP INNER JOIN DESDIS B ON B.FICHA = D.FICHA WHERE B.BALCO_TCE LIKE '3.1.90.11%' AND "
            "B.EXTRA = 'N' AND D.TPEM <> 'RD' AND A.VAPAG > 0 AND A.DTPAG >= '01.01.2009' AND A.DTPAG <= "
            "'31.01.2009' ") +
            kLegislativeCondition};
    // February's three texts repeat January's with only the dates changed.
    EXPECT_EQ(statements(), withSecondMonth(january));

    // The title with one blank before "Realizada" is not the court's.
    EXPECT_EQ(run(kLegislative + QStringLiteral("Realizada"), QStringLiteral("3.1.90.11.00"), 0), QString());

    // Credits: 102 +5 and the extra-budgetary 108 +4 in January, 106 +8 in February.
    for (const int entity : {0, 1}) {
        // 9 in January and 8 in February, whatever the entity.
        EXPECT_EQ(
            run(kLegislative + QStringLiteral("Crédito Adicional"), QStringLiteral("3.1.90.11.00"), entity),
            QStringLiteral("valor_creditoadicional=9.00 | valor_creditoadicional=8.00"))
            << entity;
    }
    // As with the other credits, there is no EXTRA condition. The entity condition is on C, the
    // allocation's alias in this text.
    const QString credit = QStringLiteral(
        "SELECT COALESCE(SUM(A.VALOR),0) AS orcada FROM DESALD A INNER JOIN CADDECRETO B ON "
        "B.DECRETO = A.DECRETO INNER JOIN DESDIS C ON C.FICHA = A.FICHA WHERE EXTRACT(MONTH FROM "
        "B.DTLAN) IN ('%1') AND EXTRACT(YEAR FROM B.DTLAN) = (SELECT MEXER FROM CADCLI) AND "
        "C.BALCO_TCE LIKE '3.1.90.11%' AND C.EMPRESA IN (SELECT TABEMPRESA.EMPRESA FROM "
        "TABEMPRESA WHERE TABEMPRESA.TIPO = 2) ");
    // One text per month.
    EXPECT_EQ(statements(),
              (QStringList{credit.arg(QStringLiteral("01")), credit.arg(QStringLiteral("02"))}));

    // Annulments, positive: January the liquidation of 1008 annulled by 7 (the annulment of the
    // RD commitment stays out), February the commitment 1008 annulled by 20.
    for (const int entity : {0, 3}) {
        // Blanks before and after the title are accepted here, and entity 3 changes nothing.
        EXPECT_EQ(run(QStringLiteral(" ") + kLegislative + QStringLiteral("Anulada "),
                      QStringLiteral("3.1.90.11.00"), entity),
                  QStringLiteral(
                      "valor_cancelado=0.00 valor_anulado=7.00 | valor_cancelado=20.00 valor_anulado=0.00"))
            << entity;
    }
    // The same texts as the entity annulments, with the LIKE prefix and kLegislativeCondition.
    const QStringList annulledInJanuary{
        QStringLiteral(
            "SELECT COALESCE(SUM(A.VADEM),0) AS ANULADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA "
            "= A.FICHA WHERE A.VADEM < 0 AND B.EXTRA = 'N' AND B.BALCO_TCE LIKE '3.1.90.11%' AND "
            "A.DATAE >= '01.01.2009' AND A.PKEMPA NOT IN (SELECT Z.PKEMP FROM DESPES Z WHERE Z.TPEM = "
            "'RD' ) AND A.DATAE <= '31.01.2009' ") +
            kLegislativeCondition,
        QStringLiteral(
            "SELECT COALESCE(SUM(C.VADEM),0) AS ANULADO FROM VIEWLIQ C INNER JOIN DESPES A ON A.PKEMP "
            "= C.PKEMP INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE C.VADEM < 0 AND B.EXTRA = 'N' AND "
            "B.BALCO_TCE LIKE '3.1.90.11%' AND C.DATAE >= '01.01.2009' AND A.TPEM <> 'RD' AND C.DATAE "
            "<= '31.01.2009' ") +
            kLegislativeCondition};
    // February's texts differ only in dates.
    EXPECT_EQ(statements(), withSecondMonth(annulledInJanuary));

    // Budget: 500 + 80 + 40 (allocation 107, code 3.1.90.13.00, stays out).
    EXPECT_EQ(run(kLegislative + QStringLiteral("Orçamento"), QStringLiteral("3.1.90.11.00"), 0),
              QStringLiteral("valor_orcado=620.00"));
    // Entity 1 gives the same 620.
    EXPECT_EQ(run(kLegislative + QStringLiteral("Orçamento"), QStringLiteral("3.1.90.11.00"), 1),
              QStringLiteral("valor_orcado=620.00"));
    // There is no EXTRA condition, so 108's 40 counts.
    EXPECT_EQ(statements(),
              QStringList{QStringLiteral(
                              "SELECT COALESCE(SUM(A.DOTAC),0) AS ORCADA FROM DESORC A INNER JOIN DESDIS B "
                              "ON B.FICHA = A.FICHA WHERE B.BALCO_TCE LIKE '3.1.90.11%' ") +
                          kLegislativeCondition});
}

TEST_F(ExpenseFiguresTest, LegislativeCodePrefixIsNineCharacters) {
    // Cut to nine characters.
    EXPECT_EQ(legislativeCodePrefix(QStringLiteral("3.1.90.11.00")), QStringLiteral("3.1.90.11"));
    // A code shorter than nine characters is kept whole.
    EXPECT_EQ(legislativeCodePrefix(QStringLiteral("3.1")), QStringLiteral("3.1"));
    // A shorter code widens the match: 3.1.90.1 takes 3.1.90.13.00 (90) as well.
    EXPECT_EQ(run(kLegislative + QStringLiteral("Orçamento"), QStringLiteral("3.1.90.1"), 0),
              QStringLiteral("valor_orcado=710.00"));
    // The shorter prefix goes into LIKE as given.
    EXPECT_TRUE(statements()[0].contains(QStringLiteral("LIKE '3.1.90.1%' ")));
}

}  // namespace
