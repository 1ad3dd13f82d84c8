#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace lrf::dataset {

// Display patterns of amounts: grouped thousands and two decimals, the second with "-" before
// negatives.
inline const QString kMoneyPattern = QStringLiteral("#,0.00");
inline const QString kSignedMoneyPattern = QStringLiteral("#,0.00;-#,0.00");

// One column of a grid over a dataset field, as the classification rules and the manual-entry
// annexes declare it and every window shows it. A column is read-only unless declared editable,
// and even then only while its window edits.
struct GridColumn {
    QString field;
    // The heading; the classification's colour checks find their columns by it.
    QString title;
    bool editable = false;
    // kMoneyPattern, kSignedMoneyPattern or empty: the value as stored.
    QString displayPattern = {};
    // Turns a typed text into the value to store, throwing lrf::Error with the reason when the
    // text is refused; empty: the field's own conversion.
    std::function<QVariant(const QString&)> typedValue = {};
};

}  // namespace lrf::dataset
