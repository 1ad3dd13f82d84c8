/*
 * Implements the cursor-style Dataset over an Impl that holds the stored rows, the filtered view
 * of them and an edit buffer. Navigation, filtering, locating and sorting first post any pending
 * edit and stop if post refuses, so a cursor move never silently drops the buffer. Editing starts
 * with edit() or append(), which fill the buffer. setValue converts each value to its field type,
 * and post() runs the beforePost hook, checks required fields and writes the buffer back while
 * keeping the view consistent with the filter. recNo and positions count records in the view.
 */
#include "dataset/Dataset.h"

#include <algorithm>
#include <utility>

#include "dataset/DataError.h"
#include "dataset/DatasetImpl.h"

namespace lrf::dataset {

// Every Dataset owns an Impl. A moved-from Dataset holds a null d and is only fit to be assigned
// or destroyed.
Dataset::Dataset() : d(std::make_unique<Impl>()) {}

Dataset::Dataset(QList<FieldDef> fields) : Dataset() {
    setFields(std::move(fields));
}

Dataset::~Dataset() = default;
Dataset::Dataset(Dataset&&) noexcept = default;
Dataset& Dataset::operator=(Dataset&&) noexcept = default;

void Dataset::setName(const QString& name) {
    d->name = name;
}
const QString& Dataset::name() const {
    return d->name;
}

// ---- navigation

void Dataset::first() {
    d->requireActive();
    // A pending edit is posted first; if post is refused, the cursor does not move.
    if (d->editing() && !post())
        return;
    d->moveFirst();
}

void Dataset::next() {
    d->requireActive();
    if (d->editing() && !post())
        return;
    // At the last record, next only sets eof and keeps the position.
    if (d->pos < d->size() - 1) {
        ++d->pos;
        d->atBof = d->atEof = false;
    } else {
        d->atEof = true;
    }
}

void Dataset::prior() {
    d->requireActive();
    if (d->editing() && !post())
        return;
    if (d->pos > 0 && d->size() > 0) {
        --d->pos;
        d->atBof = d->atEof = false;
    } else {
        d->atBof = true;
    }
}

void Dataset::last() {
    d->requireActive();
    if (d->editing() && !post())
        return;
    // last also sets eof, so eof() is true right after it. On an empty dataset pos is 0 and bof is
    // set.
    d->pos = std::max(0, d->size() - 1);
    d->atEof = true;
    d->atBof = d->size() == 0;
}

bool Dataset::eof() const {
    // An inactive or empty dataset reports both ends at once.
    return !d->active || d->atEof || d->size() == 0;
}
bool Dataset::bof() const {
    return !d->active || d->atBof || d->size() == 0;
}
bool Dataset::isEmpty() const {
    return d->size() == 0;
}
int Dataset::recordCount() const {
    return d->active ? d->size() : 0;
}
int Dataset::recNo() const {
    return d->active && d->size() > 0 ? d->pos + 1 : 0;
}

void Dataset::setRecNo(int recNo) {
    d->requireActive();
    if (d->editing() && !post())
        return;
    if (d->size() == 0)
        return;
    // Out-of-range numbers are clamped: with 5 records, 9 moves to the fifth and 0 to the first.
    d->pos = std::clamp(recNo, 1, d->size()) - 1;
    d->atBof = d->atEof = false;
}

// ---- fields of the current record

QVariant Dataset::value(int fieldIndex) const {
    d->requireActive();
    if (fieldIndex < 0 || fieldIndex >= d->fields.size())
        throw DataError(
            QStringLiteral("Campo número %1 não existe em \"%2\"").arg(fieldIndex).arg(d->label()));
    // While editing, values come from the buffer, so pending changes are visible before post.
    if (d->editing())
        return d->buffer[fieldIndex];
    if (!d->hasCurrent())
        return {};
    return d->store.values(d->currentRow())[fieldIndex];
}

QVariant Dataset::valueAt(int recNo, int fieldIndex) const {
    d->requireActive();
    // Unlike value(), bad indexes give null instead of throwing. recNo counts positions in the
    // view.
    if (recNo < 1 || recNo > d->size() || fieldIndex < 0 || fieldIndex >= d->fields.size())
        return {};
    const int row = d->physical(recNo - 1);
    // Only an Edit buffer shows here, because an Insert buffer has no row yet.
    if (d->state == State::Edit && row == d->editRow)
        return d->buffer[fieldIndex];
    return d->store.values(row)[fieldIndex];
}

QVariant Dataset::value(const QString& field) const {
    return value(d->requireField(field));
}
bool Dataset::isNull(const QString& field) const {
    return !value(field).isValid();
}
QString Dataset::asText(const QString& field) const {
    return valueAsText(value(field));
}
qint64 Dataset::asInteger(const QString& field) const {
    return valueAsInteger(value(field), field);
}
double Dataset::asDouble(const QString& field) const {
    return valueAsDouble(value(field), field);
}
bool Dataset::asBoolean(const QString& field) const {
    return valueAsBoolean(value(field), field);
}

QDate Dataset::asDate(const QString& field) const {
    const QVariant v = value(field);
    if (!v.isValid())
        return {};
    // Converts through a temporary Date field definition, so the value goes through the same
    // conversion that setValue applies.
    return toFieldValue(FieldDef::of(field, FieldType::Date), v).toDate();
}

QDateTime Dataset::asDateTime(const QString& field) const {
    const QVariant v = value(field);
    if (!v.isValid())
        return {};
    return toFieldValue(FieldDef::of(field, FieldType::DateTime), v).toDateTime();
}

void Dataset::setValue(int fieldIndex, const QVariant& value) {
    d->requireActive();
    if (!d->editing())
        throw DataError(QStringLiteral("O conjunto de dados \"%1\" não está em edição").arg(d->label()));
    if (fieldIndex < 0 || fieldIndex >= d->fields.size())
        throw DataError(
            QStringLiteral("Campo número %1 não existe em \"%2\"").arg(fieldIndex).arg(d->label()));
    const FieldDef& f = d->fields[fieldIndex];
    // Read-only fields are enforced only when editing an existing record; an insert may still fill
    // them.
    if (f.readOnly && d->state == State::Edit)
        throw DataError(QStringLiteral("O campo \"%1\" não pode ser modificado").arg(f.name));
    // If toFieldValue throws, the buffer keeps its previous value.
    d->buffer[fieldIndex] = toFieldValue(f, value);
}

void Dataset::setValue(const QString& field, const QVariant& value) {
    setValue(d->requireField(field), value);
}

Dataset& Dataset::nested(const QString& field) {
    d->requireActive();
    const int i = d->requireField(field);
    if (d->fields[i].type != FieldType::Nested)
        throw DataError(QStringLiteral("O campo \"%1\" não contém registros").arg(d->fields[i].name));
    const auto index = static_cast<size_t>(i);
    // During an insert, nested records go to bufferChildren, which post moves into the new row.
    if (d->state == State::Insert)
        return d->childIn(d->bufferChildren, index);
    if (!d->hasCurrent())
        return d->childIn(d->emptyChildren, index);
    return d->childIn(d->store.children(d->currentRow()), index);
}

// ---- filter

void Dataset::setFilter(const QString& text) {
    // The text is parsed first, so a bad filter throws before any state changes. Binding waits
    // until the fields exist.
    Filter f = Filter::parse(text);
    if (!d->fields.isEmpty())
        f.bind(d->fields);
    // If posting is refused, the previous filter stays in place.
    if (d->active && d->editing() && !post())
        return;
    d->filter = std::move(f);
    if (d->active) {
        d->rebuildView();
        d->moveFirst();
    }
}

const QString& Dataset::filterText() const {
    return d->filter.text();
}

void Dataset::setFiltered(bool on) {
    if (d->active && d->editing() && !post())
        return;
    // A filter set before the fields existed is bound here, the first time filtering is turned on.
    if (on && !d->filter.isBound() && !d->fields.isEmpty())
        d->filter.bind(d->fields);
    d->filtered = on;
    if (d->active) {
        d->rebuildView();
        d->moveFirst();
    }
}

bool Dataset::isFiltered() const {
    return d->filtered;
}

// ---- locate

bool Dataset::locate(const QStringList& columns, const QVariantList& values) {
    d->requireActive();
    if (d->editing() && !post())
        return false;
    // find returns a stored row, and positionOf turns it into a view position.
    const int row = d->find(columns, values);
    if (row < 0)
        return false;
    d->pos = d->positionOf(row);
    d->atBof = d->atEof = false;
    return true;
}

bool Dataset::locate(const QString& column, const QVariant& value) {
    return locate(QStringList{column}, QVariantList{value});
}

bool Dataset::locateKeys(const QString& columns, const QVariantList& values) {
    return locate(columns.split(QLatin1Char(';')), values);
}

QVariant Dataset::lookup(const QStringList& columns, const QVariantList& values, const QString& resultField) {
    d->requireActive();
    const int result = d->requireField(resultField);
    const int row = d->find(columns, values);
    // lookup neither posts nor moves the cursor, and it reads stored values rather than the edit
    // buffer.
    return row < 0 ? QVariant() : d->store.values(row)[result];
}

void Dataset::sortBy(const QStringList& columns) {
    d->requireActive();
    if (d->editing() && !post())
        return;
    // All names are resolved before sorting, so an unknown column throws and leaves the order
    // unchanged.
    std::vector<int> keys;
    for (const QString& c : columns)
        keys.push_back(d->requireField(c));
    d->store.sortBy(keys);
    d->rebuildView();
    d->moveFirst();
}

// ---- editing

bool Dataset::edit() {
    d->requireActive();
    // Calling edit while already editing keeps the current buffer.
    if (d->editing())
        return true;
    if (!d->hasCurrent())
        return false;
    d->editRow = d->currentRow();
    d->buffer = d->store.values(d->editRow);
    d->state = State::Edit;
    return true;
}

bool Dataset::append() {
    d->requireActive();
    if (d->editing() && !post())
        return false;
    // Inserts are still allowed while building, even when refused.
    if (d->insertsRefused && !d->building)
        return false;
    // Starts a fresh buffer of nulls, one per field.
    d->buffer = QList<QVariant>(d->fields.size());
    d->bufferChildren.clear();
    d->editRow = -1;
    d->state = State::Insert;
    return true;
}

bool Dataset::post() {
    d->requireActive();
    if (!d->editing())
        return true;
    // A veto leaves the dataset in edit state with its buffer intact.
    if (d->beforePost && !d->beforePost(*this))
        return false;
    // The required check throws without leaving edit state, so the caller can fill the field or
    // cancel.
    for (qsizetype i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].required && d->fields[i].type != FieldType::Nested && !d->buffer[i].isValid())
            throw RequiredFieldMissing(d->fields[i].name);

    if (d->state == State::Insert) {
        StoredRecord row;
        row.values = std::move(d->buffer);
        row.change = RowChange::Inserted;
        row.children = std::move(d->bufferChildren);
        const int r = d->store.append(std::move(row));
        // When the whole store is in view, the stored row index is also the position.
        if (d->viewAll) {
            d->pos = r;
        } else if (d->filter.accepts(d->store.values(r))) {
            d->view.push_back(r);
            d->pos = static_cast<int>(d->view.size()) - 1;
        }
    } else if (d->store.update(d->editRow, std::move(d->buffer))) {
        if (!d->viewAll && !d->filter.accepts(d->store.values(d->editRow))) {
            // The record no longer passes the filter: it leaves the view and the next one
            // becomes current.
            d->view.erase(d->view.begin() + d->pos);
            // If the removed record was the last one, the cursor moves to the new last record and
            // eof is set.
            if (d->pos >= static_cast<int>(d->view.size())) {
                d->pos = std::max(0, static_cast<int>(d->view.size()) - 1);
                d->atEof = true;
            }
        }
    }
    d->buffer.clear();
    d->bufferChildren.clear();
    d->editRow = -1;
    d->state = State::Browse;
    return true;
}

void Dataset::cancel() {
    // Discards the buffer and any nested records added during an insert; outside editing, cancel
    // does nothing.
    if (!d->editing())
        return;
    d->buffer.clear();
    d->bufferChildren.clear();
    d->editRow = -1;
    d->state = State::Browse;
}

void Dataset::setInsertsRefused(bool refused) {
    d->insertsRefused = refused;
}
bool Dataset::insertsRefused() const {
    return d->insertsRefused;
}
// While building, append ignores insertsRefused.
void Dataset::setBuilding(bool building) {
    d->building = building;
}
bool Dataset::isBuilding() const {
    return d->building;
}
// post calls this hook before its own checks, and a false result vetoes the post.
void Dataset::setBeforePost(std::function<bool(Dataset&)> check) {
    d->beforePost = std::move(check);
}

}  // namespace lrf::dataset
