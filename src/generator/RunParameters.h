#pragma once

#include <QString>

namespace lrf::generator {

// What one generation run works on, fixed before it starts.
struct RunParameters {
    int bimester = 1;      // 1 to 6
    QString firstMonth;    // "01", "03", … "11"
    QString secondMonth;   // "02", "04", … "12"
    QString exerciseYear;  // `MEXER` of the client record
    int entityCode = 0;    // 0: every entity
    QString outputFolder;  // where "lrfcapturacontas.xml" is written

    // The two months of a bimester as two-digit texts.
    static QString firstMonthOf(int bimester) {
        return QStringLiteral("%1").arg(2 * bimester - 1, 2, 10, QLatin1Char('0'));
    }
    static QString secondMonthOf(int bimester) {
        return QStringLiteral("%1").arg(2 * bimester, 2, 10, QLatin1Char('0'));
    }
};

}  // namespace lrf::generator
