/*
 * Runs the revenue and expense classifications end to end against a test installation. Its
 * database holds the fixture court chart followed by the allocation rows each test builds as SQL.
 * The test then reads the court columns back and checks the report and the messages shown. The
 * Classifying fixture's open() must run before run() or connection(), since both go through the
 * data module it creates. run() loads the classification's table into a dataset, optionally
 * filtered by an entity expression, and passes it to AutomaticClassification with a silent
 * observer. stored() flattens each allocation into one string so that a whole table compares in a
 * single expectation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ClassifyFixtures.h"
#include "TestInstallation.h"
#include "classify/AutomaticClassification.h"
#include "classify/ExpenseClassification.h"
#include "classify/RevenueClassification.h"
#include "common/Messages.h"
#include "common/RunObserver.h"
#include "db/Database.h"
#include "exercise/DataModule.h"

namespace lrf {
namespace {

using classify::ClassificationReport;
using classify::EntityTally;

// Turns a value into the SQL literal the INSERT templates need: an invalid QVariant becomes NULL,
// a string is wrapped in single quotes as it stands, and any other type uses toString(), so 100
// gives 100 and -5 gives -5.
QString literal(const QVariant& value) {
    if (!value.isValid())
        return QStringLiteral("NULL");
    // Only a QString is quoted, so a budget passed as an int stays numeric, while the court
    // columns given as text such as "105" are written as '105'.
    if (value.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    return value.toString();
}

// One revenue allocation; null court columns unless given.
QString revenueRow(int ficha, const char* code, const char* type, const char* extra, const QVariant& budget,
                   int entity = 1, const QVariant& account = {}, const QVariant& group = {},
                   const QVariant& courtCode = {}) {
    // QString::arg fills the lowest remaining markers first: ficha fills %1, the four-argument
    // call fills %2 to %5 (code, type, budget, extra), entity fills %6 and the court columns fill
    // %7 to %9. VINGRUPO and VINCODIGO are fixed at '001' and '000' for every row.
    return QStringLiteral(
               "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO, TIPO, TOTOR, EXTRA, EMPRESA, "
               "BALCO_TCE, "
               "GRUPO_TCE, COD_TCE) VALUES (%1, '%2', '001', '000', '%3', %4, '%5', %6, %7, %8, %9);\n")
        .arg(ficha)
        .arg(QLatin1String(code), QLatin1String(type), literal(budget), QLatin1String(extra))
        .arg(entity)
        .arg(literal(account), literal(group), literal(courtCode));
}

// CATEGORIA gets only the first character of the category, so "3.1.90.11.00" stores '3' there and
// the full text in CATEC. PODER, ORGAO, UNIDADE, TIPO and DOTAC are fixed at '01', '002', '01',
// 'OR' and 1000, so only function, category, extra, entity and the court columns vary.
QString expenseRow(int ficha, const char* category, const char* function, const char* extra, int entity = 1,
                   const QVariant& account = {}, const QVariant& group = {}, const QVariant& courtCode = {}) {
    return QStringLiteral(
               "INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, CATEGORIA, CATEC, TIPO, EXTRA, "
               "DOTAC, "
               "EMPRESA, BALCO_TCE, GRUPO_TCE, COD_TCE) VALUES (%1, '01', '002', '01', '%2', '%3', '%4', "
               "'OR', "
               "'%5', 1000, %6, %7, %8, %9);\n")
        .arg(ficha)
        .arg(QLatin1String(function), QString(QLatin1Char(category[0])), QLatin1String(category),
             QLatin1String(extra))
        .arg(entity)
        .arg(literal(account), literal(group), literal(courtCode));
}

// The stored court columns of every allocation, "<null>" for a null.
QStringList stored(db::Connection& connection, const QString& table) {
    QStringList rows;
    // Ordering by FICHA lines the result up with the expected lists, whatever order the run
    // updated the rows in.
    const db::Result result = connection.query(
        QStringLiteral("SELECT FICHA, BALCO_TCE, GRUPO_TCE, COD_TCE FROM %1 ORDER BY FICHA").arg(table));
    for (const db::Row& row : result.rows) {
        QStringList values;
        // An invalid value is treated as a null and spelled "<null>", which keeps a null apart
        // from an empty string in the comparison.
        for (const QVariant& value : row)
            values.append(value.isValid() ? value.toString() : QStringLiteral("<null>"));
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

class Classifying : public testing::Test {
protected:
    // Builds a fresh installation whose script is the fixture chart followed by this test's rows,
    // then opens its data module. Each test calls this exactly once, before anything else.
    void open(const QString& rows) {
        installation_ = std::make_unique<test::TestInstallation>(test::chartRows() + rows);
        dataModule_ = installation_->openDataModule();
    }

    // The dataset is created and loaded before the filter is set. Filtering is switched on only
    // for a non-empty filter, so the default runs over every loaded row.
    ClassificationReport run(const classify::Classification& classification, const QString& filter = {}) {
        rows_ = classification.table().createDataset();
        classification.table().load(rows_, connection());
        rows_.setFilter(filter);
        rows_.setFiltered(!filter.isEmpty());
        SilentObserver observer;
        return classify::AutomaticClassification(connection(), messages_, observer)
            .run(classification, rows_);
    }

    db::Connection& connection() { return dataModule_->connection(); }

    std::unique_ptr<test::TestInstallation> installation_;
    std::unique_ptr<exercise::DataModule> dataModule_;
    // Kept as a member rather than a local so a test can check pending changes and locate rows
    // after the run.
    dataset::Dataset rows_;
    // Collects the messages the run shows; the tests compare caption, text, icon and detail.
    RecordingMessageSink messages_;
};

TEST_F(Classifying, RevenueRulesAndZeroingSearch) {
    open(revenueRow(1, "1112.02.00", "OR", "N", 100) +  // exact code, no rule: pair stays null
         revenueRow(2, "1112.04.31", "OR", "N", 100) +  // last digit zeroed
         revenueRow(3, "1113.05.17", "OR", "N", 100) +  // last four digits zeroed
         revenueRow(4, "5555.55.55", "SD", "N", 100, 1, "x", "y", "z") +  // nothing found: untouched
         revenueRow(5, "5555.55.55", "AR", "N", 100) +                    // nothing found: untouched
         revenueRow(6, "1112.02.00", "SD", "S", 100) +                    // extra-budgetary: untouched
         revenueRow(7, "1721.33.00", "SD", "N", 100) +                    // health 1.10
         revenueRow(8, "1722.33.00", "SD", "N", 100) +                    // health 1.20
         revenueRow(9, "1763.01.00", "SD", "N", 100) +                    // health 1.30
         revenueRow(10, "1325.00.00", "SD", "N", 100) +                   // health, none listed: 3.00
         revenueRow(11, "2123.02.00", "SD", "N", 100) +         // credit prefix overrides health 2.00
         revenueRow(12, "1724.01.00", "EF", "N", 0) +           // education, no budget: 7.00
         revenueRow(13, "1724.01.00", "EF", "N", -5) +          // negative budget: 6.00
         revenueRow(14, "1724.01.00", "ED", "N", QVariant()) +  // null budget counts as 0
         revenueRow(15, "2111.02.00", "OR", "N", 100) +         // credit 1.10
         revenueRow(16, "2111.01.00", "OR", "N", 100, 1, {}, "105", "6.00") +  // excluded credit: pair kept
         revenueRow(17, "2111.02.00", "RD", "N", 100) +                        // "RD" is no credit operation
         revenueRow(18, "2129.00.00", "OR", "N", 100) +                        // credit 2.30
         revenueRow(19, "1990.00.00", "AR", "N", 100) +                        // AR: 009 / 3.00
         revenueRow(20, "1112", "OR", "N", 100));                              // short code padded with zeros

    // Row 2 shows the zeroing search: 1112.04.31 has no chart account, so the last digit becomes
    // 0, giving 1.1.12.04.30, which the chart holds. Row 3 needs four digits zeroed to reach
    // 1.1.13.00.00.
    const ClassificationReport report = run(classify::RevenueClassification());

    EXPECT_EQ(stored(connection(), "RECDIS"),
              (QStringList{
                  "1|1.1.12.02.00|<null>|<null>",  "2|1.1.12.04.30|<null>|<null>",
                  "3|1.1.13.00.00|<null>|<null>",  "4|x|y|z",
                  "5|<null>|<null>|<null>",        "6|<null>|<null>|<null>",
                  "7|1.7.21.33.00|106|1.10",       "8|1.7.22.33.00|106|1.20",
                  "9|1.7.63.01.00|106|1.30",       "10|1.3.25.00.00|106|3.00",
                  "11|2.1.23.02.00|009|2.20",      "12|1.7.24.01.00|105|7.00",
                  "13|1.7.24.01.00|105|6.00",      "14|1.7.24.01.00|105|7.00",
                  "15|2.1.11.02.00|009|1.10",      "16|2.1.11.01.00|105|6.00",
                  "17|2.1.11.02.00|<null>|<null>", "18|2.1.29.00.00|009|2.30",
                  "19|1.9.90.00.00|009|3.00",      "20|1.1.12.00.00|<null>|<null>",
              }));
    // In the expected table rows 4, 5 and 6 stay as inserted and the other seventeen change,
    // matching classified 17, left 3 and written 17.
    EXPECT_TRUE(report.applied);
    EXPECT_EQ(report.classified, 17);
    EXPECT_EQ(report.left, 3);
    EXPECT_EQ(report.written, 17);
    // A successful run shows two information messages in this order: the success summary, then the
    // notice.
    EXPECT_EQ(messages_.shown,
              (QList<Message>{{"Atenção", classify::kClassificationSucceeded, MessageIcon::Information},
                              {"OK", classify::kClassificationNotice, MessageIcon::Information}}));
}

// The candidate keeps at most eight digits, pads missing ones with zeros and places the dots:
// "1721.33" gains two zeros as 1.7.21.33.00, and "1721.33.00.45" drops its trailing 45.
TEST(RevenueCandidate, PadsShortCodesAndIgnoresDigitsBeyondTheEighth) {
    using classify::RevenueClassification;
    EXPECT_EQ(RevenueClassification::accountCandidate("1112.02.00"), "1.1.12.02.00");
    EXPECT_EQ(RevenueClassification::accountCandidate("1721.33"), "1.7.21.33.00");
    EXPECT_EQ(RevenueClassification::accountCandidate("1721.33.00.45"), "1.7.21.33.00");
    EXPECT_EQ(RevenueClassification::accountCandidate(""), "0.0.00.00.00");
}

TEST_F(Classifying, EntityFilterLimitsTheRun) {
    // Rows 1 and 4 belong to entity 1 and would classify, so their staying null shows the filter,
    // not a failed lookup.
    open(revenueRow(1, "1112.02.00", "OR", "N", 100, 1) + revenueRow(2, "1721.33.00", "SD", "N", 100, 3) +
         revenueRow(3, "5555.00.00", "OR", "N", 100, 3) + revenueRow(4, "1722.33.00", "SD", "N", 100, 1));

    const ClassificationReport report = run(classify::RevenueClassification(), "EMPRESA = '3'");

    EXPECT_EQ(stored(connection(), "RECDIS"),
              (QStringList{"1|<null>|<null>|<null>", "2|1.7.21.33.00|106|1.10", "3|<null>|<null>|<null>",
                           "4|<null>|<null>|<null>"}));
    // A single tally, for entity 3, because only its rows passed the filter.
    EXPECT_EQ(report.entities, (QList<EntityTally>{{3, 1, 1}}));
}

TEST_F(Classifying, RefusedRowRollsEverythingBack) {
    // The CHECK constraint makes the database refuse the update that gives allocation 2 a group,
    // midway through a run that also classifies allocations 1 and 3.
    open(revenueRow(1, "1112.02.00", "OR", "N", 100, 1) + revenueRow(2, "1721.33.00", "SD", "N", 100, 1) +
         revenueRow(3, "1722.33.00", "SD", "N", 100, 3) +
         // The host database refuses health codes on allocation 2.
         "ALTER TABLE RECDIS ADD CONSTRAINT CK_TEST_REFUSE CHECK (FICHA <> 2 OR GRUPO_TCE IS NULL);\n");

    const ClassificationReport report = run(classify::RevenueClassification());

    EXPECT_FALSE(report.applied);
    EXPECT_EQ(report.refused, 1);
    EXPECT_EQ(report.written, 0) << "rolled back: nothing of the run is in the database";
    // Allocations 1 and 3 were classified before or after the refusal, yet stay null, because the
    // whole run is rolled back.
    EXPECT_EQ(stored(connection(), "RECDIS"),
              (QStringList{"1|<null>|<null>|<null>", "2|<null>|<null>|<null>", "3|<null>|<null>|<null>"}));
    // The engine's reason under the summary, as the command line prints it.
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].caption, "Erro");
    EXPECT_EQ(messages_.shown[0].text, classify::kClassificationFailed);
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Error);
    // The detail is the report's errors joined by newlines, so the constraint's name reaches the
    // user under the summary.
    EXPECT_EQ(messages_.shown[0].detail, report.errors.join('\n'));
    EXPECT_TRUE(messages_.shown[0].detail.contains("CK_TEST_REFUSE"))
        << messages_.shown[0].detail.toStdString();
    // The grid shows what the database holds.
    EXPECT_EQ(rows_.pendingChanges(), 0);
    // The grid was reloaded or reverted to match the database: allocation 3 would have received
    // group 106 had the run been kept, and it reads null here.
    ASSERT_TRUE(rows_.locate("FICHA", 3));
    EXPECT_TRUE(rows_.isNull("GRUPO_TCE"));
}

TEST_F(Classifying, ExpenseAccountsAndHealthRules) {
    // Expense classification depends on the function. Function 10 rows get group 206 with a code
    // chosen from the category. Row 2, with EXTRA 'S', gets the pair but no account. Row 9, with
    // function 04, keeps the pair it was given, while its account 3.3.90.30.07 is zeroed to
    // 3.3.90.30.00. Row 10 matches nothing.
    open(expenseRow(1, "3.1.90.11.00", "10", "N") +                        // exact category, health 1.11
         expenseRow(2, "3.1.90.11.00", "10", "S") +                        // extra: pair only
         expenseRow(3, "3.1.90.01.00", "10", "N") +                        // 1.12
         expenseRow(4, "3.3.90.39.00", "10", "N") +                        // 1.20
         expenseRow(5, "3.2.90.21.00", "10", "N") +                        // 1.30, not 1.20
         expenseRow(6, "4.4.90.52.00", "10", "N") +                        // 2.10
         expenseRow(7, "4.5.90.66.00", "10", "N") +                        // 2.20
         expenseRow(8, "4.6.90.71.00", "10", "N") +                        // 2.30
         expenseRow(9, "3.3.90.30.07", "04", "N", 1, {}, "205", "1.10") +  // other function: pair kept
         expenseRow(10, "9.9.99.99.99", "04", "N"));                       // nothing found, no rule

    const ClassificationReport report = run(classify::ExpenseClassification());

    EXPECT_EQ(stored(connection(), "DESDIS"), (QStringList{
                                                  "1|3.1.90.11.00|206|1.11",
                                                  "2|<null>|206|1.11",
                                                  "3|3.1.90.01.00|206|1.12",
                                                  "4|3.3.90.39.00|206|1.20",
                                                  "5|3.2.90.21.00|206|1.30",
                                                  "6|4.4.90.52.00|206|2.10",
                                                  "7|4.5.90.66.00|206|2.20",
                                                  "8|4.6.90.71.00|206|2.30",
                                                  "9|3.3.90.30.00|205|1.10",
                                                  "10|<null>|<null>|<null>",
                                              }));
    EXPECT_TRUE(report.applied);
    // One tally, for entity 1, since every expense row uses the default entity.
    EXPECT_EQ(report.entities, (QList<EntityTally>{{1, 9, 1}}));
}

}  // namespace
}  // namespace lrf
