/*
 * Reads one field of an allocation for the rules. The row number and the view flag choose the
 * source: the current record, a position of the dataset's view, or a stored record.
 */
#include "classify/RowFields.h"

#include "dataset/Dataset.h"

namespace lrf::classify {

QVariant RowFields::value(const QString& field) const {
    const int index = dataset_.requireField(field);
    // Both sources are indexed by the field's position, which requireField gives.
    return inView_ ? dataset_.valueAt(row_, index) : dataset_.rowValues(row_)[index];
}

QString RowFields::text(const QString& field) const {
    // Row -1 marks the current record, which the dataset reads itself with its pending values.
    if (row_ < 0)
        return dataset_.asText(field);
    return dataset::valueAsText(value(field));
}

double RowFields::number(const QString& field) const {
    if (row_ < 0)
        return dataset_.asDouble(field);
    return dataset::valueAsDouble(value(field), field);
}

}  // namespace lrf::classify
