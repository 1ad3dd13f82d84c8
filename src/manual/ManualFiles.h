#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "dataset/Dataset.h"
#include "dataset/Field.h"
#include "dataset/GridColumn.h"

namespace lrf::manual {

// The seven annexes the user types in by hand, one data file each in the exercise's data
// directory. The windows write them and the figure blocks read them; both know a file only
// through its declaration here.
enum class ManualFileKind {
    NetRevenue,                // TFrmRCL
    PreviousContributions,     // TFrmAportes
    PreviousDebt,              // TFrmDivida
    Obligations,               // TFrmObrig
    HealthExpense,             // TFrmDespesaSaude
    Guarantees,                // TFrmGarantia
    PublicPrivatePartnership,  // TFrmPPP
};

// A row every entity gets when the file is first built: the code and title columns' values.
struct FixedRow {
    QString code;
    QString title;
};

// How the annex's window presents the file.
struct AnnexWindowStyle {
    bool entitySelector = true;    // `CbEnt`, the grid showing one entity
    bool monthSelector = false;    // the health annex's month, the grid showing one month
    bool rowColours = true;        // alternating row colours; otherwise the grid's own
    bool doubleClickEdits = true;  // a double click on the grid does what "&Alterar" does
    bool saveWhenBuilt = false;    // a newly built file is written at once, not at "&Confirmar"
};

struct ManualFile {
    ManualFileKind kind{};
    QString windowClass{};  // the window that keeps it
    QString caption{};      // that window's caption
    QString datasetName{};  // the window's dataset
    QString fileName{};     // in the data directory, matched without regard to case
    QList<dataset::FieldDef> fields{};
    QString entityField{};                 // the column holding the entity code
    QString codeField{};                   // the column the fixed rows' code goes into (empty: none)
    QString titleField{};                  // the column the fixed rows' title goes into (empty: none)
    QString entityQuery{};                 // the entities that get fixed rows, in this order
    QList<FixedRow> fixedRows{};           // per entity (per month for the health file)
    QList<dataset::GridColumn> columns{};  // the grid, in display order
    QString indexField{};                  // rows kept in this column's order (empty: as built)
    AnnexWindowStyle window{};
};

const ManualFile& manualFile(ManualFileKind kind);

// The months of the health annex, as its month column stores them: "01" to "12".
QStringList healthMonths();

// The file with its fixed rows for the given entities, every amount 0 (the PPP texts "0"):
// entity by entity in the given order, the fixed rows in declaration order within each (for the
// health file month by month, the three codes within each month). Inserts are refused afterwards.
dataset::Dataset buildFixedRows(const ManualFile& file, const QList<int>& entities);

// The data file's path in directory (an existing file's own spelling of the name wins).
QString manualFilePath(const ManualFile& file, const QString& dataDirectory);

// Reads the file as its window saved it; none when it does not exist. A file that exists but
// cannot be read throws dataset::DataError naming it.
std::optional<dataset::Dataset> loadManualFile(const ManualFile& file, const QString& dataDirectory);

// What entity 0 (every entity) reads of a data file: every entity's records, or only the records
// typed for the consolidated entity 0 itself.
enum class ConsolidatedRecords { EveryEntity, EntityZero };

// The entity's records of a data file that also meet condition (a filter text over the file's
// fields; empty for none); for entity 0 as consolidated says. None when the file does not exist.
std::optional<dataset::Dataset> entityRecords(
    const ManualFile& file, const QString& dataDirectory, int entityCode, const QString& condition = {},
    ConsolidatedRecords consolidated = ConsolidatedRecords::EveryEntity);
// The same of records already read from the file (none: the file does not exist).
std::optional<dataset::Dataset> entityRecordsOf(
    std::optional<dataset::Dataset> records, const ManualFile& file, int entityCode,
    const QString& condition = {}, ConsolidatedRecords consolidated = ConsolidatedRecords::EveryEntity);

// An amount the PPP window keeps as typed text, read as the workstation reads it: Brazilian
// Portuguese, "," before the decimals and "." between thousands ("1.500,50"). Blank text is 0.
// Throws lrf::Error for any other text.
double amountFromTypedText(const QString& text);

// The filter text that keeps one entity's records ("ENTIDADE = '3'").
QString entityFilterText(const ManualFile& file, int entityCode);

// The window's grid filter: the entity's records, and for the health annex those of one month
// ("ENTIDADE = '3' and bimestre = '02'").
QString annexFilterText(const ManualFile& file, int entityCode, const QString& month = {});

// The entities that get fixed rows, from those the file's entity query returned: all of them, but
// for net revenue only the first one (entity 0 when the query returned none).
QList<int> fixedRowEntities(const ManualFile& file, const QList<int>& queriedEntities);

// The one form in which an amount typed as text is kept: Brazilian Portuguese without thousands
// separators and at least two decimals ("1500,50"), which amountFromTypedText reads back as the
// same number. Throws lrf::Error saying how to type it when the text is not an amount, or when the
// amount does not fit in width characters.
QString typedAmountText(const QString& typed, int width);

}  // namespace lrf::manual
