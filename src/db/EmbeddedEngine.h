#pragma once

// Internal to lrf_db: the surroundings the embedded engine starts in.

#include <QString>

namespace lrf::db::detail {

// Prepares, once per process and before the client library first starts, what the embedded
// engine reads from the environment:
//  - its lock folder (FIREBIRD_LOCK): one of this account's own, /tmp/lrf-firebird-<uid>/lock,
//    so that no other account's files stand in its way (SharedAccessGuard keeps two accounts
//    from sharing a file);
//  - its configuration root (FIREBIRD): /tmp/lrf-firebird-<uid>/conf, links to everything of
//    Debian's root but its firebird.conf, which includes Debian's and sets
//    ServerMode = SuperClassic, so that several programs of the account open one database file
//    together, sharing their locks in that folder; /etc/firebird is left as it is;
//  - a UTF-8 character set for the process's file names (LC_CTYPE), into which the engine turns
//    the UTF-8 paths it is given, whatever the locale the program was started under.
// Throws DbError when the account's folder exists but belongs to someone else.
void prepareEmbeddedEngine();

// The embedded engine's lock folder (valid after prepareEmbeddedEngine).
QString embeddedLockFolder();

}  // namespace lrf::db::detail
