#pragma once

#include "classify/Classification.h"
#include "classify/CommitmentReferences.h"

namespace lrf::classify {

// Unpaid commitments (restos a pagar, `DESPES` keyed by `PKEMP`): their court group and code
// come from the nature group and modality of their economic category and from the entity of
// their allocation. The two commitment sets differ in their fields and checks; this holds what
// they share: the colour checks of the functional code, the category and the court pair, and
// the automatic classification, each commitment written as soon as it is classified.
class CommitmentClassification : public Classification {
public:
    const AllocationTable& table() const override { return table_; }
    const QList<dataset::GridColumn>& columns() const override { return columns_; }
    CellColour cellColour(const RowFields& row, const QString& columnTitle,
                          const CourtChart& chart) const override;
    RowOutcome classifyCurrent(dataset::Dataset& rows, const CourtChart& chart) const override;
    void loadReferences(db::Connection& connection) override;
    AutomaticRunStyle automaticRunStyle() const override;

protected:
    // `functionalField` and `categoryField`: the commitment's functional code and economic
    // category, as this set names them.
    CommitmentClassification(AllocationTable table, QList<dataset::GridColumn> columns,
                             QString functionalField, QString categoryField);

    // The part of the court chart the commitment's group and code are checked against (blank:
    // the whole chart).
    virtual QString courtPairFilter(const RowFields& row) const = 0;
    const ProgrammeCodes& codes() const { return codes_; }

    // The F3 request: the court account list under `filter`, its group and code into the pair.
    static LookupRequest courtPairLookup(std::optional<QString> filter);

private:
    AllocationTable table_;
    QList<dataset::GridColumn> columns_;
    QString functionalField_;
    QString categoryField_;
    ProgrammeCodes codes_;
    EntityKinds entities_;
};

// Commitments of earlier exercises carried into the current database (`CdsEmpenho`): not
// annulled, on extra-budgetary allocations whose patrimonial code begins "3211". Their
// functional code (`CFPRO_ANT`) and category (`CATEC_ANT`) come from the exercise they were made
// in and can be corrected here; a functional code the code tables lack is refused on posting.
class CarriedCommitmentClassification final : public CommitmentClassification {
public:
    CarriedCommitmentClassification();

    std::optional<LookupRequest> lookupFor(int keyCode, const RowFields& row) const override;
    std::optional<QString> postRefusal(const RowFields& row) const override;
    // The entity's commitments are those on its "3211" allocations: "FICHA = a OR FICHA = b ...",
    // "FICHA = -1" when it has none.
    QString entityFilter(int entity, db::Connection& connection) const override;

protected:
    QString courtPairFilter(const RowFields& row) const override;
};

// Commitments of the current exercise listed as unpaid in `FRESPA` (`CdsRestosEx`): only their
// court group and code can change; the functional code is their allocation's.
class CurrentCommitmentClassification final : public CommitmentClassification {
public:
    CurrentCommitmentClassification();

    std::optional<LookupRequest> lookupFor(int keyCode, const RowFields& row) const override;

protected:
    QString courtPairFilter(const RowFields& row) const override;
};

}  // namespace lrf::classify
