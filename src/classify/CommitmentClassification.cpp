/*
 * Defines the two commitment classifications and the table and grid each one edits. Both are built
 * from an AllocationTable, a list of grid columns and the names of their functional and category
 * fields. The shared base colours a cell by finding its grid column by title. It classifies a
 * commitment by reading its economic category and its allocation's entity, then asking
 * commitmentCourtCode for the court group and code. The allocation's entity, and per set its
 * patrimonial or functional code, reach the rows only as read-only lookup columns keyed by FICHA,
 * which AllocationTable::load fills. The colour checks, the posting check and the classification
 * read the code tables and entity kinds that loadReferences loads.
 */
#include "classify/CommitmentClassification.h"

#include <algorithm>

#include "classify/AutomaticClassification.h"
#include "classify/CourtChart.h"
#include "classify/RowFields.h"
#include "dataset/Dataset.h"
#include "db/Database.h"
#include "db/SqlText.h"

namespace lrf::classify {

namespace {

using dataset::FieldDef;
using dataset::FieldType;

// These are the field names the rules read. BALCO exists only as the carried set's lookup column.
const QString kEntity = QStringLiteral("EMPRESA");
const QString kPatrimonial = QStringLiteral("BALCO");
const QString kCarriedFunctional = QStringLiteral("CFPRO_ANT");
const QString kCarriedCategory = QStringLiteral("CATEC_ANT");
const QString kFunctional = QStringLiteral("CFPRO");
const QString kCategory = QStringLiteral("CATEC");

// clang-format off
const QString kCarriedStatement = QStringLiteral(
    "SELECT A.PKEMP,A.NEMPG,A.ficha, A.datae, A.TIPO, A.CODIF,A.VINGRUPO,A.VINCODIGO, A.cfpro_ant, A.catec_ant, "
    "A.GRUPO_TCE,A.COD_TCE FROM DESPES A WHERE A.TPEM <> 'AN' AND A.FICHA IN (SELECT B.FICHA FROM DESDIS B "
    "                WHERE SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211'                 AND B.EXTRA = 'S') "
    "ORDER BY A.NEMPG,A.FICHA ASCENDING");
const QString kCurrentStatement = QStringLiteral(
    "SELECT A.* FROM DESPES A\r\n"
    "WHERE PKEMP IN (SELECT A.PKEMP FROM FRESPA A\r\n"
    "WHERE EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI))");

// Allocations carrying unpaid commitments of earlier exercises, and their court list for F3.
const QString kCarriedCourtKind = QStringLiteral("TIPO = 'P'");
const QString kCarriedCourtList = QStringLiteral(
    "TIPO = 'P' AND CODTIPO = '01' OR CODTIPO = '10' OR CODTIPO = '06' OR CODTIPO = '07' OR CODTIPO = '15' OR "
    "CODTIPO = '16'");
// clang-format on

FieldDef field(const char* name, FieldType type, int width = 0, bool required = false) {
    // The aggregate fills FieldDef in declaration order; only name, type, width and required vary
    // here.
    return {QString::fromLatin1(name), type, width, required, false, true, {}};
}

FieldDef readOnly(const char* name, FieldType type, int width = 0) {
    FieldDef def = field(name, type, width);
    def.readOnly = true;
    return def;
}

// A column of the commitment's allocation, looked up by `FICHA`.
LookupColumn allocationColumn(const char* name, FieldType type, int width, const QString& statement) {
    // Lookup columns are shown but never edited, and never written back to `DESPES`.
    FieldDef def = readOnly(name, type, width);
    def.writeBack = false;
    // Keyed by FICHA: AllocationTable::load takes the value from the lookup row whose first column
    // equals the commitment's FICHA as text.
    return {def, QStringLiteral("FICHA"), statement};
}

const LookupColumn& allocationEntity() {
    // Built once and shared by both tables. Load uses a lookup only for a field of the same name
    // in `fields`, so each table lists both its field and its lookup.
    static const LookupColumn column = allocationColumn("EMPRESA", FieldType::Integer, 0,
                                                        QStringLiteral("SELECT FICHA, EMPRESA FROM DESDIS"));
    return column;
}

// The grid's first columns, the same in both windows.
QList<dataset::GridColumn> commitmentColumns(const QString& functional, const QString& categoryTitle,
                                             const QString& category, bool categoriesEditable) {
    // The titles double as keys: cellColour finds a column by its title, so renaming one changes
    // which check its cells get. The court pair is always editable; the functional code and
    // category are editable only when `categoriesEditable`.
    return {
        {QStringLiteral("NEMPG"), QStringLiteral("Empenho")},
        {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
        {kEntity, QStringLiteral("Ent.")},
        {QStringLiteral("DATAE"), QStringLiteral("Data")},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
        {QStringLiteral("CODIF"), QStringLiteral("Fornec.")},
        {QStringLiteral("VINGRUPO"), QStringLiteral("VinGr.")},
        {QStringLiteral("VINCODIGO"), QStringLiteral("VinCod.")},
        {.field = functional, .title = QStringLiteral("Funcional"), .editable = categoriesEditable},
        {.field = category, .title = categoryTitle, .editable = categoriesEditable},
        {.field = kCourtGroup, .title = QStringLiteral("Gr.TCE(F3)"), .editable = true},
        {.field = kCourtCode, .title = QStringLiteral("Fonte TCE(F3)"), .editable = true},
    };
}

AllocationTable carriedTable() {
    AllocationTable table;
    table.datasetName = QStringLiteral("CdsEmpenho");
    table.statement = kCarriedStatement;
    table.table = QStringLiteral("DESPES");
    table.keyColumns = {QStringLiteral("PKEMP")};
    // BALCO is the allocation's patrimonial code; carriesCommitments reads its first four
    // characters.
    const LookupColumn patrimonial =
        allocationColumn("BALCO", FieldType::Text, 18, QStringLiteral("SELECT FICHA, BALCO FROM DESDIS"));
    table.fields = {
        field("PKEMP", FieldType::Integer, 0, true),
        field("NEMPG", FieldType::Integer, 0, true),
        field("DATAE", FieldType::DateTime, 0, true),
        field("TIPO", FieldType::Text, 2),
        field("FICHA", FieldType::Integer),
        field("CODIF", FieldType::Integer, 0, true),
        field("VINGRUPO", FieldType::Text, 3, true),
        field("VINCODIGO", FieldType::Text, 3, true),
        field("CFPRO_ANT", FieldType::Text, 21),
        field("CATEC_ANT", FieldType::Text, 12),
        field("GRUPO_TCE", FieldType::Text, 5),
        field("COD_TCE", FieldType::Text, 18),
        allocationEntity().field,
        patrimonial.field,
    };
    // The carried statement selects neither EMPRESA nor BALCO, so both reach the rows only through
    // these lookups.
    table.lookups = {allocationEntity(), patrimonial};
    return table;
}

// Every column of `DESPES`; only the court pair can change.
AllocationTable currentTable() {
    AllocationTable table;
    table.datasetName = QStringLiteral("CdsRestosEx");
    table.statement = kCurrentStatement;
    table.table = QStringLiteral("DESPES");
    table.keyColumns = {QStringLiteral("PKEMP")};
    // The functional code comes from the allocation rows with EXTRA = 'N'. A FICHA absent from
    // them reads null.
    const LookupColumn functional = allocationColumn(
        "CFPRO", FieldType::Text, 30, QStringLiteral("SELECT FICHA,CFPRO FROM DESDIS WHERE EXTRA = 'N'"));
    using T = FieldType;
    // Every field but the two lookups is looked up by name in the result of `SELECT A.*`, so each
    // must be a column of `DESPES`.
    table.fields = {
        readOnly("PKEMP", T::Integer),
        readOnly("NEMPG", T::Integer),
        readOnly("TPEM", T::Text, 2),
        readOnly("PKEMPA", T::Integer),
        readOnly("EVGRUPO", T::Text, 3),
        readOnly("EVCODIGO", T::Text, 3),
        readOnly("DATAE", T::DateTime),
        readOnly("HISTO", T::Integer),
        readOnly("NEMPF", T::Integer),
        readOnly("DOCUM", T::Text, 20),
        readOnly("VENCI", T::DateTime),
        readOnly("PRODU", T::Blob),
        readOnly("DTPAG", T::DateTime),
        readOnly("SUBEM", T::SmallInt),
        readOnly("IE", T::SmallInt),
        readOnly("TIPO", T::Text, 2),
        readOnly("FICHA", T::Integer),
        readOnly("DTLIQ", T::DateTime),
        readOnly("FASE", T::SmallInt),
        readOnly("DTJUS", T::DateTime),
        readOnly("VADEM", T::Double),
        readOnly("LICIT", T::Text, 40),
        readOnly("PROC", T::Text, 12),
        readOnly("CATEGORIA", T::Text, 1),
        readOnly("GRUPO", T::Text, 1),
        readOnly("MODALIDADE", T::Text, 2),
        readOnly("ELEMENTO", T::Text, 2),
        readOnly("DESDOBRO", T::Text, 2),
        readOnly("CATEC", T::Text, 12),
        readOnly("ORDCRE", T::Integer),
        readOnly("REQUI", T::Text, 8),
        readOnly("CODIF", T::Integer),
        readOnly("DOTAC", T::Double),
        readOnly("VATON", T::Double),
        readOnly("EMAED", T::Double),
        readOnly("SATUA", T::Double),
        readOnly("VAPAG", T::Double),
        readOnly("ANULA", T::Double),
        readOnly("NEMPV", T::Double),
        readOnly("DESCO", T::Double),
        readOnly("SALDOSUB", T::Double),
        readOnly("DTANULA", T::DateTime),
        readOnly("INCORPA", T::FixedText, 1),
        readOnly("SUBEMPENHADO", T::Double),
        readOnly("VALOR", T::Double),
        readOnly("NUMLIC", T::Text, 7),
        readOnly("VINGRUPO", T::Text, 3),
        readOnly("VINCODIGO", T::Text, 3),
        readOnly("CODLO_ANT", T::Text, 7),
        readOnly("CFPRO_ANT", T::Text, 21),
        readOnly("CATEC_ANT", T::Text, 12),
        readOnly("PKEMPR", T::Integer),
        readOnly("CONTRATO", T::Text, 7),
        readOnly("NUMPED", T::Text, 8),
        readOnly("RESERVA", T::Integer),
        readOnly("INCORPORAFOLHA", T::FixedText, 1),
        readOnly("REFFOLHA", T::Text, 7),
        readOnly("TRANSFENTIDADE", T::Integer),
        readOnly("CODOBRA", T::Integer),
        readOnly("NUMLICMOD", T::Text, 7),
        readOnly("CONVENIO", T::Integer),
        readOnly("FRG", T::Text, 3),
        readOnly("BALCO_TCE", T::Text, 20),
        readOnly("DT_ALTERAR", T::Date),
        readOnly("DT_INSERIR", T::Date),
        field("GRUPO_TCE", T::Text, 5),
        field("COD_TCE", T::Text, 18),
        readOnly("DIG", T::Text, 3),
        readOnly("REFORCO", T::Text, 1),
        allocationEntity().field,
        functional.field,
    };
    table.lookups = {allocationEntity(), functional};
    return table;
}

// The pair's list for a commitment of an allocation carrying earlier exercises' commitments.
bool carriesCommitments(const RowFields& row) {
    // Only the carried set calls this; it alone has a BALCO field.
    return row.prefix(kPatrimonial, 4) == QLatin1String("3211");
}

}  // namespace

CommitmentClassification::CommitmentClassification(AllocationTable table, QList<dataset::GridColumn> columns,
                                                   QString functionalField, QString categoryField)
    : table_(std::move(table)),
      columns_(std::move(columns)),
      functionalField_(std::move(functionalField)),
      categoryField_(std::move(categoryField)) {}

// A title not in the grid gets the base colour. The functional code is red when blank or refused
// by the code tables. The category is red when blank or unknown. Each court field is grey while it
// is itself blank, otherwise red when the pair is not in the chart under the set's filter.
CellColour CommitmentClassification::cellColour(const RowFields& row, const QString& columnTitle,
                                                const CourtChart& chart) const {
    const auto column = std::find_if(columns_.begin(), columns_.end(),
                                     [&](const dataset::GridColumn& c) { return c.title == columnTitle; });
    if (column == columns_.end())
        return CellColour::Base;
    const QString& field = column->field;
    if (field == functionalField_)
        return row.isBlank(field) || codes_.refusal(row.text(field)) ? CellColour::Red : CellColour::Base;
    if (field == categoryField_)
        return row.isBlank(field) || !codes_.containsCategory(row.text(field)) ? CellColour::Red
                                                                               : CellColour::Base;
    if (field == kCourtGroup || field == kCourtCode)
        return pairColour(row, field, courtPairFilter(row), chart);
    return CellColour::Base;
}

// A blank category leaves the row untouched, not even posted. Otherwise the row is always edited
// and posted, so under this set's run style each commitment reaches the database even when no code
// was found.
RowOutcome CommitmentClassification::classifyCurrent(dataset::Dataset& rows, const CourtChart&) const {
    const RowFields row = RowFields::current(rows);
    if (row.isBlank(categoryField_))
        return RowOutcome::Left;
    // The entity comes from the EMPRESA lookup column. Its kind and the category's digit pick the
    // pair, as traced in commitmentCourtCode.
    const std::optional<QPair<QString, QString>> code =
        commitmentCourtCode(row.text(categoryField_), entities_.of(int(rows.asInteger(kEntity))));
    // The commitment is posted (and written) even when the rules give it nothing.
    rows.edit();
    if (code) {
        rows.setValue(kCourtGroup, code->first);
        rows.setValue(kCourtCode, code->second);
    }
    rows.post();
    return code ? RowOutcome::Classified : RowOutcome::Left;
}

// Both tables are reread each time, so a window that reopens sees edits made to them.
void CommitmentClassification::loadReferences(db::Connection& connection) {
    codes_ = ProgrammeCodes::load(connection);
    entities_ = EntityKinds::load(connection);
}

AutomaticRunStyle CommitmentClassification::automaticRunStyle() const {
    // Each commitment is written as soon as it is classified. The failure uses the commitment
    // windows' wording, and the success title is "OK".
    return {true, kCommitmentClassificationFailed, QStringLiteral("OK"), QStringLiteral("empenhos")};
}

LookupRequest CommitmentClassification::courtPairLookup(std::optional<QString> filter) {
    // F3 fills GRUPO_TCE from the chosen account's CODTIPO and COD_TCE from its NUM_CONTABIL.
    return {LookupRequest::List::CourtAccounts,
            std::move(filter),
            {{kCourtGroup, QStringLiteral("CODTIPO")}, {kCourtCode, QStringLiteral("NUM_CONTABIL")}}};
}

// Carried commitments check CFPRO_ANT and CATEC_ANT, both editable in the grid.
CarriedCommitmentClassification::CarriedCommitmentClassification()
    : CommitmentClassification(
          carriedTable(),
          commitmentColumns(kCarriedFunctional, QStringLiteral("Categ.Econ.(F2)"), kCarriedCategory, true),
          kCarriedFunctional, kCarriedCategory) {}

std::optional<LookupRequest> CarriedCommitmentClassification::lookupFor(int keyCode,
                                                                        const RowFields& row) const {
    // F2 opens the whole economic-category list and copies its CATEC into CATEC_ANT. F3 narrows
    // the court list to kCarriedCourtList on "3211" allocations and shows the whole list
    // otherwise. Any other key gives none.
    if (keyCode == kKeyF2)
        return LookupRequest{
            LookupRequest::List::EconomicCategories, std::nullopt, {{kCarriedCategory, kCategory}}};
    if (keyCode == kKeyF3)
        return courtPairLookup(carriesCommitments(row) ? std::optional<QString>(kCarriedCourtList)
                                                       : std::nullopt);
    return std::nullopt;
}

// A blank functional code may be posted. A filled one must pass every part of
// ProgrammeCodes::refusal; the message of the first failing part is returned.
std::optional<QString> CarriedCommitmentClassification::postRefusal(const RowFields& row) const {
    if (row.isBlank(kCarriedFunctional))
        return std::nullopt;
    return codes().refusal(row.text(kCarriedFunctional));
}

QString CarriedCommitmentClassification::entityFilter(int entity, db::Connection& connection) const {
    // The entity number comes from QString::number and passes through sqlQuote before it enters
    // the statement.
    const db::Result fichas = connection.query(
        QStringLiteral(
            "SELECT FICHA FROM DESDIS WHERE SUBSTRING(BALCO FROM 1 FOR 4) = '3211' AND EMPRESA = '") +
        db::sqlQuote(QString::number(entity)) + QStringLiteral("'"));
    QStringList terms;
    for (const db::Row& row : fichas.rows)
        terms.append(QStringLiteral("FICHA = ") + dataset::valueAsText(row.value(0)));
    // Entity 3 with allocations 30 and 31 gives "FICHA = 30 OR FICHA = 31". With none, "FICHA =
    // -1" keeps the filter a filled expression instead of an empty one.
    return terms.isEmpty() ? QStringLiteral("FICHA = -1") : terms.join(QStringLiteral(" OR "));
}

QString CarriedCommitmentClassification::courtPairFilter(const RowFields& row) const {
    // On "3211" allocations the colour check uses only TIPO = 'P', not the longer list F3 offers;
    // other rows are checked against the whole chart.
    return carriesCommitments(row) ? kCarriedCourtKind : QString();
}

// Current commitments check CFPRO and CATEC, neither of them editable in the grid.
CurrentCommitmentClassification::CurrentCommitmentClassification()
    : CommitmentClassification(
          currentTable(), commitmentColumns(kFunctional, QStringLiteral("Categ.Economica"), kCategory, false),
          kFunctional, kCategory) {}

std::optional<LookupRequest> CurrentCommitmentClassification::lookupFor(int keyCode, const RowFields&) const {
    // Only F3 acts here, and always on the whole court list.
    if (keyCode == kKeyF3)
        return courtPairLookup(std::nullopt);
    return std::nullopt;
}

// Every current commitment's pair is checked against the whole chart.
QString CurrentCommitmentClassification::courtPairFilter(const RowFields&) const {
    return {};
}

}  // namespace lrf::classify
