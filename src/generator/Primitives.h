#pragma once

#include <QString>

#include "db/SqlText.h"

namespace lrf::generator {

// A figure as written into a `dados` value: first rounded to ten-thousandths, then to
// hundredths, both with ties to even; "." separator, no grouping, "-" for negatives, at least
// one digit before the point, a rounded zero without sign (1234.5 -> "1234.50", 0.135 -> "0.14").
// Throws lrf::Error for a value that is not a number or infinite.
QString formatFigure(double figure);

// "31", "30", "29" or "28" for month "01".."12" in the year; empty for any other month text.
// Throws lrf::Error when the month is "02" and the year is not an integer.
QString lastDayOfMonth(const QString& month, const QString& year);

// The last day of the month as written into queries: "28.02.2009".
QString monthEndDate(const QString& month, const QString& year);

// The first day of the month as written into queries: "01.03.2009".
QString firstDayDate(const QString& month, const QString& year);

// Empty for entity 0 (all entities); otherwise prefix + the code in decimal + "'",
// e.g. entityFilter(" and b.empresa = '", 3) == " and b.empresa = '3'".
QString entityFilter(const QString& prefix, int entityCode);

// Every value concatenated into a figure statement goes through the database layer's quoting.
using db::sqlQuote;

}  // namespace lrf::generator
