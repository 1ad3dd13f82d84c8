/*
 * Escapes text for SQL literals: it's becomes it''s.
 */
#include "db/SqlText.h"

namespace lrf::db {

QString sqlQuote(const QString& text) {
    QString quoted = text;
    return quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

}  // namespace lrf::db
