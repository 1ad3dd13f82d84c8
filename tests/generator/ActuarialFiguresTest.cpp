/*
 * Checks the actuarial block, which reads the projection packet ANX13_RPPSS_P441.XML from the
 * installation's data directory and reports revenue, expense and the previous year's balance for
 * one year. One installation and one harness are built per suite and shared by both tests. Each
 * run sets bimester 1 and the entity, then runs the block at a place keyed by the year. Each test
 * writes or removes the projection file itself before running, so neither depends on the file the
 * other left behind.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "common/Error.h"
#include "generator/ActuarialFigures.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Exercise 2009 with three entities of types 1, 2 and 8; in the cases below only entity 1 gets
// figures other than zeros.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto', 8, 'I');
)");

// Two projection years, in the currency fields the actuarial program writes.
const QByteArray kProjectionFile = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ANO" fieldtype="i4"/><FIELD attrname="REPASSE" fieldtype="r8" SUBTYPE="Money"/><FIELD attrname="RECEITA" fieldtype="r8" SUBTYPE="Money"/><FIELD attrname="DESPESA" fieldtype="r8" SUBTYPE="Money"/><FIELD attrname="REPASSE_RECEBIDO" fieldtype="r8" SUBTYPE="Money"/></FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ANO="2010" REPASSE="20" RECEITA="200" DESPESA="150" REPASSE_RECEBIDO="999"/>
<ROW ANO="2009" REPASSE="10" RECEITA="100" DESPESA="60" REPASSE_RECEBIDO="999"/>
</ROWDATA></DATAPACKET>
)";

class ActuarialFiguresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    static void TearDownTestSuite() {
        // The harness was built on the installation, so it is deleted first.
        delete harness_;
        delete installation_;
    }

    static QString run(const QString& year, int entity) {
        harness_->setPeriod(1, entity);
        test::ContaPlace place =
            test::ContaPlace::of(QStringLiteral("Projeção Atuarial"), QStringLiteral("Qualquer"), year,
                                 QStringLiteral("1"), QStringLiteral("12"));
        // The year goes both in the place's code and in its conta id; a non-numeric year ends an
        // entity-1 run with Error, while other entities never read it.
        place.conta.id = year;
        ActuarialFigures family;
        return harness_->run(family, place);
    }
    static QString projectionFile() {
        return installation_->dataDirectory() + QStringLiteral("ANX13_RPPSS_P441.XML");
    }
    static void writeProjection(const QByteArray& bytes) {
        installation_->writeFile(projectionFile(), bytes);
    }
    static const QStringList& statements() { return harness_->statements(); }

private:
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

const QString kZeros = QStringLiteral(
    "valor_receitaprevidenciaria=0.00 valor_despesaprevidenciaria=0.00 valor_saldofinanceiroexercant=0.00");

TEST_F(ActuarialFiguresTest, ProjectionOfTheExecutiveEntity) {
    writeProjection(kProjectionFile);
    const struct {
        const char* year;
        int entity;
        const char* expected;
    } cases[] = {
        // Revenue with the transfers, expense, and the balance of the year before.
        {"2010", 1,
         "valor_receitaprevidenciaria=220.00 valor_despesaprevidenciaria=150.00 "
         "valor_saldofinanceiroexercant=50.00"},
        // The earliest year has no year before.
        {"2009", 1,
         "valor_receitaprevidenciaria=110.00 valor_despesaprevidenciaria=60.00 "
         "valor_saldofinanceiroexercant=0.00"},
        {"2011", 1,
         "valor_receitaprevidenciaria=0.00 valor_despesaprevidenciaria=0.00 "
         "valor_saldofinanceiroexercant=70.00"},
        // The pension scheme's own entity, the legislative and an unknown entity get zeros.
        {"2010", 3, nullptr},
        {"2010", 2, nullptr},
        {"2010", 9, nullptr},
    };
    // Worked for 2010: revenue 200 + transfer 20 = 220, expense 150, and the balance of 2009 is
    // 100 + 10 − 60 = 50; REPASSE_RECEBIDO's 999 never counts. 2011 has no row, so only the
    // balance of 2010 shows, 220 − 150 = 70.
    for (const auto& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.year), c.entity),
                  c.expected ? QString::fromUtf8(c.expected) : kZeros)
            << c.year << " entity " << c.entity;
    // statements() holds the last run's statements: the unknown entity 9 issued only its entity
    // lookup.
    EXPECT_EQ(statements(), QStringList{QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = '9'")});

    // Every entity: no entity to read, zeros.
    EXPECT_EQ(run(QStringLiteral("2010"), 0), kZeros);
    EXPECT_TRUE(statements().isEmpty());
}

TEST_F(ActuarialFiguresTest, MissingFileGivesZerosAndBadYearOrFileEndTheRun) {
    QFile::remove(projectionFile());
    EXPECT_EQ(run(QStringLiteral("2010"), 1), kZeros);

    writeProjection(kProjectionFile);
    EXPECT_THROW(run(QStringLiteral("Exercício"), 1), Error);
    // Another entity never reads the year.
    EXPECT_EQ(run(QStringLiteral("Exercício"), 2), kZeros);

    // A truncated packet must end the run with an Error whose message names the file.
    writeProjection("<DATAPACKET");
    try {
        run(QStringLiteral("2010"), 1);
        ADD_FAILURE() << "an unreadable file must end the run";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("ANX13_RPPSS_P441.XML")))
            << error.message().toStdString();
    }
    QFile::remove(projectionFile());
}

}  // namespace
