/*
 * Checks the debt block against hand-worked figures and against the exact SQL it issues. The suite
 * shares one installation and one harness, whose statements() shows the last run's statements. The
 * installation holds the 2009 database from kRows and a previous-exercise 2008 database from
 * kPreviousRows. One test builds its own installation without a previous database, so the previous
 * pension debt comes from a typed XML packet instead. Each run sets bimester and entity, names a
 * cadastro, opcao and court code, and compares the rendered name=value text; bimester b covers
 * months 2b−1 and 2b, and entity 0 adds no entity filter.
 */
#include <gtest/gtest.h>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "common/Error.h"
#include "generator/DebtFigures.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Entity 1 executive, 2 legislative, 3 and 4 pension scheme (type 8). Debt movements of January
// and February, one of March (second bimester) and one of 2008 (never counted). Restos paid to
// the pension scheme: allocation 390 (entity 3) and 190 (entity 1), both account 321101.
// Amortisation allocations 210 / 1.10: 108 (entity 1, budget 24000), 109 (entity 1, opened
// without appropriation), 208 (entity 2, budget 1000), 209 (entity 2, without appropriation);
// 110 has another court code. Every figure below is worked out from these rows by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto', 8, 'I');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (4, 'Fundo de Previdência', 8, 'I');
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (1, '2009-01-10', '341101', 250, 1000, 1);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (2, '2009-02-10', '341102', 0, 300, 2);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (3, '2009-03-10', '341101', 0, 5000, 1);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (4, '2008-01-10', '341101', 0, 7000, 1);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (5, '2009-01-12', '342101', 0, 40, 1);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (6, '2009-02-12', '342102', 0, 60, 1);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (7, '2009-01-15', '342103', 0, 11, 1);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (8, '2009-02-15', '342201', 0, 7, 1);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (9, '2009-01-20', '342401', 0, 13, 2);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (10, '2009-01-31', '343101', 0, 2000, 3);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (11, '2009-01-31', '343100', 0, 999, 3);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (12, '2009-02-05', '343110', 0, 500, 4);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (13, '2009-01-28', '311203', 2500, 2300, 3);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (14, '2009-01-28', '311201', 100, 0, 1);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (15, '2009-02-28', '333101', 1000, 0, 3);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (16, '2009-02-10', '313101', 400, 0, 3);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (17, '2009-01-10', '323201', 0, 300, 3);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (18, '2009-02-15', '342201', 0, 600, 3);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO, DOTAC) VALUES (390, '03', '001', '01', 3, 'S', '321101', 0);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO, DOTAC) VALUES (190, '01', '002', '01', 1, 'S', '321101', 0);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, CFPRO_ANT, CATEC_ANT) VALUES (5001, 1, 'OR', '2008-12-05', 390, 1500, '09.272.0005.2005.0001', '4.6.90.71.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, CFPRO_ANT, CATEC_ANT) VALUES (5002, 2, 'OR', '2008-12-06', 390, 600, '09.272.0005.2005.0001', '3.1.90.01.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, CFPRO_ANT, CATEC_ANT) VALUES (5003, 3, 'OR', '2008-12-07', 390, 80, '09.272.0005.2005.0001', '3.1.90.01.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, CFPRO_ANT, CATEC_ANT) VALUES (5004, 4, 'OR', '2008-12-08', 190, 70, '10.301.0004.2004.0001', '3.3.90.30.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, CFPRO_ANT, CATEC_ANT) VALUES (5005, 5, 'OR', '2008-11-09', 190, 45, '09.272.0005.2005.0001', '3.1.90.01.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, CFPRO_ANT, CATEC_ANT) VALUES (5006, 6, 'OR', '2008-11-10', 390, 33, '09.272.0005.2005.0001', '3.1.90.01.00');
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5001, 1, 1, '2008-12-10', 1500);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5002, 1, 1, '2008-12-15', 600);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5003, 1, 1, '2009-01-05', 80);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5004, 1, 1, '2008-12-10', 70);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5005, 1, 1, '2008-11-10', 45);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5006, 1, 1, '2008-11-12', 33);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (1, 5001, 1, '2008-12-10', 1500);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (2, 5002, 1, '2008-12-15', 600);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (3, 5003, 1, '2009-01-05', 80);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (4, 5004, 1, '2008-12-10', 70);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (5, 5005, 1, '2008-11-10', 45);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (6, 5006, 1, '2008-11-12', 33);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (1, 5001, 1, '2009-01-20', 1500);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (2, 5002, 1, '2009-02-25', 600);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (3, 5003, 1, '2009-01-25', 80);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (4, 5004, 1, '2009-01-22', 70);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (5, 5005, 1, '2009-02-10', 45);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (6, 5006, 1, '2009-03-10', 33);
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA, TOTOR) VALUES (7, '2115.00.00', '2.1.15.00.00', 1, 50000);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (108, '01', '002', '01', 1, 24000, '210', '1.10');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (109, '01', '002', '01', 1, 0, '210', '1.10');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (110, '01', '002', '01', 1, 500, '210', '1.20');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (208, '02', '001', '01', 2, 1000, '210', '1.10');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (209, '02', '001', '01', 2, 0, '210', '1.10');
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (108, 24000, 1);
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (110, 500, 1);
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (208, 1000, 2);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6001, 11, 'OR', NULL, '2009-01-05', 108, 2000);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6002, 12, 'OR', NULL, '2009-02-05', 108, 2000);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6003, 13, 'AN', 6002, '2009-02-20', 108, -150);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6004, 14, 'RD', NULL, '2009-01-06', 108, 700);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6005, 15, 'AN', 6004, '2009-01-11', 108, -200);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6006, 16, 'OR', NULL, '2009-03-05', 108, 999);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6007, 17, 'OR', NULL, '2009-01-05', 208, 400);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6008, 18, 'OR', NULL, '2009-01-17', 109, 5000);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6009, 19, 'OR', NULL, '2009-01-05', 110, 77);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6010, 20, 'OR', NULL, '2009-01-05', 209, 300);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (11, 6001, 1, '2009-01-10', 2000);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (12, 6002, 1, '2009-02-10', 2000);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (13, 6002, 1, '2009-02-12', -300);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (14, 6004, 1, '2009-01-10', 700);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (15, 6007, 1, '2009-01-15', 400);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (16, 6008, 1, '2009-01-18', 5000);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (17, 6009, 1, '2009-01-10', 77);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (18, 6010, 1, '2009-01-10', 300);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (11, 6001, 1, '2009-01-20', 2000);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (12, 6008, 1, '2009-01-20', 5000);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (13, 6010, 1, '2009-01-25', 300);
)");

// The previous exercise: pension debt movements of 2008 and restos paid in 2008; only the
// investment commitment (economic code 4.6) counts in the previous exercise's payments.
const QString kPreviousRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2008');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto', 8, 'I');
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (1, '2008-01-31', '343101', 0, 1800, 3);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (2, '2008-02-15', '342201', 0, 70, 3);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (3, '2008-01-15', '343101', 0, 5, 1);
INSERT INTO CONDIA (PKCON, DATAE, BALCO, DEBIT, CREDI, EMPRESA) VALUES (4, '2009-01-31', '343101', 0, 9000, 3);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, BALCO, DOTAC) VALUES (390, '03', '001', '01', 3, 'S', '321101', 0);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, CFPRO_ANT, CATEC_ANT) VALUES (7001, 1, 'OR', '2007-11-20', 390, 900, '09.272.0005.2005.0001', '4.6.90.71.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM, CFPRO_ANT, CATEC_ANT) VALUES (7002, 2, 'OR', '2007-11-22', 390, 600, '09.272.0005.2005.0001', '3.1.90.01.00');
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (7001, 1, 1, '2007-12-15', 900);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (7002, 1, 1, '2007-12-15', 600);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (1, 7001, 1, '2007-12-15', 900);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (2, 7002, 1, '2007-12-15', 600);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (1, 7001, 1, '2008-02-20', 900);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (2, 7002, 1, '2008-01-25', 600);
)");

// The previous exercise's pension debt as the user typed it: entity 1's line first.
const QByteArray kDebtFile = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="Entidade" fieldtype="i4"/><FIELD attrname="CODIGO" fieldtype="string" WIDTH="6"/><FIELD attrname="NOME" fieldtype="string" WIDTH="100"/><FIELD attrname="VALOR" fieldtype="r8"/></FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW Entidade="1" CODIGO="1.100" NOME="Passivo Atuarial" VALOR="10"/>
<ROW Entidade="3" CODIGO="1.100" NOME="Passivo Atuarial" VALOR="4000.5"/>
<ROW Entidade="3" CODIGO="1.200" NOME="Demais Dívidas" VALOR="250"/>
</ROWDATA></DATAPACKET>
)";

// Cadastro and opcao names select the block: under kConsolidated surrounding blanks of the opcao
// are ignored, while under kAmortised the name must match exactly.
const QString kConsolidated = QStringLiteral("Dívida Consolidada");
const QString kAmortised = QStringLiteral("Dívidas Amortizadas/Refinanciamento");
const QString kRealised = QStringLiteral("Dívidas Consolidada Realizada");
const QString kPension = QStringLiteral("Dívidas Consolidada Previdenciária");
// Switches the same pension codes to the 2008 database, or to the typed file when there is none.
const QString kPreviousPension = QStringLiteral("Dívidas Consolidada Previdenciária do Exercício Anterior");

// Fixture sharing the installation, with both databases, across every TEST_F below.
class DebtFiguresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        installation_->createPreviousDatabase(kPreviousRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    // The harness goes before the installation it was built on.
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }

    // Runs one block for a place under the given cadastro and opcao; bimester defaults to 1, which
    // covers January and February.
    static QString run(test::BlockHarness& harness, const QString& cadastro, const QString& opcao,
                       const QString& code, int entity, int bimester = 1, const QString& opcaoId = {}) {
        harness.setPeriod(bimester, entity);
        test::ContaPlace place =
            test::ContaPlace::of(cadastro, opcao, code, QStringLiteral(" 210 "), QStringLiteral("2"));
        // Left empty, the block is chosen by the opcao name alone; set, it can select a block by
        // id as well.
        place.opcaoId = opcaoId;
        DebtFigures family;
        return harness.run(family, place);
    }
    // Same, on the suite's shared harness.
    static QString run(const QString& cadastro, const QString& opcao, const QString& code, int entity,
                       int bimester = 1, const QString& opcaoId = {}) {
        return run(*harness_, cadastro, opcao, code, entity, bimester, opcaoId);
    }
    // Holds only the statements of the most recent run on the shared harness.
    static const QStringList& statements() { return harness_->statements(); }

private:
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

// One expected figure: entity 0 is every entity, and bimester 1 is January and February.
struct FigureCase {
    const char* opcao;
    const char* code;
    int entity;
    int bimester;
    const char* expected;
};

// ---- Movement of the debt accounts

TEST_F(DebtFiguresTest, RealisedDebtByCourtCode) {
    // 1.220 sums credits less debits of 3411..: January's 1000 − 250 = 750 for entity 1, plus
    // entity 2's 300 for every entity (1050). Bimester 2 picks only March's 5000, and the 2008 row
    // fails the year check. 1.300 takes 342401, entity 2's 13. 1.700 takes 3422..: entity 1's 7,
    // plus entity 3's 600 for every entity (607), since realised debt has no type restriction.
    const FigureCase cases[] = {
        // Credits 1000 less debits 250 of 3411..; February's 300 is entity 2's; March and 2008 stay out.
        {"", "1.220", 1, 1, "valor_realizado=750.00"},
        {"", "1.220", 0, 1, "valor_realizado=1050.00"},
        {"", "1.220", 1, 2, "valor_realizado=5000.00"},
        {"", "1.300", 0, 1, "valor_realizado=13.00"},
        {"", "1.300", 1, 1, "valor_realizado=0.00"},
        // 342101 and 342102 are reported alone, the rest of 3421 together.
        {"", "1.502", 1, 1, "valor_realizado=40.00"},
        {"", "1.503", 1, 1, "valor_realizado=11.00"},
        {"", "1.504", 1, 1, "valor_realizado=60.00"},
        {"", "1.700", 1, 1, "valor_realizado=7.00"},
        {"", "1.700", 0, 1, "valor_realizado=607.00"},
    };
    // Every case is a fresh run; the message names code, entity and bimester of a failing one.
    for (const FigureCase& c : cases)
        EXPECT_EQ(run(kConsolidated, kRealised, QString::fromUtf8(c.code), c.entity, c.bimester),
                  QString::fromUtf8(c.expected))
            << c.code << " entity " << c.entity << " bimester " << c.bimester;
}

TEST_F(DebtFiguresTest, RealisedDebtStatementOfTheEntity) {
    // Surrounding blanks of the opcao name do not count under this cadastro.
    run(kConsolidated, QStringLiteral("  ") + kRealised + QStringLiteral(" "), QStringLiteral("1.503"), 1, 2);
    // Bimester 2 gives months '03','04', and code 1.503 becomes 3421% without 342101 and 342102.
    // The entity filter is appended after two blanks as AND EMPRESA = '1'.
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "select coalesce(sum(credi)-sum(debit),0) as valor from condia where extract(month from datae) "
            "in ('03','04') and extract(year from datae) = (select mexer from cadcli) and balco like "
            "'3421%' and balco not in ('342101','342102')  AND EMPRESA = '1'")});
    run(kConsolidated, kRealised, QStringLiteral("1.220"), 0);
    // For every entity nothing is appended, so the statement ends with the account pattern and one
    // blank.
    EXPECT_TRUE(statements().constFirst().endsWith(QStringLiteral("and balco like '3411%' ")));
}

TEST_F(DebtFiguresTest, CodesWithoutAccountsAreZeroWithoutAStatement) {
    for (const QString& code : {QStringLiteral("1.100"), QStringLiteral("1.210"), QStringLiteral("1.400"),
                                QStringLiteral("1.501"), QStringLiteral("9.999")}) {
        EXPECT_EQ(run(kConsolidated, kRealised, code, 0), QStringLiteral("valor_realizado=0.00"))
            << code.toStdString();
        // statements() is read right after each run, so it shows that run alone.
        EXPECT_TRUE(statements().isEmpty()) << code.toStdString();
    }
    // Under the pension opcao 1.300 has no account either, though it has one under the realised
    // opcao.
    EXPECT_EQ(run(kConsolidated, kPension, QStringLiteral("1.300"), 3),
              QStringLiteral("valor_realizado=0.00"));
    EXPECT_TRUE(statements().isEmpty());
}

TEST_F(DebtFiguresTest, PensionDebtCountsOnlyPensionEntities) {
    // 1.100 takes 343.. of type-8 entities whose positions 5–6 are not '00': entity 3's 343101
    // gives 2000 and entity 4's 343110 (positions '10') gives 500, for 2500 over every entity.
    // 1.200 is entity 3's 342201 600, because entity 1's 7 fails the type test. 2.100 gives 2300 −
    // 2500 = −200 from 311203. The debit-only accounts give −1000 (333101) and −400 (313101), and
    // 3.000 gives 323201's credit of 300.
    const FigureCase cases[] = {
        // 343101 of entity 3 counts, the synthetic 343100 does not; 343110 is entity 4's.
        {"", "1.100", 3, 1, "valor_realizado=2000.00"},
        {"", "1.100", 0, 1, "valor_realizado=2500.00"},
        {"", "1.100", 1, 1, "valor_realizado=0.00"},
        {"", "1.200", 3, 1, "valor_realizado=600.00"},
        // Entity 1's bank movement stays out even for every entity.
        {"", "2.100", 0, 1, "valor_realizado=-200.00"},
        {"", "2.200", 3, 1, "valor_realizado=-1000.00"},
        {"", "2.300", 3, 1, "valor_realizado=-400.00"},
        {"", "3.000", 3, 1, "valor_realizado=300.00"},
        // Restos of function 09 liquidated before 2009 and paid in the bimester, by the
        // allocation's entity: 1500 + 600 of entity 3 (80 liquidated in 2009, 33 paid in March).
        {"", "2.400", 3, 1, "valor_realizado=2100.00"},
        {"", "2.400", 0, 1, "valor_realizado=2145.00"},
        {"", "2.400", 1, 1, "valor_realizado=45.00"},
        {"", "2.400", 3, 2, "valor_realizado=33.00"},
    };
    // For every entity 2.400 adds allocation 190's 45 (function 09, liquidated 2008-11-10, paid in
    // February); its other commitment has function 10 and stays out. The restos statement carries
    // no type restriction, so entity 1 alone shows 45.
    for (const FigureCase& c : cases)
        EXPECT_EQ(run(kConsolidated, kPension, QString::fromUtf8(c.code), c.entity, c.bimester),
                  QString::fromUtf8(c.expected))
            << c.code << " entity " << c.entity << " bimester " << c.bimester;
}

// The type-8 restriction is a subquery on tabempresa inside the statement, and the entity filter
// still follows it.
TEST_F(DebtFiguresTest, PensionStatementsCarryTheRestrictionAndTheAllocationEntity) {
    run(kConsolidated, kPension, QStringLiteral("1.100"), 3);
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "select coalesce(sum(credi)-sum(debit),0) as valor from condia where extract(month from datae) "
            "in ('01','02') and empresa in (select tabempresa.empresa from tabempresa where "
            "tabempresa.tipo = '8') and extract(year from datae) = (select mexer from cadcli) and balco "
            "like '343%' and substring(balco from 5 for 2) <> '00'  AND EMPRESA = '3'")});
    run(kConsolidated, kPension, QStringLiteral("2.400"), 3);
    // The restos statement joins viewvapag, dessub, viewliq, despes and desdis. It keeps account
    // 3211.., function 09 from the first two characters of cfpro_ant, a liquidation year before
    // the exercise and payment in the bimester of the exercise. The entity filter lands on
    // e.empresa, the allocation's entity.
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "select coalesce(sum(a.vapag),0) as valor from viewvapag a inner join dessub b on b.pkemp = "
            "a.pkemp and b.numsub = a.numsub inner join viewliq c on c.pkemp = b.pkemp and c.numsub = "
            "b.numliq inner join despes d on d.pkemp = a.pkemp inner join desdis e on e.ficha = d.ficha "
            "where e.balco like '3211%' and substring(d.cfpro_ant from 1 for 2) = '09' and extract(year "
            "from c.datae) < (select cadcli.mexer from cadcli) and extract(month from a.dtpag) in "
            "('01','02') and extract(year from a.dtpag) = (select cadcli.mexer from cadcli)  AND "
            "e.empresa = '3'")});
}

TEST_F(DebtFiguresTest, PreviousExercisePensionDebtFromItsDatabase) {
    // From the 2008 database: entity 3's 343101 1800 counts, entity 1's 5 fails the type test, and
    // the 2009 row of 9000 fails the year check against that database's exercise. 1.200 is entity
    // 3's 342201 70.
    const FigureCase cases[] = {
        {"", "1.100", 3, 1, "valor_realizado=1800.00"},
        {"", "1.100", 0, 1, "valor_realizado=1800.00"},
        {"", "1.200", 3, 1, "valor_realizado=70.00"},
        // Only the investment commitment: 900, not 900 + 600.
        {"", "2.400", 3, 1, "valor_realizado=900.00"},
        {"", "2.400", 3, 2, "valor_realizado=0.00"},
    };
    for (const FigureCase& c : cases)
        EXPECT_EQ(run(kConsolidated, kPreviousPension, QString::fromUtf8(c.code), c.entity, c.bimester),
                  QString::fromUtf8(c.expected))
            << c.code << " entity " << c.entity;
    // The previous-exercise restos statement adds catec_ant like '4.6%'. Bimester 2 gives 0.00
    // because payment 7001 fell in February 2008.
    run(kConsolidated, kPreviousPension, QStringLiteral("2.400"), 3);
    EXPECT_TRUE(statements().constFirst().contains(
        QStringLiteral("where e.balco like '3211%' and d.catec_ant like '4.6%' and substring(d.cfpro_ant")));
}

// Without a previous database the block reads KARVO_Divida2009.xml from the data directory
// instead, matching rows by CODIGO and Entidade. A missing file gives zeros, and an unreadable one
// gives an Error naming it.
TEST(DebtFiguresWithoutPreviousDatabase, PreviousExercisePensionDebtFromTheTypedFile) {
    test::TestInstallation installation(kRows);
    test::BlockHarness harness(installation);
    // Runs one previous-pension place with bimester 1 and the given entity on this test's own
    // harness.
    const auto previous = [&harness](const QString& code, int entity) {
        harness.setPeriod(1, entity);
        DebtFigures family;
        return harness.run(
            family, test::ContaPlace::of(kConsolidated, kPreviousPension, code, {}, QStringLiteral("12")));
    };
    // Without the file every figure is 0.00.
    EXPECT_EQ(previous(QStringLiteral("1.100"), 3), QStringLiteral("valor_realizado=0.00"));

    // Writing the file under the data directory turns the zeros above into the typed values.
    installation.writeFile(installation.dataDirectory() + QStringLiteral("KARVO_Divida2009.xml"), kDebtFile);
    // Entity 3 finds its 4000.5 at 1.100, while entity 0 takes the first 1.100 row, entity 1's 10.
    // Entity 1 has no 1.200 row and 2.100 is in no row, so both give 0.00.
    const struct {
        const char* code;
        int entity;
        const char* expected;
    } cases[] = {
        {"1.100", 3, "valor_realizado=4000.50"},
        // Every entity: the first line with the code, whatever its entity.
        {"1.100", 0, "valor_realizado=10.00"},
        {"1.200", 3, "valor_realizado=250.00"},
        {"1.200", 1, "valor_realizado=0.00"},
        {"2.100", 3, "valor_realizado=0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(previous(QString::fromUtf8(c.code), c.entity), QString::fromUtf8(c.expected))
            << c.code << " entity " << c.entity;
    // The file path issues no SQL.
    EXPECT_TRUE(harness.statements().isEmpty());

    // A truncated packet replaces the file to force the read error.
    installation.writeFile(installation.dataDirectory() + QStringLiteral("KARVO_Divida2009.xml"),
                           "<DATAPACKET");
    try {
        previous(QStringLiteral("1.100"), 3);
        FAIL() << "an unreadable file must end the run";
    } catch (const Error& error) {
        // The message must name the packet.
        EXPECT_TRUE(error.message().contains(QStringLiteral("KARVO_Divida2009.xml")))
            << error.message().toStdString();
    }
}

// ---- Amortisation of the debt

TEST_F(DebtFiguresTest, AmortisedCommittedAndLiquidated) {
    // Entity 1: 2000 + 2000 committed and liquidated; the RD commitment, the allocation without
    // appropriation, another court code and March stay out; the annulled liquidation too.
    EXPECT_EQ(run(kAmortised, kAmortised, QStringLiteral("1.10"), 1),
              QStringLiteral("valor_empenhado=4000.00 valor_liquidado=4000.00"));
    // Worked for entity 1, committed: 2000 (January) and 2000 (February) of allocation 108. The
    // −150 annulment fails VADEM > 0, the RD 700 fails TPEM, March's 999 fails the months,
    // allocation 109 fails DOTAC <> 0 and 110 fails COD_TCE. Liquidated: 2000 and 2000 count, and
    // the −300 fails VADEM > 0. The committed statement comes first, then the liquidated one.
    EXPECT_EQ(
        statements(),
        (QStringList{
            QStringLiteral(
                "SELECT COALESCE(SUM(A.VADEM),0) AS EMPENHADO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA "
                "= A.FICHA WHERE B.GRUPO_TCE = '210' AND B.COD_TCE = '1.10' AND EXTRACT(MONTH FROM "
                "A.DATAE) IN ('01','02') AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND "
                "A.TPEM <> 'RD' AND A.VADEM > 0 AND B.DOTAC <> 0  AND B.EMPRESA = '1'"),
            QStringLiteral(
                "SELECT COALESCE(SUM(A.VADEM),0) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP "
                "= A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) IN "
                "('01','02') AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND C.DOTAC <> 0 "
                "AND A.VADEM > 0 AND B.TPEM <> 'RD' AND C.GRUPO_TCE = '210' AND C.COD_TCE = '1.10'  AND "
                "C.EMPRESA = '1'")}));
    // Every entity adds entity 2's 400 on allocation 208, committed and liquidated in January;
    // 209's 300 has no appropriation.
    EXPECT_EQ(run(kAmortised, kAmortised, QStringLiteral("1.10"), 0),
              QStringLiteral("valor_empenhado=4400.00 valor_liquidado=4400.00"));
    // Bimester 2 brings March's 999 commitment, which has no liquidation yet.
    EXPECT_EQ(run(kAmortised, kAmortised, QStringLiteral("1.10"), 1, 2),
              QStringLiteral("valor_empenhado=999.00 valor_liquidado=0.00"));
}

TEST_F(DebtFiguresTest, AmortisedAdditionalCreditNeedsACreditOperationBudget) {
    const struct {
        int entity;
        const char* expected;
    } cases[] = {
        {1, "valor_creditoadicional=5000.00"},
        // Entity 2 paid 300 on an allocation without appropriation but has no credit budget.
        {2, "valor_creditoadicional=0.00"},
        // Every entity: the budget of all entities opens the payments of all entities.
        {0, "valor_creditoadicional=5300.00"},
    };
    // Entity 1 has the 50000 credit-operation revenue budget (2.1.15.00.00). That budget opens
    // payments on group 210 / 1.10 allocations without appropriation: allocation 109's 5000.
    // Entity 0 sums the budget and the payments of all entities, adding 209's 300.
    for (const auto& c : cases)
        EXPECT_EQ(run(kAmortised, QStringLiteral("Dívidas Amortizadas Crédito Adicional"),
                      QStringLiteral("1.10"), c.entity),
                  QString::fromUtf8(c.expected))
            << "entity " << c.entity;
    // Rerun for entity 2 to capture its two statements.
    run(kAmortised, QStringLiteral("Dívidas Amortizadas Crédito Adicional"), QStringLiteral("1.10"), 2);
    // The credit budget is read first. With none for entity 2, the payment statement still runs
    // but carries A.FICHA = -1, and the figure is 0.00.
    EXPECT_EQ(
        statements(),
        (QStringList{
            QStringLiteral(
                "SELECT COALESCE(SUM(TOTOR),0) AS CREDITO FROM RECDIS WHERE BALCO_TCE IN "
                "('2.1.15.00.00','2.1.16.00.00','8.1.15.00.00','8.1.16.00.00')  AND EMPRESA = '2'"),
            QStringLiteral(
                "SELECT COALESCE(SUM(A.VAPAG),0) AS valor_creditoadicional FROM VIEWVAPAG A INNER JOIN "
                "DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE C.GRUPO_TCE = "
                "'210' AND C.COD_TCE = '1.10' AND B.TPEM <> 'RD' AND C.DOTAC = 0  AND A.FICHA = -1   AND "
                "C.EMPRESA = '2'")}));
}

TEST_F(DebtFiguresTest, AmortisedAnnulmentsArePositiveAndLeaveOutKindRd) {
    // Cancelled is the −150 annulment of commitment 6002, shown as 150; the −200 annulment of the
    // RD commitment stays out. Annulled is liquidation 13's −300, shown as 300.
    EXPECT_EQ(run(kAmortised, QStringLiteral("Dívida Amortizada - Anulada"), QStringLiteral("1.10"), 1),
              QStringLiteral("valor_cancelado=150.00 valor_anulado=300.00"));
    // The cancelled statement keeps the allocation's DOTAC <> 0 and the entity filter.
    EXPECT_TRUE(statements().constFirst().endsWith(QStringLiteral("AND B.DOTAC <> 0  AND B.EMPRESA = '1'")));
    // Bimester 2 holds no annulment.
    EXPECT_EQ(run(kAmortised, QStringLiteral("Dívida Amortizada - Anulada"), QStringLiteral("1.10"), 2),
              QStringLiteral("valor_cancelado=0.00 valor_anulado=0.00"));
}

TEST_F(DebtFiguresTest, BudgetByOpcaoIdAndBothBlocksWhenNameAndIdMatch) {
    // With opcaoId 'orcado' the budget block runs whatever the opcao name: entity 1 sums DESORC
    // 24000 for allocation 108, while 110's 500 has another court code.
    EXPECT_EQ(
        run(kAmortised, QStringLiteral("Orçamento"), QStringLiteral("1.10"), 1, 1, QStringLiteral("orcado")),
        QStringLiteral("valor_orcado=24000.00"));
    // One statement: DESORC joined to the allocation for group and code, filtered on
    // DESORC.EMPRESA.
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "SELECT COALESCE(SUM(DESORC.DOTAC),0) AS VALOR_ORCADO FROM DESORC INNER JOIN DESDIS C ON "
            "C.FICHA = DESORC.FICHA WHERE C.GRUPO_TCE = '210' AND C.COD_TCE = '1.10'  AND DESORC.EMPRESA = "
            "'1'")});
    // Every entity adds allocation 208's 1000.
    EXPECT_EQ(
        run(kAmortised, QStringLiteral("Orçamento"), QStringLiteral("1.10"), 0, 1, QStringLiteral("orcado")),
        QStringLiteral("valor_orcado=25000.00"));
    // When both the name and the id match, both blocks run and their outputs are joined with ' |
    // ', the named block first.
    EXPECT_EQ(run(kAmortised, kAmortised, QStringLiteral("1.10"), 1, 1, QStringLiteral("orcado")),
              QStringLiteral("valor_empenhado=4000.00 valor_liquidado=4000.00 | valor_orcado=24000.00"));
    // Under this cadastro the names count exactly, blanks included.
    EXPECT_EQ(run(kAmortised, kAmortised + QStringLiteral(" "), QStringLiteral("1.10"), 1), QString());
}

}  // namespace
