#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "dataset/Field.h"

namespace lrf::db {
struct Result;
}

namespace lrf::dataset {

class Filter;

// How a record differs from what was loaded or last applied.
enum class RowChange { Unchanged, Modified, Inserted };

// The in-memory table that every window, data file and figure block works on: typed fields,
// records, a current record, a filter, locate, editing with a change log that keeps the
// original values, and nested datasets (a Nested field gives every record a child dataset).
//
// A dataset is inactive until it is created empty, loaded from a database result or given the
// content of a data packet. Field names match without regard to case. While a filter is in
// force, navigation, record count, record number and locate see only the records it accepts.
// Reading a field of no record (empty view) gives null: 0 as a number, "" as text.
class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Dataset();
    explicit Dataset(QList<FieldDef> fields);  // declares the fields; still inactive
    ~Dataset();
    Dataset(Dataset&&) noexcept;
    Dataset& operator=(Dataset&&) noexcept;
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // A name for messages: the dataset's name in the windows or the file it was read from.
    void setName(const QString& name);
    const QString& name() const;

    // ---- structure
    // Declared fields survive close(); a dataset without declared fields takes the fields of
    // whatever it is loaded from. An empty list withdraws the declaration. Only while inactive.
    void setFields(QList<FieldDef> fields);
    const QList<FieldDef>& fields() const;
    int fieldCount() const;
    int fieldIndex(const QString& name) const;  // -1 when absent
    bool hasField(const QString& name) const;
    // Throws FieldNotFound naming the field and this dataset.
    int requireField(const QString& name) const;
    const FieldDef& field(const QString& name) const;

    // ---- opening and closing
    bool isActive() const;
    State state() const;
    // Opens with the declared fields and no records.
    void createDataset();
    // Opens with the rows of a fetched result. With declared fields every one of them must be a
    // column of the result (FieldNotFound otherwise) and extra columns are ignored; without,
    // the fields are the result's columns. The records start unchanged.
    void loadResult(const db::Result& result);
    // Takes the fields and records (with their change state) of another dataset, typically
    // one just read from a data file, keeping this dataset's name, filter, insert policy and
    // before-post check. Declared fields are looked up in the source as for loadResult().
    // On any error this dataset is left as it was.
    void loadFrom(Dataset&& source);
    // Drops the records and the change log; the filter text and the declared fields stay.
    void close();

    static Dataset fromResult(const db::Result& result, const QString& name = {});

    // ---- navigation (posts a pending edit first, as moving off a record does in the grids)
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;  // after next() on the last record, or when the view is empty
    bool bof() const;  // after prior() on the first record, or when the view is empty
    bool isEmpty() const;
    int recordCount() const;
    int recNo() const;  // 1-based within the view; 0 when the view is empty
    void setRecNo(int recNo);

    // ---- fields of the current record
    QVariant value(const QString& field) const;
    QVariant value(int fieldIndex) const;
    // A field of the record at a position of the view (1-based, as recNo()) without moving there,
    // so that a grid can paint every row while one record is in edit; that record shows its
    // pending values. Null outside the view.
    QVariant valueAt(int recNo, int fieldIndex) const;
    bool isNull(const QString& field) const;
    QString asText(const QString& field) const;
    qint64 asInteger(const QString& field) const;
    double asDouble(const QString& field) const;
    bool asBoolean(const QString& field) const;
    QDate asDate(const QString& field) const;
    QDateTime asDateTime(const QString& field) const;
    // Converted to the field's type; only in Edit or Insert state and not on read-only fields.
    void setValue(const QString& field, const QVariant& value);
    void setValue(int fieldIndex, const QVariant& value);
    // The child dataset of a Nested field for the current record (an empty one when there is
    // no current record).
    Dataset& nested(const QString& field);

    // ---- filter
    // Parses the text at once (FilterError when it does not parse or names an unknown field);
    // a failed call leaves the previous filter in force. The filter applies while filtering
    // is on; changing either goes to the first record.
    void setFilter(const QString& text);
    const QString& filterText() const;
    void setFiltered(bool on);
    bool isFiltered() const;

    // ---- locate
    // Moves to the first record of the view whose columns equal the values exactly (values are
    // converted to the columns' types; null matches null) and returns true; otherwise stays and
    // returns false. The first locate on a set of columns builds a hashed index on them that
    // later changes keep up to date.
    bool locate(const QStringList& columns, const QVariantList& values);
    bool locate(const QString& column, const QVariant& value);
    // "Projativ;Acao": columns separated by ";".
    bool locateKeys(const QString& columns, const QVariantList& values);
    // The value of resultField in the first record of the view matching as locate() would,
    // without moving; null when none matches.
    QVariant lookup(const QStringList& columns, const QVariantList& values, const QString& resultField);

    // Reorders the records by the values of the columns (stable); goes to the first record.
    void sortBy(const QStringList& columns);

    // ---- editing
    // Puts the current record into edit; returns false, doing nothing, when there is none.
    bool edit();
    // Starts a new record at the end. Returns false, changing nothing, while inserts are refused.
    bool append();
    // Ends an edit or insert. Checks required fields (RequiredFieldMissing, naming the first
    // empty one) and the before-post check; returns false when the check refuses (the record
    // stays in edit). A record that a changed value takes out of the filter leaves the view.
    bool post();
    void cancel();

    // Inserts are refused (append() returns false) while this is set, except while building.
    void setInsertsRefused(bool refused);
    bool insertsRefused() const;
    void setBuilding(bool building);
    bool isBuilding() const;

    // Runs before every post with the record still in edit; returning false abandons the post.
    void setBeforePost(std::function<bool(Dataset&)> check);

    // ---- change log
    int pendingChanges() const;   // records modified or inserted since loading or the last apply
    RowChange rowChange() const;  // of the current record
    QVariant originalValue(const QString& field) const;  // value before the current edits
    // Puts every modified record back to its original values and drops inserted records.
    void cancelUpdates();
    // Accepts every change as the records' original state (nothing left pending).
    void mergeChangeLog();

    // ---- every record, whatever the filter (for files and for applying changes)
    int rowCount() const;
    const QList<QVariant>& rowValues(int row) const;
    const QList<QVariant>& rowOriginalValues(int row) const;  // the values themselves if unchanged
    RowChange rowChange(int row) const;
    const Dataset& rowNested(int row, int fieldIndex) const;
    Dataset& rowNested(int row, int fieldIndex);
    // Marks a record's change as stored: its current values become its original ones.
    void acceptRowChange(int row);
    // Adds a record as a file or another store holds it: values converted to the fields' types
    // but not checked (no required fields, no before-post check, no insert policy) and nothing
    // pending. Nested fields start with empty child datasets. Returns the record's row number.
    int addStoredRow(const QList<QVariant>& values);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Allows inserts into a dataset for as long as it lives (while fixed rows are being created).
class BuildingScope {
public:
    explicit BuildingScope(Dataset& dataset) : dataset_(dataset), was_(dataset.isBuilding()) {
        dataset_.setBuilding(true);
    }
    ~BuildingScope() { dataset_.setBuilding(was_); }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;

private:
    Dataset& dataset_;
    bool was_;
};

// Leaves a shared dataset without a filter when the scope ends, however it ends, so that the next
// user of the dataset sees every record.
class FilterReset {
public:
    explicit FilterReset(Dataset& dataset) : dataset_(dataset) {}
    ~FilterReset() {
        dataset_.setFiltered(false);
        dataset_.setFilter(QString());
    }
    FilterReset(const FilterReset&) = delete;
    FilterReset& operator=(const FilterReset&) = delete;

private:
    Dataset& dataset_;
};

}  // namespace lrf::dataset
