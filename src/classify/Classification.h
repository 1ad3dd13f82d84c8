#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "dataset/Field.h"
#include "dataset/GridColumn.h"

namespace lrf::dataset {
class Dataset;
}  // namespace lrf::dataset
namespace lrf::db {
class Connection;
}

namespace lrf::classify {

class CourtChart;
class RowFields;
struct AutomaticRunStyle;

// How a grid cell is painted beyond the row colours: grey for a court code still to be given,
// red for one the court chart does not accept there.
enum class CellColour { Base, Grey, Red };

// A column shown beside the table's own, looked up by a key field in the rows of another
// statement (its first column the key, its second the value). It is read-only and never written
// back; a key the statement does not have reads null.
struct LookupColumn {
    dataset::FieldDef field;
    QString keyField;
    QString statement;
};

// The table a classification edits: the data module's dataset name, its statement, the table
// and key its changes are written to, the fields it declares (lookup columns among them).
struct AllocationTable {
    QString datasetName;
    QString statement;
    QString table;
    QStringList keyColumns;
    QList<dataset::FieldDef> fields;
    QList<LookupColumn> lookups;

    // A dataset with the declared fields that refuses inserts, not yet loaded.
    dataset::Dataset createDataset() const;
    // (Re)loads every row from the database; the filter stays in force.
    void load(dataset::Dataset& dataset, db::Connection& connection) const;
};

// Which lookup window a key opens, the filter of its list (none: the whole list), and which
// fields of the allocation take which columns of the chosen row.
struct LookupRequest {
    enum class List { CourtAccounts, EconomicCategories };
    List list = List::CourtAccounts;
    std::optional<QString> filter;
    QList<QPair<QString, QString>> assignments;  // (allocation field, lookup column)

    bool operator==(const LookupRequest&) const = default;
};

// What the automatic classification did to one allocation.
enum class RowOutcome { Classified, Left };

// The rules of one classification window: its table and grid, the colour checks, the F2/F3
// lookups and the automatic classification of one row. Windows, the command line and the
// benchmark share them; nothing here knows about widgets.
class Classification {
public:
    virtual ~Classification() = default;

    virtual const AllocationTable& table() const = 0;
    // The grid; the colour checks find their columns by title.
    virtual const QList<dataset::GridColumn>& columns() const = 0;

    // The colour of the cell of `columnTitle` for this allocation.
    virtual CellColour cellColour(const RowFields& row, const QString& columnTitle,
                                  const CourtChart& chart) const = 0;
    // F2 (key code 113) and F3 (key code 114) while editing; none when the key does nothing on
    // this allocation.
    virtual std::optional<LookupRequest> lookupFor(int keyCode, const RowFields& row) const = 0;
    // Classifies the current record of `rows` (browsing), posting what it changes.
    virtual RowOutcome classifyCurrent(dataset::Dataset& rows, const CourtChart& chart) const = 0;

    // Reads what the rules consult besides the court chart (code tables, entities); the windows
    // call it when they (re)open and before an automatic classification.
    virtual void loadReferences(db::Connection& connection);
    // The message that refuses posting the current row as edited; none when it may be posted.
    virtual std::optional<QString> postRefusal(const RowFields& row) const;
    // The filter that shows only the allocations of one entity (never 0).
    virtual QString entityFilter(int entity, db::Connection& connection) const;
    // How the automatic classification writes its changes and what it tells the user.
    virtual AutomaticRunStyle automaticRunStyle() const;
};

inline constexpr int kKeyF2 = 113;
inline constexpr int kKeyF3 = 114;

// The court code search of the automatic classification: looks the candidate up as an account
// number of the chart (any group, any kind); while it is not found, zeroes its digits from the
// right, one by one, skipping the dots, and tries again. The first candidate found wins.
std::optional<QString> searchByZeroing(QString candidate, const CourtChart& chart);

}  // namespace lrf::classify

namespace lrf::classify {

// Shared checks of the court columns. The court account (`BALCO_TCE`): grey when blank,
// red when no account the filter accepts has that number.
CellColour accountColour(const RowFields& row, const QString& filter, const CourtChart& chart);
// The court group and code pair (`GRUPO_TCE`, `COD_TCE`): `blankColour` when `blankField` is
// blank, red when the filter accepts no account of that group and number.
CellColour pairColour(const RowFields& row, const QString& blankField, const QString& filter,
                      const CourtChart& chart, CellColour blankColour = CellColour::Grey);

// Field names of the court columns.
inline const QString kCourtAccount = QStringLiteral("BALCO_TCE");
inline const QString kCourtGroup = QStringLiteral("GRUPO_TCE");
inline const QString kCourtCode = QStringLiteral("COD_TCE");

}  // namespace lrf::classify
