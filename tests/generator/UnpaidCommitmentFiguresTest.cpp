/*
 * Checks the figures and SQL that UnpaidCommitmentFigures produces for each "Restos à Pagar"
 * title, by running it through a BlockHarness over a TestInstallation seeded once with kRows. Each
 * check sets the bimester and entity on the shared harness, runs a new family object for one
 * title, and compares the returned "name=value" string. Some tests also read the SQL the harness
 * recorded, which the tests treat as the statements of the latest run. Within a returned string, "
 * | " separates the groups that follow the months of the bimester. Entity 0 means every entity: no
 * EMPRESA condition is sent.
 */
#include <gtest/gtest.h>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "generator/UnpaidCommitmentFigures.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Restos allocations 190 (entity 1) and 390 (entity 3), account 321101, court group 01 / code
// 1.100.300; 104 is an ordinary allocation with the same codes. Commitments of 2008 carried:
// 1001 (education, liquidated in 2008), 1002 (health, liquidated in February 2009), 1003
// (liquidated in 2008 by the commitment only), 1004 (never liquidated), 1005 (pension, sub 1
// liquidated in 2008, sub 2 in January), 1006 (on the ordinary allocation), 1007 (another court
// code), 1008 (education, inscribed for entity 3). Annulments 1101 to 1104. Commitments 1201 to
// 1206 are inscribed at the end of 2009; FRESPA 8101 to 8104 are the 2008 inscriptions.
// Every figure below is worked out from these rows by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto', 8, 'I');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO, DOTAC, GRUPO_TCE, COD_TCE) VALUES (190, '01', '002', '01', 1, 'S', '321101', 0, '01', '1.100.300');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO, DOTAC, GRUPO_TCE, COD_TCE) VALUES (390, '03', '001', '01', 3, 'S', '321101', 0, '01', '1.100.300');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (104, '01', '003', '01', 1, 1000, '01', '1.100.300');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC) VALUES (102, '01', '002', '01', 1, 24000);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1001, 1, 'OR', NULL, 8101, '2008-11-14', 190, 4000, '2008-12-10', '12.361.0003.2003.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1002, 2, 'OR', NULL, 8102, '2008-12-01', 190, 3000, '2009-02-10', '10.301.0004.2004.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1003, 3, 'OR', NULL, NULL, '2008-10-01', 190, 700, '2008-11-30', '04.122.0002.2002.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1004, 4, 'OR', NULL, NULL, '2008-10-02', 190, 200, NULL, '04.122.0002.2002.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1005, 5, 'OR', NULL, 8103, '2008-12-05', 390, 2100, NULL, '09.272.0005.2005.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1006, 6, 'OR', NULL, NULL, '2008-10-03', 104, 1000, '2008-12-01', '12.361.0003.2003.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1007, 7, 'OR', NULL, NULL, '2008-10-04', 190, 77, NULL, '04.122.0002.2002.0001', '01', '1.100.400');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1008, 8, 'OR', NULL, 8104, '2008-11-01', 190, 350, NULL, '12.361.0003.2003.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1101, 11, 'AN', 1001, NULL, '2009-01-25', 190, -200, NULL, '12.361.0003.2003.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1102, 12, 'AN', 1002, NULL, '2009-02-05', 190, -200, NULL, '10.301.0004.2004.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1103, 13, 'AN', 1004, NULL, '2009-02-10', 190, -50, NULL, '12.361.0003.2003.0001', '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, PKEMPR, DATAE, FICHA, VADEM, DTLIQ, CFPRO_ANT, GRUPO_TCE, COD_TCE) VALUES (1104, 14, 'AN', 1007, NULL, '2009-01-15', 190, -30, NULL, '10.301.0004.2004.0001', '01', '1.100.400');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, GRUPO_TCE, COD_TCE) VALUES (1201, 21, 'OR', '2009-12-05', 102, 2000, '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, GRUPO_TCE, COD_TCE) VALUES (1202, 22, 'OR', '2009-12-05', 102, 1000, '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, GRUPO_TCE, COD_TCE) VALUES (1203, 23, 'OR', '2009-12-05', 102, 400, '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, GRUPO_TCE, COD_TCE) VALUES (1204, 24, 'OR', '2009-12-05', 102, 30, '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, GRUPO_TCE, COD_TCE) VALUES (1205, 25, 'OR', '2009-12-05', 102, 70, '01', '1.100.300');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, GRUPO_TCE, COD_TCE) VALUES (1206, 26, 'OR', '2009-12-05', 102, 60, '01', '1.100.300');
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (1001, 1, 1, '2008-12-10', 4000);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (1002, 1, 1, '2009-02-10', 2800);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (1004, 2, 2, '2008-12-20', -50);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (1005, 1, 1, '2008-12-10', 1500);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (1005, 2, 2, '2009-01-10', 600);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (1, 1001, 1, '2008-12-10', 4000);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (2, 1002, 1, '2009-02-10', 2800);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (3, 1005, 1, '2008-12-10', 1500);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (4, 1005, 2, '2009-01-10', 600);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (5, 1006, 1, '2008-12-01', 1000);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (1, 1001, 1, '2009-01-20', 500);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (2, 1002, 1, '2009-02-15', 2800);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (3, 1003, 1, '2009-01-25', 300);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (4, 1004, 1, '2009-02-05', 90);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (5, 1005, 1, '2009-01-20', 1500);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (6, 1005, 2, '2009-01-22', 600);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (7, 1006, 1, '2009-01-20', 1000);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (8, 1007, 1, '2009-01-20', 77);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (9, 1001, 1, '2009-03-20', 250);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (8101, 4000, 0, 'S', 'N', '2008-12-31', '12.361.0003.2003.0001', '12.361.0003.2003.0001', 1);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (8102, 0, 3000, 'S', 'N', '2008-12-31', '10.301.0004.2004.0001', '10.301.0004.2004.0001', 1);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (8103, 1500, 0, 'S', 'N', '2008-12-31', '09.272.0005.2005.0001', '09.272.0005.2005.0001', 3);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (8104, 100, 250, 'S', 'N', '2008-11-30', '12.361.0003.2003.0001', '12.361.0003.2003.0001', 3);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (1201, 500, 0, 'S', 'N', '2009-12-31', '04.122.0002.2002.0001', '04.122.0002.2002.0001', 1);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (1202, 0, 1000, 'S', 'N', '2009-12-31', '12.361.0003.2003.0001', '12.361.0003.2003.0001', 1);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (1203, 0, 400, 'N', 'N', '2009-12-31', '10.301.0004.2004.0001', '10.301.0004.2004.0001', 1);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (1204, 30, 0, 'E', 'S', '2009-12-31', '04.122.0002.2002.0001', '04.122.0002.2002.0001', 1);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (1205, 70, 0, 'F', 'N', '2009-12-31', '09.272.0005.2005.0001', '09.272.0005.2005.0001', 3);
INSERT INTO FRESPA (PKEMP, PROCESSADO, NPROCESSADO, INSC, EXTRA, DATAE, CFPRO_ANT, CFPRO, EMPRESA) VALUES (1206, 0, 60, 'F', 'N', '2009-12-31', '04.122.0002.2002.0001', '04.122.0002.2002.0001', 1);
)");

// Fixture whose installation and harness are static, so all tests of the suite query one database
// built from kRows; every figure in the tests assumes those rows are unchanged.
class UnpaidCommitmentFiguresTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test; the harness is constructed from the installation,
    // so the installation has to exist first.
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    // Deletes in the reverse order of creation, harness before the installation it was built from.
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }

    // The default code carries surrounding blanks that are trimmed before use: the recorded SQL
    // compares COD_TCE with '1.100.300', and a call that passes "1.100.400" without blanks works
    // the same way.
    static QString run(const QString& opcao, int entity, int bimester = 1,
                       const QString& code = QStringLiteral(" 1.100.300 ")) {
        // The harness is shared, so every call sets the period again; otherwise a run would
        // inherit the bimester and entity of whichever run came before it.
        harness_->setPeriod(bimester, entity);
        // A new family object is built on every call, so no object from an earlier title or period
        // is reused.
        UnpaidCommitmentFigures family;
        // The group " 01 " is trimmed like the code and appears as GRUPO_TCE = '01' in the SQL.
        return harness_->run(family, test::ContaPlace::of(QStringLiteral("Restos à Pagar"), opcao, code,
                                                          QStringLiteral(" 01 "), QStringLiteral("1")));
    }
    // Returns the harness's record by reference, so a later run() changes what a held reference
    // shows; the tests read it straight after the run they check.
    static const QStringList& statements() { return harness_->statements(); }

private:
    // Inline static members need no out-of-class definition; they stay null outside the suite's
    // lifetime.
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

// One expected figure line: a title, an entity (0 for all), a bimester and the exact string run()
// must return.
struct FigureCase {
    const char* opcao;
    int entity;
    // Bimester 1 covers January and February, 2 covers March and April, and 6 covers November and
    // December, as the cases below trace.
    int bimester;
    const char* expected;
};

// The callback takes three arguments because a default argument is not part of a function's type;
// the tests pass lambdas around run() so that the default code is still applied.
void expectFigures(const std::initializer_list<FigureCase>& cases,
                   const std::function<QString(const QString&, int, int)>& run) {
    // Uses EXPECT rather than ASSERT so that every case is checked, and streams the title, entity
    // and bimester so a failure names the case that broke.
    for (const FigureCase& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.opcao), c.entity, c.bimester), QString::fromUtf8(c.expected))
            << c.opcao << " entity " << c.entity << " bimester " << c.bimester;
}

// The exact title with no blanks around it; a padded copy of this title returns an empty string,
// as the last test shows.
const char* const kSettled = "Restos à Pagar Realizado - Baixa";

// Payments are split by whether their sub-commitment was liquidated before 2009 (processed) or in
// 2009 (not processed). Bimester 2 of entity 1 yields only March's 250 on 1001, and April's group
// is all zeros. Entity 0 adds entities 1 and 3: 800 + 1500 = 2300 processed, and 600 not
// processed.
TEST_F(UnpaidCommitmentFiguresTest, SettledSplitsProcessedAndNotProcessedBySubCommitment) {
    // January, entity 1: 500 of 1001 (liquidated in 2008) and 300 of 1003 (its commitment
    // liquidated in 2008) processed; 200 annulled of 1001. February: 2800 of 1002 liquidated in
    // 2009 not processed, 200 of its annulment; 50 of the 2008 sub-commitment of 1004 annulled;
    // 90 paid on 1004 counts nowhere. The ordinary allocation and the other court code stay out.
    expectFigures(
        {
            {kSettled, 1, 1,
             "valor_processado=800.00 valor_processadocancelado=200.00 valor_naoprocessado=0.00 "
             "valor_naoprocessadocancelado=0.00 | valor_processado=0.00 valor_processadocancelado=50.00 "
             "valor_naoprocessado=2800.00 valor_naoprocessadocancelado=200.00"},
            // 1005 of entity 3: sub 1 liquidated in 2008, sub 2 in January 2009.
            {kSettled, 3, 1,
             "valor_processado=1500.00 valor_processadocancelado=0.00 valor_naoprocessado=600.00 "
             "valor_naoprocessadocancelado=0.00 | valor_processado=0.00 valor_processadocancelado=0.00 "
             "valor_naoprocessado=0.00 valor_naoprocessadocancelado=0.00"},
            {kSettled, 0, 1,
             "valor_processado=2300.00 valor_processadocancelado=200.00 valor_naoprocessado=600.00 "
             "valor_naoprocessadocancelado=0.00 | valor_processado=0.00 valor_processadocancelado=50.00 "
             "valor_naoprocessado=2800.00 valor_naoprocessadocancelado=200.00"},
            {kSettled, 1, 2,
             "valor_processado=250.00 valor_processadocancelado=0.00 valor_naoprocessado=0.00 "
             "valor_naoprocessadocancelado=0.00 | valor_processado=0.00 valor_processadocancelado=0.00 "
             "valor_naoprocessado=0.00 valor_naoprocessadocancelado=0.00"},
        },
        [](const QString& opcao, int entity, int bimester) { return run(opcao, entity, bimester); });
}

// Checks the order and exact text of the SQL for entity 1 in bimester 1.
TEST_F(UnpaidCommitmentFiguresTest, SettledStatementsOfOnePayment) {
    // Only the recorded statements matter here, so the returned figures are ignored.
    run(QString::fromUtf8(kSettled), 1);
    // January's candidates (1001 and 1003), each with its checks, then the two cancellations.
    const QStringList& sent = statements();
    // ASSERT stops the test before sent[4] is indexed when fewer statements were recorded.
    ASSERT_GE(sent.size(), 5);
    // Candidate payments of the month, grouped by commitment and sub-commitment. The BALCO prefix
    // 3211 leaves out allocation 104, which has no BALCO, and COD_TCE leaves out 1007. This leaves
    // 500 on 1001 and 300 on 1003.
    EXPECT_EQ(
        sent[0],
        QStringLiteral(
            "SELECT A.PKEMP,A.NUMSUB,COALESCE(SUM(A.VAPAG),0) AS PROCESSADO_PAGO FROM VIEWVAPAG A INNER "
            "JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE "
            "EXTRACT(MONTH FROM A.DTPAG) = '01' AND A.VAPAG > 0 AND EXTRACT(YEAR FROM A.DTPAG) = (SELECT "
            "MEXER FROM CADCLI) AND SUBSTRING(C.BALCO FROM 1 FOR 4) = '3211' AND B.GRUPO_TCE = '01' AND "
            "B.COD_TCE = '1.100.300'  AND C.EMPRESA = '1' GROUP BY A.PKEMP,A.NUMSUB"));
    // A payment counts as processed when its sub-commitment has a positive liquidation dated
    // before the exercise; 1001 sub 1 was liquidated in December 2008. sent[2], left unchecked,
    // sits between this check and the one on 1003.
    EXPECT_EQ(sent[1],
              QStringLiteral("SELECT * FROM VIEWLIQ WHERE PKEMP = '1001' AND NUMSUB = '1' AND VADEM > 0 "
                             "AND EXTRACT(YEAR FROM DATAE) < (SELECT MEXER FROM CADCLI)"));
    // 1003 has no liquidation of its own: its commitment is asked next.
    EXPECT_EQ(sent[3],
              QStringLiteral("SELECT * FROM DESPES WHERE PKEMP = '1003' AND VADEM > 0 AND EXTRACT(YEAR "
                             "FROM DTLIQ) < (SELECT MEXER FROM CADCLI)"));
    // Processed cancellations: annulments in the month whose annulled commitment has a negative
    // sub-commitment from before the exercise. In February this form finds 1103, because 1004 has
    // -50 dated December 2008; with the sign flipped that gives 50.
    EXPECT_EQ(
        sent[4],
        QStringLiteral(
            "SELECT COALESCE(SUM((B.VADEM * -1)),0) AS PROCESSADO_CANCELADO FROM DESPES A INNER JOIN DESSUB "
            "B ON B.PKEMP = A.PKEMPA INNER JOIN DESDIS C ON C.FICHA = A.FICHA WHERE A.VADEM < 0 AND "
            "B.VADEM < 0 AND EXTRACT(YEAR FROM B.DATAE) < (SELECT MEXER FROM CADCLI) AND A.DTLIQ IS NULL "
            "AND EXTRACT(MONTH FROM A.DATAE) = '01' AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM "
            "CADCLI) AND SUBSTRING(C.BALCO FROM 1 FOR 4) = '3211' AND A.GRUPO_TCE = '01' AND A.COD_TCE = "
            "'1.100.300'  AND C.EMPRESA = '1' "));
    // Cancellations that are not processed join the annulled commitment and require its DTLIQ in
    // the exercise. In February 1102 annuls 1002, which was liquidated on 2009-02-10, giving 200;
    // the codes are taken from the commitment B, not from the annulment.
    EXPECT_TRUE(sent.contains(
        QStringLiteral("SELECT COALESCE(SUM((A.VADEM * -1)), 0) AS NAO_PROCESSADO_CANCELADO FROM DESPES A "
                       "INNER JOIN DESPES B ON "
                       "B.PKEMP = A.PKEMPA AND B.DTLIQ IS NOT NULL INNER JOIN DESDIS C ON C.FICHA = A.FICHA "
                       "WHERE A.VADEM < 0 "
                       "AND EXTRACT(YEAR FROM B.DTLIQ) = (SELECT MEXER FROM CADCLI) AND EXTRACT(MONTH FROM "
                       "A.DATAE) = '02' AND "
                       "EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND SUBSTRING(C.BALCO FROM 1 "
                       "FOR 4) = '3211' AND "
                       "B.GRUPO_TCE = '01' AND B.COD_TCE = '1.100.300'  AND C.EMPRESA = '1' ")));
}

// Covers the inscription titles. "Atual" takes 2009's FRESPA rows, and the education and health
// titles take 2008's rows by the CFPRO_ANT prefix (12 and 10). "Anteriores" takes inscriptions
// dated in a month of the bimester before the exercise. For entity 0 in bimester 6 that is 4000
// (8101) + 1500 (8103) + 100 (8104, November) = 5600.
TEST_F(UnpaidCommitmentFiguresTest, InscriptionsOfTheExerciseAndOfEarlierOnes) {
    expectFigures(
        {
            // 500 processed ('S'; the extra-budgetary 30 stays out), 1000 not processed with
            // funds, 400 ('N') and 60 ('F') without.
            {"Restos à Pagar Inscritos no Final do Exercício Atual", 1, 1,
             "valor_processado=500.00 valor_naoprocessado=1000.00 valor_insuficienciafinanceira=460.00"},
            {"Restos à Pagar Inscritos no Final do Exercício Atual", 0, 1,
             "valor_processado=570.00 valor_naoprocessado=1000.00 valor_insuficienciafinanceira=460.00"},
            // Education of 2008 by the inscription's entity: 8101 for entity 1, 8104 for entity 3.
            {"Restos à Pagar Realizado - Educação Inscrito", 1, 1,
             "valor_processado=4000.00 valor_naoprocessado=0.00"},
            {"Restos à Pagar Realizado - Educação Inscrito", 3, 1,
             "valor_processado=100.00 valor_naoprocessado=250.00"},
            {"Restos à Pagar Realizado - Saúde Inscrito", 1, 1,
             "valor_processado=0.00 valor_naoprocessado=3000.00 valor_insuficienciafinanceira=400.00"},
            // Inscribed in a month of the bimester of an earlier exercise: December and November 2008.
            {"Restos à Pagar de Exercícios Anteriores", 1, 6, "valor_processado=4000.00"},
            {"Restos à Pagar de Exercícios Anteriores", 0, 6, "valor_processado=5600.00"},
            {"Restos à Pagar de Exercícios Anteriores", 1, 1, "valor_processado=0.00"},
            {" Restos à Pagar da Aplicação de Recursos da Alienação de Ativos ", 3, 1,
             "valor_naoprocessado=250.00"},
            {"Restos à Pagar Inscritos de Despesas com Pessoal ", 0, 1, "valor_naoprocessado=250.00"},
        },
        [](const QString& opcao, int entity, int bimester) { return run(opcao, entity, bimester); });
    // Runs entity 1 again so the statements checked below belong to this title alone.
    run(QStringLiteral("Restos à Pagar Inscritos no Final do Exercício Atual"), 1);
    // The second statement, for the not-processed amount: INSC='S', a positive NPROCESSADO and
    // EXTRA='N'. Here the entity is taken from FRESPA's own EMPRESA, not from the allocation.
    EXPECT_EQ(statements()[1],
              QStringLiteral(
                  "SELECT COALESCE(SUM(A.NPROCESSADO),0) NPROCESSADO FROM FRESPA A INNER JOIN DESPES B ON "
                  "B.PKEMP = "
                  "A.PKEMP WHERE A.INSC='S' AND NPROCESSADO > 0  AND EXTRA='N' AND B.GRUPO_TCE = '01' AND "
                  "B.COD_TCE = '1.100.300'  AND A.EMPRESA = '1' "));
}

// Education's balance counts every pre-exercise inscription linked through PKEMPR, with no month
// condition: 8101 gives 4000 and 8104 gives 100. Cancellations count annulments with CFPRO_ANT
// prefix 12 in the bimester's months: 1101 gives 200 and 1103 gives 50. Health reports one
// cancellation group per month.
TEST_F(UnpaidCommitmentFiguresTest, EducationAndHealthCancellations) {
    expectFigures(
        {
            // Education: 4000 + 100 owed on entity 1's allocation; 200 and 50 cancelled.
            {"Restos à Pagar - Educação Saldo e Cancelado", 1, 1,
             "valor_processado=4100.00 valor_cancelado=250.00"},
            {"Restos à Pagar - Educação Saldo e Cancelado", 3, 1,
             "valor_processado=0.00 valor_cancelado=0.00"},
            // Health: 200 in February; January's 30 carries another court code on the commitment.
            {"Restos à Pagar - Saúde Cancelado", 1, 1, "valor_cancelado=0.00 | valor_cancelado=200.00"},
        },
        [](const QString& opcao, int entity, int bimester) { return run(opcao, entity, bimester); });
    // With the other court code, January's 1104 (30, prefix 10) is counted, and February has
    // nothing under that code.
    EXPECT_EQ(run(QStringLiteral("Restos à Pagar - Saúde Cancelado"), 0, 1, QStringLiteral("1.100.400")),
              QStringLiteral("valor_cancelado=30.00 | valor_cancelado=0.00"));

    // The balance restricts the allocation C, the cancellations the allocation B.
    run(QStringLiteral("Restos à Pagar - Educação Saldo e Cancelado"), 3);
    // The education balance filters the entity through allocation C, which is joined via the
    // commitment. The cancellations filter it through allocation B with EXTRACT(MONTH) in ('01',
    // '02'). For entity 3 both are zero, because allocation 390 carries only 1005, whose function
    // prefix is 09.
    EXPECT_EQ(
        statements(),
        (QStringList{
            QStringLiteral(
                "SELECT SUM(A.PROCESSADO) AS PROCESSADO, SUM(A.NPROCESSADO) AS NPROCESSADO FROM FRESPA A "
                "INNER JOIN DESPES B ON B.PKEMPR = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE "
                "EXTRACT(YEAR FROM A.DATAE) < (SELECT MEXER FROM CADCLI) AND SUBSTRING(A.CFPRO_ANT FROM 1 "
                "FOR "
                "2) = '12' AND B.GRUPO_TCE = '01' AND B.COD_TCE = '1.100.300'  AND C.EMPRESA = '3' "),
            QStringLiteral(
                "SELECT COALESCE(SUM(A.VADEM),0) * -1 AS CANCELADO FROM DESPES A INNER JOIN DESDIS B ON "
                "B.FICHA = A.FICHA WHERE SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' AND A.VADEM < 0 AND "
                "EXTRACT(MONTH FROM A.DATAE) in ('01', '02') AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER "
                "FROM CADCLI) AND SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2) = '12' AND B.GRUPO_TCE = '01' AND "
                "B.COD_TCE = '1.100.300'  AND B.EMPRESA = '3' ")}));
    // Entity 0, so no EMPRESA condition appears in the statement checked below.
    run(QStringLiteral("Restos à Pagar - Saúde Cancelado"), 0);
    // Health cancellations take their court codes from the annulment A itself, not from the
    // allocation. The checked statement covers February only, matching the health title's one
    // group per month.
    EXPECT_EQ(statements()[1],
              QStringLiteral(
                  "SELECT COALESCE(SUM(A.VADEM),0) * -1 AS CANCELADO FROM DESPES A INNER JOIN DESDIS B ON "
                  "B.FICHA = A.FICHA WHERE SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' AND A.VADEM < 0 AND "
                  "EXTRACT(MONTH FROM A.DATAE) = '02' AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM "
                  "CADCLI) AND SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2) = '10' AND A.GRUPO_TCE = '01' AND "
                  "A.COD_TCE = '1.100.300'  "));
}

// A title is matched exactly, blanks included, unless it is one of the titles that accept
// surrounding blanks.
TEST_F(UnpaidCommitmentFiguresTest, OnlyTheLastThreeTitlesAllowSurroundingBlanks) {
    // The settled title with a trailing blank returns an empty string instead of figures.
    EXPECT_EQ(run(QStringLiteral("Restos à Pagar Realizado - Baixa "), 1), QString());
    EXPECT_EQ(run(QStringLiteral(" Restos à Pagar - Saúde Cancelado"), 1), QString());
    // A title that is not recognised sends no SQL at all; the list is empty after the run just
    // above.
    EXPECT_TRUE(statements().isEmpty());
    // This title is accepted with blanks on both sides and gives the same 5600 as the entity-0,
    // bimester-6 case above.
    EXPECT_EQ(run(QStringLiteral("  Restos à Pagar de Exercícios Anteriores "), 0, 6),
              QStringLiteral("valor_processado=5600.00"));
}

}  // namespace
