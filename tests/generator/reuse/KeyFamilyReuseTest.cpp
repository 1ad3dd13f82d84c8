#include <gtest/gtest.h>

#include "EngineSnapshotTest.h"
#include "QStringPrinter.h"
#include "generator/reuse/KeyFamilyReuse.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Allocations with a court group and code (text), a function (CHAR, padded), an entity (integer)
// and a note (text blob); movements on them with amounts that add up exactly in any order,
// distinct per allocation, sub-commitment and month (dated in it), some of them null.
const QString kSchema = QStringLiteral(R"(
CREATE TABLE ALOC (FICHA INTEGER NOT NULL, GRUPO VARCHAR(3), CODIGO VARCHAR(9), FUNCAO CHAR(3), EMPRESA INTEGER, NOTA BLOB SUB_TYPE TEXT);
CREATE TABLE MOV (ID INTEGER NOT NULL, FICHA INTEGER, SUB INTEGER, MES INTEGER, VALOR DOUBLE PRECISION, DIA DATE);
INSERT INTO ALOC VALUES (1, '10', '1.00', '04', 1, '1');
INSERT INTO ALOC VALUES (2, '10', '2.00', '04', 2, '2');
INSERT INTO ALOC VALUES (3, '20', '1.00', '12', 1, '3');
INSERT INTO ALOC VALUES (4, '20', '1.00', '12', 3, '4');
INSERT INTO ALOC VALUES (5, NULL, NULL, NULL, NULL, NULL);
INSERT INTO MOV VALUES (1, 1, 1, 3, 100.25, '2009-03-11');
INSERT INTO MOV VALUES (2, 1, 1, 3, 7.5, '2009-03-12');
INSERT INTO MOV VALUES (3, 1, 2, 3, 30.75, '2009-03-13');
INSERT INTO MOV VALUES (4, 1, 1, 4, 1000, '2009-04-14');
INSERT INTO MOV VALUES (5, 2, 1, 3, 2000.5, '2009-03-15');
INSERT INTO MOV VALUES (6, 2, 2, 3, NULL, '2009-03-16');
INSERT INTO MOV VALUES (7, 3, 4, 3, 40000.25, '2009-03-17');
INSERT INTO MOV VALUES (8, 4, 3, 3, 500000.125, '2009-03-18');
INSERT INTO MOV VALUES (9, 4, 3, 3, -0.125, '2009-03-19');
INSERT INTO MOV VALUES (10, 5, 1, 3, 9.75, NULL);
)");

const QString kJoin = QStringLiteral(" FROM MOV M INNER JOIN ALOC B ON B.FICHA = M.FICHA ");

class KeyFamilyReuseTest : public test::EngineSnapshotTest {
protected:
    KeyFamilyReuseTest() : EngineSnapshotTest(kSchema) {}
};

// A family of statements, each built from its values; the reuse answers each one as the engine
// answers it as written, and sends the engine no more than the statements counted.
struct Family {
    const char* name;
    std::function<QString(const QStringList&)> statement;
    QList<QStringList> values;
    int sent;  // statements the engine receives for the whole family
};

TEST_F(KeyFamilyReuseTest, EveryStatementOfAFamilyGetsWhatTheEngineGivesIt) {
    const Family families[] = {
        {"grouped by its keys, ordered by position",
         [](const QStringList& v) {
             return QStringLiteral("SELECT B.GRUPO, B.CODIGO, SUM(M.VALOR) AS TOTAL") + kJoin +
                    QStringLiteral(
                        "WHERE B.GRUPO = '%1' AND B.CODIGO = '%2' AND M.MES = 3 GROUP BY B.GRUPO, "
                        "B.CODIGO ORDER BY 2,3")
                        .arg(v[0], v[1]);
         },
         {{"10", "1.00"}, {"10", "2.00"}, {"20", "1.00"}, {"30", "9.99"}, {"10 ", "1.00  "}, {"", ""}},
         3},  // as written; widened on the code; widened again when the group changes
        {"several rows per key, grouped by other columns",
         [](const QStringList& v) {
             return QStringLiteral("SELECT M.FICHA, M.SUB, COALESCE(SUM(M.VALOR),0) AS PAGO") + kJoin +
                    QStringLiteral(
                        "WHERE M.MES = 3 AND B.GRUPO = '%1' AND B.CODIGO = '%2' GROUP BY M.FICHA, M.SUB")
                        .arg(v[0], v[1]);
         },
         {{"20", "1.00"}, {"10", "1.00"}, {"10", "2.00"}, {"20", "3.00"}},
         3},  // as written; widened on the group; again on group and code
        {"aggregates without grouping: a key without rows gets the sums of no rows",
         [](const QStringList& v) {
             return QStringLiteral(
                        "SELECT SUM(M.VALOR) AS S, COUNT(*) AS N, COALESCE(SUM(M.VALOR),0) * -1 AS C, "
                        "(SELECT COUNT(*) FROM ALOC) AS TODAS") +
                    kJoin + QStringLiteral("WHERE B.CODIGO = '%1' AND M.MES = 3").arg(v[0]);
         },
         {{"1.00"}, {"2.00"}, {"7.77"}, {"1.00"}},
         3},  // as written, widened, the sums of no rows
        {"integer and padded text keys compared as the engine compares them",
         [](const QStringList& v) {
             return QStringLiteral("SELECT SUM(M.VALOR) AS S") + kJoin +
                    QStringLiteral("WHERE B.EMPRESA = '%1' AND B.FUNCAO = '%2'").arg(v[0], v[1]);
         },
         {{"1", "04"}, {"01", "04 "}, {"3", "12"}, {" 1", "12"}, {"2", "4"}},
         3},  // as written, widened, the sums of no rows ('4' is not '04')
        {"the month of a date as a key",
         [](const QStringList& v) {
             return QStringLiteral("SELECT SUM(M.VALOR) AS S") + kJoin +
                    QStringLiteral("WHERE EXTRACT(MONTH FROM M.DIA) = '%1' AND B.GRUPO = '%2'")
                        .arg(v[0], v[1]);
         },
         {{"03", "10"}, {"3", "10"}, {"04", "10"}, {"03", "20"}, {"05", "20"}},
         4},  // as written; widened on the month; again on month and group; the sums of no rows
        {"a value the engine converts goes to it as written",
         [](const QStringList& v) {
             return QStringLiteral("SELECT SUM(M.VALOR) AS S") + kJoin +
                    QStringLiteral("WHERE B.EMPRESA = '%1'").arg(v[0]);
         },
         {{"1"}, {"2"}, {"1.5"}},
         3},  // as written, widened, and the converted value as written
        {"a key the engine cannot group by: every statement as written",
         [](const QStringList& v) {
             return QStringLiteral("SELECT SUM(M.VALOR) AS S") + kJoin +
                    QStringLiteral("WHERE B.NOTA = '%1'").arg(v[0]);
         },
         {{"1"}, {"2"}, {"3"}},
         4},  // as written, the refused widening, then as written
        {"a floating-point key: every statement as written",
         [](const QStringList& v) {
             return QStringLiteral("SELECT COUNT(*) AS N FROM MOV M WHERE M.VALOR = '%1'").arg(v[0]);
         },
         {{"7.5"}, {"1000"}, {"-0.125"}},
         4},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        int sent = 0;
        KeyFamilyReuse reuse([&](const QString& sql) {
            ++sent;
            return engine(sql);
        });
        for (const QStringList& values : family.values) {
            const QString sql = family.statement(values);
            SCOPED_TRACE(sql.toStdString());
            std::optional<db::Result> answer = reuse.answer(sql);
            if (!answer) {
                ++sent;
                answer = engine(sql);
            }
            EXPECT_TRUE(sameResults(*answer, engine(sql)));
        }
        EXPECT_EQ(sent, family.sent);
    }
}

// Statements the reuse does not take apart are left to the engine from the first one on; a
// statement the engine refuses fails as written.
TEST_F(KeyFamilyReuseTest, OtherFormsGoToTheEngineAndRefusedStatementsFail) {
    int sent = 0;
    KeyFamilyReuse reuse([&](const QString& sql) {
        ++sent;
        return engine(sql);
    });
    const QString sum = QStringLiteral("SELECT SUM(M.VALOR) AS S") + kJoin;
    const QString others[] = {
        sum + QStringLiteral("WHERE B.CODIGO = '1.00' OR B.CODIGO = '2.00'"),
        sum + QStringLiteral("WHERE B.CODIGO = '1.00' AND M.MES BETWEEN 3 AND 4"),
        sum +
            QStringLiteral("WHERE B.GRUPO = '10' AND (B.CODIGO = '1.00' OR B.CODIGO = '2.00') OR M.MES = 4"),
        QStringLiteral("SELECT M.VALOR") + kJoin + QStringLiteral("WHERE B.CODIGO = '1.00'"),
        QStringLiteral("SELECT DISTINCT B.GRUPO, SUM(M.VALOR) AS S") + kJoin +
            QStringLiteral("WHERE B.CODIGO = '1.00' GROUP BY B.GRUPO"),
        sum + QStringLiteral("WHERE M.MES = 3"),
        sum + QStringLiteral("WHERE B.GRUPO = 'A1'"),
        sum + QStringLiteral("WHERE CODIGO = '1.00'"),
        sum + QStringLiteral("WHERE B.CODIGO = '1.00' GROUP BY B.GRUPO HAVING COUNT(*) > 1"),
        sum + QStringLiteral("WHERE B.CODIGO = '1.00' UNION SELECT 1 FROM ALOC"),
    };
    for (int round = 0; round < 2; ++round)
        for (const QString& sql : others)
            EXPECT_FALSE(reuse.answer(sql).has_value()) << sql.toStdString();
    EXPECT_EQ(sent, 0);
    EXPECT_THROW(reuse.answer(QStringLiteral("SELECT SUM(M.VALOR) AS S, B.GRUPO") + kJoin +
                              QStringLiteral("WHERE B.CODIGO = '1.00'")),
                 db::DbError);
}

}  // namespace
