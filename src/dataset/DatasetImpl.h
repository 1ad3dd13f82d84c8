#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "dataset/DataError.h"
#include "dataset/Dataset.h"
#include "dataset/Filter.h"
#include "dataset/RecordStore.h"

namespace lrf::dataset {

// Inside the dataset engine only. The state behind a Dataset: its fields, the record store with
// the change log, and the cursor over the store (the filter's view, the position in it, the edit
// buffer, the insert policy).
struct Dataset::Impl {
    QString name;
    QList<FieldDef> fields;
    bool fieldsDeclared = false;
    bool active = false;
    State state = State::Inactive;
    RecordStore store;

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
    int size() const { return viewAll ? store.size() : static_cast<int>(view.size()); }
    int physical(int p) const { return viewAll ? p : view[static_cast<size_t>(p)]; }
    bool hasCurrent() const { return size() > 0; }
    int currentRow() const { return hasCurrent() ? physical(pos) : -1; }
    bool editing() const { return state == State::Edit || state == State::Insert; }

    bool accepts(int row) const { return !filterInForce() || filter.accepts(store.values(row)); }

    void rebuildView() {
        view.clear();
        viewAll = !filterInForce();
        if (!viewAll)
            for (int r = 0; r < store.size(); ++r)
                if (filter.accepts(store.values(r)))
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
    void install(QList<FieldDef> newFields, std::vector<StoredRecord> records, int pending,
                 Filter boundFilter) {
        fields = std::move(newFields);
        store.assign(std::move(records), pending);
        filter = std::move(boundFilter);
        active = true;
        state = State::Browse;
        editRow = -1;
        buffer.clear();
        bufferChildren.clear();
        emptyChildren.clear();
        rebuildView();
        moveFirst();
    }

    Filter filterFor(const QList<FieldDef>& newFields) const {
        Filter f = filter;
        f.bind(newFields);
        return f;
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
        return store.find(keyFields, sought, [this](int r) { return accepts(r); });
    }
};

}  // namespace lrf::dataset
