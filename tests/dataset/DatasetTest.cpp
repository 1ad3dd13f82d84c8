/*
 * Exercises the in-memory Dataset through Google Test: cursor navigation over the filtered view,
 * case-insensitive field reads with conversion, exact multi-column locate, the edit, post and
 * cancel cycle with its change log, stable sorting, nested child datasets and loading from a
 * database Result. The builders in the anonymous namespace return a fresh dataset through
 * makeDataset, so tests share no state. The expectations form the contract Dataset must keep, for
 * example that moving off a record posts the pending edit and that a failed locate leaves the
 * cursor where it was.
 */
#include <gtest/gtest.h>

#include "DataFixtures.h"
#include "dataset/DataError.h"
#include "dataset/Dataset.h"
#include "db/Database.h"

using namespace lrf::dataset;
using lrf::test::makeDataset;
using lrf::test::viewLabels;

namespace {

// The first two columns are required and together form the pair the locate tests search on.
QList<FieldDef> chartFields() {
    return {FieldDef::text("CODTIPO", 5, true), FieldDef::text("NUM_CONTABIL", 18, true),
            FieldDef::text("DESC_CONTABIL", 150)};
}

// The fifth row differs from the fourth only by a trailing blank in CODTIPO, so tests can show
// that locate and filters compare text exactly; the last argument names the dataset.
Dataset smallChart() {
    return makeDataset(chartFields(),
                       {{"101", "1.1.00.00.00", "Receita Tributária"},
                        {"105", "6.00", "Educação"},
                        {"105", "7.00", "Educação - outros"},
                        {"106", "1.10", "Saúde"},
                        {"106 ", "1.10", "group code with a trailing blank"}},
                       "CdsConpla");
}

// BALCO_TCE is an empty string in row one, a value in row two and a null in row three, so tests
// can tell null from empty; the name CdsRecdis shows up in FieldNotFound messages.
Dataset allocations() {
    QList<FieldDef> fields{FieldDef::of("FICHA", FieldType::Integer, true),
                           FieldDef::of("EMPRESA", FieldType::Integer), FieldDef::text("BALCO_TCE", 18),
                           FieldDef::of("TOTOR", FieldType::Double)};
    return makeDataset(fields, {{1, 1, "", 100.0}, {2, 3, "1.1.00.00.00", 0.0}, {3, 3, QVariant(), 50.25}},
                       "CdsRecdis");
}

// recNo is one-based, bof holds on the first record, and prior before the start leaves the cursor
// on record 1.
TEST(DatasetNavigation, WalksTheViewTheWayTheWindowsLoopOverIt) {
    Dataset chart = smallChart();
    EXPECT_EQ(chart.recordCount(), 5);
    EXPECT_TRUE(chart.bof());
    EXPECT_FALSE(chart.eof());
    EXPECT_EQ(chart.recNo(), 1);
    chart.next();
    chart.next();
    EXPECT_EQ(chart.recNo(), 3);
    EXPECT_EQ(chart.asText("num_contabil"), "7.00");
    // eof is already true on the last record itself, before any attempt to move past it.
    chart.last();
    EXPECT_TRUE(chart.eof());
    EXPECT_EQ(chart.asText("CODTIPO"), "106 ");
    chart.next();  // past the end: stays on the last record
    EXPECT_EQ(chart.recNo(), 5);
    chart.prior();
    EXPECT_EQ(chart.recNo(), 4);
    chart.setRecNo(2);
    EXPECT_EQ(chart.asText("NUM_CONTABIL"), "6.00");
    chart.first();
    chart.prior();
    EXPECT_TRUE(chart.bof());
    EXPECT_EQ(chart.recNo(), 1);
}

TEST(DatasetNavigation, NoRecordReadsAsZeroOrEmptyText) {
    Dataset dataset = allocations();
    // No row has EMPRESA 99, so the filtered view is empty: recNo is 0, both bof and eof hold, and
    // typed reads give 0 or empty text.
    dataset.setFilter("EMPRESA = 99");
    dataset.setFiltered(true);
    EXPECT_TRUE(dataset.isEmpty());
    EXPECT_TRUE(dataset.eof());
    EXPECT_TRUE(dataset.bof());
    EXPECT_EQ(dataset.recNo(), 0);
    EXPECT_EQ(dataset.asText("BALCO_TCE"), "");
    EXPECT_EQ(dataset.asDouble("TOTOR"), 0.0);
    EXPECT_EQ(dataset.asInteger("FICHA"), 0);
    EXPECT_FALSE(dataset.value("FICHA").isValid());
}

// Field names match in any case; a null text field reads as empty while isNull still reports it.
TEST(DatasetFields, ReadByNameInAnyCaseAndConvert) {
    Dataset dataset = allocations();
    dataset.setRecNo(3);
    EXPECT_EQ(dataset.asInteger("ficha"), 3);
    EXPECT_EQ(dataset.asText("Totor"), "50.25");
    EXPECT_EQ(dataset.asDouble("EMPRESA"), 3.0);
    EXPECT_TRUE(dataset.isNull("balco_tce"));
    EXPECT_EQ(dataset.asText("BALCO_TCE"), "");
    // value keeps the column's storage type, so an Integer field comes back as QMetaType::Int.
    EXPECT_EQ(dataset.value("FICHA").typeId(), QMetaType::Int);

    // An unknown field throws FieldNotFound carrying the bare name, with the dataset name in the
    // message.
    try {
        dataset.asText("FONTE");
        FAIL();
    } catch (const FieldNotFound& e) {
        EXPECT_EQ(e.field(), "FONTE");
        EXPECT_TRUE(e.message().contains("CdsRecdis")) << e.message().toStdString();
    }

    // Text converts to a number only when all of it parses: 12.5 reads as 12.5, while abc throws
    // ConversionError instead of reading as zero.
    Dataset texts = makeDataset({FieldDef::text("ANO1", 20)}, {{"12.5"}, {"abc"}});
    EXPECT_EQ(texts.asDouble("ANO1"), 12.5);
    texts.next();
    EXPECT_THROW(texts.asDouble("ANO1"), ConversionError);
    EXPECT_THROW(texts.asInteger("ANO1"), ConversionError);
}

TEST(DatasetLocate, FindsExactValuesOnOneOrMoreColumns) {
    Dataset chart = smallChart();
    EXPECT_TRUE(chart.locate(QStringList{"CODTIPO", "NUM_CONTABIL"}, QVariantList{"105", "7.00"}));
    EXPECT_EQ(chart.recNo(), 3);
    // locateKeys takes the names as one semicolon-separated string, in any case; the trailing
    // blank in 106 picks the fifth row, not the fourth.
    EXPECT_TRUE(chart.locateKeys("codtipo;num_contabil", {"106 ", "1.10"}));
    EXPECT_EQ(chart.asText("DESC_CONTABIL"), "group code with a trailing blank");

    // Exact: no partial match, blanks and case count. A failed locate stays where it was.
    chart.setRecNo(2);
    EXPECT_FALSE(chart.locate("NUM_CONTABIL", "7"));
    EXPECT_FALSE(chart.locate("NUM_CONTABIL", "7.00 "));
    EXPECT_FALSE(chart.locate("DESC_CONTABIL", "saúde"));
    EXPECT_EQ(chart.recNo(), 2);

    Dataset recdis = allocations();
    EXPECT_TRUE(recdis.locate("FICHA", "2"));  // converted to the column's type
    EXPECT_EQ(recdis.recNo(), 2);
    // A value that cannot convert to the column type just fails to match rather than throwing.
    EXPECT_FALSE(recdis.locate("FICHA", "dois"));
    EXPECT_TRUE(recdis.locate("BALCO_TCE", QVariant()));  // null matches null only
    EXPECT_EQ(recdis.asInteger("FICHA"), 3);
    // lookup returns the named field of the matching row, or an invalid QVariant when no row
    // matches.
    EXPECT_EQ(recdis.lookup({"FICHA"}, {1}, "EMPRESA"), QVariant(1));
    EXPECT_FALSE(recdis.lookup({"FICHA"}, {9}, "EMPRESA").isValid());
    // An unknown column throws instead of returning false.
    EXPECT_THROW(recdis.locate("XPTO", 1), FieldNotFound);
}

TEST(DatasetLocate, SeesOnlyTheRecordsTheFilterLetsThrough) {
    Dataset chart = smallChart();
    // Locate searches only the filtered view, and the CODTIPO comparison keeps the trailing blank,
    // so 106 lets through only the fourth row.
    chart.setFilter("CODTIPO = '106'");
    chart.setFiltered(true);
    EXPECT_FALSE(chart.locate("NUM_CONTABIL", "6.00"));
    EXPECT_TRUE(chart.locate("NUM_CONTABIL", "1.10"));
    EXPECT_EQ(chart.asText("CODTIPO"), "106");
    // Changing the filter text while filtering is on applies at once; recNo counts within the
    // view, so the fifth stored row becomes record 1.
    chart.setFilter("CODTIPO = '106 '");
    EXPECT_TRUE(chart.locate("NUM_CONTABIL", "1.10"));
    EXPECT_EQ(chart.asText("CODTIPO"), "106 ");
    EXPECT_EQ(chart.recNo(), 1);
}

TEST(DatasetLocate, IndexFollowsEditsAndAppendedRecords) {
    Dataset chart = smallChart();
    // Whatever index locate keeps must follow each post: after the edit the old pair stops
    // matching and the new pair is found at the same record number.
    ASSERT_TRUE(chart.locate(QStringList{"CODTIPO", "NUM_CONTABIL"}, QVariantList{"105", "6.00"}));
    chart.edit();
    chart.setValue("NUM_CONTABIL", "6.50");
    ASSERT_TRUE(chart.post());
    EXPECT_FALSE(chart.locate(QStringList{"CODTIPO", "NUM_CONTABIL"}, QVariantList{"105", "6.00"}));
    EXPECT_TRUE(chart.locate(QStringList{"CODTIPO", "NUM_CONTABIL"}, QVariantList{"105", "6.50"}));
    EXPECT_EQ(chart.recNo(), 2);

    // The chart load: look each pair up, append it when missing, skip repetitions.
    const QList<QStringList> file{
        {"201", "3.1"}, {"202", "4.4"}, {"201", "3.1"}, {"105", "7.00"}, {"202", "4.5"}};
    // Of the five pairs, the second 201/3.1 repeats one appended just before and 105/7.00 already
    // exists, so three appends take the count from 5 to 8, the last appended being record 8.
    int appended = 0;
    for (const QStringList& pair : file) {
        if (chart.locate(QStringList{"CODTIPO", "NUM_CONTABIL"}, QVariantList{pair[0], pair[1]}))
            continue;
        ASSERT_TRUE(chart.append());
        chart.setValue("CODTIPO", pair[0]);
        chart.setValue("NUM_CONTABIL", pair[1]);
        ASSERT_TRUE(chart.post());
        ++appended;
    }
    EXPECT_EQ(appended, 3);
    EXPECT_EQ(chart.recordCount(), 8);
    EXPECT_TRUE(chart.locate(QStringList{"CODTIPO", "NUM_CONTABIL"}, QVariantList{"202", "4.5"}));
    EXPECT_EQ(chart.recNo(), 8);
}

TEST(DatasetEditing, PostKeepsOriginalValuesAndCancelDropsTheEdit) {
    Dataset recdis = allocations();
    recdis.setRecNo(2);
    EXPECT_EQ(recdis.state(), Dataset::State::Browse);
    EXPECT_THROW(recdis.setValue("BALCO_TCE", "x"), DataError);  // not in edit

    recdis.edit();
    recdis.setValue("BALCO_TCE", "1.1.10.00.00");
    EXPECT_EQ(recdis.asText("BALCO_TCE"), "1.1.10.00.00");
    // cancel restores the stored value and leaves no change-log entry.
    recdis.cancel();
    EXPECT_EQ(recdis.asText("BALCO_TCE"), "1.1.00.00.00");
    EXPECT_EQ(recdis.pendingChanges(), 0);

    recdis.edit();
    recdis.setValue("BALCO_TCE", "1.1.10.00.00");
    recdis.setValue("TOTOR", "12.5");
    ASSERT_TRUE(recdis.post());
    // pendingChanges counts records, not fields: two setValue calls on one record give one
    // Modified entry, and originalValue still returns the loaded value.
    EXPECT_EQ(recdis.pendingChanges(), 1);
    EXPECT_EQ(recdis.rowChange(), RowChange::Modified);
    EXPECT_EQ(recdis.originalValue("BALCO_TCE").toString(), "1.1.00.00.00");
    EXPECT_EQ(recdis.asDouble("TOTOR"), 12.5);

    // A second edit of the same record still remembers the values as loaded.
    recdis.edit();
    recdis.setValue("BALCO_TCE", "1.2.00.00.00");
    recdis.post();
    EXPECT_EQ(recdis.pendingChanges(), 1);
    EXPECT_EQ(recdis.originalValue("BALCO_TCE").toString(), "1.1.00.00.00");

    // Moving to another record posts the edit in progress, as the grids do.
    recdis.first();
    recdis.edit();
    recdis.setValue("BALCO_TCE", "9.9");
    // next posts the edit on record 1 before moving, so a second record joins the change log.
    recdis.next();
    EXPECT_EQ(recdis.state(), Dataset::State::Browse);
    EXPECT_EQ(recdis.pendingChanges(), 2);

    // cancelUpdates rolls back every logged change; in the labels a null and an empty string both
    // print as empty, and 100.0 prints as 100.
    recdis.cancelUpdates();
    EXPECT_EQ(recdis.pendingChanges(), 0);
    EXPECT_EQ(viewLabels(recdis, {"FICHA", "BALCO_TCE", "TOTOR"}),
              (QStringList{"1//100", "2/1.1.00.00.00/0", "3//50.25"}));
}

TEST(DatasetEditing, ValueAtReadsAnyRecordOfTheViewWithoutDisturbingTheEdit) {
    Dataset recdis = allocations();
    recdis.setFilter("EMPRESA = 3");
    recdis.setFiltered(true);
    recdis.setRecNo(2);
    recdis.edit();
    recdis.setValue("TOTOR", "7.5");
    // fieldIndex gives the column position that valueAt takes with a one-based view record number.
    const int totor = recdis.fieldIndex("TOTOR");
    // A grid painting both rows: the other row as stored, the edited one with its pending value.
    EXPECT_EQ(recdis.valueAt(1, totor).toDouble(), 0.0);
    EXPECT_EQ(recdis.valueAt(2, totor).toDouble(), 7.5);
    // Record 3 lies outside the two-row filtered view, so valueAt returns an invalid QVariant.
    EXPECT_FALSE(recdis.valueAt(3, totor).isValid());
    EXPECT_EQ(recdis.state(), Dataset::State::Edit);
    EXPECT_EQ(recdis.recNo(), 2);
    recdis.cancel();
    // After cancel, the edited record reads its stored 50.25 again.
    EXPECT_EQ(recdis.valueAt(2, totor).toDouble(), 50.25);
}

TEST(DatasetEditing, ValuesAreCheckedAgainstTheirFields) {
    Dataset recdis = allocations();
    recdis.edit();
    // Numeric fields reject text that does not fully parse.
    EXPECT_THROW(recdis.setValue("TOTOR", "12,5 reais"), ConversionError);
    EXPECT_THROW(recdis.setValue("EMPRESA", "abc"), ConversionError);
    recdis.setValue("BALCO_TCE", "1.2.3.4.5.6.7.8.9.10.11.12");  // longer than 18: cut
    EXPECT_EQ(recdis.asText("BALCO_TCE"), "1.2.3.4.5.6.7.8.9.");
    // setValue accepts a null in the required FICHA; the check comes at post, which throws naming
    // the field and stays in Edit.
    recdis.setValue("FICHA", QVariant());
    try {
        recdis.post();
        FAIL();
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains("FICHA"));
    }
    EXPECT_EQ(recdis.state(), Dataset::State::Edit);
    recdis.cancel();

    // A flag set on PKEMP makes it refuse setValue even in Edit, while the other field of the
    // record still posts.
    Dataset readOnly = makeDataset(
        {FieldDef{"PKEMP", FieldType::Integer, 0, true, true, true, {}}, FieldDef::text("GRUPO_TCE", 5)},
        {{1, "01"}});
    readOnly.edit();
    EXPECT_THROW(readOnly.setValue("PKEMP", 2), DataError);
    readOnly.setValue("GRUPO_TCE", "10");
    EXPECT_TRUE(readOnly.post());
}

TEST(DatasetEditing, InsertsAreRefusedExceptWhileBuilding) {
    Dataset entries =
        makeDataset({FieldDef::of("ENTIDADE", FieldType::Integer), FieldDef::text("CODIGO", 6)}, {});
    // With inserts refused, append returns false and stays in Browse.
    entries.setInsertsRefused(true);
    EXPECT_FALSE(entries.append());
    EXPECT_EQ(entries.state(), Dataset::State::Browse);
    EXPECT_EQ(entries.recordCount(), 0);
    EXPECT_FALSE(entries.edit());  // nothing to edit: nothing happens
    {
        // BuildingScope lifts the refusal only for its lifetime; after the block append is refused
        // again.
        BuildingScope building(entries);
        for (const char* code : {"1.110", "1.120"}) {
            ASSERT_TRUE(entries.append());
            entries.setValue("ENTIDADE", 3);
            entries.setValue("CODIGO", code);
            ASSERT_TRUE(entries.post());
        }
    }
    EXPECT_FALSE(entries.append());
    EXPECT_EQ(viewLabels(entries, {"ENTIDADE", "CODIGO"}), (QStringList{"3/1.110", "3/1.120"}));
    // Records appended while building still count as pending until mergeChangeLog accepts them.
    EXPECT_EQ(entries.pendingChanges(), 2);
    entries.mergeChangeLog();
    EXPECT_EQ(entries.pendingChanges(), 0);
}

TEST(DatasetEditing, BeforePostCheckCanAbandonThePost) {
    Dataset commitments = makeDataset(
        {FieldDef::of("PKEMP", FieldType::Integer), FieldDef::text("CFPRO_ANT", 21)}, {{1, ""}, {2, ""}});
    // The check runs on post and a false return abandons it, keeping Edit; here a CFPRO_ANT
    // starting with 99 is refused.
    commitments.setBeforePost([](Dataset& d) { return !d.asText("CFPRO_ANT").startsWith("99"); });
    commitments.edit();
    commitments.setValue("CFPRO_ANT", "99.122.0001.2001.0001");
    EXPECT_FALSE(commitments.post());
    EXPECT_EQ(commitments.state(), Dataset::State::Edit);
    commitments.next();  // moving off needs a post: it is abandoned as well
    EXPECT_EQ(commitments.recNo(), 1);
    // Still in Edit on record 1, a passing value lets the post through with one logged change.
    commitments.setValue("CFPRO_ANT", "04.122.0001.2001.0001");
    EXPECT_TRUE(commitments.post());
    EXPECT_EQ(commitments.pendingChanges(), 1);
}

TEST(DatasetEditing, ChangedRecordLeavesTheFilteredView) {
    Dataset recdis = allocations();
    recdis.setFilter("EMPRESA = 3");
    recdis.setFiltered(true);
    ASSERT_EQ(recdis.recordCount(), 2);
    recdis.edit();
    // After post the record no longer matches EMPRESA = 3, so it leaves the view and the cursor
    // lands on the remaining record, FICHA 3.
    recdis.setValue("EMPRESA", 1);
    recdis.post();
    EXPECT_EQ(recdis.recordCount(), 1);
    EXPECT_EQ(recdis.asInteger("FICHA"), 3);
    recdis.setFiltered(false);
    EXPECT_EQ(recdis.recordCount(), 3);
}

TEST(DatasetOrder, SortByKeepsEqualKeysInTheirOrder) {
    Dataset guarantees =
        makeDataset({FieldDef::of("Entidade", FieldType::Integer), FieldDef::text("Codigo", 10)},
                    {{1, "2.11"}, {1, "1.12"}, {3, "1.11"}, {1, "1.11"}});
    // sortBy is stable: the two 1.11 rows keep their load order, Entidade 3 before 1, so locate
    // reports position 2.
    guarantees.sortBy({"Codigo"});
    EXPECT_EQ(viewLabels(guarantees, {"Entidade", "Codigo"}),
              (QStringList{"3/1.11", "1/1.11", "1/1.12", "1/2.11"}));
    EXPECT_TRUE(guarantees.locate(QStringList{"Entidade", "Codigo"}, QVariantList{1, "1.11"}));
    EXPECT_EQ(guarantees.recNo(), 2);
}

TEST(DatasetNested, ChildDatasetFollowsTheParentRecord) {
    const FieldDef opcao = FieldDef::nested("opcao", {FieldDef::text("name", 255), FieldDef::text("id", 25)});
    Dataset model({FieldDef::text("name", 255), opcao});
    // Opens the declared fields as an empty dataset before appending.
    model.createDataset();
    for (const char* cadastro : {"Receitas", "Despesas"}) {
        ASSERT_TRUE(model.append());
        model.setValue("name", cadastro);
        // nested returns the child for the current parent record; it is posted before the parent,
        // and each parent later shows only its own child rows.
        Dataset& opcoes = model.nested("opcao");
        ASSERT_TRUE(opcoes.append());
        opcoes.setValue("name", QString(cadastro) + " 1");
        ASSERT_TRUE(opcoes.post());
        ASSERT_TRUE(model.post());
    }
    model.first();
    EXPECT_EQ(viewLabels(model.nested("OPCAO"), {"name"}), QStringList{"Receitas 1"});
    model.next();
    EXPECT_EQ(viewLabels(model.nested("opcao"), {"name"}), QStringList{"Despesas 1"});
    // The nested name lookup ignores case, as OPCAO shows, and a plain field throws DataError.
    EXPECT_THROW(model.nested("name"), DataError);
}

lrf::db::Result revenueResult() {
    using lrf::db::Column;
    using lrf::db::ColumnType;
    lrf::db::Result result;
    // FICHA's last Column flag is false and fromResult marks it required.
    result.columns = {
        Column{"FICHA", ColumnType::Integer, 0, 0, false}, Column{"CODRE", ColumnType::Text, 13, 0, false},
        Column{"TOTOR", ColumnType::Double, 0, 0, true}, Column{"DTREC", ColumnType::Timestamp, 0, 0, true},
        Column{"EXTRA", ColumnType::Text, 1, 0, false}};
    result.rows = {{1, "1112.02.00", 1500.75, QDateTime(QDate(2009, 1, 31), QTime(10, 20, 30)), "N"},
                   {2, "9100.00.00", QVariant(), QVariant(), "S"}};
    return result;
}

TEST(DatasetFromResult, TakesTheColumnsOrTheDeclaredFields) {
    // fromResult builds fields from the columns: Text keeps its width, Timestamp becomes DateTime,
    // and nothing is pending after the load.
    Dataset dynamic = Dataset::fromResult(revenueResult(), "CdsGeral");
    ASSERT_EQ(dynamic.fieldCount(), 5);
    EXPECT_EQ(dynamic.field("codre").type, FieldType::Text);
    EXPECT_EQ(dynamic.field("codre").width, 13);
    EXPECT_TRUE(dynamic.field("FICHA").required);
    EXPECT_EQ(dynamic.field("DTREC").type, FieldType::DateTime);
    EXPECT_EQ(dynamic.asDateTime("dtrec"), QDateTime(QDate(2009, 1, 31), QTime(10, 20, 30)));
    EXPECT_EQ(dynamic.asDouble("TOTOR"), 1500.75);
    EXPECT_EQ(dynamic.pendingChanges(), 0);

    // Declared fields: every one must be there; extra columns are ignored; values converted.
    Dataset declared({FieldDef::of("FICHA", FieldType::Integer, true), FieldDef::text("EXTRA", 1, true),
                      FieldDef::of("DTREC", FieldType::Date)});
    declared.setName("CdsRecdis");
    declared.loadResult(revenueResult());
    EXPECT_EQ(declared.fieldCount(), 3);
    // The timestamp is converted to the declared Date type, dropping the time.
    EXPECT_EQ(declared.asDate("DTREC"), QDate(2009, 1, 31));
    // close deactivates the dataset but keeps its declared fields.
    declared.close();
    EXPECT_FALSE(declared.isActive());
    EXPECT_EQ(declared.fieldCount(), 3);

    Dataset missing({FieldDef::of("FICHA", FieldType::Integer), FieldDef::text("BALCO_TCE", 18)});
    missing.setName("CdsRecdis");
    // A declared field absent from the result throws FieldNotFound naming it, and the dataset
    // stays inactive.
    try {
        missing.loadResult(revenueResult());
        FAIL();
    } catch (const FieldNotFound& e) {
        EXPECT_EQ(e.field(), "BALCO_TCE");
    }
    EXPECT_FALSE(missing.isActive());
}

TEST(DatasetFromResult, ReopenKeepsFilterAndDeclaredFieldsButNotTheRecords) {
    Dataset declared({FieldDef::of("FICHA", FieldType::Integer), FieldDef::text("EXTRA", 1)});
    declared.setFilter("EXTRA = 'N'");
    declared.setFiltered(true);
    // The filter set before loading applies on load, so only the row with EXTRA N shows.
    declared.loadResult(revenueResult());
    EXPECT_EQ(viewLabels(declared, {"FICHA"}), QStringList{"1"});
    declared.close();
    // A closed dataset refuses navigation with DataError yet answers recordCount with 0.
    EXPECT_THROW(declared.first(), DataError);
    EXPECT_EQ(declared.recordCount(), 0);
    // Reloading applies the kept filter again, so the view holds one record.
    declared.loadResult(revenueResult());
    EXPECT_EQ(declared.recordCount(), 1);
    EXPECT_EQ(declared.filterText(), "EXTRA = 'N'");
}

}  // namespace
