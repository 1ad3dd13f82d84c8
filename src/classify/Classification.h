#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/Field.h"

namespace lrf::data {
class Dataset;
}
namespace lrf::db {
class Connection;
}

namespace lrf::classify {

class CourtChart;
class RowFields;

// How a grid cell is painted beyond the row colours: grey for a court code still to be given,
// red for one the court chart does not accept there.
enum class CellColour { Base, Grey, Red };

// One grid column: its title (the colour checks find their columns by it), its field, and
// whether the user may type into it.
struct GridColumn {
    QString title;
    QString field;
    bool editable = false;
};

// The table a classification edits: the data module's dataset name, its statement, the table
// and key its changes are written to, and the fields it declares.
struct AllocationTable {
    QString datasetName;
    QString statement;
    QString table;
    QStringList keyColumns;
    QList<data::FieldDef> fields;

    // A dataset with the declared fields that refuses inserts, not yet loaded.
    data::Dataset createDataset() const;
    // (Re)loads every row from the database; the filter stays in force.
    void load(data::Dataset& dataset, db::Connection& connection) const;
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
    virtual const QList<GridColumn>& columns() const = 0;

    // The colour of the cell of `columnTitle` for this allocation.
    virtual CellColour cellColour(const RowFields& row, const QString& columnTitle,
                                  const CourtChart& chart) const = 0;
    // F2 (key code 113) and F3 (key code 114) while editing; none when the key does nothing on
    // this allocation.
    virtual std::optional<LookupRequest> lookupFor(int keyCode, const RowFields& row) const = 0;
    // Classifies the current record of `rows` (browsing), posting what it changes.
    virtual RowOutcome classifyCurrent(data::Dataset& rows, const CourtChart& chart) const = 0;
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
