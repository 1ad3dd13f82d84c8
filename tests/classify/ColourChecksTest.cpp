/*
 * Checks the cell colour a classification gives a grid cell through parameterised cases. Each case
 * builds one allocation, names a column title and states the expected CellColour. colourOf() turns
 * a case into a one-row dataset through the fixtures, wraps row 0 in RowFields and asks the
 * classification, passing the in-memory court chart, so no database is involved. Revenue and
 * expense cases run in separate suites because they set different columns and use different header
 * texts. A last test exercises the CourtChart lookups directly on a one-account chart.
 */
#include <gtest/gtest.h>

#include "ClassifyFixtures.h"
#include "classify/ExpenseClassification.h"
#include "classify/RevenueClassification.h"
#include "classify/RowFields.h"

namespace lrf {
namespace {

using classify::CellColour;
using Values = QMap<QString, QVariant>;

// columnTitle is the grid header the colour is asked for; the same row can be Grey, Red or Base
// depending on the column queried.
struct ColourCase {
    const char* name;
    Values row;
    const char* columnTitle;
    CellColour expected;
};

// Gives GoogleTest the case name in failure output instead of a byte dump of the struct.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

// Becomes part of each instantiated test's name, so every case name in a suite must be unique and
// made only of letters, digits or underscores.
std::string caseName(const testing::TestParamInfo<ColourCase>& info) {
    return info.param.name;
}

CellColour colourOf(const classify::Classification& classification, const ColourCase& c) {
    // A fresh memory chart is built for every call; row 0 is the only row allocation() creates.
    const dataset::Dataset rows = test::allocation(classification, c.row);
    return classification.cellColour(classify::RowFields(rows, 0), QString::fromUtf8(c.columnTitle),
                                     test::memoryChart());
}

// ---- revenue

Values revenue(const char* code, const char* type, const char* extra, const QVariant& account,
               const QVariant& group = {}, const QVariant& courtCode = {}) {
    // Only the fields a revenue check reads are set; every other column of the allocation stays
    // null.
    return {{"CODRE", code},        {"TIPO", type},       {"EXTRA", extra},
            {"BALCO_TCE", account}, {"GRUPO_TCE", group}, {"COD_TCE", courtCode}};
}

class RevenueColour : public testing::TestWithParam<ColourCase> {};

TEST_P(RevenueColour, FollowsTheCourtChart) {
    // The colour depends on both row and column. "BlankCodeIsGreyInItsColumn" and
    // "BlankCodeMakesTheGroupRed" share one row: the blank code is Grey in its own column but
    // turns the group column Red. An unrelated column such as "Rec. VORN" stays Base even with the
    // account "9.9".
    EXPECT_EQ(colourOf(classify::RevenueClassification(), GetParam()), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RevenueColour, testing::Values(
    ColourCase{"BlankAccountIsGrey", revenue("1112.02.00", "OR", "N", "  "), "Plano TCE (F2)", CellColour::Grey},
    ColourCase{"CurrentRevenueAccount", revenue("1112.02.00", "OR", "N", "1.1.12.02.00"), "Plano TCE (F2)", CellColour::Base},
    ColourCase{"CapitalAccountOnCurrentRevenueIsRed", revenue("1112.02.00", "OR", "N", "2.1.14.00.00"), "Plano TCE (F2)", CellColour::Red},
    ColourCase{"UnknownAccountIsRed", revenue("1112.02.00", "OR", "N", "1.1.12.02.99"), "Plano TCE (F2)", CellColour::Red},
    ColourCase{"IntraBudgetAcceptsGroup103", revenue("7210.29.01", "OR", "N", "7.0.00.00.00"), "Plano TCE (F2)", CellColour::Base},
    ColourCase{"IntraBudgetAcceptsGroup108", revenue("7210.29.01", "OR", "N", "7.2.10.29.01"), "Plano TCE (F2)", CellColour::Base},
    ColourCase{"BudgetaryDeduction", revenue("9721.01.02", "OR", "N", "9.7.21.01.02"), "Plano TCE (F2)", CellColour::Base},
    ColourCase{"ExtraBudgetaryNineIsAlwaysRed", revenue("9721.01.02", "OR", "S", "9.7.21.01.02"), "Plano TCE (F2)", CellColour::Red},
    ColourCase{"OtherFirstDigitAnyRevenueGroup", revenue("3100.00.00", "OR", "N", "3.1.00.00.00"), "Plano TCE (F2)", CellColour::Base},
    ColourCase{"OtherFirstDigitNotAnExpenseGroup", revenue("3100.00.00", "OR", "N", "3.1.90.00.00"), "Plano TCE (F2)", CellColour::Red},
    ColourCase{"BlankGroupIsGrey", revenue("1721.33.00", "SD", "N", "1.7.21.33.00", " ", "1.10"), "Grupo TCE (F3)", CellColour::Grey},
    ColourCase{"HealthPair", revenue("1721.33.00", "SD", "N", "1.7.21.33.00", "106", "1.10"), "Grupo TCE (F3)", CellColour::Base},
    ColourCase{"HealthRevenueInEducationGroupIsRed", revenue("1721.33.00", "SD", "N", "1.7.21.33.00", "105", "6.00"), "Grupo TCE (F3)", CellColour::Red},
    ColourCase{"EducationPair", revenue("1724.01.00", "FU", "N", "1.7.24.01.00", "105", "7.00"), "Fonte TCE (F3)", CellColour::Base},
    ColourCase{"CreditCodeInHealthGroupIsRed", revenue("2115.00.00", "SD", "N", "2.1.15.00.00", "106", "1.10"), "Grupo TCE (F3)", CellColour::Red},
    ColourCase{"CreditCodeInCreditGroup", revenue("2115.00.00", "SD", "N", "2.1.15.00.00", "009", "1.10"), "Fonte TCE (F3)", CellColour::Base},
    ColourCase{"BudgetaryNineInOtherDeductions", revenue("9721.01.02", "OR", "N", "9.7.21.01.02", "111", "1.00"), "Grupo TCE (F3)", CellColour::Base},
    ColourCase{"PairOfUnknownCodeIsRed", revenue("1721.33.00", "SD", "N", "1.7.21.33.00", "106", "9.99"), "Fonte TCE (F3)", CellColour::Red},
    ColourCase{"BlankCodeIsGreyInItsColumn", revenue("1721.33.00", "SD", "N", "1.7.21.33.00", "106", ""), "Fonte TCE (F3)", CellColour::Grey},
    ColourCase{"BlankCodeMakesTheGroupRed", revenue("1721.33.00", "SD", "N", "1.7.21.33.00", "106", ""), "Grupo TCE (F3)", CellColour::Red},
    ColourCase{"OtherColumnsKeepTheRowColour", revenue("1112.02.00", "OR", "N", "9.9"), "Rec. VORN", CellColour::Base}),
    caseName);
// clang-format on

// ---- expense

Values expense(const char* category, const char* function, const char* type, double appropriation,
               const QVariant& account, const QVariant& group = {}, const QVariant& courtCode = {},
               const char* patrimonial = "") {
    // EXTRA is always 'N' for these cases. BALCO carries the patrimonial value: with "321101" set,
    // the cases expect group 01 with code 1.100.300 to be Base, and group 206 to be Red.
    return {{"CATEC", category},      {"FUNCAO", function},   {"TIPO", type},
            {"DOTAC", appropriation}, {"EXTRA", "N"},         {"BALCO_TCE", account},
            {"GRUPO_TCE", group},     {"COD_TCE", courtCode}, {"BALCO", patrimonial}};
}

class ExpenseColour : public testing::TestWithParam<ColourCase> {};

TEST_P(ExpenseColour, FollowsTheCourtChart) {
    // Two cases share one row with code 4.10 under group 206: the group column is Red while the
    // source column is Base, so the health check applies only to the group header.
    EXPECT_EQ(colourOf(classify::ExpenseClassification(), GetParam()), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ExpenseColour, testing::Values(
    ColourCase{"BlankAccountIsGrey", expense("3.3.90.39.00", "04", "OR", 100, ""), "Plano TCE (F2)", CellColour::Grey},
    ColourCase{"CurrentExpenseAccount", expense("3.3.90.39.00", "04", "OR", 100, "3.3.90.39.00"), "Plano TCE (F2)", CellColour::Base},
    ColourCase{"CapitalAccountOnCurrentExpenseIsRed", expense("3.3.90.39.00", "04", "OR", 100, "4.4.90.52.00"), "Plano TCE (F2)", CellColour::Red},
    ColourCase{"CurrentIntraBudgetNeeds208", expense("3.1.91.13.00", "04", "OR", 100, "3.1.90.13.00"), "Plano TCE (F2)", CellColour::Red},
    ColourCase{"CurrentIntraBudgetIn208", expense("3.1.91.13.00", "04", "OR", 100, "3.1.91.13.00"), "Plano TCE (F2)", CellColour::Base},
    ColourCase{"CapitalIntraBudgetAcceptsAnyExpenseGroup", expense("4.4.91.51.00", "04", "OR", 100, "4.4.90.51.00"), "Plano TCE (F2)", CellColour::Base},
    ColourCase{"CapitalIntraBudgetNotARevenueGroup", expense("4.4.91.51.00", "04", "OR", 100, "1.1.12.02.00"), "Plano TCE (F2)", CellColour::Red},
    ColourCase{"NoAppropriationAcceptsAnyExpenseGroup", expense("3.1.91.13.00", "04", "OR", 0, "3.1.90.13.00"), "Plano TCE (F2)", CellColour::Base},
    ColourCase{"EducationBlankGroupIsRed", expense("3.1.90.11.00", "12", "OR", 100, "3.1.90.11.00", ""), "Gr.TCE(F3)", CellColour::Red},
    ColourCase{"HealthBlankCodeIsRed", expense("3.1.90.11.00", "10", "OR", 100, "3.1.90.11.00", "206", " "), "Fonte TCE(F3)", CellColour::Red},
    ColourCase{"OtherFunctionBlankGroupIsGrey", expense("3.1.90.11.00", "04", "OR", 100, "3.1.90.11.00", ""), "Gr.TCE(F3)", CellColour::Grey},
    ColourCase{"HealthPair", expense("3.1.90.11.00", "10", "OR", 100, "3.1.90.11.00", "206", "1.11"), "Gr.TCE(F3)", CellColour::Base},
    ColourCase{"HealthCode410IsRed", expense("3.1.90.11.00", "10", "OR", 100, "3.1.90.11.00", "206", "4.10"), "Gr.TCE(F3)", CellColour::Red},
    ColourCase{"HealthCode410InSourceColumnIsAnyPair", expense("3.1.90.11.00", "10", "OR", 100, "3.1.90.11.00", "206", "4.10"), "Fonte TCE(F3)", CellColour::Base},
    ColourCase{"EducationPair", expense("3.1.90.11.00", "12", "OR", 100, "3.1.90.11.00", "205", "1.10"), "Gr.TCE(F3)", CellColour::Base},
    ColourCase{"EducationInHealthGroupIsRed", expense("3.1.90.11.00", "12", "OR", 100, "3.1.90.11.00", "206", "1.11"), "Gr.TCE(F3)", CellColour::Red},
    ColourCase{"CommitmentAllocationInCommitmentGroup", expense("3.3.90.39.00", "04", "OR", 100, "", "01", "1.100.300", "321101"), "Gr.TCE(F3)", CellColour::Base},
    ColourCase{"CommitmentAllocationOutsideCommitmentGroupIsRed", expense("3.3.90.39.00", "04", "OR", 100, "", "206", "1.11", "321101"), "Fonte TCE(F3)", CellColour::Red}),
    caseName);
// clang-format on

TEST(CourtChart, FindsAnAccountByNumberGroupAndFilter) {
    // A one-account chart with the same four columns and widths as memoryChart().
    dataset::Dataset rows({dataset::FieldDef::text("CODTIPO", 5), dataset::FieldDef::text("NUM_CONTABIL", 18),
                           dataset::FieldDef::text("DESC_CONTABIL", 150),
                           dataset::FieldDef::text("TIPO", 1)});
    rows.createDataset();
    rows.addStoredRow({"101", "1.1.12.02.00", "IPTU", "R"});
    const classify::CourtChart chart(std::move(rows));
    // An empty filter matches any row, so the account is found whatever its TIPO.
    EXPECT_TRUE(chart.containsAccount({}, "1.1.12.02.00"));
    EXPECT_TRUE(chart.containsPair("TIPO = 'R'", "101", "1.1.12.02.00"));
    // containsPair needs the group as well as the account, so the same account under group 102 is
    // not found.
    EXPECT_FALSE(chart.containsPair("TIPO = 'R'", "102", "1.1.12.02.00"));
    EXPECT_FALSE(chart.containsAccount("TIPO = 'D'", "1.1.12.02.00"));
    // The whole account number must match: 1.1.12.02.0, a prefix of the stored number, is not
    // found.
    EXPECT_FALSE(chart.containsAccount({}, "1.1.12.02.0"));
}

}  // namespace
}  // namespace lrf
