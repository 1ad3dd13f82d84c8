/*
 * Tests the commitment classifications against a small installed database. A parameter table first
 * fixes the court group and account that commitmentCourtCode derives from an economic category and
 * from an entity's type and administration. The reading tests share one installation, opened once
 * per suite. They check which commitments each classification loads, which functional codes it
 * refuses, its cell colours and its lookup lists. The writing tests get a fresh installation each,
 * run AutomaticClassification over the loaded set and compare the pairs then stored in DESPES.
 * Colour and row checks read the dataset that the last load built.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ClassifyFixtures.h"
#include "TestInstallation.h"
#include "classify/AutomaticClassification.h"
#include "classify/CommitmentClassification.h"
#include "classify/CommitmentReferences.h"
#include "classify/RowFields.h"
#include "common/Messages.h"
#include "common/RunObserver.h"
#include "db/Database.h"
#include "exercise/DataModule.h"

namespace lrf {

namespace {

using classify::CellColour;
using classify::ClassificationReport;
using classify::EntityTally;
using CourtCode = QPair<QString, QString>;

// ---- the court code table

struct CodeCase {
    // Used only as the generated test name, so each one must be unique and a valid identifier. The
    // category is read as UTF-8, the type and administration as Latin-1.
    const char* name;
    const char* category;
    const char* type;
    const char* administration;
    // std::nullopt when the category cannot be classified.
    std::optional<CourtCode> expected;
};

class CommitmentCourtCode : public testing::TestWithParam<CodeCase> {};

// The category's second digit sets the hundreds of the account, and a modality of 91 switches to
// the intra-budget group "10". For "3.3.90.39.00" with type "1" and "D" the expected pair is
// ("01", "1.100.300"); with modality 91 it becomes ("10", "6.100.300"). Type "2" ignores the
// administration and gives "2.X00.000". Type "8", type "1" with no administration, or no entity at
// all gives the indirect "1.200.X00".
TEST_P(CommitmentCourtCode, FollowsNatureModalityAndEntity) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(
        classify::commitmentCourtCode(QString::fromUtf8(c.category),
                                      {QString::fromLatin1(c.type), QString::fromLatin1(c.administration)}),
        c.expected);
}

// Builds the expected (group, account) pair.
CourtCode code(const char* group, const char* number) {
    return {QString::fromLatin1(group), QString::fromLatin1(number)};
}

// Second digits of 0, 7 or 9, a letter in that place, a blank string or a two-character category
// each yield no pair. Modality 19 is not taken for intra.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommitmentCourtCode,
    testing::Values(CodeCase{"Direct1", "3.1.90.11.00", "1", "D", code("01", "1.100.100")},
                    CodeCase{"Direct2", "3.2.90.21.00", "1", "D", code("01", "1.100.200")},
                    CodeCase{"Direct3", "3.3.90.39.00", "1", "D", code("01", "1.100.300")},
                    CodeCase{"Direct4", "4.4.90.52.00", "1", "D", code("01", "1.100.400")},
                    CodeCase{"Direct5", "4.5.90.66.00", "1", "D", code("01", "1.100.500")},
                    CodeCase{"Direct6", "4.6.90.71.00", "1", "D", code("01", "1.100.600")},
                    CodeCase{"DirectIntra1", "3.1.91.13.00", "1", "D", code("10", "6.100.100")},
                    CodeCase{"DirectIntra3", "3.3.91.39.00", "1", "D", code("10", "6.100.300")},
                    CodeCase{"DirectIntra6", "4.6.91.71.00", "1", "D", code("10", "6.100.600")},
                    CodeCase{"Type2", "3.3.90.39.00", "2", "D", code("01", "2.300.000")},
                    CodeCase{"Type2Intra", "3.3.91.39.00", "2", "D", code("10", "7.300.000")},
                    CodeCase{"Type2IndirectStillType2", "4.5.90.66.00", "2", "I", code("01", "2.500.000")},
                    CodeCase{"Type2Intra1", "3.1.91.13.00", "2", "I", code("10", "7.100.000")},
                    CodeCase{"Indirect4", "4.4.90.52.00", "8", "I", code("01", "1.200.400")},
                    CodeCase{"IndirectIntra4", "4.4.91.51.00", "8", "I", code("10", "6.200.400")},
                    CodeCase{"IndirectIntra2", "3.2.91.21.00", "1", "", code("10", "6.200.200")},
                    CodeCase{"MissingEntity", "3.2.90.21.00", "", "", code("01", "1.200.200")},
                    CodeCase{"Modality19IsNotIntra", "3.3.19.39.00", "1", "D", code("01", "1.100.300")},
                    CodeCase{"Digit9", "3.9.90.39.00", "1", "D", std::nullopt},
                    CodeCase{"Digit0", "3.0.90.39.00", "1", "D", std::nullopt},
                    CodeCase{"Digit7", "3.7.91.39.00", "2", "D", std::nullopt},
                    CodeCase{"Letter", "3.A.90.39.00", "1", "D", std::nullopt},
                    CodeCase{"Blank", "   ", "1", "D", std::nullopt},
                    CodeCase{"TooShort", "3.", "1", "D", std::nullopt}),
    [](const testing::TestParamInfo<CodeCase>& param) { return std::string(param.param.name); });

// ---- the database fixture

// Entities 1 (direct), 2 (type "2") and 3 (indirect); entity 9 has allocations but no row of
// its own. Allocations 190, 290, 390 and 990 carry earlier exercises' commitments; 150 is
// "3211" but not extra-budgetary; 102 is an ordinary allocation of the current exercise and 160
// an extra-budgetary one.
const QString kRows = test::chartRows() + QStringLiteral(R"(
INSERT INTO KARVO_TIPO (CODTIPO, DESC_TIPO, TIPO) VALUES ('10', 'Intra', 'P');
INSERT INTO KARVO_CONPLA (CODTIPO, NUM_CONTABIL, DESC_CONTABIL) VALUES ('10', '6.100.300', 'Intra 3');
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto', 8, 'I');
INSERT INTO TABFUNCAO (FUNCAO) VALUES ('04');
INSERT INTO TABFUNCAO (FUNCAO) VALUES ('12');
INSERT INTO TABSUBFUNCAO (SUBFUNCAO) VALUES ('122');
INSERT INTO TABSUBFUNCAO (SUBFUNCAO) VALUES ('361');
INSERT INTO TABPROGRAMA (PROGRAMA) VALUES ('0002');
INSERT INTO TABPROGRAMA (PROGRAMA) VALUES ('0003');
INSERT INTO TABACAO (PROJATIV, ACAO) VALUES ('2002', '0001');
INSERT INTO TABACAO (PROJATIV, ACAO) VALUES ('2003', '0002');
INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, CATEC) VALUES ('3', '3', '90', '39', '00', 'Serviços', '3.3.90.39.00');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, BALCO, EXTRA, EMPRESA, CFPRO) VALUES (150, '01', '002', '01', '321101', 'N', 1, '04.122.0002.2002.0001');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, BALCO, EXTRA, EMPRESA) VALUES (190, '01', '002', '01', '321101', 'S', 1);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, BALCO, EXTRA, EMPRESA) VALUES (290, '02', '001', '01', '321101', 'S', 2);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, BALCO, EXTRA, EMPRESA) VALUES (390, '01', '004', '01', '321101', 'S', 3);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, BALCO, EXTRA, EMPRESA) VALUES (990, '01', '009', '01', '321101', 'S', 9);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, BALCO, EXTRA, EMPRESA) VALUES (160, '02', '001', '01', '111101', 'S', 2);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EXTRA, EMPRESA, CFPRO) VALUES (102, '01', '002', '01', 'N', 1, '12.361.0003.2003.0002');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CFPRO_ANT, CATEC_ANT) VALUES (1001, 11, 'OR', '14.11.2008', 190, '04.122.0002.2002.0001', '3.3.90.39.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CFPRO_ANT, CATEC_ANT) VALUES (1002, 12, 'OR', '15.11.2008', 190, '', '3.3.91.39.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CFPRO_ANT, CATEC_ANT, GRUPO_TCE, COD_TCE) VALUES (1003, 13, 'OR', '16.11.2008', 290, '04.122.0005.2002.0001', '3.3.90.39.00', '201', '3.3.90.39.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC_ANT) VALUES (1004, 14, 'OR', '17.11.2008', 290, '3.3.91.39.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC_ANT) VALUES (1005, 15, 'OR', '18.11.2008', 390, '4.4.90.52.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC_ANT) VALUES (1006, 16, 'OR', '19.11.2008', 990, '3.1.90.11.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC_ANT, GRUPO_TCE, COD_TCE) VALUES (1007, 17, 'OR', '20.11.2008', 190, '  ', '06', '1.10');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC_ANT) VALUES (1008, 18, 'OR', '21.11.2008', 190, '3.9.90.39.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC_ANT) VALUES (1009, 19, 'AN', '22.11.2008', 190, '3.3.90.39.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC_ANT) VALUES (1010, 20, 'OR', '23.11.2008', 150, '3.3.90.39.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC, GRUPO_TCE, COD_TCE) VALUES (2001, 21, 'OR', '05.03.2009', 102, '3.3.91.39.00', '201', '3.3.90.39.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC) VALUES (2002, 22, 'OR', '05.04.2009', 160, '4.6.90.71.00');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, CATEC) VALUES (2003, 23, 'OR', '05.05.2009', 102, '3.3.90.39.00');
INSERT INTO FRESPA (PKEMP, DATAE) VALUES (2001, '31.12.2009');
INSERT INTO FRESPA (PKEMP, DATAE) VALUES (2002, '31.12.2009');
INSERT INTO FRESPA (PKEMP, DATAE) VALUES (2003, '31.12.2008');
)");

// Ordered by PKEMP so that stored() lines up, index by index, with kUntouched.
const QString kStoredCommitments =
    QStringLiteral("SELECT PKEMP, GRUPO_TCE, COD_TCE FROM DESPES ORDER BY PKEMP");

// The helpers over an installation of the rows above.
class CommitmentFixture : public testing::Test {
protected:
    // Each fixture supplies its own module: CommitmentReading a suite-wide one, Commitments one
    // per test.
    virtual exercise::DataModule& dataModule() = 0;
    db::Connection& connection() { return dataModule().connection(); }

    // Loads the classification's references, then builds and fills its dataset, replacing any set
    // an earlier load left in rows_. An empty filter turns filtering off, so the whole set is
    // shown.
    void load(classify::Classification& classification, const QString& filter = {}) {
        classification.loadReferences(connection());
        rows_ = classification.table().createDataset();
        classification.table().load(rows_, connection());
        rows_.setFilter(filter);
        rows_.setFiltered(!filter.isEmpty());
    }

    // The colours of the functional, category, group and code cells of one commitment.
    QList<CellColour> colours(const classify::Classification& classification, int commitment) {
        // A failed locate is recorded but does not stop the helper, which then reads whatever row
        // is current.
        EXPECT_TRUE(rows_.locate(QStringLiteral("PKEMP"), commitment));
        const classify::RowFields row = classify::RowFields::current(rows_);
        // The chart is read afresh from the database on each call.
        const classify::CourtChart chart = classify::CourtChart::load(connection());
        QList<CellColour> result;
        // Columns 8 to 11 must be the functional, category, group and code columns of
        // classification.columns(). The colour is requested by column title.
        for (int column = 8; column < 12; ++column)
            result.append(classification.cellColour(row, classification.columns().at(column).title, chart));
        return result;
    }

    // The dataset that colours, locate calls and run work on; each load overwrites it.
    dataset::Dataset rows_;
};

// Tests that only read share one installation.
class CommitmentReading : public CommitmentFixture {
protected:
    // Opened once for every test of the suite, since those tests only read. The module is released
    // into a raw pointer so that it outlives each test.
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        module_ = installation_->openDataModule().release();
    }
    // The module goes before the installation it was opened from.
    static void TearDownTestSuite() {
        delete module_;
        delete installation_;
    }
    exercise::DataModule& dataModule() override { return *module_; }

    static test::TestInstallation* installation_;
    static exercise::DataModule* module_;
};

test::TestInstallation* CommitmentReading::installation_ = nullptr;
exercise::DataModule* CommitmentReading::module_ = nullptr;

// Tests that write get an installation of their own.
class Commitments : public CommitmentFixture {
protected:
    // Every test starts from kRows; a test may call open again with extra SQL.
    void SetUp() override { open(); }

    // The extra statements run after the inserts of kRows, so a constraint added there must
    // already hold for the inserted data.
    void open(const QString& extra = {}) {
        installation_ = std::make_unique<test::TestInstallation>(kRows + extra);
        dataModule_ = installation_->openDataModule();
    }
    exercise::DataModule& dataModule() override { return *dataModule_; }

    // Loads with the filter, then classifies the loaded rows. Messages shown during the run pile
    // up in messages_, while progress goes to a silent observer.
    ClassificationReport run(classify::Classification& classification, const QString& filter = {}) {
        load(classification, filter);
        SilentObserver observer;
        return classify::AutomaticClassification(connection(), messages_, observer)
            .run(classification, rows_);
    }

    // The stored court pair of every commitment, "<null>" for a null.
    QStringList stored() {
        QStringList rows;
        for (const db::Row& row : connection().query(kStoredCommitments).rows) {
            QStringList values;
            // A null column comes back as an invalid QVariant and is printed as <null>. Columns
            // are joined with '|' in the order of kStoredCommitments.
            for (const QVariant& value : row)
                values.append(value.isValid() ? value.toString() : QStringLiteral("<null>"));
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    }

    // Declared before dataModule_, so the module is destroyed first.
    std::unique_ptr<test::TestInstallation> installation_;
    std::unique_ptr<exercise::DataModule> dataModule_;
    // Records each message shown, with its text, icon and detail.
    RecordingMessageSink messages_;
};

// What kRows stores before any run, one line per commitment in PKEMP order: 1001 to 1010, then
// 2001 to 2003. Only 1003, 1007 and 2001 carry a court pair. Tests copy this list and replace the
// entries a run should change.
const QStringList kUntouched{"1001|<null>|<null>", "1002|<null>|<null>",    "1003|201|3.3.90.39.00",
                             "1004|<null>|<null>", "1005|<null>|<null>",    "1006|<null>|<null>",
                             "1007|06|1.10",       "1008|<null>|<null>",    "1009|<null>|<null>",
                             "1010|<null>|<null>", "2001|201|3.3.90.39.00", "2002|<null>|<null>",
                             "2003|<null>|<null>"};

// The current exercise's commitments, 2001 to 2003, are absent too. Entity and patrimonial account
// come from the allocation, matched by FICHA.
TEST_F(CommitmentReading, CarriedSetHasTheAllocationsColumns) {
    classify::CarriedCommitmentClassification carried;
    load(carried);

    QStringList shown;
    for (rows_.first(); !rows_.eof(); rows_.next())
        shown.append(QStringLiteral("%1 %2 %3")
                         .arg(rows_.asText("PKEMP"), rows_.asText("EMPRESA"), rows_.asText("BALCO")));
    // Not the annulled one (1009), nor the one of the budgetary "3211" allocation (1010).
    EXPECT_EQ(shown, (QStringList{"1001 1 321101", "1002 1 321101", "1003 2 321101", "1004 2 321101",
                                  "1005 3 321101", "1006 9 321101", "1007 1 321101", "1008 1 321101"}));
    // Allocation columns are shown but are not written back to DESPES.
    EXPECT_FALSE(rows_.field("EMPRESA").writeBack);
    EXPECT_FALSE(rows_.field("BALCO").writeBack);
}

// Both remaining rows are unpaid at 31.12.2009 in FRESPA.
TEST_F(CommitmentReading, CurrentSetIsTheUnpaidOfTheExercise) {
    classify::CurrentCommitmentClassification current;
    load(current);

    QStringList shown;
    for (rows_.first(); !rows_.eof(); rows_.next())
        shown.append(QStringLiteral("%1 %2 %3")
                         .arg(rows_.asText("PKEMP"), rows_.asText("EMPRESA"), rows_.asText("CFPRO")));
    // 2003 is unpaid since 2008; the allocation of 2002 is extra-budgetary: no functional code.
    EXPECT_EQ(shown, (QStringList{"2001 1 12.361.0003.2003.0002", "2002 2 "}));
    // The category is fixed here; only the court pair can be edited.
    EXPECT_TRUE(rows_.field("CATEC").readOnly);
    EXPECT_FALSE(rows_.field("GRUPO_TCE").readOnly);
    EXPECT_FALSE(rows_.field("COD_TCE").readOnly);
}

// A pair already stored is overwritten. 1003 had 201|3.3.90.39.00 and now gets 01|2.300.000 from
// entity 2's type and category 3.3.90.39.00.
TEST_F(Commitments, CarriedClassificationByEntityAndCategory) {
    classify::CarriedCommitmentClassification carried;
    const ClassificationReport report = run(carried);

    EXPECT_EQ(stored(), (QStringList{"1001|01|1.100.300",  // entity 1: direct administration
                                     "1002|10|6.100.300",  // intra-budget
                                     "1003|01|2.300.000",  // entity 2: type "2"
                                     "1004|10|7.300.000",
                                     "1005|01|1.200.400",   // entity 3: indirect
                                     "1006|01|1.200.100",   // entity 9 is not in TABEMPRESA: the other row
                                     "1007|06|1.10",        // blank category: passed over
                                     "1008|<null>|<null>",  // digit 9: posted, nothing set, nulls stay
                                     "1009|<null>|<null>", "1010|<null>|<null>", "2001|201|3.3.90.39.00",
                                     "2002|<null>|<null>", "2003|<null>|<null>"}));
    EXPECT_TRUE(report.applied);
    // The tallies line up, per entity, with the commitments the run set and those it left. Entity
    // 1 has 1001 and 1002 set, and 1007 and 1008 not set. Entities 2, 3 and 9 had all of theirs
    // set.
    EXPECT_EQ(report.entities, (QList<EntityTally>{{1, 2, 2}, {2, 2, 0}, {3, 1, 0}, {9, 1, 0}}));
    // A successful run shows two information messages: the success message, then the notice.
    EXPECT_EQ(messages_.shown,
              (QList<Message>{{"OK", classify::kClassificationSucceeded, MessageIcon::Information},
                              {"OK", classify::kClassificationNotice, MessageIcon::Information}}));
}

// Current commitments classify by CATEC rather than CATEC_ANT. 2001, on allocation 102 of entity
// 1, has modality 91, so 10|6.100.300 replaces its 201 pair. 2002, on allocation 160 of entity 2
// (type "2") with category 4.6.90.71.00, gets 01|2.600.000.
TEST_F(Commitments, CurrentClassificationUsesTheCategoryAndTheAllocationsEntity) {
    classify::CurrentCommitmentClassification current;
    const ClassificationReport report = run(current);

    QStringList expected = kUntouched;
    expected[10] = "2001|10|6.100.300";
    expected[11] = "2002|01|2.600.000";
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(report.classified, 2);
}

// The filter keeps only allocation 290's commitments, 1003 and 1004. Every other row stays as
// stored, and the report lists entity 2 alone.
TEST_F(Commitments, EntityFilterLimitsTheRun) {
    classify::CarriedCommitmentClassification carried;
    const ClassificationReport report = run(carried, carried.entityFilter(2, connection()));

    QStringList expected = kUntouched;
    expected[2] = "1003|01|2.300.000";
    expected[3] = "1004|10|7.300.000";
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(report.entities, (QList<EntityTally>{{2, 2, 0}}));
}

// The terms are joined with OR in no set order, hence the sort. Entity 1 gets 150 and 190 but not
// 102. An entity without such allocations gets FICHA = -1, which matches no fixture row, whereas
// an empty string would leave load with filtering off.
TEST_F(CommitmentReading, EntityFilterNamesTheEntitysCommitmentAllocations) {
    const classify::CarriedCommitmentClassification carried;
    QStringList terms = carried.entityFilter(1, connection()).split(QStringLiteral(" OR "));
    terms.sort();
    EXPECT_EQ(terms, (QStringList{"FICHA = 150", "FICHA = 190"}));
    EXPECT_EQ(carried.entityFilter(3, connection()), "FICHA = 390");
    EXPECT_EQ(carried.entityFilter(5, connection()), "FICHA = -1");
}

// One refused write fails the whole run. The report counts that refusal, the database keeps every
// earlier value, and the user sees a single error whose detail carries the engine's reason.
TEST_F(Commitments, RefusedCommitmentRollsTheWholeRunBack) {
    // The host database refuses a court group on commitment 1001, the first one written.
    open(QStringLiteral(
        "ALTER TABLE DESPES ADD CONSTRAINT CK_TEST_REFUSE CHECK (PKEMP <> 1001 OR GRUPO_TCE IS NULL);\n"));
    classify::CarriedCommitmentClassification carried;

    const ClassificationReport report = run(carried);

    EXPECT_FALSE(report.applied);
    EXPECT_EQ(report.refused, 1);  // not tried again with the commitments after it
    EXPECT_EQ(report.written, 0) << "rolled back: nothing of the run is in the database";
    ASSERT_EQ(report.errors.size(), 1);
    // The error text names the violated constraint.
    EXPECT_TRUE(report.errors.first().contains("CK_TEST_REFUSE")) << report.errors.first().toStdString();
    EXPECT_EQ(stored(), kUntouched);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, "Erro ao efetuar a Classificação!!!");
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(messages_.shown[0].detail.isEmpty());  // the engine's reason
    // The reloaded set shows what is stored.
    EXPECT_EQ(rows_.pendingChanges(), 0);
    ASSERT_TRUE(rows_.locate("PKEMP", 1004));
    EXPECT_TRUE(rows_.isNull("GRUPO_TCE"));
    ASSERT_TRUE(rows_.locate("PKEMP", 1007));
    EXPECT_EQ(rows_.asText("GRUPO_TCE"), "06");
}

// One functional code and the refusal expected for it.
struct RefusalCase {
    const char* name;
    const char* code;
    const char* message;  // empty: accepted
};

// Reuses CommitmentReading's shared installation. Its tables hold functions 04 and 12,
// subfunctions 122 and 361, programmes 0002 and 0003, and the project/action pairs 2002/0001 and
// 2003/0002.
class FunctionalCodeRefusal : public CommitmentReading, public testing::WithParamInterface<RefusalCase> {};

// Pieces are checked in the order function, subfunction, programme, then project and action
// together, and the first unknown piece is named. 04.301.0009 names the subfunction even though
// the programme is unknown too. Action 0002 exists, but only with project 2003. The truncated
// 04.122 fails at the missing programme.
TEST_P(FunctionalCodeRefusal, FirstUnknownPieceIsNamed) {
    const RefusalCase& c = GetParam();
    const classify::ProgrammeCodes codes = classify::ProgrammeCodes::load(connection());
    const std::optional<QString> refusal = codes.refusal(QString::fromLatin1(c.code));
    // An empty message means the code is accepted.
    if (*c.message == '\0')
        EXPECT_EQ(refusal, std::nullopt);
    else
        EXPECT_EQ(refusal, QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FunctionalCodeRefusal,
    testing::Values(RefusalCase{"Known", "04.122.0002.2002.0001", ""},
                    RefusalCase{"OtherKnown", "12.361.0003.2003.0002", ""},
                    RefusalCase{"Function", "10.122.0002.2002.0001", "Função Inválida"},
                    RefusalCase{"FunctionFirstOfAll", "99.999.9999.9999.9999", "Função Inválida"},
                    RefusalCase{"Subfunction", "04.301.0002.2002.0001", "SubFunção Inválida"},
                    RefusalCase{"SubfunctionBeforeProgramme", "04.301.0009.2002.0001", "SubFunção Inválida"},
                    RefusalCase{"Programme", "04.122.0005.2002.0001", "Programa Inválido"},
                    RefusalCase{"ActionOfAnotherProject", "04.122.0002.2002.0002", "Projativ/Ação Inválido"},
                    RefusalCase{"Project", "04.122.0002.2009.0001", "Projativ/Ação Inválido"},
                    RefusalCase{"CaseCounts", "04.122.0002.2002.000l", "Projativ/Ação Inválido"},
                    RefusalCase{"Truncated", "04.122", "Programa Inválido"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// 1003 carries programme 0005, which TABPROGRAMA lacks. The current classification refuses nothing
// here, even with a group of 99 typed in.
TEST_F(CommitmentReading, PostRefusalOnlyForAFilledCarriedFunctionalCode) {
    classify::CarriedCommitmentClassification carried;
    load(carried);
    ASSERT_TRUE(rows_.locate("PKEMP", 1002));  // blank code: no check
    EXPECT_EQ(carried.postRefusal(classify::RowFields::current(rows_)), std::nullopt);
    ASSERT_TRUE(rows_.locate("PKEMP", 1003));
    EXPECT_EQ(carried.postRefusal(classify::RowFields::current(rows_)), "Programa Inválido");
    ASSERT_TRUE(rows_.locate("PKEMP", 1001));
    EXPECT_EQ(carried.postRefusal(classify::RowFields::current(rows_)), std::nullopt);

    classify::CurrentCommitmentClassification current;
    load(current);
    ASSERT_TRUE(rows_.locate("PKEMP", 2001));
    rows_.edit();
    rows_.setValue("GRUPO_TCE", "99");
    EXPECT_EQ(current.postRefusal(classify::RowFields::current(rows_)), std::nullopt);
}

// Blank court cells are grey, while a blank functional code is red. 1002's category, 3.3.91.39.00,
// is missing from TABCATEC, so that cell is red too. 1007 has every checked cell red.
TEST_F(CommitmentReading, CarriedColourChecks) {
    classify::CarriedCommitmentClassification carried;
    load(carried);
    using C = CellColour;
    // Functional, category, court group, court code.
    EXPECT_EQ(colours(carried, 1001), (QList<C>{C::Base, C::Base, C::Grey, C::Grey}));
    EXPECT_EQ(colours(carried, 1002), (QList<C>{C::Red, C::Red, C::Grey, C::Grey}));
    // A pair of the chart, but of an expense group: commitments take only "P" groups.
    EXPECT_EQ(colours(carried, 1003), (QList<C>{C::Red, C::Base, C::Red, C::Red}));
    EXPECT_EQ(colours(carried, 1007), (QList<C>{C::Red, C::Red, C::Red, C::Red}));

    // Setting the intra pair 10|6.100.300, an entry of group 10 of type P, turns both court cells
    // to Base. Clearing only the group leaves the code red, as a code without its group.
    ASSERT_TRUE(rows_.locate("PKEMP", 1002));
    rows_.edit();
    rows_.setValue("GRUPO_TCE", "10");
    rows_.setValue("COD_TCE", "6.100.300");
    rows_.post();
    EXPECT_EQ(colours(carried, 1002), (QList<C>{C::Red, C::Red, C::Base, C::Base}));
    rows_.edit();
    rows_.setValue("GRUPO_TCE", "");
    rows_.post();
    EXPECT_EQ(colours(carried, 1002), (QList<C>{C::Red, C::Red, C::Grey, C::Red}));
}

// Unlike the carried check, the pair 201|3.3.90.39.00 passes here. 2001's category 3.3.91.39.00 is
// red because TABCATEC lacks it. 2002 has no functional code and blank court cells.
TEST_F(CommitmentReading, CurrentColourChecksTheWholeChart) {
    classify::CurrentCommitmentClassification current;
    load(current);
    using C = CellColour;
    EXPECT_EQ(colours(current, 2001), (QList<C>{C::Base, C::Red, C::Base, C::Base}));
    EXPECT_EQ(colours(current, 2002), (QList<C>{C::Red, C::Red, C::Grey, C::Grey}));
}

// On a carried commitment, F2 opens the economic categories and copies CATEC into CATEC_ANT. F3
// opens the court accounts restricted to commitment groups and fills GRUPO_TCE and COD_TCE.
TEST_F(CommitmentReading, LookupRequests) {
    using classify::LookupRequest;
    const QList<QPair<QString, QString>> pair{{"GRUPO_TCE", "CODTIPO"}, {"COD_TCE", "NUM_CONTABIL"}};
    classify::CarriedCommitmentClassification carried;
    load(carried);
    ASSERT_TRUE(rows_.locate("PKEMP", 1001));
    const classify::RowFields row = classify::RowFields::current(rows_);
    EXPECT_EQ(
        carried.lookupFor(classify::kKeyF2, row),
        (LookupRequest{LookupRequest::List::EconomicCategories, std::nullopt, {{"CATEC_ANT", "CATEC"}}}));
    EXPECT_EQ(
        carried.lookupFor(classify::kKeyF3, row),
        (LookupRequest{LookupRequest::List::CourtAccounts,
                       QStringLiteral("TIPO = 'P' AND CODTIPO = '01' OR CODTIPO = '10' OR CODTIPO = '06' OR "
                                      "CODTIPO = '07' OR CODTIPO = '15' OR CODTIPO = '16'"),
                       pair}));

    // The current classification has no F2 list and offers the whole court chart on F3. It is
    // asked with the carried row.
    const classify::CurrentCommitmentClassification current;
    EXPECT_EQ(current.lookupFor(classify::kKeyF2, row), std::nullopt);
    EXPECT_EQ(current.lookupFor(classify::kKeyF3, row),
              (LookupRequest{LookupRequest::List::CourtAccounts, std::nullopt, pair}));
}

}  // namespace
}  // namespace lrf
