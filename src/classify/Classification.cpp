/*
 * Holds the plumbing the classification rules share: building and loading the dataset a window
 * edits, the defaults a classification inherits, the court-code search by zeroing and the colour
 * checks of the court columns. AllocationTable::createDataset gives an empty dataset that refuses
 * inserts. AllocationTable::load then fills it from the table's statement and joins each lookup
 * column from its own statement by the row's key value. The colour helpers and searchByZeroing
 * consult only the CourtChart and the RowFields the caller passes.
 */
#include "classify/Classification.h"

#include <QHash>
#include <algorithm>

#include "classify/AutomaticClassification.h"
#include "classify/CourtChart.h"
#include "dataset/Dataset.h"
#include "db/Database.h"

namespace lrf::classify {

dataset::Dataset AllocationTable::createDataset() const {
    dataset::Dataset dataset(fields);
    dataset.setName(datasetName);
    // The windows only edit existing allocations.
    dataset.setInsertsRefused(true);
    return dataset;
}

// The table's statement runs first and the dataset is closed before refilling. Without lookups the
// result is loaded as it comes; otherwise the dataset is rebuilt row by row, with values in the
// order of `fields`.
void AllocationTable::load(dataset::Dataset& dataset, db::Connection& connection) const {
    const db::Result result = connection.query(statement);
    dataset.close();
    if (lookups.isEmpty()) {
        dataset.loadResult(result);
        return;
    }
    // The table's own columns from the statement, each lookup column from its key's value.
    const dataset::Dataset stored = dataset::Dataset::fromResult(result);
    // These three lists run parallel to `fields`. A plain field gets its column in `stored`, key
    // -1 and an empty hash. A lookup field gets -1, the column of its key in `stored`, and its
    // key-to-value hash.
    QList<int> sourceColumn;
    QList<QHash<QString, QVariant>> lookedUp;
    QList<int> keyColumn;
    for (const dataset::FieldDef& field : fields) {
        const auto lookup = std::find_if(lookups.begin(), lookups.end(), [&](const LookupColumn& column) {
            return column.field.name.compare(field.name, Qt::CaseInsensitive) == 0;
        });
        if (lookup == lookups.end()) {
            sourceColumn.append(stored.requireField(field.name));
            keyColumn.append(-1);
            lookedUp.append(QHash<QString, QVariant>());
            continue;
        }
        QHash<QString, QVariant> values;
        // Each lookup statement runs once per load, and keys are compared as text. A key repeated
        // in its rows keeps the value of its last row, since QHash::insert replaces.
        for (const db::Row& row : connection.query(lookup->statement).rows)
            values.insert(dataset::valueAsText(row.value(0)), row.value(1));
        sourceColumn.append(-1);
        keyColumn.append(stored.requireField(lookup->keyField));
        lookedUp.append(values);
    }
    dataset.createDataset();
    for (int row = 0; row < stored.rowCount(); ++row) {
        const QList<QVariant>& source = stored.rowValues(row);
        QList<QVariant> values;
        for (qsizetype column = 0; column < sourceColumn.size(); ++column)
            values.append(sourceColumn[column] >= 0
                              ? source[sourceColumn[column]]
                              : lookedUp[column].value(dataset::valueAsText(source[keyColumn[column]])));
        dataset.addStoredRow(values);
    }
    // Leaves the dataset positioned on its first row.
    dataset.first();
}

void Classification::loadReferences(db::Connection&) {}

std::optional<QString> Classification::postRefusal(const RowFields&) const {
    return std::nullopt;
}

// Entity 7 gives "EMPRESA = '7'".
QString Classification::entityFilter(int entity, db::Connection&) const {
    return QStringLiteral("EMPRESA = '%1'").arg(entity);
}

AutomaticRunStyle Classification::automaticRunStyle() const {
    return {};
}

// Each pass checks the current candidate before zeroing the next non-dot character from the right.
// For "3.21" it tries "3.21", then "3.20", then "3.00".
std::optional<QString> searchByZeroing(QString candidate, const CourtChart& chart) {
    for (qsizetype p = candidate.size() - 1; p >= 0; --p) {
        if (candidate[p] == QLatin1Char('.'))
            continue;
        if (chart.containsAccount(QString(), candidate))
            return candidate;
        candidate[p] = QLatin1Char('0');
    }
    return std::nullopt;
}

}  // namespace lrf::classify

#include "classify/RowFields.h"

namespace lrf::classify {

// Grey as soon as the court account is blank, before the chart is consulted; otherwise the
// account's text is looked up under `filter`.
CellColour accountColour(const RowFields& row, const QString& filter, const CourtChart& chart) {
    if (row.isBlank(kCourtAccount))
        return CellColour::Grey;
    return chart.containsAccount(filter, row.text(kCourtAccount)) ? CellColour::Base : CellColour::Red;
}

// Only `blankField` decides the blank colour. Once it is filled, the pair is checked as it stands,
// even when the other field of the pair is blank.
CellColour pairColour(const RowFields& row, const QString& blankField, const QString& filter,
                      const CourtChart& chart, CellColour blankColour) {
    if (row.isBlank(blankField))
        return blankColour;
    return chart.containsPair(filter, row.text(kCourtGroup), row.text(kCourtCode)) ? CellColour::Base
                                                                                   : CellColour::Red;
}

}  // namespace lrf::classify
