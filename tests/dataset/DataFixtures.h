#pragma once

#include <QStringList>
#include <QVariantList>

#include "dataset/Dataset.h"

namespace lrf::test {

// A dataset holding the given records, unchanged, positioned on the first.
inline dataset::Dataset makeDataset(const QList<dataset::FieldDef>& fields, const QList<QVariantList>& rows,
                                    const QString& name = QStringLiteral("fixture")) {
    dataset::Dataset dataset(fields);
    dataset.setName(name);
    dataset.createDataset();
    for (const QVariantList& row : rows)
        dataset.addStoredRow(row);
    dataset.first();
    return dataset;
}

// The records of the view, each as its fields' texts joined by "/", in view order.
inline QStringList viewLabels(dataset::Dataset& dataset, const QStringList& fields) {
    QStringList labels;
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        QStringList parts;
        for (const QString& f : fields)
            parts.append(dataset.asText(f));
        labels.append(parts.join(QLatin1Char('/')));
    }
    return labels;
}

}  // namespace lrf::test
