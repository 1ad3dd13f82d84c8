#pragma once

#include <QPair>

#include "classify/Classification.h"

namespace lrf::classify {

// Revenue allocations (`RECDIS`, `CdsRecdis`): their court account comes from the
// municipality's revenue code, their court group and code from the revenue type.
class RevenueClassification : public Classification {
public:
    RevenueClassification();

    const AllocationTable& table() const override { return table_; }
    const QList<dataset::GridColumn>& columns() const override { return columns_; }
    CellColour cellColour(const RowFields& row, const QString& columnTitle,
                          const CourtChart& chart) const override;
    std::optional<LookupRequest> lookupFor(int keyCode, const RowFields& row) const override;
    RowOutcome classifyCurrent(dataset::Dataset& rows, const CourtChart& chart) const override;

    // The first court account tried for a revenue code: its digits without dots, padded with
    // zeros on the right to eight, written digit.digit.pair.pair.pair ("1112.02" -> 1.1.12.02.00).
    static QString accountCandidate(const QString& revenueCode);
    // The court group and code the rules give the allocation; none when no rule applies.
    static std::optional<QPair<QString, QString>> courtCode(const RowFields& row);

private:
    AllocationTable table_;
    QList<dataset::GridColumn> columns_;
};

}  // namespace lrf::classify
