#include "classify/RowFields.h"

#include "dataset/Dataset.h"

namespace lrf::classify {

QString RowFields::text(const QString& field) const {
    if (row_ < 0)
        return dataset_.asText(field);
    return dataset::valueAsText(dataset_.rowValues(row_)[dataset_.requireField(field)]);
}

double RowFields::number(const QString& field) const {
    if (row_ < 0)
        return dataset_.asDouble(field);
    return dataset::valueAsDouble(dataset_.rowValues(row_)[dataset_.requireField(field)], field);
}

}  // namespace lrf::classify
