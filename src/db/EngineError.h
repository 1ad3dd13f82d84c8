#pragma once

// Internal to lrf_db: what the engine reports when a call fails, as the rest of the program
// sees it.

#include <QString>

#include "db/DbError.h"
#include "db/FirebirdApi.h"

namespace lrf::db {

class ClientLibrary;

namespace detail {

// The engine's own error text, lines as Firebird formats them.
QString formatStatus(Firebird::IUtil* util, Firebird::IStatus* status);

// The conditions of a status vector, in order.
QList<EngineCondition> conditionsOf(const intptr_t* errors);

// The error for a failed call: the engine's text (followed by the addition, when given), its
// conditions and its SQLSTATE.
DbError engineError(const ClientLibrary& library, Firebird::IStatus* status, const QString& addition = {});

// Whether the failure ended the attachment (the server shut it down or disconnected it).
bool endsAttachment(const DbError& error);

}  // namespace detail

}  // namespace lrf::db
