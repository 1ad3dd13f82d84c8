#include "dataset/Dataset.h"

#include <QSet>
#include <algorithm>
#include <numeric>
#include <utility>

#include "dataset/DataError.h"
#include "dataset/Filter.h"
#include "dataset/LocateIndex.h"
#include "db/Database.h"

namespace lrf::dataset {

namespace {

struct Row {
    QList<QVariant> values;
    QList<QVariant> original;  // the values before the first change, while Modified
    RowChange change = RowChange::Unchanged;
    // Child datasets by field index, made when first asked for: a record whose nested fields
    // nobody opens costs nothing beyond its values.
    std::vector<std::unique_ptr<Dataset>> children;
};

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

// Stored values (database results, data files) that already have the field's storage type are
// kept exactly as stored, even a text longer than the declared width: a model whose version
// reads "4.30" must not pass for "4.3". Others are converted.
QVariant fitValue(const FieldDef& field, const QVariant& value) {
    if (!value.isValid())
        return {};
    if (value.typeId() == storageTypeId(field.type))
        return value;
    return toFieldValue(field, value);
}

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

bool hasNestedFields(const QList<FieldDef>& fields) {
    return std::any_of(fields.begin(), fields.end(),
                       [](const FieldDef& f) { return f.type == FieldType::Nested; });
}

// Throws naming the first name repeated within one level, at any depth.
void checkUniqueNames(const QList<FieldDef>& fields, const QString& label) {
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

struct Dataset::Impl {
    QString name;
    QList<FieldDef> fields;
    bool fieldsDeclared = false;
    bool active = false;
    State state = State::Inactive;
    std::vector<Row> rows;
    int pending = 0;

    Filter filter;
    bool filtered = false;
    bool viewAll = true;    // no filter in force: the view is every record in order
    std::vector<int> view;  // otherwise the records the filter accepts, ascending
    int pos = 0;
    bool atEof = true;
    bool atBof = true;

    int editRow = -1;
    QList<QVariant> buffer;
    std::vector<std::unique_ptr<Dataset>> bufferChildren;

    bool insertsRefused = false;
    bool building = false;
    std::function<bool(Dataset&)> beforePost;

    std::vector<std::unique_ptr<LocateIndex>> indexes;
    std::vector<std::unique_ptr<Dataset>> emptyChildren;

    QString label() const { return name.isEmpty() ? QStringLiteral("(sem nome)") : name; }

    void requireActive() const {
        if (!active)
            throw DataError(QStringLiteral("O conjunto de dados \"%1\" está fechado").arg(label()));
    }

    int requireField(const QString& field) const {
        const int index = findField(fields, field);
        if (index < 0)
            throw FieldNotFound(field, name);
        return index;
    }

    bool filterInForce() const { return filtered && !filter.isBlank(); }
    int size() const { return viewAll ? static_cast<int>(rows.size()) : static_cast<int>(view.size()); }
    int physical(int p) const { return viewAll ? p : view[static_cast<size_t>(p)]; }
    bool hasCurrent() const { return size() > 0; }
    int currentRow() const { return hasCurrent() ? physical(pos) : -1; }
    bool editing() const { return state == State::Edit || state == State::Insert; }

    bool accepts(int row) const {
        return !filterInForce() || filter.accepts(rows[static_cast<size_t>(row)].values);
    }

    void rebuildView() {
        view.clear();
        viewAll = !filterInForce();
        if (!viewAll)
            for (int r = 0; r < static_cast<int>(rows.size()); ++r)
                if (filter.accepts(rows[static_cast<size_t>(r)].values))
                    view.push_back(r);
    }

    void moveFirst() {
        pos = 0;
        atBof = true;
        atEof = size() == 0;
    }

    // Position in the view of a record the view holds.
    int positionOf(int row) const {
        if (viewAll)
            return row;
        return static_cast<int>(std::lower_bound(view.begin(), view.end(), row) - view.begin());
    }

    // The child dataset of a nested field, sharing the field's definitions (checked when this
    // dataset's fields were declared, so taken as they are).
    std::unique_ptr<Dataset> makeChild(const FieldDef& field) const {
        auto child = std::make_unique<Dataset>();
        child->d->fields = field.childFields();
        child->d->fieldsDeclared = !child->d->fields.isEmpty();
        child->setName(name.isEmpty() ? field.name : name + QLatin1Char('.') + field.name);
        child->createDataset();
        return child;
    }

    // The child dataset of a nested field in a set of children, made on first use.
    Dataset& childIn(std::vector<std::unique_ptr<Dataset>>& children, size_t fieldIndex) const {
        if (children.size() <= fieldIndex)
            children.resize(static_cast<size_t>(fields.size()));
        std::unique_ptr<Dataset>& child = children[fieldIndex];
        if (!child)
            child = makeChild(fields[static_cast<qsizetype>(fieldIndex)]);
        return *child;
    }

    // Makes the given fields and records the content, in Browse state on the first record.
    void install(QList<FieldDef> newFields, std::vector<Row> newRows, int newPending, Filter boundFilter) {
        fields = std::move(newFields);
        rows = std::move(newRows);
        pending = newPending;
        filter = std::move(boundFilter);
        active = true;
        state = State::Browse;
        editRow = -1;
        buffer.clear();
        bufferChildren.clear();
        indexes.clear();
        emptyChildren.clear();
        rebuildView();
        moveFirst();
    }

    Filter filterFor(const QList<FieldDef>& newFields) const {
        Filter f = filter;
        f.bind(newFields);
        return f;
    }

    LocateIndex& indexOn(const std::vector<int>& keyFields) {
        for (auto& index : indexes)
            if (index->fields() == keyFields)
                return *index;
        auto index = std::make_unique<LocateIndex>(keyFields);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            index->add(r, index->rowHash(rows[static_cast<size_t>(r)].values));
        indexes.push_back(std::move(index));
        return *indexes.back();
    }

    // The first record of the view whose key equals the values, or -1.
    int find(const QStringList& columns, const QVariantList& values) {
        if (columns.size() != values.size())
            throw DataError(QStringLiteral("Localizar em \"%1\": %2 campos e %3 valores")
                                .arg(label())
                                .arg(columns.size())
                                .arg(values.size()));
        std::vector<int> keyFields;
        QList<QVariant> sought;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const int f = requireField(columns[i].trimmed());
            keyFields.push_back(f);
            try {
                sought.append(toFieldValue(fields[f], values[i]));
            } catch (const ConversionError&) {
                return -1;  // a value the column cannot hold equals no record
            }
        }
        const std::vector<int>* candidates = indexOn(keyFields).candidates(LocateIndex::keyHash(sought));
        if (!candidates)
            return -1;
        for (int r : *candidates) {
            const QList<QVariant>& rowValues = rows[static_cast<size_t>(r)].values;
            bool same = true;
            for (size_t k = 0; k < keyFields.size() && same; ++k)
                same = sameValue(rowValues[keyFields[k]], sought[static_cast<qsizetype>(k)]);
            if (same && accepts(r))
                return r;
        }
        return -1;
    }

    void reindex(int row, const QList<QVariant>& oldValues, const QList<QVariant>& newValues,
                 const std::vector<bool>& changed) {
        for (auto& index : indexes) {
            const bool touched = std::any_of(index->fields().begin(), index->fields().end(),
                                             [&](int f) { return changed[static_cast<size_t>(f)]; });
            if (!touched)
                continue;
            index->remove(row, index->rowHash(oldValues));
            index->add(row, index->rowHash(newValues));
        }
    }
};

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

// ---- structure

void Dataset::setFields(QList<FieldDef> fields) {
    if (d->active)
        throw DataError(QStringLiteral("Os campos de \"%1\" só mudam com ele fechado").arg(d->label()));
    checkUniqueNames(fields, d->label());
    d->fields = std::move(fields);
    d->fieldsDeclared = !d->fields.isEmpty();
}

const QList<FieldDef>& Dataset::fields() const {
    return d->fields;
}
int Dataset::fieldCount() const {
    return static_cast<int>(d->fields.size());
}
int Dataset::fieldIndex(const QString& name) const {
    return findField(d->fields, name);
}
bool Dataset::hasField(const QString& name) const {
    return fieldIndex(name) >= 0;
}
int Dataset::requireField(const QString& name) const {
    return d->requireField(name);
}
const FieldDef& Dataset::field(const QString& name) const {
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
    QList<FieldDef> fields = d->fields;
    Filter f = d->filterFor(fields);
    d->install(std::move(fields), {}, 0, std::move(f));
}

void Dataset::loadResult(const db::Result& result) {
    QList<FieldDef> fields;
    std::vector<int> columnOf;
    const auto columnIndex = [&](const QString& name) {
        for (qsizetype c = 0; c < result.columns.size(); ++c)
            if (result.columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(c);
        return -1;
    };
    if (d->fieldsDeclared) {
        fields = d->fields;
        for (const FieldDef& f : fields) {
            const int c = columnIndex(f.name);
            if (c < 0)
                throw FieldNotFound(f.name, d->name);
            columnOf.push_back(c);
        }
    } else {
        for (qsizetype c = 0; c < result.columns.size(); ++c) {
            if (findField(fields, result.columns[c].name) >= 0)
                continue;  // a repeated name reads the first
            fields.append(fieldOfColumn(result.columns[c]));
            columnOf.push_back(static_cast<int>(c));
        }
    }
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(result.rows.size()));
    for (const db::Row& source : result.rows) {
        Row row;
        row.values.reserve(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int c = columnOf[static_cast<size_t>(i)];
            row.values.append(c < source.size() ? fitValue(fields[i], source[c]) : QVariant());
        }
        rows.push_back(std::move(row));
    }
    Filter f = d->filterFor(fields);
    d->install(std::move(fields), std::move(rows), 0, std::move(f));
}

void Dataset::loadFrom(Dataset&& source) {
    source.d->requireActive();
    if (source.d->editing())
        source.cancel();
    if (!d->fieldsDeclared) {
        QList<FieldDef> fields = source.d->fields;
        Filter f = d->filterFor(fields);
        const int pending = source.d->pending;
        std::vector<Row> rows = std::move(source.d->rows);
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
        if ((f.type == FieldType::Nested) != (source.d->fields[s].type == FieldType::Nested))
            throw DataError(QStringLiteral("Campo \"%1\" de \"%2\" não é do tipo esperado (%3)")
                                .arg(f.name, source.d->label(), fieldTypeName(f.type)));
        sourceOf.push_back(s);
    }
    std::vector<Row> rows;
    rows.reserve(source.d->rows.size());
    for (Row& s : source.d->rows) {
        Row row;
        row.change = s.change;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int si = sourceOf[static_cast<size_t>(i)];
            if (fields[i].type == FieldType::Nested) {
                row.values.append(QVariant());
                if (!s.original.isEmpty())
                    row.original.append(QVariant());
                continue;
            }
            row.values.append(fitValue(fields[i], s.values[si]));
            if (!s.original.isEmpty())
                row.original.append(fitValue(fields[i], s.original[si]));
        }
        if (hasNestedFields(fields) && !s.children.empty()) {
            row.children.resize(static_cast<size_t>(fields.size()));
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (fields[i].type == FieldType::Nested)
                    row.children[static_cast<size_t>(i)] =
                        std::move(s.children[static_cast<size_t>(sourceOf[static_cast<size_t>(i)])]);
        }
        rows.push_back(std::move(row));
    }
    Filter f = d->filterFor(fields);
    const int pending = source.d->pending;
    source.close();
    d->install(std::move(fields), std::move(rows), pending, std::move(f));
}

void Dataset::close() {
    d->rows.clear();
    d->view.clear();
    d->viewAll = true;
    d->indexes.clear();
    d->emptyChildren.clear();
    d->buffer.clear();
    d->bufferChildren.clear();
    d->editRow = -1;
    d->pending = 0;
    d->pos = 0;
    d->atEof = d->atBof = true;
    d->active = false;
    d->state = State::Inactive;
    if (!d->fieldsDeclared)
        d->fields.clear();
}

Dataset Dataset::fromResult(const db::Result& result, const QString& name) {
    Dataset dataset;
    dataset.setName(name);
    dataset.loadResult(result);
    return dataset;
}

// ---- navigation

void Dataset::first() {
    d->requireActive();
    if (d->editing() && !post())
        return;
    d->moveFirst();
}

void Dataset::next() {
    d->requireActive();
    if (d->editing() && !post())
        return;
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
    d->pos = std::max(0, d->size() - 1);
    d->atEof = true;
    d->atBof = d->size() == 0;
}

bool Dataset::eof() const {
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
    d->pos = std::clamp(recNo, 1, d->size()) - 1;
    d->atBof = d->atEof = false;
}

// ---- fields of the current record

QVariant Dataset::value(int fieldIndex) const {
    d->requireActive();
    if (fieldIndex < 0 || fieldIndex >= d->fields.size())
        throw DataError(
            QStringLiteral("Campo número %1 não existe em \"%2\"").arg(fieldIndex).arg(d->label()));
    if (d->editing())
        return d->buffer[fieldIndex];
    if (!d->hasCurrent())
        return {};
    return d->rows[static_cast<size_t>(d->currentRow())].values[fieldIndex];
}

QVariant Dataset::valueAt(int recNo, int fieldIndex) const {
    d->requireActive();
    if (recNo < 1 || recNo > d->size() || fieldIndex < 0 || fieldIndex >= d->fields.size())
        return {};
    const int row = d->physical(recNo - 1);
    if (d->state == State::Edit && row == d->editRow)
        return d->buffer[fieldIndex];
    return d->rows[static_cast<size_t>(row)].values[fieldIndex];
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
    if (f.readOnly && d->state == State::Edit)
        throw DataError(QStringLiteral("O campo \"%1\" não pode ser modificado").arg(f.name));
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
    if (d->state == State::Insert)
        return d->childIn(d->bufferChildren, index);
    if (!d->hasCurrent())
        return d->childIn(d->emptyChildren, index);
    return d->childIn(d->rows[static_cast<size_t>(d->currentRow())].children, index);
}

// ---- filter

void Dataset::setFilter(const QString& text) {
    Filter f = Filter::parse(text);
    if (!d->fields.isEmpty())
        f.bind(d->fields);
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
    return row < 0 ? QVariant() : d->rows[static_cast<size_t>(row)].values[result];
}

void Dataset::sortBy(const QStringList& columns) {
    d->requireActive();
    if (d->editing() && !post())
        return;
    std::vector<int> keys;
    for (const QString& c : columns)
        keys.push_back(d->requireField(c));
    std::stable_sort(d->rows.begin(), d->rows.end(), [&](const Row& a, const Row& b) {
        for (int k : keys) {
            const int c = compareValues(a.values[k], b.values[k]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    d->indexes.clear();
    d->rebuildView();
    d->moveFirst();
}

// ---- editing

bool Dataset::edit() {
    d->requireActive();
    if (d->editing())
        return true;
    if (!d->hasCurrent())
        return false;
    d->editRow = d->currentRow();
    d->buffer = d->rows[static_cast<size_t>(d->editRow)].values;
    d->state = State::Edit;
    return true;
}

bool Dataset::append() {
    d->requireActive();
    if (d->editing() && !post())
        return false;
    if (d->insertsRefused && !d->building)
        return false;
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
    if (d->beforePost && !d->beforePost(*this))
        return false;
    for (qsizetype i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].required && d->fields[i].type != FieldType::Nested && !d->buffer[i].isValid())
            // The dataset layer's own wording: the database error messages recognise it and tell
            // the user, in Portuguese, that the field is required.
            throw DataError(QStringLiteral("Field '%1' must have a value").arg(d->fields[i].name));

    if (d->state == State::Insert) {
        Row row;
        row.values = std::move(d->buffer);
        row.change = RowChange::Inserted;
        row.children = std::move(d->bufferChildren);
        const int r = static_cast<int>(d->rows.size());
        for (auto& index : d->indexes)
            index->add(r, index->rowHash(row.values));
        d->rows.push_back(std::move(row));
        ++d->pending;
        if (d->viewAll) {
            d->pos = r;
        } else if (d->filter.accepts(d->rows.back().values)) {
            d->view.push_back(r);
            d->pos = static_cast<int>(d->view.size()) - 1;
        }
    } else {
        Row& row = d->rows[static_cast<size_t>(d->editRow)];
        std::vector<bool> changed(static_cast<size_t>(d->fields.size()), false);
        bool any = false;
        for (qsizetype i = 0; i < d->fields.size(); ++i)
            if (!sameValue(row.values[i], d->buffer[i]))
                changed[static_cast<size_t>(i)] = any = true;
        if (any) {
            if (row.change == RowChange::Unchanged) {
                row.original = row.values;
                row.change = RowChange::Modified;
                ++d->pending;
            }
            d->reindex(d->editRow, row.values, d->buffer, changed);
            row.values = std::move(d->buffer);
            if (!d->viewAll && !d->filter.accepts(row.values)) {
                // The record no longer passes the filter: it leaves the view and the next one
                // becomes current.
                d->view.erase(d->view.begin() + d->pos);
                if (d->pos >= static_cast<int>(d->view.size())) {
                    d->pos = std::max(0, static_cast<int>(d->view.size()) - 1);
                    d->atEof = true;
                }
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
void Dataset::setBuilding(bool building) {
    d->building = building;
}
bool Dataset::isBuilding() const {
    return d->building;
}
void Dataset::setBeforePost(std::function<bool(Dataset&)> check) {
    d->beforePost = std::move(check);
}

// ---- change log

int Dataset::pendingChanges() const {
    return d->pending;
}

RowChange Dataset::rowChange() const {
    if (!d->active || !d->hasCurrent())
        return RowChange::Unchanged;
    return d->rows[static_cast<size_t>(d->currentRow())].change;
}

QVariant Dataset::originalValue(const QString& field) const {
    d->requireActive();
    const int i = d->requireField(field);
    if (d->state == State::Insert || !d->hasCurrent())
        return {};
    const Row& row = d->rows[static_cast<size_t>(d->currentRow())];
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
    cancel();
    std::vector<Row> kept;
    kept.reserve(d->rows.size());
    for (Row& row : d->rows) {
        if (row.change == RowChange::Inserted)
            continue;
        if (row.change == RowChange::Modified) {
            row.values = std::move(row.original);
            row.original.clear();
            row.change = RowChange::Unchanged;
        }
        kept.push_back(std::move(row));
    }
    d->rows = std::move(kept);
    d->pending = 0;
    d->indexes.clear();
    d->rebuildView();
    d->moveFirst();
}

void Dataset::mergeChangeLog() {
    for (Row& row : d->rows) {
        row.original.clear();
        row.change = RowChange::Unchanged;
    }
    d->pending = 0;
}

// ---- every record

int Dataset::rowCount() const {
    return static_cast<int>(d->rows.size());
}

const QList<QVariant>& Dataset::rowValues(int row) const {
    return d->rows.at(static_cast<size_t>(row)).values;
}

const QList<QVariant>& Dataset::rowOriginalValues(int row) const {
    const Row& r = d->rows.at(static_cast<size_t>(row));
    return r.change == RowChange::Modified ? r.original : r.values;
}

RowChange Dataset::rowChange(int row) const {
    return d->rows.at(static_cast<size_t>(row)).change;
}

const Dataset& Dataset::rowNested(int row, int fieldIndex) const {
    if (fieldIndex < 0 || fieldIndex >= d->fields.size() || d->fields[fieldIndex].type != FieldType::Nested)
        throw DataError(
            QStringLiteral("Campo número %1 de \"%2\" não contém registros").arg(fieldIndex).arg(d->label()));
    return d->childIn(d->rows.at(static_cast<size_t>(row)).children, static_cast<size_t>(fieldIndex));
}

Dataset& Dataset::rowNested(int row, int fieldIndex) {
    return const_cast<Dataset&>(std::as_const(*this).rowNested(row, fieldIndex));
}

int Dataset::addStoredRow(const QList<QVariant>& values) {
    d->requireActive();
    if (d->editing())
        cancel();
    Row row;
    row.values.reserve(d->fields.size());
    for (qsizetype i = 0; i < d->fields.size(); ++i) {
        const bool present = i < values.size() && d->fields[i].type != FieldType::Nested;
        row.values.append(present ? fitValue(d->fields[i], values[i]) : QVariant());
    }
    const int r = static_cast<int>(d->rows.size());
    for (auto& index : d->indexes)
        index->add(r, index->rowHash(row.values));
    d->rows.push_back(std::move(row));
    if (!d->viewAll && d->filter.accepts(d->rows.back().values))
        d->view.push_back(r);
    if (d->rows.size() == 1 || (!d->viewAll && d->view.size() == 1))
        d->atEof = false;
    return r;
}

void Dataset::acceptRowChange(int row) {
    Row& r = d->rows.at(static_cast<size_t>(row));
    if (r.change == RowChange::Unchanged)
        return;
    r.original.clear();
    r.change = RowChange::Unchanged;
    --d->pending;
}

}  // namespace lrf::dataset
