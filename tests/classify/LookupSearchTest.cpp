/*
 * Checks the SQL that the court-account and category lookup searches build for each search column,
 * and that a quote typed into the search text reaches the database as a literal quote. The first
 * two tests only compare statement text. A blank text gives no WHERE clause, a group is matched
 * exactly, a code is matched as a prefix, and a description is matched anywhere with its quote
 * doubled. The last test runs a statement against a test installation that has one extra chart
 * row.
 */
#include <gtest/gtest.h>

#include "ClassifyFixtures.h"
#include "TestInstallation.h"
#include "classify/LookupSearch.h"
#include "db/Database.h"
#include "exercise/DataModule.h"

namespace lrf {
namespace {

using classify::CategorySearch;
using classify::CourtAccountSearch;

TEST(CourtAccountSearch, ConditionByColumnWithTheTextAsTypedAndQuoted) {
    const QString select = QStringLiteral(
        "SELECT A.*,B.DESC_TIPO, B.TIPO FROM KARVO_CONPLA A INNER JOIN KARVO_TIPO B ON B.CODTIPO = "
        "A.CODTIPO ");
    const QString order = QStringLiteral(" ORDER BY A.CODTIPO, A.NUM_CONTABIL ASC");
    // Text of spaces only counts as blank, so the statement is the bare select followed by the
    // order.
    EXPECT_EQ(CourtAccountSearch::statement(CourtAccountSearch::Column::Group, "  "), select + order);
    EXPECT_EQ(CourtAccountSearch::statement(CourtAccountSearch::Column::Group, "106"),
              select + " WHERE A.CODTIPO = '106'" + order);
    // The court search keeps the text as typed, leading space included, and adds the LIKE wildcard
    // only after it.
    EXPECT_EQ(CourtAccountSearch::statement(CourtAccountSearch::Column::Code, " 1"),
              select + " WHERE A.NUM_CONTABIL LIKE ' 1%'" + order);
    // The single quote is doubled inside the literal and the text is wrapped in wildcards on both
    // sides.
    EXPECT_EQ(CourtAccountSearch::statement(CourtAccountSearch::Column::Description, "D'Água"),
              select + " WHERE A.DESC_CONTABIL LIKE '%D''Água%'" + order);
}

TEST(CategorySearch, ConditionByColumnWithTheTrimmedTextQuoted) {
    // The category search trims first, so a lone space also gives no condition; its order clause
    // ends in a space.
    EXPECT_EQ(CategorySearch::statement(CategorySearch::Column::Category, " "),
              "SELECT * FROM TABCATEC ORDER BY CATEC ASCENDING ");
    // Unlike the court search, the surrounding spaces are dropped before the prefix wildcard is
    // added.
    EXPECT_EQ(CategorySearch::statement(CategorySearch::Column::Category, " 3.3 "),
              "SELECT * FROM TABCATEC WHERE CATEC LIKE '3.3%' ORDER BY CATEC ASCENDING ");
    EXPECT_EQ(CategorySearch::statement(CategorySearch::Column::Description, "O'Neil"),
              "SELECT * FROM TABCATEC WHERE NOME LIKE '%O''Neil%' ORDER BY CATEC ASCENDING ");
}

TEST(CourtAccountSearch, AQuoteIsSearchedAsAQuote) {
    // The extra row's description holds an apostrophe, written doubled in the INSERT.
    const test::TestInstallation installation(
        test::chartRows() +
        "INSERT INTO KARVO_CONPLA (CODTIPO, NUM_CONTABIL, DESC_CONTABIL) VALUES ('101', '1.9.22.00.00', "
        "'Taxa de Água D''Oeste');\n");
    const auto dataModule = installation.openDataModule();
    const db::Result found = dataModule->connection().query(
        CourtAccountSearch::statement(CourtAccountSearch::Column::Description, "D'Oeste"));
    // One row back means the doubled quote in the LIKE matched the stored apostrophe.
    ASSERT_EQ(found.rows.size(), 1);
    EXPECT_EQ(found.rows[0][found.columnIndex("NUM_CONTABIL")].toString(), "1.9.22.00.00");
    // DESC_TIPO is not a KARVO_CONPLA column; it comes through the join on CODTIPO.
    EXPECT_EQ(found.rows[0][found.columnIndex("DESC_TIPO")].toString(), "Grupo 101");
}

}  // namespace
}  // namespace lrf
