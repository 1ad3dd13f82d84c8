#pragma once

// Internal to lrf_db: what the engine reports when a call fails, as the rest of the program
// sees it.

#include <QString>

#include "db/FirebirdApi.h"

namespace lrf::db::detail {

// The engine's own error text, lines as Firebird formats them.
QString formatStatus(Firebird::IUtil* util, Firebird::IStatus* status);

}  // namespace lrf::db::detail
