#include "classify/Classification.h"

#include "classify/CourtChart.h"
#include "data/Dataset.h"
#include "db/Database.h"

namespace lrf::classify {

data::Dataset AllocationTable::createDataset() const {
    data::Dataset dataset(fields);
    dataset.setName(datasetName);
    // The windows only edit existing allocations.
    dataset.setInsertsRefused(true);
    return dataset;
}

void AllocationTable::load(data::Dataset& dataset, db::Connection& connection) const {
    const db::Result result = connection.query(statement);
    dataset.close();
    dataset.loadResult(result);
}

std::optional<QString> searchByZeroing(QString candidate, const CourtChart& chart) {
    for (qsizetype p = candidate.size() - 1; p >= 0; --p) {
        if (candidate[p] == QLatin1Char('.'))
            continue;
        if (chart.containsAccount(QString(), candidate))
            return candidate;
        candidate[p] = QLatin1Char('0');
    }
    return std::nullopt;
}

}  // namespace lrf::classify

#include "classify/RowFields.h"

namespace lrf::classify {

CellColour accountColour(const RowFields& row, const QString& filter, const CourtChart& chart) {
    if (row.isBlank(kCourtAccount))
        return CellColour::Grey;
    return chart.containsAccount(filter, row.text(kCourtAccount)) ? CellColour::Base : CellColour::Red;
}

CellColour pairColour(const RowFields& row, const QString& blankField, const QString& filter,
                      const CourtChart& chart, CellColour blankColour) {
    if (row.isBlank(blankField))
        return blankColour;
    return chart.containsPair(filter, row.text(kCourtGroup), row.text(kCourtCode)) ? CellColour::Base
                                                                                   : CellColour::Red;
}

}  // namespace lrf::classify
