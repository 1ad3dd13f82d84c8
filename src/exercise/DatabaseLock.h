#pragma once

#include "config/Settings.h"
#include "exercise/DatabaseErrorMessages.h"

namespace lrf::exercise {

// The maintenance lock of the client record, read over a connection of its own to the current
// exercise's database (the same path and client-library rules as `Conexao`; without a configured
// "DLL" the platform's Firebird client), so that the check works even when the data module's
// connection is the one in trouble. Runs "SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI",
// keeps the first row and closes the connection, whatever happened. Throws lrf::Error (or
// db::DbError) for any failure; an empty CADCLI gives empty texts.
DatabaseLockRecord readDatabaseLock(const config::Settings& settings);

// The reader that the classification windows hand to the database error messages.
DatabaseLockReader databaseLockReader(config::Settings settings);

}  // namespace lrf::exercise
