#pragma once

#include <QList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "dataset/Dataset.h"
#include "dataset/Field.h"

namespace lrf::db {
struct Column;
struct Result;
}  // namespace lrf::db

namespace lrf::dataset {

class LocateIndex;

// One record as the store keeps it.
struct StoredRecord {
    QList<QVariant> values;
    QList<QVariant> original;  // the values before the first change, while Modified
    RowChange change = RowChange::Unchanged;
    // Child datasets by field index, made when first asked for: a record whose nested fields
    // nobody opens costs nothing beyond its values.
    std::vector<std::unique_ptr<Dataset>> children;
};

// Inside the dataset engine only; everything else works through Dataset.
//
// Every record of a dataset, whatever its filter or current record, with the change log: the
// values of each record, the original values of those modified since loading or the last apply,
// the number of records pending, and the hashed indexes that locate keeps on the values. The
// dataset is the cursor over it: it views the records through its filter and edits one at a time,
// handing each finished edit to the store.
class RecordStore {
public:
    RecordStore();
    ~RecordStore();
    RecordStore(RecordStore&&) noexcept;
    RecordStore& operator=(RecordStore&&) noexcept;

    // Takes these records, of which `pending` carry a change; no index survives.
    void assign(std::vector<StoredRecord> records, int pending);
    // Gives the records away, leaving the store empty.
    std::vector<StoredRecord> release();
    // The records laid out in other fields, for a dataset that takes them over: sourceOf gives
    // each field's index here; values are converted, change states kept and child datasets moved
    // out (the store is to be cleared afterwards).
    std::vector<StoredRecord> takeInFields(const QList<FieldDef>& fields, const std::vector<int>& sourceOf);
    void clear();

    int size() const { return static_cast<int>(records_.size()); }
    int pending() const { return pending_; }
    // The values of a record the caller knows to be there.
    const QList<QVariant>& values(int row) const { return records_[static_cast<size_t>(row)].values; }
    // A record by number, checked (std::out_of_range beyond the last).
    const StoredRecord& record(int row) const { return records_.at(static_cast<size_t>(row)); }
    const QList<QVariant>& originalValues(int row) const;  // the values themselves if unchanged
    std::vector<std::unique_ptr<Dataset>>& children(int row) {
        return records_.at(static_cast<size_t>(row)).children;
    }

    // Adds a record at the end and returns its number; one that carries a change is pending.
    int append(StoredRecord record);
    // Gives a record new values (one per field). Its first change keeps the values it had as the
    // original ones and makes it pending. Returns false, changing nothing, when every value is the
    // same as before.
    bool update(int row, QList<QVariant> values);

    // Puts every modified record back to its original values and drops the inserted ones.
    void cancelUpdates();
    // Accepts every change as the records' original state.
    void mergeChangeLog();
    // Accepts one record's change: its current values become its original ones.
    void acceptChange(int row);

    // Reorders the records by the values of these fields (stable).
    void sortBy(const std::vector<int>& fields);

    // The first record whose key fields hold exactly the sought values (given in the order of
    // keyFields, already of the fields' types) and that `accepts` lets through; -1 when none.
    // The first search on a set of fields builds a hashed index on them that later appends and
    // updates keep up to date.
    int find(const std::vector<int>& keyFields, const QList<QVariant>& sought,
             const std::function<bool(int)>& accepts);

private:
    LocateIndex& indexOn(const std::vector<int>& keyFields);
    void reindex(int row, const QList<QVariant>& oldValues, const QList<QVariant>& newValues,
                 const std::vector<bool>& changed);

    std::vector<StoredRecord> records_;
    int pending_ = 0;
    std::vector<std::unique_ptr<LocateIndex>> indexes_;
};

// ---- values as stored

// A value from a database result or a data file for a field: kept exactly as stored when it
// already has the field's storage type, converted otherwise (ConversionError when it cannot be).
QVariant storedValue(const FieldDef& field, const QVariant& value);

// The field that a column of a database result becomes.
FieldDef fieldOfColumn(const db::Column& column);

// The records of a database result in these fields; columnOf gives each field's column.
std::vector<StoredRecord> recordsOfResult(const QList<FieldDef>& fields, const std::vector<int>& columnOf,
                                          const db::Result& result);

// A record as a file or another store holds it: values converted to the fields' types, nested
// fields null, nothing pending.
StoredRecord storedRecord(const QList<FieldDef>& fields, const QList<QVariant>& values);

}  // namespace lrf::dataset
