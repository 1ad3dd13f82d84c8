#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "compare/DocumentComparison.h"
#include "viewer/DisplayTable.h"
#include "viewer/ViewerMenu.h"

namespace lrf::viewer {

// A cell of a tipo's table (row, column name) marked because the other document differs there,
// with what the other document has, as its tooltip says it.
using MarkedCell = std::pair<int, QString>;
using CellMarks = QHash<MarkedCell, QString>;

// The document shown compared with another one ("Comparar com…"): which cells of a tipo's table
// differ, and the summary line. The shown document is A, the other one B.
class ComparisonMarks {
public:
    void set(compare::Comparison comparison) { comparison_ = std::move(comparison), active_ = true; }
    void clear() { *this = {}; }
    bool isActive() const { return active_; }
    const compare::Comparison& comparison() const { return comparison_; }

    // The marks of the tipo at the menu position, on its display table: a changed figure shows
    // B's value; a figure, periodicidade or conta only in A says so; a figure or periodicidade
    // only in B is told on its conta's name.
    CellMarks marksFor(const TipoPosition& position, const DisplayTable& table) const;

    // "Comparado com …: N figuras diferentes (M células marcadas neste tipo); …", the count of
    // marks when a tipo is shown.
    QString summary(std::optional<qsizetype> markedInShownTipo) const;

private:
    compare::Comparison comparison_;
    bool active_ = false;
};

}  // namespace lrf::viewer
