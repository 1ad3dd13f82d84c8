/*
 * Exercises UpdateResolver, which turns a Dataset's pending edits and appended rows into UPDATE
 * and INSERT statements on one named table, keyed by the columns given to its constructor. Each
 * test builds a fresh TestDatabase from kSchema, edits rows through the dataset's
 * edit/setValue/post cycle, runs the resolver, then compares the table as stored() reads it with
 * what the dataset still counts as pending. apply() writes and then settles the dataset's pending
 * state itself. write() leaves that to a later acceptAll(), so the caller can commit or roll back
 * in between.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "dataset/DataError.h"
#include "dataset/Dataset.h"
#include "dataset/UpdateResolver.h"

using namespace lrf::dataset;
using lrf::test::TestDatabase;

namespace {

// RECDIS.GRUPO_TCE references KARVO_TIPO, which holds only the codes 105 and 106, so the engine
// refuses any other group code on a revenue row. All three revenue rows start with no group and no
// code.
const QString kSchema = QStringLiteral(R"(
CREATE TABLE KARVO_TIPO (CODTIPO VARCHAR(5) NOT NULL PRIMARY KEY, DESC_TIPO VARCHAR(150), TIPO VARCHAR(1) NOT NULL);
CREATE TABLE RECDIS (FICHA INTEGER NOT NULL PRIMARY KEY, CODRE VARCHAR(13) NOT NULL, BALCO_TCE VARCHAR(18),
                     GRUPO_TCE VARCHAR(5) REFERENCES KARVO_TIPO (CODTIPO), COD_TCE VARCHAR(18), TOTOR DOUBLE PRECISION);
INSERT INTO KARVO_TIPO VALUES ('105', 'Educação', 'V');
INSERT INTO KARVO_TIPO VALUES ('106', 'Saúde', 'V');
INSERT INTO RECDIS VALUES (1, '1112.02.00', NULL, NULL, NULL, 100);
INSERT INTO RECDIS VALUES (2, '1722.33.00', NULL, NULL, NULL, 200.5);
INSERT INTO RECDIS VALUES (3, '1911.00.00', '1.9.1.1.00.00', NULL, NULL, -3);
)");

// Loads every RECDIS row ordered by FICHA, so row position follows the key, and turns on
// setInsertsRefused before returning, so every test that starts here works with that setting.
Dataset revenues(lrf::db::Connection& connection) {
    Dataset recdis =
        Dataset::fromResult(connection.query("SELECT * FROM RECDIS ORDER BY FICHA"), "CdsRecdis");
    recdis.setInsertsRefused(true);
    return recdis;
}

void classify(Dataset& recdis, int ficha, const QString& group, const QString& code) {
    ASSERT_TRUE(recdis.locate("FICHA", ficha));
    recdis.edit();
    recdis.setValue("GRUPO_TCE", group);
    recdis.setValue("COD_TCE", code);
    ASSERT_TRUE(recdis.post());
}

// Reads the table itself rather than the dataset, one "FICHA/GRUPO_TCE/COD_TCE" string per row; a
// null column prints as empty, so an untouched row 2 reads "2//".
QStringList stored(lrf::db::Connection& connection) {
    QStringList rows;
    for (const auto& row :
         connection.query("SELECT FICHA, GRUPO_TCE, COD_TCE FROM RECDIS ORDER BY FICHA").rows)
        rows.append(QStringLiteral("%1/%2/%3").arg(row[0].toString(), row[1].toString(), row[2].toString()));
    return rows;
}

TEST(ApplyUpdates, RefusedRowIsCountedAndKeepsItsEditedValues) {
    TestDatabase db(kSchema);
    Dataset recdis = revenues(db.connection());
    classify(recdis, 1, "105", "6.00");
    classify(recdis, 2, "999", "1.10");  // no such court group: the foreign key refuses it
    ASSERT_EQ(recdis.pendingChanges(), 2);

    UpdateResolver resolver("RECDIS", {"FICHA"});
    // The refused row makes apply return 1 instead of throwing. The accepted row 1 stops being
    // pending, while row 2 stays Modified with the values the database refused, so it can be
    // corrected in place.
    EXPECT_EQ(resolver.apply(recdis, db.connection(), -1), 1);
    ASSERT_EQ(resolver.errors().size(), 1);
    EXPECT_TRUE(resolver.errors().front().contains("FOREIGN KEY", Qt::CaseInsensitive))
        << resolver.errors().front().toStdString();

    EXPECT_EQ(stored(db.connection()), (QStringList{"1/105/6.00", "2//", "3//"}));
    EXPECT_EQ(recdis.pendingChanges(), 1);
    ASSERT_TRUE(recdis.locate("FICHA", 1));
    EXPECT_EQ(recdis.rowChange(), RowChange::Unchanged);
    EXPECT_EQ(recdis.asText("GRUPO_TCE"), "105");
    ASSERT_TRUE(recdis.locate("FICHA", 2));
    EXPECT_EQ(recdis.rowChange(), RowChange::Modified);
    EXPECT_EQ(recdis.asText("GRUPO_TCE"), "999");
    EXPECT_EQ(recdis.asText("COD_TCE"), "1.10");

    // Corrected and applied again, the row goes through.
    recdis.edit();
    recdis.setValue("GRUPO_TCE", "106");
    recdis.post();
    EXPECT_EQ(resolver.apply(recdis, db.connection()), 0);
    EXPECT_EQ(recdis.pendingChanges(), 0);
    EXPECT_EQ(stored(db.connection()), (QStringList{"1/105/6.00", "2/106/1.10", "3//"}));
}

TEST(ApplyUpdates, AllOrNothingWriteKeepsEveryRecordPendingUntilAccepted) {
    TestDatabase db(kSchema);
    Dataset recdis = revenues(db.connection());
    classify(recdis, 1, "105", "6.00");
    classify(recdis, 2, "999", "1.10");  // refused by the foreign key
    UpdateResolver resolver("RECDIS", {"FICHA"});

    db.connection().startTransaction();
    // write() reports the one refusal as apply() does but leaves every record pending, so the
    // rollback that follows drops row 1's update without the dataset forgetting it.
    EXPECT_EQ(resolver.write(recdis, db.connection()), 1);
    db.connection().rollback();
    // Both records are still to be written: the accepted one went with the rollback.
    EXPECT_EQ(recdis.pendingChanges(), 2);
    EXPECT_EQ(stored(db.connection()), (QStringList{"1//", "2//", "3//"}));

    classify(recdis, 2, "106", "1.10");
    db.connection().startTransaction();
    EXPECT_EQ(resolver.write(recdis, db.connection()), 0);
    db.connection().commit();
    // Pending state is cleared only after the commit, once both rows are in the table, which keeps
    // the dataset and the table in step.
    UpdateResolver::acceptAll(recdis);
    EXPECT_EQ(recdis.pendingChanges(), 0);
    EXPECT_EQ(stored(db.connection()), (QStringList{"1/105/6.00", "2/106/1.10", "3//"}));
}

TEST(ApplyUpdates, WritesOnlyChangedColumnsKeyedByTheOriginalKey) {
    TestDatabase db(kSchema);
    Dataset recdis = revenues(db.connection());
    classify(recdis, 3, "105", "D'Ávila");  // a quote travels as a parameter, not as SQL text
    UpdateResolver resolver("RECDIS", {"FICHA"});
    QVariantList parameters;
    ASSERT_TRUE(recdis.locate("FICHA", 3));
    // recNo() counts from 1 while statementFor takes a 0-based row, so FICHA 3, the third row, is
    // index 2.
    const int row = recdis.recNo() - 1;
    // SET names only the two edited columns and the WHERE uses the key as loaded; the parameters
    // follow the placeholders: the two new values, then FICHA 3.
    EXPECT_EQ(resolver.statementFor(recdis, row, parameters),
              "UPDATE RECDIS SET GRUPO_TCE = ?, COD_TCE = ? WHERE FICHA = ?");
    EXPECT_EQ(parameters, (QVariantList{"105", "D'Ávila", 3}));
    EXPECT_EQ(resolver.apply(recdis, db.connection()), 0);
    EXPECT_EQ(stored(db.connection()).last(), "3/105/D'Ávila");
    EXPECT_EQ(resolver.statementFor(recdis, row, parameters), "");  // nothing pending any more
}

TEST(ApplyUpdates, LookedUpColumnsAreNeverWrittenBack) {
    TestDatabase db(kSchema);
    // Gives row 1 group 105 so the join below finds the description "Educação" for the first row.
    db.connection().execute("UPDATE RECDIS SET GRUPO_TCE = '105' WHERE FICHA = 1");
    Dataset view({FieldDef::of("FICHA", FieldType::Integer, true), FieldDef::text("GRUPO_TCE", 5),
                  FieldDef{"DESC_TIPO", FieldType::Text, 150, false, false, false, {}}});
    view.loadResult(
        db.connection().query("SELECT R.FICHA, R.GRUPO_TCE, T.DESC_TIPO FROM RECDIS R LEFT JOIN KARVO_TIPO T "
                              "ON T.CODTIPO = R.GRUPO_TCE "
                              "ORDER BY R.FICHA"));
    EXPECT_EQ(view.asText("DESC_TIPO"), "Educação");
    view.edit();
    // Row 1 changes only the joined DESC_TIPO, so nothing reaches RECDIS for it, yet apply still
    // counts it as settled: pendingChanges drops to 0 below.
    view.setValue("DESC_TIPO", "só na tela");
    view.post();
    view.next();
    view.edit();
    view.setValue("GRUPO_TCE", "106");
    view.setValue("DESC_TIPO", "Saúde");
    view.post();
    UpdateResolver resolver("RECDIS", {"FICHA"});
    EXPECT_EQ(resolver.apply(view, db.connection()), 0);
    EXPECT_EQ(view.pendingChanges(), 0);
    EXPECT_EQ(stored(db.connection()), (QStringList{"1/105/", "2/106/", "3//"}));
}

TEST(ApplyUpdates, InsertedRowsBecomeInsertsAndRefusedOnesAreCounted) {
    TestDatabase db(kSchema);
    Dataset groups = Dataset::fromResult(db.connection().query("SELECT * FROM KARVO_TIPO"), "CdsTipo");
    // Three new groups: 201 is new and has a quote in its description, 105 repeats a stored key,
    // and 009 has an empty description.
    for (const QStringList& g : {QStringList{"201", "Despesa d'Água", "D"},
                                 QStringList{"105", "repeated", "V"}, QStringList{"009", "", "V"}}) {
        ASSERT_TRUE(groups.append());
        groups.setValue("CODTIPO", g[0]);
        groups.setValue("DESC_TIPO", g[1]);
        groups.setValue("TIPO", g[2]);
        ASSERT_TRUE(groups.post());
    }
    db.connection().startTransaction();
    UpdateResolver resolver("KARVO_TIPO", {"CODTIPO"});
    // Only the duplicate 105 is refused, so it stays pending; 105 keeps its stored "Educação" and
    // the other two rows are inserted.
    EXPECT_EQ(resolver.apply(groups, db.connection()), 1);
    db.connection().commit();
    EXPECT_EQ(groups.pendingChanges(), 1);
    QStringList rows;
    for (const auto& row :
         db.connection().query("SELECT CODTIPO, DESC_TIPO FROM KARVO_TIPO ORDER BY CODTIPO").rows)
        rows.append(row[0].toString() + "=" + row[1].toString());
    EXPECT_EQ(rows, (QStringList{"009=", "105=Educação", "106=Saúde", "201=Despesa d'Água"}));
}

TEST(ApplyUpdates, RowGoneFromTheTableFailsAndARolledBackApplyLeavesTheTable) {
    TestDatabase db(kSchema);
    Dataset recdis = revenues(db.connection());
    classify(recdis, 1, "105", "6.00");
    classify(recdis, 2, "106", "1.10");
    classify(recdis, 3, "106", "3.00");
    // Deleting row 1 behind the dataset makes its pending update find no row, which the resolver
    // counts as a failure.
    db.connection().execute("DELETE FROM RECDIS WHERE FICHA = 1");

    db.connection().startTransaction();
    UpdateResolver resolver("RECDIS", {"FICHA"});
    // With 0 the run ends at that first failure and marks no row as stored, so all three stay
    // pending.
    EXPECT_EQ(resolver.apply(recdis, db.connection(), 0), 1);  // stops at the first failure
    EXPECT_EQ(recdis.pendingChanges(), 3);
    db.connection().rollback();
    EXPECT_EQ(stored(db.connection()), (QStringList{"2//", "3//"}));

    db.connection().startTransaction();
    // With the default the run goes past the failure. Rows 2 and 3 are accepted in memory, and
    // then the rollback undoes them in the table.
    EXPECT_EQ(resolver.apply(recdis, db.connection()), 1);
    db.connection().rollback();
    EXPECT_EQ(stored(db.connection()), (QStringList{"2//", "3//"}));
    EXPECT_EQ(recdis.pendingChanges(), 1);  // in memory the two others count as stored
}

TEST(ApplyUpdates, NamesThatAreNotPlainIdentifiersAreRefused) {
    // The table name and each key column are checked when the resolver is built, so text that
    // would change the generated SQL raises DataError before any statement exists.
    EXPECT_THROW(UpdateResolver("RECDIS; DROP TABLE X", {"FICHA"}), DataError);
    EXPECT_THROW(UpdateResolver("RECDIS", {"FICHA = 1 OR 1"}), DataError);
}

}  // namespace
