#pragma once

#include <QString>

namespace lrf::db {

// Doubles every single quote, so that a value concatenated between quotes into SQL text
// stays one literal.
QString sqlQuote(const QString& text);

}  // namespace lrf::db
