#pragma once

#include <QString>
#include <QVariant>

namespace lrf::dataset {
class Dataset;
}  // namespace lrf::dataset

namespace lrf::classify {

// Read access to one allocation for the rules: a stored record of the dataset, a record of the
// dataset's view as the grid paints it (the record in edit with its pending values, and without
// moving the current record, which would post that edit), or the current record with its pending
// edits. A null reads as "" or 0, as the grids show it.
class RowFields {
public:
    RowFields(const dataset::Dataset& dataset, int row) : dataset_(dataset), row_(row) {}
    static RowFields current(const dataset::Dataset& dataset) { return RowFields(dataset, -1); }
    // The record at a position of the view, 1-based as Dataset::recNo().
    static RowFields inView(const dataset::Dataset& dataset, int recNo) {
        RowFields fields(dataset, recNo);
        fields.inView_ = true;
        return fields;
    }

    QString text(const QString& field) const;
    double number(const QString& field) const;
    // The first `count` characters of a text field.
    QString prefix(const QString& field, int count) const { return text(field).left(count); }
    bool isBlank(const QString& field) const { return text(field).trimmed().isEmpty(); }

private:
    QVariant value(const QString& field) const;

    const dataset::Dataset& dataset_;
    int row_;
    bool inView_ = false;
};

}  // namespace lrf::classify
