#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include "dataset/Dataset.h"
#include "dataset/Filter.h"

namespace lrf::db {
class Connection;
}

namespace lrf::classify {

// The court chart as the classification windows see it: every account of `KARVO_CONPLA` with
// the kind letter of its group (an account whose group is missing is not part of it). Loaded
// once, then searched in memory: an index on `NUM_CONTABIL` finds the few accounts with a
// number, and the filter texts of the colour checks and lookups, parsed once per text, decide
// which of them count.
class CourtChart {
public:
    // `CdsTipo`'s statement.
    static const QString kStatement;

    CourtChart();
    // The rows of kStatement (fields CODTIPO, NUM_CONTABIL, DESC_CONTABIL, TIPO).
    explicit CourtChart(dataset::Dataset rows);
    static CourtChart load(db::Connection& connection);

    // An account numbered `number` that the filter accepts (a blank filter: any account).
    bool containsAccount(const QString& filter, const QString& number) const;
    // An account of group `group` numbered `number` that the filter accepts.
    bool containsPair(const QString& filter, const QString& group, const QString& number) const;

    int size() const { return rows_.rowCount(); }
    const dataset::Dataset& rows() const { return rows_; }

private:
    const dataset::Filter& filterFor(const QString& text) const;
    bool contains(const QString& filter, const QString* group, const QString& number) const;

    dataset::Dataset rows_;
    int groupField_ = -1;
    QHash<QString, QVector<int>> byNumber_;
    mutable QHash<QString, dataset::Filter> filters_;
};

}  // namespace lrf::classify
