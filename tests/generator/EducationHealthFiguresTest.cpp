/*
 * Checks the EducationHealthFigures family against a 2009 exercise seeded from kRows and against a
 * health XML packet kept in the installation's data directory. Every run goes through run(). It
 * sets the bimester and entity on one BlockHarness shared by the suite, places a conta under a
 * cadastro, title, tipo value and tipo id, and returns the written figures as text. Blocks that
 * write one record per month join the two months with " | ". statements() then holds that run's
 * SQL texts, which many tests compare word for word. The installation, harness and health file
 * live for the whole suite, so a test that changes the file writes it back before it ends.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "generator/EducationHealthFigures.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Education expense 205 / 1.10: allocation 601 of entity 1 (6000.00, +600.00 by the decree of
// 10.02) and 602 of entity 2 (1000.00); 603 is 205 / 1.20. Health 206 / 1.20: 611 of entity 1
// (3000.00) and 612 of entity 2 (500.00); 613 is 206 / 4.21 (from the database) and 614 is
// 206 / 4.20, a code the health file feeds, so its 7777.00 must never show. Commitment 2002 is of
// kind RD. Education revenue 105 / 6.00: 701 of entity 1 (3600.00 + 400.00), 702 of entity 2
// (1200.00); 703 is 105 / 7.00. Every figure below is worked out from these rows by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (601, '01', '003', '01', 1, 6000, '205', '1.10');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (602, '02', '001', '01', 2, 1000, '205', '1.10');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (603, '01', '003', '01', 1, 800, '205', '1.20');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (611, '01', '005', '01', 1, 3000, '206', '1.20');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (612, '02', '001', '01', 2, 500, '206', '1.20');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (613, '01', '005', '01', 1, 400, '206', '4.21');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, DOTAC, GRUPO_TCE, COD_TCE) VALUES (614, '01', '005', '01', 1, 7777, '206', '4.20');
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (601, 6000, 1);
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (602, 1000, 2);
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (603, 800, 1);
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (611, 3000, 1);
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (612, 500, 2);
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (613, 400, 1);
INSERT INTO DESORC (FICHA, DOTAC, EMPRESA) VALUES (614, 7777, 1);
INSERT INTO CADDECRETO (DECRETO, DTLAN) VALUES (1, '2009-02-10');
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (1, 601, 600);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2001, 1, 'OR', '2009-01-05', 601, 1000);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2002, 2, 'RD', '2009-01-06', 601, 555);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2003, 3, 'OR', '2009-01-07', 602, 200);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2004, 4, 'OR', '2009-02-05', 603, 300);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2011, 5, 'OR', '2009-01-05', 611, 900);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2012, 6, 'OR', '2009-02-05', 612, 100);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2014, 7, 'OR', '2009-01-05', 614, 7777);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (1, 2001, 1, '2009-01-15', 700);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (2, 2001, 1, '2009-01-25', -150);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (3, 2001, 1, '2009-02-10', 300);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (4, 2002, 1, '2009-01-16', 555);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (5, 2002, 1, '2009-01-17', -55);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (6, 2003, 1, '2009-01-15', 200);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (7, 2003, 1, '2009-02-20', -20);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (8, 2004, 1, '2009-02-15', 300);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (9, 2011, 1, '2009-01-15', 900);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (10, 2011, 1, '2009-02-12', -90);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (11, 2012, 1, '2009-02-15', 100);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (12, 2012, 1, '2009-02-16', -10);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (13, 2014, 1, '2009-01-15', 7777);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (1, 2001, 1, '2009-01-20', 500);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (2, 2001, 1, '2009-02-20', 300);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (3, 2001, 1, '2009-02-21', -50);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (4, 2002, 1, '2009-01-20', 500);
INSERT INTO DESPAG (PKPAG, PKEMP, NUMSUB, DTPAG, VALOR) VALUES (5, 2003, 1, '2009-01-25', 200);
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, ALTDO, GRUPO_TCE, COD_TCE) VALUES (701, '1724.01.00', 1, 400, '105', '6.00');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, ALTDO, GRUPO_TCE, COD_TCE) VALUES (702, '1724.01.00', 2, 0, '105', '6.00');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, ALTDO, GRUPO_TCE, COD_TCE) VALUES (703, '1721.35.01', 1, 0, '105', '7.00');
INSERT INTO RECORC (FICHA, TOTOR, EMPRESA) VALUES (701, 3600, 1);
INSERT INTO RECORC (FICHA, TOTOR, EMPRESA) VALUES (702, 1200, 2);
INSERT INTO RECORC (FICHA, TOTOR, EMPRESA) VALUES (703, 99, 1);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (1, 701, '2009-01-15', 300);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (2, 701, '2009-01-20', -80);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (3, 701, '2009-02-15', 310);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (4, 701, '2008-01-15', 999);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (5, 702, '2009-01-15', 100);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (6, 702, '2009-02-10', -30);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (7, 703, '2009-01-15', 45);
)");

// Health lines as the health window keeps them. Code 4.20 of entity 1 differs in every month and
// field; entity 2 has it for January; 4.10 has a typed annulment of 150.00.
const QByteArray kHealthFile = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ENTIDADE" fieldtype="i4"/><FIELD attrname="CODIGO" fieldtype="string" WIDTH="6"/><FIELD attrname="NOME" fieldtype="string" WIDTH="100"/><FIELD attrname="BIMESTRE" fieldtype="string" WIDTH="20"/><FIELD attrname="VALORLIQUIDADO" fieldtype="r8"/><FIELD attrname="VALORANULADO" fieldtype="r8"/><FIELD attrname="VALORORCADOINICIAL" fieldtype="r8"/><FIELD attrname="VALORORCADOATUAL" fieldtype="r8"/></FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ENTIDADE="1" CODIGO="4.10" NOME="Recursos do Sistema Único de Saúde - SUS" BIMESTRE="01" VALORLIQUIDADO="150" VALORANULADO="150" VALORORCADOINICIAL="900" VALORORCADOATUAL="950"/>
<ROW ENTIDADE="1" CODIGO="4.20" NOME="Recursos de Operações de Crédito" BIMESTRE="01" VALORLIQUIDADO="111" VALORANULADO="11" VALORORCADOINICIAL="1200" VALORORCADOATUAL="1300"/>
<ROW ENTIDADE="1" CODIGO="4.20" NOME="Recursos de Operações de Crédito" BIMESTRE="02" VALORLIQUIDADO="222" VALORANULADO="22" VALORORCADOINICIAL="1250" VALORORCADOATUAL="1400"/>
<ROW ENTIDADE="1" CODIGO="4.20" NOME="Recursos de Operações de Crédito" BIMESTRE="05" VALORLIQUIDADO="555" VALORANULADO="55" VALORORCADOINICIAL="5000" VALORORCADOATUAL="5500"/>
<ROW ENTIDADE="1" CODIGO="4.20" NOME="Recursos de Operações de Crédito" BIMESTRE="06" VALORLIQUIDADO="666" VALORANULADO="66" VALORORCADOINICIAL="6000" VALORORCADOATUAL="6600"/>
<ROW ENTIDADE="2" CODIGO="4.20" NOME="Recursos de Operações de Crédito" BIMESTRE="01" VALORLIQUIDADO="10" VALORANULADO="1" VALORORCADOINICIAL="100" VALORORCADOATUAL="100"/>
</ROWDATA></DATAPACKET>
)";

// Titles the family matches against the conta's opcao. education() files the three titles
// containing "Receita" under tipo 105 with id 94 and the others under 205 with id 103. A title
// placed under the other pair selects no block.
const QString kEducationExpense = QStringLiteral("Educação - Despesa Atualizada, Liquidado e Pago");
const QString kEducationAnnulled = QStringLiteral("Educação - Despesa Anulada");
const QString kEducationBudget = QStringLiteral("Educação - Despesa Orçada");
const QString kEducationRevenue = QStringLiteral("Educação - Receita Realizada e Atualizada");
const QString kEducationCancelled = QStringLiteral("Educação - Receita Cancelada");
const QString kEducationRevenueBudget = QStringLiteral("Educação - Receita Orçada");
// Every health title runs under tipo 206 with id 104. For the file-fed codes its figures come from
// kHealthFile, and for any other code from the database.
const QString kHealthExpense = QStringLiteral("Saúde - Despesa Liquidada e Atualizada");
// The trailing blank is part of the title: the same text without it selects no block, as
// TitlesAndTipoIdsSelectTheBlock checks.
const QString kHealthAnnulled = QStringLiteral("Saúde - Despesa Anulada ");
const QString kHealthBudget = QStringLiteral("Saúde - Despesa Orçada");

// Fixture whose database, health file and harness are built once for all its tests. Each test
// reads the latest run's figures and statements through the static helpers.
class EducationHealthFiguresTest : public ::testing::Test {
protected:
    // The installation comes first because writeHealthFile() and the harness both need it. The
    // health file is written before any run so that file-fed codes find their lines.
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        writeHealthFile();
        harness_ = new test::BlockHarness(*installation_);
    }
    // The harness was built on the installation, so it goes first, in the reverse order of
    // creation.
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }
    // The family reads the health lines from this name in the data directory. With the file gone,
    // file-fed codes read as zeros instead of failing.
    static QString healthFilePath() {
        return installation_->dataDirectory() + QStringLiteral("KARVO_DespesaSaude2009.xml");
    }
    // Replaces the shared health file. A test may pass other bytes to make the file unreadable,
    // then calls this again with no argument to put kHealthFile back for the tests that follow.
    static void writeHealthFile(const QByteArray& bytes = kHealthFile) {
        installation_->writeFile(healthFilePath(), bytes);
    }

    // Runs the family on one conta of cadastro under a tipo of the given value (court group) and id.
    static QString run(const QString& cadastro, const QString& opcao, const QString& tipoValue,
                       const QString& tipoId, const QString& contaValue, int entity, int bimester = 1) {
        // Entity 0 stands for every entity, as the sums of both entities in the expectations show.
        // Bimester 1 covers January and February, and bimester 3 covers May and June.
        harness_->setPeriod(bimester, entity);
        test::ContaPlace place =
            test::ContaPlace::of(cadastro, opcao, contaValue, tipoValue, QStringLiteral("1"));
        // ContaPlace::of takes only the tipo value, so the id is set afterwards. The id must match
        // exactly: TitlesAndTipoIdsSelectTheBlock shows that " 104" selects nothing.
        place.tipoId = tipoId;
        // A new family per run, so only the harness and the installation carry over from one run
        // to the next.
        EducationHealthFigures family;
        return harness_->run(family, place);
    }
    static QString education(const QString& opcao, const QString& contaValue, int entity, int bimester = 1) {
        // Picks the tipo by substring: kEducationRevenue, kEducationCancelled and
        // kEducationRevenueBudget all contain "Receita", and the three expense titles do not.
        const bool revenue = opcao.contains(QStringLiteral("Receita"));
        return run(QStringLiteral("Educação"), opcao, revenue ? QStringLiteral("105") : QStringLiteral("205"),
                   revenue ? QStringLiteral("94") : QStringLiteral("103"), contaValue, entity, bimester);
    }
    // Unlike education(), one tipo value and id serve every health title, expense, annulled and
    // budget alike.
    static QString health(const QString& opcao, const QString& contaValue, int entity, int bimester = 1) {
        return run(QStringLiteral("Saúde"), opcao, QStringLiteral("206"), QStringLiteral("104"), contaValue,
                   entity, bimester);
    }
    // Holds the texts of the latest run only, as the counts and empty checks after successive runs
    // show.
    static const QStringList& statements() { return harness_->statements(); }

private:
    // Null until SetUpTestSuite and shared by every test of the suite.
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

TEST_F(EducationHealthFiguresTest, EducationExpenseUpdatedLiquidatedAndPaid) {
    // Entity 1, January: 6000.00, liquidated 700.00 (the annulment of 150.00 and the RD 555.00 stay
    // out), paid 500.00 (the RD payment stays out). February: 6600.00, 300.00, 300.00 (the
    // negative payment stays out).
    EXPECT_EQ(education(kEducationExpense, QStringLiteral(" 1.10 "), 1),
              QStringLiteral("valor_atualizado=6000.00 valor_liquidado=700.00 valor_realizado=500.00 | "
                             "valor_atualizado=6600.00 valor_liquidado=300.00 valor_realizado=300.00"));
    // Two months of three statements each, sent as updated, liquidated and paid per month. So
    // index 0 is January's updated text, 2 January's paid and 4 February's liquidated. The ASSERT
    // stops the test before those indexes are read if the count differs.
    ASSERT_EQ(statements().size(), 6);
    EXPECT_EQ(
        statements()[0],
        QStringLiteral(
            "SELECT SUM(A.DOTAC) + SUM(A.ALTDO) AS ATUALIZADO FROM DESPESA_NIVEL('01.01.2009','31.01.2009') "
            "A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.GRUPO_TCE = '205' AND B.COD_TCE = '1.10' "
            " and b.empresa = '1'"));
    EXPECT_EQ(
        statements()[4],
        QStringLiteral(
            "SELECT SUM(A.VADEM) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP "
            "INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) = '02' AND "
            "EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND A.VADEM > 0 AND Y.TPEM <> 'RD' "
            "AND B.GRUPO_TCE = '205' AND B.COD_TCE = '1.10'  and b.empresa = '1'"));
    EXPECT_EQ(
        statements()[2],
        QStringLiteral(
            "SELECT SUM(A.VAPAG) AS REALIZADO FROM VIEWVAPAG A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP "
            "INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DTPAG) = '01' AND "
            "EXTRACT(YEAR FROM A.DTPAG) = (SELECT MEXER FROM CADCLI) AND A.VAPAG > 0 AND Y.TPEM <> 'RD' "
            "AND B.GRUPO_TCE = '205' AND B.COD_TCE = '1.10'  and b.empresa = '1'"));

    // Entity 0 adds entity 2's allocation 602. Updated is 6000 + 1000 = 7000, liquidated 700 + 200
    // = 900 and paid 500 + 200 = 700. In February updated is 6600 + 1000 = 7600, and 2003's
    // annulment of -20 stays out, so liquidated stays 300.
    EXPECT_EQ(education(kEducationExpense, QStringLiteral("1.10"), 0),
              QStringLiteral("valor_atualizado=7000.00 valor_liquidado=900.00 valor_realizado=700.00 | "
                             "valor_atualizado=7600.00 valor_liquidado=300.00 valor_realizado=300.00"));
    // With entity 0 no entity filter is appended, and the text ends on the code clause with its
    // trailing blank.
    EXPECT_TRUE(statements()[0].endsWith(QStringLiteral("AND B.COD_TCE = '1.10' ")));
    // A group without allocations: the sums without COALESCE are null and read as 0.
    EXPECT_EQ(education(kEducationExpense, QStringLiteral("3.00"), 1),
              QStringLiteral("valor_atualizado=0.00 valor_liquidado=0.00 valor_realizado=0.00 | "
                             "valor_atualizado=0.00 valor_liquidado=0.00 valor_realizado=0.00"));
}

TEST_F(EducationHealthFiguresTest, EducationAnnulmentsArePositiveAndTheBudgetIsOne) {
    // Entity 1: the -150 liquidated on 25.01 under commitment 2001 is written as 150. The -55 of
    // RD commitment 2002 stays out by its kind, and February has no annulment, hence 0.00.
    EXPECT_EQ(education(kEducationAnnulled, QStringLiteral("1.10"), 1),
              QStringLiteral("valor_anulado=150.00 | valor_anulado=0.00"));
    // One statement per month. The annulment text is the liquidation text with A.VADEM < 0 in
    // place of > 0, still under the alias LIQUIDADO.
    EXPECT_EQ(
        statements()[0],
        QStringLiteral(
            "SELECT SUM(A.VADEM) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP "
            "INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) = '01' AND "
            "EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND A.VADEM < 0 AND Y.TPEM <> 'RD' "
            "AND B.GRUPO_TCE = '205' AND B.COD_TCE = '1.10'  and b.empresa = '1'"));
    // Entity 0 adds 2003's -20 of 20.02, written 20.
    EXPECT_EQ(education(kEducationAnnulled, QStringLiteral("1.10"), 0),
              QStringLiteral("valor_anulado=150.00 | valor_anulado=20.00"));

    // One figure for the whole bimester: DESORC of allocation 601, 6000, without the +600 of the
    // decree. Allocation 603 is filed under 1.20 and stays out.
    EXPECT_EQ(education(kEducationBudget, QStringLiteral("1.10"), 1), QStringLiteral("valor_orcado=6000.00"));
    // The education budget filters by the DESORC row's entity, written 'AND DESORC.EMPRESA' in
    // capitals, where the health budget text writes 'and'.
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "SELECT SUM(DESORC.DOTAC) AS ORCADO FROM DESORC INNER JOIN DESDIS B ON B.FICHA = "
            "DESORC.FICHA WHERE B.GRUPO_TCE = '205' AND B.COD_TCE = '1.10'  AND DESORC.EMPRESA = '1'")});
    // Entity 0 in bimester 5: 6000 + 1000 = 7000, the same as in any bimester, since the budget
    // text carries no date.
    EXPECT_EQ(education(kEducationBudget, QStringLiteral("1.10"), 0, 5),
              QStringLiteral("valor_orcado=7000.00"));
}

TEST_F(EducationHealthFiguresTest, EducationRevenue) {
    // Entity 1: updated 3600.00 + 400.00; realised 300.00 | 310.00 (the entry of 2008 stays out);
    // the reversal of -80.00 in January is written 80.00.
    EXPECT_EQ(education(kEducationRevenue, QStringLiteral("6.00"), 1),
              QStringLiteral("valor_atualizado=4000.00 valor_realizado=300.00 | "
                             "valor_atualizado=4000.00 valor_realizado=310.00"));
    // Four texts, updated then realised for each month. Both use COALESCE, so a month with no rows
    // reads 0 from the database itself. The realised text keeps only positive entries, and the
    // year test drops the 999 entered in 2008.
    EXPECT_EQ(
        statements(),
        (QStringList{
            QStringLiteral("select coalesce(sum(a.orcada_atual),0) as atualizada From receita_nivel "
                           "('01.01.2009','31.01.2009') A inner join recdis b on b.ficha = a.ficha WHERE "
                           "B.GRUPO_TCE = '105' AND B.COD_TCE = '6.00'  and B.empresa = '1'"),
            QStringLiteral(
                "select coalesce(sum(a.varec),0) as realizada From receit a inner join recdis b on "
                "b.ficha = a.ficha where extract(month from a.dtlan) = '01' and extract(year from "
                "a.dtlan) = (select mexer from cadcli) and B.GRUPO_TCE = '105' AND B.COD_TCE = '6.00' "
                "AND A.VAREC > 0  and B.empresa = '1'"),
            QStringLiteral("select coalesce(sum(a.orcada_atual),0) as atualizada From receita_nivel "
                           "('01.02.2009','28.02.2009') A inner join recdis b on b.ficha = a.ficha WHERE "
                           "B.GRUPO_TCE = '105' AND B.COD_TCE = '6.00'  and B.empresa = '1'"),
            QStringLiteral(
                "select coalesce(sum(a.varec),0) as realizada From receit a inner join recdis b on "
                "b.ficha = a.ficha where extract(month from a.dtlan) = '02' and extract(year from "
                "a.dtlan) = (select mexer from cadcli) and B.GRUPO_TCE = '105' AND B.COD_TCE = '6.00' "
                "AND A.VAREC > 0  and B.empresa = '1'")}));
    // Entity 0: updated is 3600 + 400 + 1200 = 5200. January realised is 300 + 100 = 400. February
    // stays 310, as 702's -30 is a reversal.
    EXPECT_EQ(education(kEducationRevenue, QStringLiteral("6.00"), 0),
              QStringLiteral("valor_atualizado=5200.00 valor_realizado=400.00 | "
                             "valor_atualizado=5200.00 valor_realizado=310.00"));

    // Cancelled revenue is the sum of the month's negative entries, written positive. Entity 1 has
    // -80 in January and none in February.
    EXPECT_EQ(education(kEducationCancelled, QStringLiteral("6.00"), 1),
              QStringLiteral("valor_cancelado=80.00 | valor_cancelado=0.00"));
    // Entity 0 adds 702's -30 of 10.02, written 30.
    EXPECT_EQ(education(kEducationCancelled, QStringLiteral("6.00"), 0),
              QStringLiteral("valor_cancelado=80.00 | valor_cancelado=30.00"));
    // Index 1 is February's text, as the block sends one statement per month. With entity 0 the
    // text ends on the VAREC clause.
    EXPECT_EQ(
        statements()[1],
        QStringLiteral(
            "select coalesce(sum(a.varec),0) as cancelada From receit a inner join recdis b on b.ficha "
            "= a.ficha where extract(month from a.dtlan) = '02' and extract(year from a.dtlan) = "
            "(select mexer from cadcli) and B.GRUPO_TCE = '105' AND B.COD_TCE = '6.00' AND A.VAREC < 0 "));

    // Only RECORC's total for 701, 3600. The ALTDO of 400, counted in the updated figure, plays no
    // part in the budget.
    EXPECT_EQ(education(kEducationRevenueBudget, QStringLiteral("6.00"), 1),
              QStringLiteral("valor_orcado=3600.00"));
    // Filtered by the RECORC row's own entity (a.empresa), not by the allocation's.
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "SELECT COALESCE(SUM(A.TOTOR),0) AS ORCADA FROM RECORC A INNER JOIN RECDIS B ON "
            "B.FICHA = A.FICHA WHERE B.GRUPO_TCE = '105' AND B.COD_TCE = '6.00'  and a.empresa = '1'")});
    // Entity 0: 3600 + 1200 = 4800. Allocation 703, under 7.00, stays out.
    EXPECT_EQ(education(kEducationRevenueBudget, QStringLiteral("6.00"), 0),
              QStringLiteral("valor_orcado=4800.00"));
}

TEST_F(EducationHealthFiguresTest, HealthFromTheDatabase) {
    // 206 / 1.20, entity 1: 3000.00, liquidated 900.00 | 0.00, the annulment of 90.00 in February
    // written negative.
    EXPECT_EQ(health(kHealthExpense, QStringLiteral("1.20"), 1),
              QStringLiteral("valor_atualizado=3000.00 valor_liquidado=900.00 | "
                             "valor_atualizado=3000.00 valor_liquidado=0.00"));
    // Index 1 is January's liquidated text, sent after January's updated one. The health text puts
    // the group and code before the kind and sign conditions, the reverse of the education text.
    EXPECT_EQ(statements()[1],
              QStringLiteral(
                  "SELECT SUM(A.VADEM) AS LIQUIDADO FROM VIEWLIQ A INNER JOIN DESPES Y ON Y.PKEMP = A.PKEMP "
                  "INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) = '01' AND "
                  "EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND B.GRUPO_TCE = '206' AND "
                  "B.COD_TCE = '1.20' AND Y.TPEM <> 'RD' AND A.VADEM > 0  and b.empresa = '1'"));
    // Entity 0: updated is 3000 + 500 = 3500. February gains 612's 100 of 15.02, while its -10
    // reversal stays out.
    EXPECT_EQ(health(kHealthExpense, QStringLiteral("1.20"), 0),
              QStringLiteral("valor_atualizado=3500.00 valor_liquidado=900.00 | "
                             "valor_atualizado=3500.00 valor_liquidado=100.00"));

    // Health annulments keep their sign, unlike education's: February's -90 under commitment 2011
    // is written -90.
    EXPECT_EQ(health(kHealthAnnulled, QStringLiteral("1.20"), 1),
              QStringLiteral("valor_anulado=0.00 | valor_anulado=-90.00"));
    // The column alias here is valor_anulado, where the education annulment text keeps LIQUIDADO.
    EXPECT_EQ(statements()[1],
              QStringLiteral(
                  "SELECT SUM(A.VADEM) AS valor_anulado FROM VIEWLIQ A INNER JOIN DESPES Y ON Y.PKEMP = "
                  "A.PKEMP INNER JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE EXTRACT(MONTH FROM A.DATAE) = '02' "
                  "AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND B.GRUPO_TCE = '206' AND "
                  "B.COD_TCE = '1.20' AND Y.TPEM <> 'RD' AND A.VADEM < 0  and b.empresa = '1'"));
    // Entity 0: -90 plus 612's -10 gives -100.
    EXPECT_EQ(health(kHealthAnnulled, QStringLiteral("1.20"), 0),
              QStringLiteral("valor_anulado=0.00 | valor_anulado=-100.00"));

    // Allocation 611's 3000. Allocations 613 and 614 carry other codes.
    EXPECT_EQ(health(kHealthBudget, QStringLiteral("1.20"), 1), QStringLiteral("valor_orcado=3000.00"));
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "SELECT SUM(DESORC.DOTAC) AS ORCADO FROM DESORC INNER JOIN DESDIS B ON B.FICHA = "
            "DESORC.FICHA WHERE B.GRUPO_TCE = '206' AND B.COD_TCE = '1.20'  and DESORC.EMPRESA = '1'")});
    // Entity 0: 3000 + 500.
    EXPECT_EQ(health(kHealthBudget, QStringLiteral("1.20"), 0), QStringLiteral("valor_orcado=3500.00"));
    // 4.21 is no file-fed code: its allocation 613 counts.
    EXPECT_EQ(health(kHealthBudget, QStringLiteral("4.21"), 1), QStringLiteral("valor_orcado=400.00"));
}

TEST_F(EducationHealthFiguresTest, HealthFileFeedsItsThreeCodes) {
    struct Case {
        const char* what;
        // Refers to one of the file-level title constants, which outlive the array.
        const QString& opcao;
        const char* code;
        int entity;
        int bimester;
        const char* figures;
    };
    const Case cases[] = {
        {"months 01 and 02 of entity 1, code with blanks", kHealthExpense, " 4.20 ", 1, 1,
         "valor_atualizado=1300.00 valor_liquidado=111.00 | valor_atualizado=1400.00 valor_liquidado=222.00"},
        {"the third bimester reads 05 and 06", kHealthExpense, "4.20", 1, 3,
         "valor_atualizado=5500.00 valor_liquidado=555.00 | valor_atualizado=6600.00 valor_liquidado=666.00"},
        {"another entity", kHealthExpense, "4.20", 2, 1,
         "valor_atualizado=100.00 valor_liquidado=10.00 | valor_atualizado=0.00 valor_liquidado=0.00"},
        {"every entity reads only the lines typed for entity 0 (none here)", kHealthExpense, "4.20", 0, 1,
         "valor_atualizado=0.00 valor_liquidado=0.00 | valor_atualizado=0.00 valor_liquidado=0.00"},
        {"every entity, annulled", kHealthAnnulled, "4.20", 0, 1, "valor_anulado=0.00 | valor_anulado=0.00"},
        {"no record for the months", kHealthExpense, "4.30", 1, 1,
         "valor_atualizado=0.00 valor_liquidado=0.00 | valor_atualizado=0.00 valor_liquidado=0.00"},
        {"typed annulments turn negative", kHealthAnnulled, "4.20", 1, 1,
         "valor_anulado=-11.00 | valor_anulado=-22.00"},
        {"150.00 typed for 4.10", kHealthAnnulled, "4.10", 1, 1,
         "valor_anulado=-150.00 | valor_anulado=0.00"},
        {"budget of the first month", kHealthBudget, "4.20", 1, 1, "valor_orcado=1200.00"},
        {"budget of the first month of the third bimester", kHealthBudget, "4.20", 1, 3,
         "valor_orcado=5000.00"},
    };
    // Each expectation is labelled with the case's description, so a failure names its case.
    for (const Case& c : cases) {
        EXPECT_EQ(health(c.opcao, QString::fromLatin1(c.code), c.entity, c.bimester),
                  QString::fromLatin1(c.figures))
            << c.what;
        // File-fed codes leave statements() empty, even for entity 0 and for codes with no line.
        EXPECT_TRUE(statements().isEmpty()) << c.what << ": nothing from the database";
    }
}

// Leaves the health file as kHealthFile at the end, since later tests share it.
TEST_F(EducationHealthFiguresTest, AMissingHealthFileGivesZerosAndAnUnreadableOneEndsTheRun) {
    // Removes the suite's shared health file; the last lines of the test write it back.
    QFile::remove(healthFilePath());
    // Code 4.10 is file-fed, so with no file both months read as zeros instead of raising an
    // error.
    EXPECT_EQ(health(kHealthExpense, QStringLiteral("4.10"), 1),
              QStringLiteral(
                  "valor_atualizado=0.00 valor_liquidado=0.00 | valor_atualizado=0.00 valor_liquidado=0.00"));
    // The budget of a file-fed code also reads 0 without the file.
    EXPECT_EQ(health(kHealthBudget, QStringLiteral("4.30"), 1), QStringLiteral("valor_orcado=0.00"));

    // A packet cut short after METADATA cannot be read, and the run throws Error instead of
    // writing zeros.
    writeHealthFile("<DATAPACKET><METADATA>");
    EXPECT_THROW(health(kHealthAnnulled, QStringLiteral("4.10"), 1), Error);
    // Restores kHealthFile for any test that runs after this one on the same installation.
    writeHealthFile();
}

// Only an exact title under its own cadastro and tipo id selects a block. A run that selects none
// returns an empty string.
TEST_F(EducationHealthFiguresTest, TitlesAndTipoIdsSelectTheBlock) {
    struct Case {
        const char* cadastro;
        QString opcao;
        const char* tipoId;
        bool runs;
    };
    // Health annulled needs its trailing blank, and education annulled refuses an added one, while
    // education expense accepts blanks on both sides. Tipo ids must match with no blank: 103 for
    // education expense, 94 for education revenue, 104 for health. A title of one cadastro placed
    // under the other selects nothing.
    const Case cases[] = {
        {"Saúde", QStringLiteral("Saúde - Despesa Anulada"), "104", false},
        {"Saúde", kHealthAnnulled, "104", true},
        {"Saúde", kHealthExpense, "103", false},
        {"Saúde", kHealthExpense, " 104", false},
        {"Educação", kEducationAnnulled + QLatin1Char(' '), "103", false},
        {"Educação", QStringLiteral("  ") + kEducationExpense + QLatin1Char(' '), "103", true},
        {"Educação", kEducationExpense, "94", false},
        {"Educação", kEducationRevenue, "103", false},
        {"Educação", kEducationRevenue, "94 ", false},
        {"Educação", kHealthExpense, "104", false},
        {"Saúde", kEducationBudget, "103", false},
    };
    for (const Case& c : cases) {
        // Every case uses tipo value 206 and conta 1.20, so only the cadastro, title and tipo id
        // vary.
        const QString figures = run(QString::fromUtf8(c.cadastro), c.opcao, QStringLiteral("206"),
                                    QString::fromLatin1(c.tipoId), QStringLiteral("1.20"), 1);
        // A non-empty result is taken as the block having run; the message names the case's
        // cadastro, title and id.
        EXPECT_EQ(!figures.isEmpty(), c.runs)
            << c.cadastro << " \"" << c.opcao.toStdString() << "\" " << c.tipoId;
    }
}

}  // namespace
