#pragma once

#include <QPair>

#include "classify/Classification.h"

namespace lrf::classify {

// Expense allocations (`DESDIS`, `CdsDesdis`): their court account is their economic category,
// and health allocations (function "10") get their court group and code from it.
class ExpenseClassification : public Classification {
public:
    ExpenseClassification();

    const AllocationTable& table() const override { return table_; }
    const QList<dataset::GridColumn>& columns() const override { return columns_; }
    CellColour cellColour(const RowFields& row, const QString& columnTitle,
                          const CourtChart& chart) const override;
    std::optional<LookupRequest> lookupFor(int keyCode, const RowFields& row) const override;
    RowOutcome classifyCurrent(dataset::Dataset& rows, const CourtChart& chart) const override;

    // The health court group and code of an allocation; none outside function "10" or when no
    // health rule applies.
    static std::optional<QPair<QString, QString>> healthCode(const RowFields& row);

private:
    AllocationTable table_;
    QList<dataset::GridColumn> columns_;
};

}  // namespace lrf::classify
