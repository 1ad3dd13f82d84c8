#pragma once

#include <QTextStream>

#include "compare/DocumentComparison.h"

namespace lrf::compare {

// For the accountant: both documents named, then conta by conta the figures that differ (A, B
// and B minus A in the Brazilian form) and the elements only one document has, then a count.
void writeComparisonText(const Comparison& comparison, QTextStream& out);

// For scripts: one line of column names, then one tab-separated line per difference, figures as
// the documents write them.
void writeComparisonTsv(const Comparison& comparison, QTextStream& out);

}  // namespace lrf::compare
