/*
 * Parameterised GoogleTest checks of the record-filter language of Dataset. Each case builds a
 * small in-memory dataset, sets a filter text and turns filtering on. It then compares the visible
 * records, labelled by chosen fields, with an expected list given in stored-record order. Cases
 * cover the texts of the program's windows, then grouping, NOT, ordering comparisons, signed
 * numbers and null tests. Further tests check that the text applies only while filtering is on,
 * and that refused texts throw FilterError and keep the previous filter. They also check that a
 * filter set before the fields exist is validated when they appear, and that a 1500-term OR chain
 * still evaluates.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DataFixtures.h"
#include "dataset/DataError.h"
#include "dataset/Filter.h"

using namespace lrf::dataset;
using lrf::test::makeDataset;
using lrf::test::viewLabels;

namespace {

// The court chart view of the classification windows: kind letters R (revenue plan), V (court
// group and code pairs), D (expense plan), P (unpaid commitments). Group 103 and group 15 are
// deliberately not of the kind their filters start with, so that only "AND before OR" selects
// them.
Dataset chartView() {
    // Thirty rows in all: six R, thirteen V (group 15 included), seven D and four P. The count of
    // 30 is relied on by the test that toggles filtering.
    const QList<QVariantList> rows = {
        {"101", "1.1.00.00.00", "R"}, {"101", "1.1.10.00.00", "R"}, {"102", "1.2.00.00.00", "R"},
        {"108", "7.1.00.00.00", "R"}, {"109", "8.1.00.00.00", "R"}, {"001", "9.1.00.00.00", "R"},
        {"103", "1.00", "V"},         {"105", "6.00", "V"},         {"105", "7.00", "V"},
        {"106", "1.10", "V"},         {"106", "3.00", "V"},         {"009", "3.00", "V"},
        {"111", "1.00", "V"},         {"205", "1.00", "V"},         {"206", "4.10", "V"},
        {"206", "4.20", "V"},         {"206", "4.30", "V"},         {"206", "5.00", "V"},
        {"201", "3.1.90.11.00", "D"}, {"202", "4.4.90.51.00", "D"}, {"203", "3.3.90.39.00", "D"},
        {"208", "3.1.91.13.00", "D"}, {"209", "4.4.91.51.00", "D"}, {"012", "3.2.90.21.00", "D"},
        {"013", "4.6.90.71.00", "D"}, {"01", "1.100.100", "P"},     {"10", "6.100.100", "P"},
        {"06", "1.100.300", "P"},     {"02", "2.100.000", "P"},     {"15", "9.99", "V"},
    };
    // Three text fields of widths 5, 18 and 1. Numeric literals such as CODTIPO = 101 are compared
    // against these text values, and the cases expect them to match.
    return makeDataset({FieldDef::text("CODTIPO", 5, true), FieldDef::text("NUM_CONTABIL", 18, true),
                        FieldDef::text("TIPO", 1)},
                       rows, "CdsTipo");
}

// EMPRESA is an Integer field, yet the cases filter it with quoted literals such as '3'. They
// expect FICHA 2 and 4 to match, so a quoted number compares as a number here.
Dataset allocations() {
    return makeDataset(
        {FieldDef::of("FICHA", FieldType::Integer, true), FieldDef::of("EMPRESA", FieldType::Integer),
         FieldDef::text("CODRE", 13)},
        {{1, 1, "1112.02.00"}, {2, 3, "1722.33.00"}, {3, 13, "2421.01.00"}, {4, 3, "7000.00.00"}},
        "CdsRecdis");
}

// FICHA repeats (12 twice), so one equality term can select several records. The long OR chain
// test relies on the odd values 15 and 7.
Dataset commitments() {
    return makeDataset(
        {FieldDef::of("PKEMP", FieldType::Integer, true), FieldDef::of("FICHA", FieldType::Integer)},
        {{501, 12}, {502, 15}, {503, 7}, {504, 12}}, "CdsEmpenho");
}

// Holds a positive, a zero, a negative and a null VALOR, so each comparison case separates them.
// VALOR <> 0 keeps 1/1, 1/2 and 3/1 but drops both 3/2 (zero) and 3/3 (null).
Dataset rcl() {
    return makeDataset(
        {FieldDef::of("ENTIDADE", FieldType::Integer), FieldDef::of("BIMESTRE", FieldType::Integer),
         FieldDef::of("VALOR", FieldType::Double)},
        {{1, 1, 100.5}, {1, 2, 200.0}, {3, 1, -12.25}, {3, 2, 0.0}, {3, 3, QVariant()}}, "CdsRCL");
}

// Two entities with the same two codes, so a code-only filter returns one record per entity and an
// entity-only filter returns one per code.
Dataset contributions() {
    return makeDataset({FieldDef::of("ENTIDADE", FieldType::Integer), FieldDef::text("CODIGO", 6),
                        FieldDef::text("NOME", 100), FieldDef::of("VALOR", FieldType::Double)},
                       {{1, "1.110", "Recursos para Cobertura de Insuficiências Financeiras", 1.0},
                        {1, "1.120", "Recursos para Formação de Reserva", 2.0},
                        {3, "1.110", "Recursos para Cobertura de Insuficiências Financeiras", 3.0},
                        {3, "1.120", "Recursos para Formação de Reserva", 4.0}},
                       "CdsAportes");
}

// The field is declared as "Entidade" while its case filters on "ENTIDADE" and "codigo". Field
// names are matched without regard to case.
Dataset debt() {
    return makeDataset({FieldDef::of("Entidade", FieldType::Integer), FieldDef::text("CODIGO", 6),
                        FieldDef::text("NOME", 100), FieldDef::of("VALOR", FieldType::Double)},
                       {{1, "2.100", "Ativo Disponível", 10.0},
                        {3, "1.100", "Passivo Atuarial", 20.0},
                        {3, "2.100", "Ativo Disponível", 30.0}},
                       "CdsDivida");
}

// All-lowercase "nome" and "valor" and a filter written as "entidade" exercise case-insensitive
// names. The empty filter case expects every record back.
Dataset obligations() {
    return makeDataset(
        {FieldDef::of("Entidade", FieldType::Integer), FieldDef::text("Tipo", 15), FieldDef::text("nome", 50),
         FieldDef::of("valor", FieldType::Double)},
        {{1, "1.10", "Depósitos", 5.0}, {3, "1.10", "Depósitos", 6.0}, {3, "1.21", "Do Exercício", 7.0}},
        "CdsObrig");
}

// BIMESTRE is text here ("02", "06"), unlike the Integer BIMESTRE of rcl. An entity-0 row checks
// that a zero entity is selected like any other value.
Dataset health() {
    return makeDataset({FieldDef::of("ENTIDADE", FieldType::Integer), FieldDef::text("CODIGO", 6),
                        FieldDef::text("NOME", 100), FieldDef::text("BIMESTRE", 20),
                        FieldDef::of("VALORLIQUIDADO", FieldType::Double)},
                       {{1, "4.10", "Recursos do Sistema Único de Saúde - SUS", "02", 1.0},
                        {3, "4.10", "Recursos do Sistema Único de Saúde - SUS", "02", 2.0},
                        {3, "4.20", "Recursos de Operações de Crédito", "02", 3.0},
                        {3, "4.30", "Outros Recursos", "02", 4.0},
                        {3, "4.10", "Recursos do Sistema Único de Saúde - SUS", "06", 5.0},
                        {0, "4.10", "Recursos do Sistema Único de Saúde - SUS", "06", 6.0}},
                       "CdsSaude");
}

// Entity 0 and entity 3 rows let unquoted integer literals be checked, including zero.
Dataset guarantees() {
    return makeDataset({FieldDef::of("Entidade", FieldType::Integer), FieldDef::text("Codigo", 10),
                        FieldDef::of("Valor1", FieldType::Double)},
                       {{0, "1.11", 1.0}, {3, "1.11", 2.0}, {3, "1.12", 3.0}}, "CdsGarantia");
}

// ANO1 holds text such as "10,5". Only the entity filter and the empty filter are exercised on
// this dataset.
Dataset partnerships() {
    return makeDataset({FieldDef::of("ENTIDADE", FieldType::Integer), FieldDef::text("ANO1", 20)},
                       {{1, "10,5"}, {3, "0"}}, "Cdsppp");
}

// The factory builds a fresh dataset per case, so filters set by one case never reach another. The
// expected list is in stored-record order, with the label fields joined by '/'.
struct FilterCase {
    // Printed before the filter text to name the case in test listings and failure messages.
    const char* fixture;
    std::function<Dataset()> make;
    QStringList labelFields;
    QString filter;
    QStringList expected;
};

// The label fields for every chart case, giving labels such as "206/5.00".
const QStringList kChart{"CODTIPO", "NUM_CONTABIL"};
// All seven D rows, the expected result of TIPO = 'D' with and without a trailing blank.
const QStringList kAllD{"201/3.1.90.11.00", "202/4.4.90.51.00", "203/3.3.90.39.00", "208/3.1.91.13.00",
                        "209/4.4.91.51.00", "012/3.2.90.21.00", "013/4.6.90.71.00"};
// All four P rows. The NOT case reaches the same set by excluding V, R and D.
const QStringList kAllP{"01/1.100.100", "10/6.100.100", "06/1.100.300", "02/2.100.000"};
// The one 206 account left after 4.10, 4.20 and 4.30 are excluded by NUM_CONTABIL <> terms.
const QStringList k206Rest{"206/5.00"};

// Every record filter the program sets, with what it must select.
std::vector<FilterCase> filterCases() {
    // Shorthand for chart cases, which all share the dataset factory and label fields.
    const auto chart = [](QString f, QStringList e) { return FilterCase{"chart", chartView, kChart, f, e}; };
    // AND binds tighter than OR. In "TIPO = 'R' AND CODTIPO = 108 OR CODTIPO = 103", the V row 103
    // is selected only because the OR term stands alone. Likewise the long P chain selects V group
    // 15. The ordering case compares text: among P codes 01, 10, 06, 02, only '06' is both >= '06'
    // and < '10'.
    return {
        // Revenue window: colour check and F2 list (court plan of revenues).
        chart("TIPO = 'R'", {"101/1.1.00.00.00", "101/1.1.10.00.00", "102/1.2.00.00.00", "108/7.1.00.00.00",
                             "109/8.1.00.00.00", "001/9.1.00.00.00"}),
        chart("TIPO = 'R' AND CODTIPO = 101", {"101/1.1.00.00.00", "101/1.1.10.00.00"}),
        chart("TIPO = 'R' AND CODTIPO = 102", {"102/1.2.00.00.00"}),
        chart("TIPO = 'R' AND CODTIPO = 108 OR CODTIPO = 103", {"108/7.1.00.00.00", "103/1.00"}),
        chart("TIPO = 'R' AND CODTIPO = 109 OR CODTIPO = 103", {"109/8.1.00.00.00", "103/1.00"}),
        chart("TIPO = 'R' AND CODTIPO ='001'", {"001/9.1.00.00.00"}),
        chart("TIPO = '-1'", {}),
        // Revenue window: court group (F3) checks and list.
        chart("TIPO = 'V'",
              {"103/1.00", "105/6.00", "105/7.00", "106/1.10", "106/3.00", "009/3.00", "111/1.00", "205/1.00",
               "206/4.10", "206/4.20", "206/4.30", "206/5.00", "15/9.99"}),
        chart("TIPO = 'V' AND CODTIPO = '106'", {"106/1.10", "106/3.00"}),
        chart("TIPO = 'V' AND CODTIPO = '105'", {"105/6.00", "105/7.00"}),
        chart("TIPO = 'V' AND CODTIPO = '009'", {"009/3.00"}),
        chart("TIPO = 'V' AND CODTIPO = '111'", {"111/1.00"}),
        chart(
            "TIPO = 'V' AND CODTIPO <> '205' AND CODTIPO <> '206'",
            {"103/1.00", "105/6.00", "105/7.00", "106/1.10", "106/3.00", "009/3.00", "111/1.00", "15/9.99"}),
        chart("TIPO = 'V' AND CODTIPO = '106' AND CODTIPO <> '205' AND CODTIPO <> '206'",
              {"106/1.10", "106/3.00"}),
        // Expense window: colour checks (some texts end with a blank) and lists.
        chart("TIPO = 'D'", kAllD),
        chart("TIPO = 'D' AND CODTIPO = '201' ", {"201/3.1.90.11.00"}),
        chart("TIPO = 'D' AND CODTIPO = '202' ", {"202/4.4.90.51.00"}),
        chart("TIPO = 'D' AND CODTIPO = '208' ", {"208/3.1.91.13.00"}),
        chart("TIPO = 'D' ", kAllD),
        chart("TIPO = 'V' AND CODTIPO = '206' AND NUM_CONTABIL <> '4.10' AND NUM_CONTABIL <> '4.20' AND "
              "NUM_CONTABIL <> '4.30' ",
              k206Rest),
        chart("TIPO = 'V' AND CODTIPO = '205'", {"205/1.00"}),
        chart("TIPO = 'P'", kAllP),
        chart("TIPO = 'D' AND CODTIPO <> '203' AND CODTIPO <> '012' AND CODTIPO <> '013'",
              {"201/3.1.90.11.00", "202/4.4.90.51.00", "208/3.1.91.13.00", "209/4.4.91.51.00"}),
        chart("TIPO = 'D' AND CODTIPO = '201'", {"201/3.1.90.11.00"}),
        chart("TIPO = 'D' AND CODTIPO = '202'", {"202/4.4.90.51.00"}),
        chart("TIPO = 'D' AND CODTIPO = '209' ", {"209/4.4.91.51.00"}),
        chart("TIPO = 'V' AND CODTIPO <> '105' AND CODTIPO <> '106'",
              {"103/1.00", "009/3.00", "111/1.00", "205/1.00", "206/4.10", "206/4.20", "206/4.30", "206/5.00",
               "15/9.99"}),
        chart("TIPO = 'V' AND CODTIPO = '206' AND NUM_CONTABIL <> '4.10' AND NUM_CONTABIL <> '4.20' AND "
              "NUM_CONTABIL <> '4.30'",
              k206Rest),
        // Commitments window: F3 list.
        chart("TIPO = 'P' AND CODTIPO = '01' OR CODTIPO = '10' OR CODTIPO = '06' OR CODTIPO = '07' OR "
              "CODTIPO = '15' OR CODTIPO = '16'",
              {"01/1.100.100", "10/6.100.100", "06/1.100.300", "15/9.99"}),
        // Entity filters of the classification windows.
        {"allocations", allocations, {"FICHA"}, "EMPRESA = '3'", {"2", "4"}},
        {"allocations", allocations, {"FICHA"}, "EMPRESA = '13'", {"3"}},
        {"commitments", commitments, {"PKEMP"}, "FICHA = 12 OR FICHA = 15", {"501", "502", "504"}},
        {"commitments", commitments, {"PKEMP"}, "FICHA = -1", {}},
        // Manual-entry windows and the figure blocks that read their files.
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, "ENTIDADE = '3'", {"3/1", "3/2", "3/3"}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, " ENTIDADE = '3' AND  bimestre = '2'", {"3/2"}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, " bimestre = '2'", {"1/2", "3/2"}},
        {"contributions",
         contributions,
         {"ENTIDADE", "CODIGO"},
         " ENTIDADE = '3' AND  codigo = '1.110'",
         {"3/1.110"}},
        {"contributions", contributions, {"ENTIDADE", "CODIGO"}, " codigo = '1.110'", {"1/1.110", "3/1.110"}},
        {"contributions", contributions, {"ENTIDADE", "CODIGO"}, "ENTIDADE = '1'", {"1/1.110", "1/1.120"}},
        {"debt", debt, {"Entidade", "CODIGO"}, " ENTIDADE = '3' AND  codigo = '2.100'", {"3/2.100"}},
        {"obligations", obligations, {"Entidade", "Tipo"}, "entidade = '3' ", {"3/1.10", "3/1.21"}},
        {"obligations", obligations, {"Entidade", "Tipo"}, "", {"1/1.10", "3/1.10", "3/1.21"}},
        {"health",
         health,
         {"ENTIDADE", "BIMESTRE", "CODIGO"},
         "ENTIDADE = '3' and bimestre = '02'",
         {"3/02/4.10", "3/02/4.20", "3/02/4.30"}},
        {"health",
         health,
         {"ENTIDADE", "BIMESTRE", "CODIGO"},
         "BIMESTRE = '06' AND ENTIDADE = '3' AND CODIGO = '4.10'",
         {"3/06/4.10"}},
        {"health",
         health,
         {"ENTIDADE", "BIMESTRE", "CODIGO"},
         "BIMESTRE = '06' AND ENTIDADE = '0' AND CODIGO = '4.10'",
         {"0/06/4.10"}},
        {"guarantees", guarantees, {"Entidade", "Codigo"}, "ENTIDADE = 3", {"3/1.11", "3/1.12"}},
        {"guarantees", guarantees, {"Entidade", "Codigo"}, "ENTIDADE = 0", {"0/1.11"}},
        {"partnerships", partnerships, {"ENTIDADE"}, "entidade = '3'", {"3"}},
        {"partnerships", partnerships, {"ENTIDADE"}, "", {"1", "3"}},
        // The rest of the language: grouping, NOT, ordering comparisons, signs, nulls.
        {"chart",
         chartView,
         kChart,
         "(TIPO = 'R' OR TIPO = 'P') AND (CODTIPO = '01' OR CODTIPO = '001')",
         {"001/9.1.00.00.00", "01/1.100.100"}},
        {"chart", chartView, kChart, "NOT TIPO = 'V' AND NOT (TIPO = 'R' OR TIPO = 'D')", kAllP},
        {"chart", chartView, kChart, "tipo='P' and codtipo >= '06' AND [CODTIPO] < '10'", {"06/1.100.300"}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, "VALOR >= 100.5", {"1/1", "1/2"}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, "VALOR < 0", {"3/1"}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, "VALOR > -12.25 AND VALOR <= 0", {"3/2"}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, "VALOR <> 0", {"1/1", "1/2", "3/1"}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, "VALOR IS NULL", {"3/3"}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, "ENTIDADE = 3 AND VALOR IS NOT NULL", {"3/1", "3/2"}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, "ENTIDADE = 1.5", {}},
        {"rcl", rcl, {"ENTIDADE", "BIMESTRE"}, "2 = BIMESTRE OR 2 < BIMESTRE", {"1/2", "3/2", "3/3"}},
    };
}

// Case names in test listings: the dataset and the filter text.
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.fixture << ": " << c.filter.toStdString();
}

// The fixture adds nothing. It exists only to carry FilterCase as the parameter type.
class RecordFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(RecordFilter, SelectsWhatItSays) {
    const FilterCase& c = GetParam();
    Dataset dataset = c.make();
    // Setting the text does not apply it by itself; filtering must also be switched on, as the
    // toggling test shows.
    dataset.setFilter(c.filter);
    dataset.setFiltered(true);
    EXPECT_EQ(viewLabels(dataset, c.labelFields), c.expected) << c.fixture << ": " << c.filter.toStdString();
    // The record count must agree with the visible records, not with the stored rows.
    EXPECT_EQ(dataset.recordCount(), c.expected.size());
}

// One test instance per entry of filterCases, each named through PrintTo.
INSTANTIATE_TEST_SUITE_P(EveryFilterText, RecordFilter, ::testing::ValuesIn(filterCases()));

// The text stays stored while filtering is off. Switching it off restores all 30 records, and
// switching it on again needs no new setFilter.
TEST(RecordFilterText, AppliesOnlyWhileFilteringIsOn) {
    Dataset chart = chartView();
    chart.setFilter("TIPO = 'P'");
    EXPECT_EQ(chart.recordCount(), 30);
    chart.setFiltered(true);
    EXPECT_EQ(chart.recordCount(), 4);
    chart.setFiltered(false);
    EXPECT_EQ(chart.recordCount(), 30);
}

// why names the case in listings. The message itself is checked against the text, not against why.
struct BadFilter {
    QString text;
    const char* why;
};

void PrintTo(const BadFilter& c, std::ostream* out) {
    *out << c.why;
}

class UnparsableFilter : public ::testing::TestWithParam<BadFilter> {};

// Starts from a working filter so the test can show that a refused text leaves that filter and its
// four visible records in place.
TEST_P(UnparsableFilter, IsAnErrorNamingTheExpressionAndKeepsThePreviousFilter) {
    Dataset chart = chartView();
    chart.setFilter("TIPO = 'P'");
    chart.setFiltered(true);
    try {
        // Parsing happens in setFilter itself, so a bad text throws here and not when records are
        // later read.
        chart.setFilter(GetParam().text);
        FAIL() << "accepted: " << GetParam().text.toStdString();
    } catch (const FilterError& e) {
        // The error carries the exact text given, and its message must quote it.
        EXPECT_EQ(e.expression(), GetParam().text);
        EXPECT_TRUE(e.message().contains(GetParam().text)) << e.message().toStdString();
    }
    EXPECT_EQ(chart.filterText(), "TIPO = 'P'");
    EXPECT_EQ(chart.recordCount(), 4);
}

// Refused forms include a literal with no field on either side, double-quoted text, LIKE,
// arithmetic and an unknown field name. Numbers must be well formed: 12abc is refused rather than
// read as 12.
INSTANTIATE_TEST_SUITE_P(
    Refused, UnparsableFilter,
    ::testing::Values(BadFilter{"TIPO = 'R", "unterminated text"}, BadFilter{"TIPO = ", "missing value"},
                      BadFilter{"TIPO 'R'", "missing operator"},
                      BadFilter{"(TIPO = 'R'", "unclosed parenthesis"},
                      BadFilter{"TIPO = 'R')", "stray parenthesis"},
                      BadFilter{"TIPO = 'R' AND", "dangling AND"},
                      BadFilter{"TIPO = 'R' OR OR CODTIPO = '1'", "doubled OR"},
                      BadFilter{"TIPO = \"R\"", "double quotes"}, BadFilter{"'R' = 'R'", "no field"},
                      BadFilter{"TIPO == 'R'", "doubled operator"}, BadFilter{"XPTO = 'R'", "unknown field"},
                      BadFilter{"TIPO LIKE 'R%'", "LIKE is not part of the language"},
                      BadFilter{"CODTIPO = 12abc", "malformed number"},
                      BadFilter{"CODTIPO = '1' + 0", "arithmetic is not part of the language"}));

// A literal that cannot convert to the field's type is refused when set. By contrast, ENTIDADE =
// 1.5 on the same Integer field is accepted and simply matches nothing.
TEST(RecordFilterText, LiteralTheFieldCannotHoldIsAnError) {
    Dataset entries = rcl();
    EXPECT_THROW(entries.setFilter("ENTIDADE = 'três'"), FilterError);
    // An empty literal counts as one the Integer field cannot hold.
    EXPECT_THROW(entries.setFilter("BIMESTRE = ''"), FilterError);
}

TEST(RecordFilterText, FilterSetBeforeOpeningIsCheckedAgainstTheFieldsAtOpening) {
    // The lookup windows set the text first and (re)open the dataset afterwards.
    Dataset view({FieldDef::text("CODTIPO", 5), FieldDef::text("TIPO", 1)});
    // No fields exist yet, so the text cannot be checked against them at this point.
    view.setFilter("TIPO = 'R'");
    view.setFiltered(true);
    // Fields become known here. Rows added afterwards are still subject to the filter set earlier.
    view.createDataset();
    view.addStoredRow({"101", "R"});
    view.addStoredRow({"105", "V"});
    // Only the R row passes. The V row was added but is not visible.
    EXPECT_EQ(viewLabels(view, {"CODTIPO"}), QStringList{"101"});

    Dataset dynamic;
    dynamic.setFilter("NOPE = 1");  // no fields known yet: checked when they are
    // The unknown field is detected when loading supplies the fields, and loading fails with
    // FilterError.
    EXPECT_THROW(dynamic.loadFrom(chartView()), FilterError);
    // A failed load leaves the dataset inactive rather than open with an unchecked filter.
    EXPECT_FALSE(dynamic.isActive());
}

TEST(RecordFilterText, LongChainOfAlternativesFromTheCommitmentWindow) {
    // The commitments window builds "FICHA = a OR FICHA = b ..." with one term per allocation.
    QStringList terms;
    // Odd values 1, 3, …, 2999 give 1500 OR terms. Of the FICHA values 12, 15, 7 and 12, only 15
    // and 7 are odd.
    for (int ficha = 1; ficha <= 3000; ficha += 2)
        terms.append(QStringLiteral("FICHA = %1").arg(ficha));
    Dataset dataset = commitments();
    dataset.setFilter(terms.join(" OR "));
    dataset.setFiltered(true);
    // PKEMP 502 (FICHA 15) and 503 (FICHA 7) are selected, in stored order.
    EXPECT_EQ(viewLabels(dataset, {"PKEMP"}), (QStringList{"502", "503"}));
}

}  // namespace
