/*
 * Holds the court chart rows in a dataset and answers whether an account number, optionally within
 * a group, passes a filter text. The constructor indexes the rows by the text of NUM_CONTABIL, so
 * a search visits only the rows carrying that number. Each filter text is parsed and bound to the
 * chart's fields on first use and then kept in filters_, so repeated colour checks reuse it.
 * containsAccount and containsPair both go through contains; the pair search also compares CODTIPO
 * with the group.
 */
#include "classify/CourtChart.h"

#include "dataset/Field.h"
#include "db/Database.h"

namespace lrf::classify {

namespace {

// Field layout shared by the empty default chart and by load, so the constructor finds CODTIPO and
// NUM_CONTABIL by name in either case.
QList<dataset::FieldDef> chartFields() {
    return {dataset::FieldDef::text(QStringLiteral("CODTIPO"), 5),
            dataset::FieldDef::text(QStringLiteral("NUM_CONTABIL"), 18),
            dataset::FieldDef::text(QStringLiteral("DESC_CONTABIL"), 150),
            dataset::FieldDef::text(QStringLiteral("TIPO"), 1)};
}

}  // namespace

// clang-format off
const QString CourtChart::kStatement = QStringLiteral(
    "SELECT A.*,B.TIPO FROM KARVO_CONPLA A INNER JOIN KARVO_TIPO B ON B.CODTIPO = A.CODTIPO");
// clang-format on

CourtChart::CourtChart() : CourtChart(dataset::Dataset(chartFields())) {}

CourtChart::CourtChart(dataset::Dataset rows) : rows_(std::move(rows)) {
    // An inactive dataset is created first, so a default-built chart has zero rows, an empty index
    // and every search returns false.
    if (!rows_.isActive())
        rows_.createDataset();
    rows_.setName(QStringLiteral("CdsTipo"));
    groupField_ = rows_.requireField(QStringLiteral("CODTIPO"));
    const int numberField = rows_.requireField(QStringLiteral("NUM_CONTABIL"));
    // Duplicate numbers are kept: each row index is appended, so a number present in groups 201
    // and 202 gives a two-entry list that containsPair narrows by group.
    for (int row = 0; row < rows_.rowCount(); ++row)
        byNumber_[dataset::valueAsText(rows_.rowValues(row)[numberField])].append(row);
}

CourtChart CourtChart::load(db::Connection& connection) {
    dataset::Dataset rows(chartFields());
    rows.loadResult(connection.query(kStatement));
    return CourtChart(std::move(rows));
}

// filters_ is mutable so const searches can fill the cache; a text seen before returns the stored,
// already bound filter.
const dataset::Filter& CourtChart::filterFor(const QString& text) const {
    auto found = filters_.find(text);
    if (found == filters_.end()) {
        dataset::Filter filter = dataset::Filter::parse(text);
        filter.bind(rows_.fields());
        found = filters_.insert(text, std::move(filter));
    }
    return *found;
}

bool CourtChart::contains(const QString& filter, const QString* group, const QString& number) const {
    // Without a row carrying the number the search ends here, before the filter text is parsed.
    const auto candidates = byNumber_.constFind(number);
    if (candidates == byNumber_.constEnd())
        return false;
    const dataset::Filter& accepted = filterFor(filter);
    for (int row : *candidates) {
        const QList<QVariant>& values = rows_.rowValues(row);
        // A null group skips this test; that is how containsAccount searches all groups.
        if (group && dataset::valueAsText(values[groupField_]) != *group)
            continue;
        if (accepted.accepts(values))
            return true;
    }
    return false;
}

bool CourtChart::containsAccount(const QString& filter, const QString& number) const {
    return contains(filter, nullptr, number);
}

bool CourtChart::containsPair(const QString& filter, const QString& group, const QString& number) const {
    return contains(filter, &group, number);
}

}  // namespace lrf::classify
