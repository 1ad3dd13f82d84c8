/*
 * Opens, fills and empties a dataset's content: the field list, the records taken from a database
 * result or another dataset, and the change log held in the Impl's RecordStore. Each opening path
 * builds the new field list first, maps it onto the source's columns, binds a copy of the current
 * filter to it and only then calls install(), so a missing column throws before this dataset's
 * content is touched. close() resets cursor and edit buffer but keeps declared fields and the
 * filter. The row-level accessors address physical store rows and ignore the filter's view.
 */
#include <QSet>
#include <utility>

#include "dataset/DataError.h"
#include "dataset/Dataset.h"
#include "dataset/DatasetImpl.h"
#include "dataset/RecordStore.h"
#include "db/Database.h"

// What a dataset holds: its fields, the records it is opened with and its change log; every
// record is kept in its RecordStore. The cursor over them is in Dataset.cpp.

namespace lrf::dataset {

namespace {

// Throws naming the first name repeated within one level, at any depth.
void checkUniqueNames(const QList<FieldDef>& fields, const QString& label) {
    // Names are compared lowercased because field lookup ignores case, so "Codigo" and "CODIGO" at
    // one level throw. Each nested level recurses with a fresh set, so a child may repeat a
    // parent's name; the message always names the top dataset's label.
    QSet<QString> seen;
    seen.reserve(fields.size());
    for (const FieldDef& f : fields) {
        const QString key = f.name.toLower();
        if (seen.contains(key))
            throw DataError(QStringLiteral("Campo \"%1\" repetido em \"%2\"").arg(f.name, label));
        seen.insert(key);
        if (f.type == FieldType::Nested)
            checkUniqueNames(f.childFields(), label);
    }
}

}  // namespace

// ---- structure

void Dataset::setFields(QList<FieldDef> fields) {
    // Stored records hold one value per field position, so the field list cannot change under open
    // records.
    if (d->active)
        throw DataError(QStringLiteral("Os campos de \"%1\" só mudam com ele fechado").arg(d->label()));
    // Checked before assigning, so a duplicate name leaves the previous fields in place.
    checkUniqueNames(fields, d->label());
    d->fields = std::move(fields);
    // An empty list counts as undeclared: the next load takes its fields from the result or source
    // dataset.
    d->fieldsDeclared = !d->fields.isEmpty();
}

const QList<FieldDef>& Dataset::fields() const {
    return d->fields;
}
int Dataset::fieldCount() const {
    return static_cast<int>(d->fields.size());
}
int Dataset::fieldIndex(const QString& name) const {
    // Linear, case-insensitive search; with repeated names the first match wins.
    return findField(d->fields, name);
}
bool Dataset::hasField(const QString& name) const {
    return fieldIndex(name) >= 0;
}
int Dataset::requireField(const QString& name) const {
    return d->requireField(name);
}
const FieldDef& Dataset::field(const QString& name) const {
    // requireField throws FieldNotFound for an unknown name, so the index used here is always in
    // range.
    return d->fields[d->requireField(name)];
}

// ---- opening and closing

bool Dataset::isActive() const {
    return d->active;
}
Dataset::State Dataset::state() const {
    return d->state;
}

void Dataset::createDataset() {
    // Without declared fields, close() has already cleared the list, so this opens a dataset with
    // no fields at all.
    QList<FieldDef> fields = d->fields;
    // Binding a copy keeps the filter text across reopening; install() replaces the old filter
    // only after everything else has succeeded.
    Filter f = d->filterFor(fields);
    d->install(std::move(fields), {}, 0, std::move(f));
}

void Dataset::loadResult(const db::Result& result) {
    QList<FieldDef> fields;
    std::vector<int> columnOf;
    // Case-insensitive like findField; the first column of a repeated name is returned.
    const auto columnIndex = [&](const QString& name) {
        for (qsizetype c = 0; c < result.columns.size(); ++c)
            if (result.columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(c);
        return -1;
    };
    // Declared fields keep their own order and pick their columns by name. Example: declared [B,
    // A] over result columns [A, B, C] gives columnOf [1, 0], and C is never read.
    if (d->fieldsDeclared) {
        fields = d->fields;
        for (const FieldDef& f : fields) {
            const int c = columnIndex(f.name);
            // Thrown before install(), so this dataset keeps its old records and state.
            if (c < 0)
                throw FieldNotFound(f.name, d->name);
            columnOf.push_back(c);
        }
    } else {
        for (qsizetype c = 0; c < result.columns.size(); ++c) {
            // Without declarations, a result with two columns of one name yields one field reading
            // the first of them.
            if (findField(fields, result.columns[c].name) >= 0)
                continue;  // a repeated name reads the first
            fields.append(fieldOfColumn(result.columns[c]));
            columnOf.push_back(static_cast<int>(c));
        }
    }
    std::vector<StoredRecord> rows = recordsOfResult(fields, columnOf, result);
    Filter f = d->filterFor(fields);
    // Pending count 0: every loaded record starts as Unchanged.
    d->install(std::move(fields), std::move(rows), 0, std::move(f));
}

void Dataset::loadFrom(Dataset&& source) {
    // An inactive source throws before this dataset is touched.
    source.d->requireActive();
    // The source's open edit or insert is cancelled, not posted, so only records already in its
    // store are carried over.
    if (source.d->editing())
        source.cancel();
    if (!d->fieldsDeclared) {
        QList<FieldDef> fields = source.d->fields;
        Filter f = d->filterFor(fields);
        // Read before source.close(), which clears the source's store together with its pending
        // count.
        const int pending = source.d->store.pending();
        std::vector<StoredRecord> rows = source.d->store.release();
        source.close();
        d->install(std::move(fields), std::move(rows), pending, std::move(f));
        return;
    }
    QList<FieldDef> fields = d->fields;
    std::vector<int> sourceOf;
    for (const FieldDef& f : fields) {
        const int s = findField(source.d->fields, f.name);
        if (s < 0)
            throw FieldNotFound(f.name, source.d->name);
        // Only nestedness must agree here; a nested field cannot take a plain column or the
        // reverse.
        if ((f.type == FieldType::Nested) != (source.d->fields[s].type == FieldType::Nested))
            throw DataError(QStringLiteral("Campo \"%1\" de \"%2\" não é do tipo esperado (%3)")
                                .arg(f.name, source.d->label(), fieldTypeName(f.type)));
        sourceOf.push_back(s);
    }
    // Runs only after every declared field was found in the source, so FieldNotFound leaves both
    // datasets unchanged.
    std::vector<StoredRecord> rows = source.d->store.takeInFields(fields, sourceOf);
    Filter f = d->filterFor(fields);
    const int pending = source.d->store.pending();
    // The source is left inactive once its records have been moved into this dataset.
    source.close();
    d->install(std::move(fields), std::move(rows), pending, std::move(f));
}

// Leaves an empty, inactive view: viewAll with no records, position 0 and both eof and bof set.
// The filter and the filtered flag are kept, so the next opening reapplies them.
void Dataset::close() {
    d->store.clear();
    d->view.clear();
    d->viewAll = true;
    d->emptyChildren.clear();
    d->buffer.clear();
    d->bufferChildren.clear();
    d->editRow = -1;
    d->pos = 0;
    d->atEof = d->atBof = true;
    d->active = false;
    d->state = State::Inactive;
    // Undeclared fields came from the last load and are dropped so that the next load supplies its
    // own.
    if (!d->fieldsDeclared)
        d->fields.clear();
}

Dataset Dataset::fromResult(const db::Result& result, const QString& name) {
    Dataset dataset;
    dataset.setName(name);
    dataset.loadResult(result);
    return dataset;
}

// ---- change log

int Dataset::pendingChanges() const {
    return d->store.pending();
}

RowChange Dataset::rowChange() const {
    // An inactive dataset or an empty view reports Unchanged rather than throwing.
    if (!d->active || !d->hasCurrent())
        return RowChange::Unchanged;
    return d->store.record(d->currentRow()).change;
}

QVariant Dataset::originalValue(const QString& field) const {
    d->requireActive();
    const int i = d->requireField(field);
    // A record being inserted has no original values yet, so it reads null, as does an empty view.
    if (d->state == State::Insert || !d->hasCurrent())
        return {};
    const StoredRecord& row = d->store.record(d->currentRow());
    // Modified records keep a separate original array; Unchanged records are their own original;
    // Inserted ones had none.
    switch (row.change) {
        case RowChange::Modified:
            return row.original[i];
        case RowChange::Inserted:
            return {};
        case RowChange::Unchanged:
            return row.values[i];
    }
    return {};
}

void Dataset::cancelUpdates() {
    d->requireActive();
    // The pending edit is cancelled first, then the store restores values and drops inserted rows.
    // Row indices and filter acceptance may both change, so the view is rebuilt before returning
    // to the first record.
    cancel();
    d->store.cancelUpdates();
    d->rebuildView();
    d->moveFirst();
}

void Dataset::mergeChangeLog() {
    // Only the change states change; the view and the current position stay as they are.
    d->store.mergeChangeLog();
}

// ---- every record

int Dataset::rowCount() const {
    return d->store.size();
}

const QList<QVariant>& Dataset::rowValues(int row) const {
    return d->store.record(row).values;
}

const QList<QVariant>& Dataset::rowOriginalValues(int row) const {
    return d->store.originalValues(row);
}

RowChange Dataset::rowChange(int row) const {
    return d->store.record(row).change;
}

const Dataset& Dataset::rowNested(int row, int fieldIndex) const {
    // Refuses any index outside the fields or naming a field that is not Nested.
    if (fieldIndex < 0 || fieldIndex >= d->fields.size() || d->fields[fieldIndex].type != FieldType::Nested)
        throw DataError(
            QStringLiteral("Campo número %1 de \"%2\" não contém registros").arg(fieldIndex).arg(d->label()));
    // childIn sizes the row's child list to the field count and makes the child dataset on first
    // use.
    return d->childIn(d->store.children(row), static_cast<size_t>(fieldIndex));
}

Dataset& Dataset::rowNested(int row, int fieldIndex) {
    // The object itself is non-const here, so the const_cast only removes the const added for the
    // shared lookup.
    return const_cast<Dataset&>(std::as_const(*this).rowNested(row, fieldIndex));
}

int Dataset::addStoredRow(const QList<QVariant>& values) {
    d->requireActive();
    // An open edit or insert is dropped, not posted, before the stored row is added.
    if (d->editing())
        cancel();
    const int r = d->store.append(storedRecord(d->fields, values));
    // A new row always has the highest index, so pushing it keeps the view ascending; with viewAll
    // the view grows with the store by itself.
    if (!d->viewAll && d->filter.accepts(d->store.values(r)))
        d->view.push_back(r);
    // The first record to enter an empty view clears eof; position 0 then points at it. Example:
    // an empty store plus one row gives size 1 and recNo 1, with bof still set.
    if (d->store.size() == 1 || (!d->viewAll && d->view.size() == 1))
        d->atEof = false;
    return r;
}

void Dataset::acceptRowChange(int row) {
    d->store.acceptChange(row);
}

}  // namespace lrf::dataset
