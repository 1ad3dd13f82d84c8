#pragma once

#include <QString>

namespace lrf::dataset {
class Dataset;
}  // namespace lrf::dataset

namespace lrf::classify {

// Read access to one allocation for the rules: a stored record of the dataset (the grid paints
// records whatever the current one is) or the current record with its pending edits. A null
// reads as "" or 0, as the grids show it.
class RowFields {
public:
    RowFields(const dataset::Dataset& dataset, int row) : dataset_(dataset), row_(row) {}
    static RowFields current(const dataset::Dataset& dataset) { return RowFields(dataset, -1); }

    QString text(const QString& field) const;
    double number(const QString& field) const;
    // The first `count` characters of a text field.
    QString prefix(const QString& field, int count) const { return text(field).left(count); }
    bool isBlank(const QString& field) const { return text(field).trimmed().isEmpty(); }

private:
    const dataset::Dataset& dataset_;
    int row_;
};

}  // namespace lrf::classify
