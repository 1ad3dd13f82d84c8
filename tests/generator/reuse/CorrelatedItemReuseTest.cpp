#include <gtest/gtest.h>

#include <algorithm>

#include "EngineSnapshotTest.h"
#include "QStringPrinter.h"
#include "generator/reuse/CorrelatedItemReuse.h"
#include "generator/reuse/StatementReuse.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Allocations of function pairs (one pair in two allocations, one intra-budgetary allocation, one
// entity each) and their commitments and annulments, dated, with amounts that add up exactly in any
// order and differ per allocation and month.
const QString kSchema = QStringLiteral(R"(
CREATE TABLE ALOC (FICHA INTEGER NOT NULL, FUNCAO VARCHAR(2), SUBFUNCAO VARCHAR(3), MODALIDADE VARCHAR(2), EMPRESA INTEGER, DOTAC DOUBLE PRECISION);
CREATE TABLE MOV (ID INTEGER NOT NULL, FICHA INTEGER, DIA DATE, VALOR DOUBLE PRECISION);
INSERT INTO ALOC VALUES (1, '04', '122', '90', 1, 1000.5);
INSERT INTO ALOC VALUES (2, '04', '122', '90', 2, 2000.25);
INSERT INTO ALOC VALUES (3, '10', '301', '90', 1, 30000);
INSERT INTO ALOC VALUES (4, '10', '301', '91', 1, 400000);
INSERT INTO ALOC VALUES (5, '12', '361', '90', 3, NULL);
INSERT INTO MOV VALUES (1, 1, '2009-01-10', 10.25);
INSERT INTO MOV VALUES (2, 1, '2009-02-10', 20.5);
INSERT INTO MOV VALUES (3, 2, '2009-01-11', 300.75);
INSERT INTO MOV VALUES (4, 2, '2009-01-12', -4.5);
INSERT INTO MOV VALUES (5, 3, '2009-02-13', 5000.125);
INSERT INTO MOV VALUES (6, 3, '2009-02-14', -60000);
INSERT INTO MOV VALUES (7, 4, '2009-01-15', 700000.5);
INSERT INTO MOV VALUES (8, 5, '2009-03-16', 8000000.25);
)");

class CorrelatedItemReuseTest : public test::EngineSnapshotTest {
protected:
    CorrelatedItemReuseTest() : EngineSnapshotTest(kSchema) {}
};

// The function blocks' statement: the pair's allocations, and per pair what was committed and
// annulled in one month, in subqueries that compare their allocation with the pair's.
QString pairStatement(const QString& function, const QString& subfunction, const QString& month) {
    const QString movement = QStringLiteral(
        "(SELECT COALESCE(SUM(M.VALOR),0)%1 FROM MOV M INNER JOIN ALOC D ON D.FICHA = M.FICHA "
        "WHERE D.FUNCAO = B.FUNCAO AND B.SUBFUNCAO = D.SUBFUNCAO AND M.VALOR %2 0 "
        "AND EXTRACT(MONTH FROM M.DIA) = '%3' AND D.MODALIDADE <> '91')");
    return QStringLiteral(
               "SELECT B.FUNCAO,B.SUBFUNCAO, COALESCE(SUM(B.DOTAC),0) AS DOTACAO, %1 AS EMPENHADO, %2 AS "
               "ANULADO FROM ALOC B WHERE B.FUNCAO = '%3' AND B.SUBFUNCAO = '%4' AND B.MODALIDADE <> '91' "
               "GROUP BY B.FUNCAO, B.SUBFUNCAO ORDER BY 2,3")
        .arg(movement.arg(QString(), QStringLiteral(">"), month),
             movement.arg(QStringLiteral(" * -1"), QStringLiteral("<"), month), function, subfunction);
}

// A walk over pairs and months gets, statement by statement, what the engine gives to the statement
// as written (a pair without allocations no row, a month without movements zeros); the engine
// receives a statement with the correlated subqueries only once, for the columns of its form.
TEST_F(CorrelatedItemReuseTest, AWalkOverPairsAndMonthsGetsWhatTheEngineGives) {
    QStringList sent;
    StatementReuse reuse([&](const QString& sql) {
        sent.append(sql);
        return engine(sql);
    });
    const QStringList walk[] = {{"04", "122", "01"}, {"10", "301", "01"}, {"04", "122", "02"},
                                {"10", "301", "02"}, {"99", "999", "01"}, {"12", "361", "03"},
                                {"04", "122", "03"}};
    for (const QStringList& values : walk) {
        const QString sql = pairStatement(values[0], values[1], values[2]);
        SCOPED_TRACE(sql.toStdString());
        std::optional<db::Result> answer = reuse.answer(sql);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(sameResults(*answer, engine(sql)));
    }
    const auto correlated = [](const QString& sql) { return sql.contains(QStringLiteral("= B.FUNCAO")); };
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), correlated), 1);
}

// Statements whose subqueries look at the row otherwise, or whose parts could not stand for the
// statement, are left to the engine; one the engine refuses fails as written.
TEST_F(CorrelatedItemReuseTest, OtherStatementsAreLeftToTheEngine) {
    struct Case {
        const char* name;
        QString statement;    // %1: the function
        bool firstAsWritten;  // the reuse sends the first statement of the form itself
    };
    const QString pairOf = QStringLiteral(" FROM ALOC B WHERE B.FUNCAO = '%1' GROUP BY B.FUNCAO");
    const Case cases[] = {
        {"a column not fixed by the conditions",
         QStringLiteral(
             "SELECT B.FUNCAO, (SELECT COUNT(*) FROM ALOC D WHERE D.EMPRESA = B.EMPRESA) AS N FROM ALOC "
             "B WHERE B.FUNCAO = '%1' GROUP BY B.FUNCAO, B.EMPRESA"),
         false},
        {"compared with another column",
         QStringLiteral("SELECT B.FUNCAO, (SELECT COUNT(*) FROM ALOC D WHERE D.SUBFUNCAO = B.FUNCAO) AS N") +
             pairOf,
         false},
        {"used outside a comparison",
         QStringLiteral(
             "SELECT B.FUNCAO, (SELECT COUNT(*) FROM ALOC D WHERE D.FUNCAO || '' = B.FUNCAO) AS N") +
             pairOf,
         false},
        {"the subquery's own alias of the same name",
         QStringLiteral("SELECT B.FUNCAO, (SELECT COUNT(*) FROM ALOC B WHERE B.FUNCAO = '04') AS N") + pairOf,
         false},
        {"more than one row without subqueries",
         QStringLiteral(
             "SELECT B.FICHA, (SELECT COUNT(*) FROM ALOC D WHERE D.FUNCAO = B.FUNCAO) AS N FROM ALOC B "
             "WHERE B.FUNCAO = '%1' ORDER BY 2"),
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        int sent = 0;
        CorrelatedItemReuse reuse(
            [&](const QString& sql) {
                ++sent;
                return engine(sql);
            },
            [&](const QString& sql) {
                ++sent;
                return engine(sql);
            });
        const QString first = each.statement.arg(QStringLiteral("10"));
        const std::optional<db::Result> answer = reuse.answer(first);
        EXPECT_EQ(answer.has_value(), each.firstAsWritten);
        if (answer) {
            EXPECT_TRUE(sameResults(*answer, engine(first)));
        }
        EXPECT_FALSE(reuse.answer(each.statement.arg(QStringLiteral("04"))).has_value());
    }

    CorrelatedItemReuse reuse([&](const QString& sql) { return engine(sql); },
                              [&](const QString& sql) { return engine(sql); });
    const QString amounts = QStringLiteral(
                                "SELECT B.FUNCAO, (SELECT M.VALOR FROM MOV M INNER JOIN ALOC D ON D.FICHA = "
                                "M.FICHA WHERE D.FUNCAO = "
                                "B.FUNCAO AND M.VALOR > 0) AS VALOR") +
                            pairOf;
    EXPECT_TRUE(reuse.answer(amounts.arg(QStringLiteral("12"))).has_value());  // one movement
    // Two movements: as written the engine refuses the statement.
    EXPECT_FALSE(reuse.answer(amounts.arg(QStringLiteral("04"))).has_value());
    EXPECT_THROW(engine(amounts.arg(QStringLiteral("04"))), db::DbError);
}

}  // namespace
