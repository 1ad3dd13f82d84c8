/*
 * Exercises ObligationAndCashFigures through a suite-wide BlockHarness on a test installation
 * seeded with the cash-ledger rows of kRows. Cash lines, picked by the conta id, are answered by
 * one SQL statement per run, which the tests check both by its result and by its exact text.
 * Obligations are read from a packet file in the data directory and send no SQL. An unreadable
 * obligations file must end the run with an Error that names it.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "common/Error.h"
#include "generator/ObligationAndCashFigures.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Cash and bank accounts of entity 1 (cash 3111, banks 3112, Fundeb 3113, other receivables 3121
// and 3122, investments 3114), entity 2 (bank 3112) and entity 3 (pension investments 3115).
// Ledger: DEBIT brings money in, so the balances (credits minus debits) come out negative.
// Accounts 5 and 6 have the same balance under different prefixes. Every figure below is worked
// out from these rows by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto', 8, 'I');
INSERT INTO CONPLA (BALCO, NOME) VALUES ('311000', 'Disponível');
INSERT INTO CONPLA (BALCO, NOME) VALUES ('311100', 'Caixa');
INSERT INTO CONPLA (BALCO, NOME) VALUES ('311101', 'Caixa Geral');
INSERT INTO CONPLA (BALCO, NOME) VALUES ('311200', 'Bancos Conta Movimento');
INSERT INTO CONPLA (BALCO, NOME) VALUES ('311300', 'Bancos Contas Vinculadas');
INSERT INTO CONPLA (BALCO, NOME) VALUES ('311400', 'Aplicações Financeiras');
INSERT INTO CONPLA (BALCO, NOME) VALUES ('311500', 'Aplicações Financeiras do RPPS');
INSERT INTO CONPLA (BALCO, NOME) VALUES ('312100', 'Créditos em Circulação');
INSERT INTO CONPLA (BALCO, NOME) VALUES ('312200', 'Valores em Trânsito');
INSERT INTO DESCON (CONTA, BALCO, TIPO, EMPRESA) VALUES (1, '311101', 'CX', 1);
INSERT INTO DESCON (CONTA, BALCO, TIPO, EMPRESA) VALUES (2, '311201', 'BM', 1);
INSERT INTO DESCON (CONTA, BALCO, TIPO, EMPRESA) VALUES (3, '311301', 'FU', 1);
INSERT INTO DESCON (CONTA, BALCO, TIPO, EMPRESA) VALUES (4, '311202', 'BM', 2);
INSERT INTO DESCON (CONTA, BALCO, TIPO, EMPRESA) VALUES (5, '312101', 'BM', 1);
INSERT INTO DESCON (CONTA, BALCO, TIPO, EMPRESA) VALUES (6, '312201', 'BM', 1);
INSERT INTO DESCON (CONTA, BALCO, TIPO, EMPRESA) VALUES (7, '311401', 'BM', 1);
INSERT INTO DESCON (CONTA, BALCO, TIPO, EMPRESA) VALUES (8, '311501', 'PR', 3);
INSERT INTO DESCON (CONTA, BALCO, TIPO, EMPRESA) VALUES (9, '311102', 'FU', 1);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (1, 1, '2009-01-15', 1000, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (2, 1, '2009-01-28', 0, 800);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (3, 1, '2009-03-15', 1000, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (4, 1, '2009-05-15', 7, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (5, 1, '2008-02-01', 99999, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (6, 2, '2009-01-15', 20000, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (7, 2, '2009-01-28', 0, 19000);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (8, 4, '2009-02-15', 5000, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (9, 4, '2009-02-28', 0, 4500);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (10, 3, '2009-01-15', 3000, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (11, 3, '2009-02-28', 0, 2500);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (12, 5, '2009-01-10', 300, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (13, 6, '2009-01-10', 300, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (14, 7, '2009-01-05', 5000, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (15, 8, '2009-02-15', 1000, 0);
INSERT INTO ORDCAI (PKORD, CONTA, DTLAN, DEBIT, CREDI) VALUES (16, 9, '2009-01-20', 40, 0);
)");

// Obligations as the window keeps them: entity 2's deposits first.
const QByteArray kObligationsFile = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="Entidade" fieldtype="i4"/><FIELD attrname="Tipo" fieldtype="string" WIDTH="15"/><FIELD attrname="nome" fieldtype="string" WIDTH="50"/><FIELD attrname="valor" fieldtype="r8"/></FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW Entidade="2" Tipo="1.10" nome="Depósitos" valor="70"/>
<ROW Entidade="1" Tipo="1.10" nome="Depósitos" valor="1500.25"/>
<ROW Entidade="1" Tipo="1.21" nome="Do Exercício" valor="300"/>
</ROWDATA></DATAPACKET>
)";

// The installation and harness are static and created once, so every test shares the same rows,
// data directory and recorded statements.
class ObligationAndCashFiguresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    // The harness, built on a reference to the installation, is deleted first.
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }

    // Every cash call uses the same cadastro, opcao and values. Only the conta id changes, and
    // that id decides which cash line, and so which filter, the family applies.
    static QString cash(const QString& id, int entity, int bimester = 1) {
        harness_->setPeriod(bimester, entity);
        test::ContaPlace place = test::ContaPlace::of(
            QStringLiteral("Disponibilidades"), QStringLiteral("Disponibilidade de Caixa"),
            QStringLiteral("1.110"), QStringLiteral("1"), QStringLiteral("2"));
        place.conta.id = id;
        ObligationAndCashFigures family;
        return harness_->run(family, place);
    }
    // Obligations always run in bimester 1. The kind is passed as the conta value and matched
    // against the file's Tipo, and the cadastro is given with a trailing blank as written.
    static QString obligation(const QString& kind, int entity) {
        harness_->setPeriod(1, entity);
        ObligationAndCashFigures family;
        return harness_->run(family, test::ContaPlace::of(QStringLiteral("Obrigações Financeiras "),
                                                          QStringLiteral("Obrigações Financeiras"), kind,
                                                          QStringLiteral("1"), QStringLiteral("2")));
    }
    static const test::TestInstallation& installation() { return *installation_; }
    // Holds the latest run only: after two cash calls, the second expectation lists just the
    // second statement.
    static const QStringList& statements() { return harness_->statements(); }

private:
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

TEST_F(ObligationAndCashFiguresTest, CashBalanceUpToTheEndOfTheBimester) {
    const struct {
        const char* id;
        int entity;
        int bimester;
        const char* expected;
    } cases[] = {
        // Cash 3111: 800 out, 1000 and 40 in; March counts from the second bimester on; 2008 never.
        {"4016", 1, 1, "valor_realizado=-240.00"},
        {"4016", 1, 2, "valor_realizado=-1240.00"},
        {"4018", 1, 1, "valor_realizado=-1000.00"},
        {"4018", 0, 1, "valor_realizado=-1500.00"},
        // Fundeb accounts under every chart prefix: 3111 (two chart accounts, one balance) and 3113.
        {"4020", 1, 1, "valor_realizado=-540.00"},
        // 3113, 3121 and 3122: the two equal balances of 300 both count.
        {"4021", 1, 1, "valor_realizado=-1100.00"},
        {"4022", 0, 1, "valor_realizado=-5000.00"},
        {"4023", 3, 1, "valor_realizado=-1000.00"},
        {"4023", 1, 1, "valor_realizado=0.00"},
        {"4024", 0, 1, "valor_realizado=0.00"},
        {"4025", 1, 1, "valor_realizado=0.00"},
    };
    // Worked: 4018 for entity 1 is account 2's 19000 − 20000 = −1000, and for entity 0 account 4
    // of entity 2 adds 4500 − 5000 = −500, giving −1500. 4020 takes FU accounts only: account 9
    // under 3111 gives −40 and account 3 under 3113 gives 2500 − 3000 = −500, total −540. 4021
    // adds −300 each from 3121 and 3122 to 3113's −500. 4022 is entity 1's investment −5000, and
    // 4023 is entity 3's pension −1000 but zero for entity 1.
    for (const auto& c : cases)
        EXPECT_EQ(cash(QString::fromUtf8(c.id), c.entity, c.bimester), QString::fromUtf8(c.expected))
            << c.id << " entity " << c.entity << " bimester " << c.bimester;
}

TEST_F(ObligationAndCashFiguresTest, CashStatementsOfTheEntityAndOfEveryEntity) {
    // Entity 2, bimester 2: the statement limits months to '04' or earlier and adds the 'FU' type
    // and the entity condition.
    cash(QStringLiteral("4020"), 2, 2);
    // Texts are compared exactly, spacing and case included: this statement says DISTINCT and the
    // next says distinct. The fourth-character test drops chart rows such as 311000, and DISTINCT
    // folds 311100 and 311101 into a single prefix 3111 row with one balance.
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "select DISTINCT  SUBSTRING(A.BALCO FROM 1 FOR 4) AS PREFIXO, (SELECT Cast(sum(b.credi) as "
            "DOUBLE PRECISION)-   cast(sum(b.debit) as DOUBLE PRECISION) from ordcai B   INNER JOIN DESCON "
            "ON DESCON.CONTA=B.CONTA   WHERE EXTRACT(MONTH FROM B.DTLAN)<= '04'   AND EXTRACT(YEAR FROM "
            "B.DTLAN) = (SELECT MEXER FROM CADCLI)   AND DESCON.TIPO = 'FU'   AND DESCON.BALCO LIKE "
            "SUBSTRING(A.BALCO FROM 1 FOR 4)||'%'  AND DESCON.EMPRESA = '2' ) as SALDO FROM CONPLA A WHERE "
            "SUBSTRING(A.BALCO FROM 4 FOR 1)<>'0' ")});
    // Entity 0 in bimester 1: no entity condition, months up to '02', and the chart is limited to
    // the 3113, 3121 and 3122 prefixes.
    cash(QStringLiteral("4021"), 0);
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral(
            "select distinct  SUBSTRING(A.BALCO FROM 1 FOR 4) AS PREFIXO, (SELECT Cast(sum(b.credi) as "
            "DOUBLE PRECISION)-   cast(sum(b.debit) as DOUBLE PRECISION) from ordcai B   INNER JOIN DESCON "
            "ON DESCON.CONTA=B.CONTA   WHERE EXTRACT(MONTH FROM B.DTLAN)<= '02'   AND EXTRACT(YEAR FROM "
            "B.DTLAN) = (SELECT MEXER FROM CADCLI)   AND DESCON.BALCO LIKE SUBSTRING(A.BALCO FROM 1 FOR "
            "4)||'%' ) as SALDO FROM CONPLA A WHERE SUBSTRING(A.BALCO FROM 4 FOR 1)<>'0' AND A.BALCO LIKE "
            "'311300%' OR A.BALCO LIKE '312100%' OR A.BALCO LIKE '312200%' ")});
}

TEST_F(ObligationAndCashFiguresTest, ContaWithoutACashLineGetsZeroAndSendsNothing) {
    EXPECT_EQ(cash(QStringLiteral("4099"), 1), QStringLiteral("valor_realizado=0.00"));
    EXPECT_TRUE(statements().isEmpty());
}

TEST_F(ObligationAndCashFiguresTest, ObligationsFromTheTypedFile) {
    const QString path = installation().dataDirectory() + QStringLiteral("KARVO_Obrig2009.xml");
    // With the file absent, the figure is zero.
    QFile::remove(path);
    EXPECT_EQ(obligation(QStringLiteral("1.10"), 1), QStringLiteral("valor_processado=0.00"));

    installation().writeFile(path, kObligationsFile);
    const struct {
        const char* kind;
        int entity;
        const char* expected;
    } cases[] = {
        {"1.10", 1, "valor_processado=1500.25"},
        // Every entity: the first record of the kind, whatever its entity.
        {"1.10", 0, "valor_processado=70.00"},
        {"1.10", 3, "valor_processado=0.00"},
        {"1.40", 1, "valor_processado=0.00"},
        // The kind is compared with the conta's value as written, blanks included.
        {" 1.21", 1, "valor_processado=0.00"},
        {"1.21", 1, "valor_processado=300.00"},
    };
    // Worked: kind 1.10 for entity 1 picks 1500.25. Entity 0 takes entity 2's 70, the row listed
    // first. Entity 3 and kind 1.40 have no matching row and get zero.
    for (const auto& c : cases)
        EXPECT_EQ(obligation(QString::fromUtf8(c.kind), c.entity), QString::fromUtf8(c.expected))
            << c.kind << " entity " << c.entity;
    // Obligation runs send no SQL.
    EXPECT_TRUE(statements().isEmpty());

    // Text that is not a packet at all must throw, not be read as an empty file.
    installation().writeFile(path, "not a data packet");
    try {
        obligation(QStringLiteral("1.10"), 1);
        // Reached only if the run returns normally.
        ADD_FAILURE() << "an unreadable file must end the run";
    } catch (const Error& error) {
        // Only the file name is required in the message.
        EXPECT_TRUE(error.message().contains(QStringLiteral("KARVO_Obrig2009.xml")))
            << error.message().toStdString();
    }
    // Removed so the file does not stay behind for later tests.
    QFile::remove(path);
}

}  // namespace
