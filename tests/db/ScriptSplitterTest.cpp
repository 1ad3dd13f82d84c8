/*
 * Checks splitSqlScript against a table of scripts and the exact statement lists each must yield.
 * Each SplitCase becomes one instance of a parameterised test, and its name is the suffix of that
 * instance's test name.
 */
#include <gtest/gtest.h>

#include "db/ScriptSplitter.h"

namespace lrf::db {
namespace {

// The name must hold only letters, digits and underscores, because gtest uses it as part of the
// test name. statements is the full expected result, so its order and count matter as much as its
// text.
struct SplitCase {
    const char* name;
    const char* script;
    QStringList statements;
};

// gtest calls this to print a parameter in failure output, and only the case name is printed
// instead of a raw byte dump of the struct.
void PrintTo(const SplitCase& split, std::ostream* out) {
    *out << split.name;
}

class ScriptSplitterTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScriptSplitterTest, SplitsAsIsqlDoes) {
    EXPECT_EQ(splitSqlScript(QString::fromUtf8(GetParam().script)), GetParam().statements);
}

// Across the cases, empty statements such as the one between ";  ;" produce nothing. A SET TERM
// line yields no statement, and it is matched in lower case too. A last statement or string with
// no terminator is still returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptSplitterTest,
    ::testing::Values(
        SplitCase{"PlainStatements",
                  "CREATE TABLE A (X INTEGER);\n\nINSERT INTO A VALUES (1) ;  ;",
                  {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}},
        SplitCase{"TerminatorAndCommentMarksInsideStrings",
                  "INSERT INTO A VALUES ('x;y -- z /* w */');INSERT INTO A VALUES ('it''s; fine');",
                  {"INSERT INTO A VALUES ('x;y -- z /* w */')", "INSERT INTO A VALUES ('it''s; fine')"}},
        SplitCase{"QuotedIdentifier", "SELECT \"A;B\" FROM T;", {"SELECT \"A;B\" FROM T"}},
        SplitCase{"CommentsDropped",
                  "-- heading; not a statement\nSELECT 1 /* one; */ FROM R; /* a;\nb */",
                  {"SELECT 1   FROM R"}},
        SplitCase{
            "SetTermForProcedureBodies",
            "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; Y = 2; END^\nset term ; ^\nSELECT 1 FROM R;",
            {"CREATE PROCEDURE P AS BEGIN X = 1; Y = 2; END", "SELECT 1 FROM R"}},
        SplitCase{"MultiCharacterTerminator", "SET TERM !! ;\nA; B!!\nC!!", {"A; B", "C"}},
        SplitCase{"LastStatementWithoutTerminator",
                  "SELECT 1 FROM R;\nSELECT 2 FROM R\n",
                  {"SELECT 1 FROM R", "SELECT 2 FROM R"}},
        SplitCase{"UnterminatedStringRunsToTheEnd", "SELECT 'a;b", {"SELECT 'a;b"}},
        SplitCase{"OnlyCommentsAndBlanks", "  -- nothing\n/* here */\n;\n", {}}),
    [](const ::testing::TestParamInfo<SplitCase>& split) { return std::string(split.param.name); });

}  // namespace
}  // namespace lrf::db
