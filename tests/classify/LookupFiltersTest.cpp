/*
 * Checks the lookup list that the revenue and expense classifications offer for a key on one row.
 * Each case builds a one-row allocation dataset from a map of column values, asks lookupFor with
 * key F2 or F3, and checks whether a request comes back and, if so, its court-chart filter. A
 * separate test checks which columns each key fills.
 */
#include <gtest/gtest.h>

#include "ClassifyFixtures.h"
#include "classify/ExpenseClassification.h"
#include "classify/RevenueClassification.h"
#include "classify/RowFields.h"

namespace lrf {
namespace {

using classify::kKeyF2;
using classify::kKeyF3;
using classify::LookupRequest;
using Values = QMap<QString, QVariant>;

// filter is compared only when shown is true; std::nullopt there means the whole chart.
struct LookupCase {
    const char* name;
    Values row;
    int key;
    bool shown;
    std::optional<QString> filter;  // when shown
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}
// Names each instantiated test after its case.
std::string caseName(const testing::TestParamInfo<LookupCase>& info) {
    return info.param.name;
}

// ASSERT_EQ stops the case when the request's presence differs, so the filter is only read from an
// existing request. Every request checked here must target the court accounts.
void expectLookup(const classify::Classification& classification, const LookupCase& c) {
    const dataset::Dataset rows = test::allocation(classification, c.row);
    const auto request = classification.lookupFor(c.key, classify::RowFields(rows, 0));
    ASSERT_EQ(request.has_value(), c.shown);
    if (!request)
        return;
    EXPECT_EQ(request->filter, c.filter);
    EXPECT_EQ(request->list, LookupRequest::List::CourtAccounts);
}

// On a revenue, F2 fills the account column alone, and F3 fills the group and code pair.
const QList<QPair<QString, QString>> kAccountTarget{{"BALCO_TCE", "NUM_CONTABIL"}};
const QList<QPair<QString, QString>> kPairTarget{{"GRUPO_TCE", "CODTIPO"}, {"COD_TCE", "NUM_CONTABIL"}};

class RevenueLookup : public testing::TestWithParam<LookupCase> {};
TEST_P(RevenueLookup, FiltersTheCourtChart) {
    expectLookup(classify::RevenueClassification(), GetParam());
}

// In the revenue cases, the code's first digit picks the F2 group: 1 gives 101, 2 gives 102, 7
// gives 108 or 103, 8 gives 109 or 103, and 9 gives '001'. Other digits get no filter, and
// extra-budgetary revenue gets no F2 list. On F3 the health and education types narrow the chart,
// and code 2123 overrides the health type.
Values revenue(const char* code, const char* type, const char* extra) {
    return {{"CODRE", code}, {"TIPO", type}, {"EXTRA", extra}};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RevenueLookup, testing::Values(
    LookupCase{"F2Current", revenue("1112.02.00", "OR", "N"), kKeyF2, true, "TIPO = 'R' AND CODTIPO = 101"},
    LookupCase{"F2Capital", revenue("2115.00.00", "OR", "N"), kKeyF2, true, "TIPO = 'R' AND CODTIPO = 102"},
    LookupCase{"F2IntraCurrent", revenue("7210.29.01", "OR", "N"), kKeyF2, true, "TIPO = 'R' AND CODTIPO = 108 OR CODTIPO = 103"},
    LookupCase{"F2IntraCapital", revenue("8115.00.00", "OR", "N"), kKeyF2, true, "TIPO = 'R' AND CODTIPO = 109 OR CODTIPO = 103"},
    LookupCase{"F2BudgetaryDeduction", revenue("9721.01.02", "OR", "N"), kKeyF2, true, "TIPO = 'R' AND CODTIPO ='001'"},
    LookupCase{"F2OtherCodeUnfiltered", revenue("3100.00.00", "OR", "N"), kKeyF2, true, std::nullopt},
    LookupCase{"F2ExtraBudgetaryNotShown", revenue("1112.02.00", "OR", "S"), kKeyF2, false, std::nullopt},
    LookupCase{"F3Start", revenue("1112.02.00", "OR", "N"), kKeyF3, true, "TIPO = 'V' AND CODTIPO <> '205' AND CODTIPO <> '206'"},
    LookupCase{"F3Health", revenue("1721.33.00", "SD", "N"), kKeyF3, true, "TIPO = 'V' AND CODTIPO = '106' AND CODTIPO <> '205' AND CODTIPO <> '206'"},
    LookupCase{"F3Education", revenue("1724.01.00", "EF", "N"), kKeyF3, true, "TIPO = 'V' AND CODTIPO = '105'"},
    LookupCase{"F3CreditOverridesHealth", revenue("2123.02.00", "SD", "N"), kKeyF3, true, "TIPO = 'V' AND CODTIPO = '009'"},
    LookupCase{"F3BudgetaryDeduction", revenue("9721.01.02", "OR", "N"), kKeyF3, true, "TIPO = 'V' AND CODTIPO = '111'"},
    LookupCase{"OtherKeyNothing", revenue("1112.02.00", "OR", "N"), 115, false, std::nullopt}),
    caseName);
// clang-format on

TEST(RevenueLookup, KeysFillTheirColumns) {
    const dataset::Dataset rows =
        test::allocation(classify::RevenueClassification(), revenue("1112.02.00", "OR", "N"));
    const classify::RevenueClassification revenues;
    EXPECT_EQ(revenues.lookupFor(kKeyF2, classify::RowFields(rows, 0))->assignments, kAccountTarget);
    EXPECT_EQ(revenues.lookupFor(kKeyF3, classify::RowFields(rows, 0))->assignments, kPairTarget);
}

class ExpenseLookup : public testing::TestWithParam<LookupCase> {};
TEST_P(ExpenseLookup, FiltersTheCourtChart) {
    expectLookup(classify::ExpenseClassification(), GetParam());
}

// In the expense cases, the category's group and modality pick the F2 group, and a zero
// appropriation falls back to all expense groups. A blank category or an extra-budgetary row shows
// no list. On F3 the type picks the group while the function is ignored, and a patrimonial account
// of 321101 switches to the commitment groups.
Values expense(const char* category, const char* extra, double appropriation, const char* type = "OR",
               const char* function = "04", const char* patrimonial = "") {
    return {{"CATEC", category}, {"EXTRA", extra},     {"DOTAC", appropriation},
            {"TIPO", type},      {"FUNCAO", function}, {"BALCO", patrimonial}};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ExpenseLookup, testing::Values(
    LookupCase{"F2Current", expense("3.3.90.39.00", "N", 10), kKeyF2, true, "TIPO = 'D' AND CODTIPO = '201'"},
    LookupCase{"F2Capital", expense("4.4.90.52.00", "N", 10), kKeyF2, true, "TIPO = 'D' AND CODTIPO = '202'"},
    LookupCase{"F2IntraCurrent", expense("3.1.91.13.00", "N", 10), kKeyF2, true, "TIPO = 'D' AND CODTIPO = '208' "},
    LookupCase{"F2IntraCapitalOnly209", expense("4.4.91.51.00", "N", 10), kKeyF2, true, "TIPO = 'D' AND CODTIPO = '209' "},
    LookupCase{"F2NoAppropriation", expense("3.3.90.39.00", "N", 0), kKeyF2, true, "TIPO = 'D'"},
    LookupCase{"F2OtherCategory", expense("9.9.99.99.99", "N", 10), kKeyF2, true, "TIPO = 'D' AND CODTIPO <> '203' AND CODTIPO <> '012' AND CODTIPO <> '013'"},
    LookupCase{"F2BlankCategoryNotShown", expense("", "N", 10), kKeyF2, false, std::nullopt},
    LookupCase{"F2ExtraBudgetaryNotShown", expense("3.3.90.39.00", "S", 10), kKeyF2, false, std::nullopt},
    LookupCase{"F3Start", expense("3.3.90.39.00", "N", 10), kKeyF3, true, "TIPO = 'V' AND CODTIPO <> '105' AND CODTIPO <> '106'"},
    LookupCase{"F3HealthFunctionIgnored", expense("3.3.90.39.00", "N", 10, "OR", "10"), kKeyF3, true, "TIPO = 'V' AND CODTIPO <> '105' AND CODTIPO <> '106'"},
    LookupCase{"F3HealthType", expense("3.3.90.39.00", "N", 10, "SD"), kKeyF3, true, "TIPO = 'V' AND CODTIPO = '206' AND NUM_CONTABIL <> '4.10' AND NUM_CONTABIL <> '4.20' AND NUM_CONTABIL <> '4.30'"},
    LookupCase{"F3EducationType", expense("3.3.90.39.00", "N", 10, "FO"), kKeyF3, true, "TIPO = 'V' AND CODTIPO = '205'"},
    LookupCase{"F3Commitments", expense("3.3.90.39.00", "N", 10, "SD", "10", "321101"), kKeyF3, true, "TIPO = 'P'"}),
    caseName);
// clang-format on

}  // namespace
}  // namespace lrf
