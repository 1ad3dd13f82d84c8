/*
 * Holds every record of a dataset with its change log, and builds stored records from database
 * results and file values through storedValue, which keeps a value already of the field's storage
 * type and converts any other. pending_ follows the change states as append, update, acceptChange,
 * cancelUpdates and mergeChangeLog move them. find builds a LocateIndex per set of key fields on
 * first use; append and update keep the indexes current, while assign, clear and sortBy drop them
 * because record numbers change.
 */
#include "dataset/RecordStore.h"

#include <algorithm>
#include <utility>

#include "dataset/LocateIndex.h"
#include "db/Database.h"

namespace lrf::dataset {

namespace {

// SmallInt and Integer share Int, so a LongLong value for an Integer field goes through
// toFieldValue rather than being kept; Nested maps to no type, which no valid value has.
int storageTypeId(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
            return QMetaType::Int;
        case FieldType::LargeInt:
            return QMetaType::LongLong;
        case FieldType::Double:
        case FieldType::Currency:
            return QMetaType::Double;
        case FieldType::Text:
        case FieldType::FixedText:
        case FieldType::Memo:
            return QMetaType::QString;
        case FieldType::Date:
            return QMetaType::QDate;
        case FieldType::Time:
            return QMetaType::QTime;
        case FieldType::DateTime:
            return QMetaType::QDateTime;
        case FieldType::Boolean:
            return QMetaType::Bool;
        case FieldType::Blob:
            return QMetaType::QByteArray;
        case FieldType::Nested:
            return QMetaType::UnknownType;
    }
    return QMetaType::UnknownType;
}

bool hasNestedFields(const QList<FieldDef>& fields) {
    return std::any_of(fields.begin(), fields.end(),
                       [](const FieldDef& f) { return f.type == FieldType::Nested; });
}

}  // namespace

// ---- values as stored

// Stored values (database results, data files) that already have the field's storage type are
// kept exactly as stored, even a text longer than the declared width: a model whose version
// reads "4.30" must not pass for "4.3". Others are converted.
QVariant storedValue(const FieldDef& field, const QVariant& value) {
    if (!value.isValid())
        return {};
    if (value.typeId() == storageTypeId(field.type))
        return value;
    return toFieldValue(field, value);
}

// Only Text columns carry their width over; a column that cannot be null becomes a required field,
// and Numeric columns become Double fields just as Double ones do.
FieldDef fieldOfColumn(const db::Column& column) {
    FieldDef f;
    f.name = column.name;
    f.required = !column.nullable;
    switch (column.type) {
        case db::ColumnType::Integer:
            f.type = FieldType::Integer;
            break;
        case db::ColumnType::BigInt:
            f.type = FieldType::LargeInt;
            break;
        case db::ColumnType::Double:
        case db::ColumnType::Numeric:
            f.type = FieldType::Double;
            break;
        case db::ColumnType::Text:
            f.type = FieldType::Text;
            f.width = column.width;
            break;
        case db::ColumnType::Date:
            f.type = FieldType::Date;
            break;
        case db::ColumnType::Time:
            f.type = FieldType::Time;
            break;
        case db::ColumnType::Timestamp:
            f.type = FieldType::DateTime;
            break;
        case db::ColumnType::Blob:
            f.type = FieldType::Blob;
            break;
        case db::ColumnType::TextBlob:
            f.type = FieldType::Memo;
            break;
        case db::ColumnType::Boolean:
            f.type = FieldType::Boolean;
            break;
    }
    return f;
}

std::vector<StoredRecord> recordsOfResult(const QList<FieldDef>& fields, const std::vector<int>& columnOf,
                                          const db::Result& result) {
    std::vector<StoredRecord> rows;
    rows.reserve(static_cast<size_t>(result.rows.size()));
    for (const db::Row& source : result.rows) {
        StoredRecord row;
        row.values.reserve(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int c = columnOf[static_cast<size_t>(i)];
            row.values.append(c < source.size() ? storedValue(fields[i], source[c]) : QVariant());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

StoredRecord storedRecord(const QList<FieldDef>& fields, const QList<QVariant>& values) {
    StoredRecord row;
    row.values.reserve(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Nested fields stay null whatever is given, since their records live in child datasets;
        // fields past the end of the given values are null too.
        const bool present = i < values.size() && fields[i].type != FieldType::Nested;
        row.values.append(present ? storedValue(fields[i], values[i]) : QVariant());
    }
    return row;
}

// ---- the store

RecordStore::RecordStore() = default;
RecordStore::~RecordStore() = default;
RecordStore::RecordStore(RecordStore&&) noexcept = default;
RecordStore& RecordStore::operator=(RecordStore&&) noexcept = default;

// Existing indexes are dropped because their record numbers refer to the records being replaced;
// the next find rebuilds what it needs.
void RecordStore::assign(std::vector<StoredRecord> records, int pending) {
    records_ = std::move(records);
    pending_ = pending;
    indexes_.clear();
}

std::vector<StoredRecord> RecordStore::release() {
    std::vector<StoredRecord> records = std::move(records_);
    clear();
    return records;
}

void RecordStore::clear() {
    records_.clear();
    pending_ = 0;
    indexes_.clear();
}

// Field i is built from source field sourceOf[i]. An original list is rebuilt only for records
// that had one, and child datasets are moved, leaving empty pointers behind in this store.
std::vector<StoredRecord> RecordStore::takeInFields(const QList<FieldDef>& fields,
                                                    const std::vector<int>& sourceOf) {
    std::vector<StoredRecord> rows;
    rows.reserve(records_.size());
    for (StoredRecord& s : records_) {
        StoredRecord row;
        row.change = s.change;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int si = sourceOf[static_cast<size_t>(i)];
            if (fields[i].type == FieldType::Nested) {
                row.values.append(QVariant());
                if (!s.original.isEmpty())
                    row.original.append(QVariant());
                continue;
            }
            row.values.append(storedValue(fields[i], s.values[si]));
            if (!s.original.isEmpty())
                row.original.append(storedValue(fields[i], s.original[si]));
        }
        if (hasNestedFields(fields) && !s.children.empty()) {
            // The child list is sized to the new field count so that child i belongs to field i.
            row.children.resize(static_cast<size_t>(fields.size()));
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (fields[i].type == FieldType::Nested)
                    row.children[static_cast<size_t>(i)] =
                        std::move(s.children[static_cast<size_t>(sourceOf[static_cast<size_t>(i)])]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

const QList<QVariant>& RecordStore::originalValues(int row) const {
    const StoredRecord& r = record(row);
    return r.change == RowChange::Modified ? r.original : r.values;
}

// The new record's number is the current size; each index hashes its values before they are moved
// into records_.
int RecordStore::append(StoredRecord record) {
    const int r = size();
    for (auto& index : indexes_)
        index->add(r, index->rowHash(record.values));
    if (record.change != RowChange::Unchanged)
        ++pending_;
    records_.push_back(std::move(record));
    return r;
}

// Compares field by field with sameValue and flags the fields that differ, so reindex touches only
// indexes on them: [1, "a"] to [1, "b"] flags field 1 alone. Only the first change of an Unchanged
// record saves its old values and raises pending_, so a second edit counts no more; an Inserted
// record stays Inserted with no original.
bool RecordStore::update(int row, QList<QVariant> values) {
    StoredRecord& record = records_[static_cast<size_t>(row)];
    std::vector<bool> changed(static_cast<size_t>(values.size()), false);
    bool any = false;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (!sameValue(record.values[i], values[i]))
            changed[static_cast<size_t>(i)] = any = true;
    if (!any)
        return false;
    if (record.change == RowChange::Unchanged) {
        record.original = record.values;
        record.change = RowChange::Modified;
        ++pending_;
    }
    reindex(row, record.values, values, changed);
    record.values = std::move(values);
    return true;
}

// Dropping inserted records shifts the numbers of those after them, so assign rebuilds the store
// with no pending records and no indexes.
void RecordStore::cancelUpdates() {
    std::vector<StoredRecord> kept;
    kept.reserve(records_.size());
    for (StoredRecord& row : records_) {
        if (row.change == RowChange::Inserted)
            continue;
        if (row.change == RowChange::Modified) {
            row.values = std::move(row.original);
            row.original.clear();
            row.change = RowChange::Unchanged;
        }
        kept.push_back(std::move(row));
    }
    assign(std::move(kept), 0);
}

// Values and record numbers stay as they are, so the indexes remain valid and are kept.
void RecordStore::mergeChangeLog() {
    for (StoredRecord& row : records_) {
        row.original.clear();
        row.change = RowChange::Unchanged;
    }
    pending_ = 0;
}

// An Unchanged record returns early so pending_ counts only records that were pending; at() throws
// std::out_of_range for a row beyond the last.
void RecordStore::acceptChange(int row) {
    StoredRecord& r = records_.at(static_cast<size_t>(row));
    if (r.change == RowChange::Unchanged)
        return;
    r.original.clear();
    r.change = RowChange::Unchanged;
    --pending_;
}

// Records equal on every field keep their relative order. Indexes are dropped since record numbers
// move; find rebuilds them on demand.
void RecordStore::sortBy(const std::vector<int>& fields) {
    std::stable_sort(records_.begin(), records_.end(), [&](const StoredRecord& a, const StoredRecord& b) {
        for (int k : fields) {
            const int c = compareValues(a.values[k], b.values[k]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    indexes_.clear();
}

// Candidates come ascending, so the first whose key values match by sameValue and pass accepts is
// the lowest such record; a hash collision only costs a skipped candidate. Example: keyFields {2,
// 0} with sought {"X", 5} matches a record with "X" in field 2 and 5 in field 0.
int RecordStore::find(const std::vector<int>& keyFields, const QList<QVariant>& sought,
                      const std::function<bool(int)>& accepts) {
    const std::vector<int>* candidates = indexOn(keyFields).candidates(LocateIndex::keyHash(sought));
    if (!candidates)
        return -1;
    for (int r : *candidates) {
        const QList<QVariant>& rowValues = values(r);
        bool same = true;
        for (size_t k = 0; k < keyFields.size() && same; ++k)
            same = sameValue(rowValues[keyFields[k]], sought[static_cast<qsizetype>(k)]);
        if (same && accepts(r))
            return r;
    }
    return -1;
}

// Indexes are found by their exact field list, so {0, 2} and {2, 0} make two separate indexes.
LocateIndex& RecordStore::indexOn(const std::vector<int>& keyFields) {
    for (auto& index : indexes_)
        if (index->fields() == keyFields)
            return *index;
    auto index = std::make_unique<LocateIndex>(keyFields);
    for (int r = 0; r < size(); ++r)
        index->add(r, index->rowHash(values(r)));
    indexes_.push_back(std::move(index));
    return *indexes_.back();
}

// An index is moved only when one of its fields changed: the row leaves the bucket of its old key
// hash and joins that of the new one.
void RecordStore::reindex(int row, const QList<QVariant>& oldValues, const QList<QVariant>& newValues,
                          const std::vector<bool>& changed) {
    for (auto& index : indexes_) {
        const bool touched = std::any_of(index->fields().begin(), index->fields().end(),
                                         [&](int f) { return changed[static_cast<size_t>(f)]; });
        if (!touched)
            continue;
        index->remove(row, index->rowHash(oldValues));
        index->add(row, index->rowHash(newValues));
    }
}

}  // namespace lrf::dataset
