/*
 * Exercises GuaranteeCreditTargetFigures through a BlockHarness shared by the whole suite, on a
 * test installation seeded with kRows. Each run sets the bimester and entity on the harness, hands
 * the family a conta place and compares the printed figures with hand-worked values. Guarantees
 * and fiscal targets come from packet files in the installation's data directory, so each test
 * removes or rewrites its file before it reads. Credit operations come from one SQL statement that
 * the harness records and the tests compare word for word.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "common/Error.h"
#include "generator/GuaranteeCreditTargetFigures.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Credit-operation revenue 009 / 1.10 of entity 1 (January, March) and entity 2 (February);
// allocation 9 has another court code. Every figure below is worked out by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, GRUPO_TCE, COD_TCE) VALUES (7, '2115.00.00', 1, '009', '1.10');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, GRUPO_TCE, COD_TCE) VALUES (8, '2115.00.00', 2, '009', '1.10');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, GRUPO_TCE, COD_TCE) VALUES (9, '2116.00.00', 1, '009', '1.20');
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, DTREC, VAREC) VALUES (1, 7, '2009-01-20', '2009-01-20', 50000);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, DTREC, VAREC) VALUES (2, 8, '2009-02-03', '2009-02-03', 1000);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, DTREC, VAREC) VALUES (3, 7, '2009-03-01', '2009-03-01', 7);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, DTREC, VAREC) VALUES (4, 9, '2009-01-20', '2009-01-20', 3);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, DTREC, VAREC) VALUES (5, 7, '2008-01-20', '2008-01-20', 900);
)");

// Guarantees as the window keeps them: per entity and line, one amount per bimester.
const QByteArray kGuaranteesFile = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="Entidade" fieldtype="i4"/><FIELD attrname="Codigo" fieldtype="string" WIDTH="10"/><FIELD attrname="Descricao" fieldtype="string" WIDTH="100"/><FIELD attrname="Valor1" fieldtype="r8"/><FIELD attrname="Valor2" fieldtype="r8"/><FIELD attrname="Valor3" fieldtype="r8"/><FIELD attrname="Valor4" fieldtype="r8"/><FIELD attrname="Valor5" fieldtype="r8"/><FIELD attrname="Valor6" fieldtype="r8"/></FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW Entidade="0" Codigo="1.11" Descricao="Garantia (Externa) - Aval em operações de crédito" Valor1="80" Valor2="0" Valor3="0" Valor4="0" Valor5="0" Valor6="0"/>
<ROW Entidade="1" Codigo="1.11" Descricao="Garantia (Externa) - Aval em operações de crédito" Valor1="0" Valor2="0" Valor3="1000" Valor4="0" Valor5="0" Valor6="0"/>
<ROW Entidade="1" Codigo="1.21" Descricao="Garantia (Interna) - Aval em operações de crédito" Valor1="0" Valor2="0" Valor3="0.25" Valor4="0" Valor5="0" Valor6="2"/>
<ROW Entidade="2" Codigo="1.11" Descricao="Garantia (Externa) - Aval em operações de crédito" Valor1="60" Valor2="0" Valor3="0" Valor4="0" Valor5="0" Valor6="0"/>
</ROWDATA></DATAPACKET>
)";

// Wraps the given ROW elements in the comparison packet's fixed metadata, so a test can drop or
// alter single rows and write the file again.
QByteArray comparisonFile(const QByteArray& rows) {
    return R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="COD" fieldtype="i4"/><FIELD attrname="ESP" fieldtype="string" WIDTH="50"/><FIELD attrname="VANO1" fieldtype="r8"/><FIELD attrname="VANO2" fieldtype="r8"/><FIELD attrname="VPER1" fieldtype="r8"/><FIELD attrname="VANO3" fieldtype="r8"/><FIELD attrname="VPER2" fieldtype="r8"/><FIELD attrname="VANO4" fieldtype="r8"/><FIELD attrname="VPER3" fieldtype="r8"/><FIELD attrname="VANO5" fieldtype="r8"/><FIELD attrname="VPER4" fieldtype="r8"/><FIELD attrname="VANO6" fieldtype="r8"/><FIELD attrname="VPER5" fieldtype="r8"/><FIELD attrname="ANO" fieldtype="i4"/><FIELD attrname="SQL" fieldtype="string" WIDTH="256"/><FIELD attrname="TOT" fieldtype="string" WIDTH="256"/></FIELDS><PARAMS/></METADATA><ROWDATA>
)" + rows + R"(</ROWDATA></DATAPACKET>
)";
}

// Nominal result lines 5 and 13, primary result lines 6 and 14; VANO3 and line 7 are never read.
const QByteArray kComparisonRows = R"(<ROW COD="5" ESP="Resultado Nominal" VANO3="1" VANO4="1000.5"/>
<ROW COD="6" ESP="Resultado Primário" VANO3="2" VANO4="300"/>
<ROW COD="7" ESP="Dívida Consolidada" VANO4="9999"/>
<ROW COD="13" ESP="Resultado Nominal - RPPS" VANO4="250"/>
<ROW COD="14" ESP="Resultado Primário - RPPS" VANO4="40"/>
)";

// The installation and harness are static and created once per suite, so every test shares the
// same database rows and data directory, and a file one test leaves behind is still there for the
// next.
class GuaranteeCreditTargetFiguresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    // The harness was built on a reference to the installation, so it is deleted first and never
    // outlives the object it refers to.
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }

    // Bimester and entity reach the family through the harness's setPeriod, not through the conta
    // place, and a fresh family is built for every call. tipoValue carries the group code that the
    // credit-operation lookup matches against GRUPO_TCE, as the statement in
    // CreditOperationsOfEveryEntity shows.
    static QString run(const QString& cadastro, const QString& contaValue, int entity, int bimester = 1,
                       const QString& tipoValue = QStringLiteral("1")) {
        harness_->setPeriod(bimester, entity);
        GuaranteeCreditTargetFigures family;
        return harness_->run(family, test::ContaPlace::of(cadastro, QStringLiteral("Qualquer"), contaValue,
                                                          tipoValue, QStringLiteral("1")));
    }
    // Plain concatenation: the name is appended directly to whatever dataDirectory returns.
    static QString dataFile(const QString& name) { return installation_->dataDirectory() + name; }
    static void writeFile(const QString& name, const QByteArray& bytes) {
        installation_->writeFile(dataFile(name), bytes);
    }
    // The expectations read this after runs. In CreditOperationsOfEveryEntity, three runs end with
    // a list of one statement.
    static const QStringList& statements() { return harness_->statements(); }

private:
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

const QString kGuarantees = QStringLiteral("Garantias e Contragarantias");
const QString kTarget = QStringLiteral("Meta Fiscal da LDO");

TEST_F(GuaranteeCreditTargetFiguresTest, GuaranteesHalvedOverTheTwoMonths) {
    // With the guarantees file absent, the family still answers, with zero for both months.
    QFile::remove(dataFile(QStringLiteral("KARVO_Garantia2008.xml")));
    EXPECT_EQ(run(kGuarantees, QStringLiteral("1.11"), 1, 3),
              QStringLiteral("valor_realizado=0.00 | valor_realizado=0.00"));

    // From here on the file holds kGuaranteesFile, and this test does not remove it at the end.
    writeFile(QStringLiteral("KARVO_Garantia2008.xml"), kGuaranteesFile);
    const struct {
        const char* code;
        int entity;
        int bimester;
        const char* expected;
    } cases[] = {
        {"1.11", 1, 3, "valor_realizado=500.00 | valor_realizado=500.00"},
        {"1.11", 1, 1, "valor_realizado=0.00 | valor_realizado=0.00"},
        // Every entity: only the lines of entity 0.
        {"1.11", 0, 1, "valor_realizado=40.00 | valor_realizado=40.00"},
        {"1.11", 2, 1, "valor_realizado=30.00 | valor_realizado=30.00"},
        {"1.11", 3, 1, "valor_realizado=0.00 | valor_realizado=0.00"},
        // Each half is a figure of its own: 0.125 is written 0.12 twice.
        {"1.21", 1, 3, "valor_realizado=0.12 | valor_realizado=0.12"},
        {"1.21", 1, 6, "valor_realizado=1.00 | valor_realizado=1.00"},
        // The code is compared with the conta's value as written.
        {" 1.11", 1, 3, "valor_realizado=0.00 | valor_realizado=0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(kGuarantees, QString::fromUtf8(c.code), c.entity, c.bimester),
                  QString::fromUtf8(c.expected))
            << c.code << " entity " << c.entity << " bimester " << c.bimester;
    // No SQL is sent for guarantees: the figures come from the file alone.
    EXPECT_TRUE(statements().isEmpty());
}

TEST_F(GuaranteeCreditTargetFiguresTest, CreditOperationsOfEveryEntity) {
    // Worked: January's 50000 on allocation 7 (entity 1) plus February's 1000 on allocation 8
    // (entity 2). Allocation 9 has code 1.20 and the 900 is dated 2008, so neither counts.
    const QString expected = QStringLiteral("valor_realizado=51000.00");
    // The total is the same for entities 0, 1 and 2 because the statement below carries no entity
    // condition. The blanks around " 1.10 " and " 009 " are passed in, and the statement shows
    // both values trimmed.
    for (const int entity : {0, 1, 2})
        EXPECT_EQ(run(QStringLiteral("Operação de Crédito"), QStringLiteral(" 1.10 "), entity, 1,
                      QStringLiteral(" 009 ")),
                  expected)
            << "entity " << entity;
    // Compared character for character, trailing blank included. Months 01 and 02 make up bimester
    // 1, and the year comes from CADCLI.MEXER.
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "SELECT COALESCE(SUM(A.VAREC),0) AS VALOR FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
            "WHERE EXTRACT(MONTH FROM A.DTREC) IN ('01','02') AND EXTRACT(YEAR FROM A.DTREC) = (SELECT MEXER "
            "FROM CADCLI) AND B.GRUPO_TCE = '009' AND B.COD_TCE = '1.10' ")});
    // Bimester 2 covers March and April, where only March's 7 on allocation 7 falls.
    EXPECT_EQ(run(QStringLiteral("Operação de Crédito"), QStringLiteral("1.10"), 1, 2, QStringLiteral("009")),
              QStringLiteral("valor_realizado=7.00"));
}

TEST_F(GuaranteeCreditTargetFiguresTest, FiscalTargetsFromTheComparisonFile) {
    const QString file = QStringLiteral("LDOCOMPARA.XML");
    // Without the file, both figures are zero rather than an error.
    QFile::remove(dataFile(file));
    EXPECT_EQ(run(kTarget, QStringLiteral("1.00"), 1),
              QStringLiteral("valor_nominal=0.00 valor_primario=0.00"));

    // Worked: nominal 1000.5 + 250 = 1250.50, primary 300 + 40 = 340.00.
    writeFile(file, comparisonFile(kComparisonRows));
    // The same for every entity and conta.
    EXPECT_EQ(run(kTarget, QStringLiteral("1.00"), 1),
              QStringLiteral("valor_nominal=1250.50 valor_primario=340.00"));
    EXPECT_EQ(run(kTarget, QStringLiteral("2.00"), 0, 6),
              QStringLiteral("valor_nominal=1250.50 valor_primario=340.00"));

    QByteArray withoutLine13 = kComparisonRows;
    // The replaced text must match the row in kComparisonRows exactly, or nothing is removed and
    // the expectation below fails.
    withoutLine13.replace(R"(<ROW COD="13" ESP="Resultado Nominal - RPPS" VANO4="250"/>)", "");
    writeFile(file, comparisonFile(withoutLine13));
    EXPECT_EQ(run(kTarget, QStringLiteral("1.00"), 1),
              QStringLiteral("valor_nominal=1000.50 valor_primario=340.00"));
    // None of the target runs above sends SQL.
    EXPECT_TRUE(statements().isEmpty());

    // A truncated packet makes the run throw Error rather than return zeros.
    writeFile(file, "<DATAPACKET><METADATA>");
    try {
        run(kTarget, QStringLiteral("1.00"), 1);
        // Reached only if run returns normally.
        ADD_FAILURE() << "an unreadable file must end the run";
    } catch (const Error& error) {
        // The test asks only that the message contain the file name.
        EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
    }
    // Removed so later tests in the suite start without the file.
    QFile::remove(dataFile(file));
}

}  // namespace
