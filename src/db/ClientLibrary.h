#pragma once

// Internal to lrf_db: the Firebird client library, loaded once per name and kept for the
// whole process (a client library starts threads of its own and cannot be unloaded safely).

#include "db/FirebirdApi.h"

#include <QString>
#include <cstdint>

namespace lrf::db {

class ClientLibrary {
public:
    // Throws ClientLibraryMissing when the library cannot be loaded or is not a Firebird client.
    static ClientLibrary& load(const QString& name);

    const QString& name() const { return name_; }
    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const { return util_; }
    // The SQLSTATE the client library gives a status vector (fb_sqlstate); empty when the
    // library has no such function.
    QString sqlState(const intptr_t* errors) const;

    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

private:
    using SqlStateEntry = void (*)(char*, const intptr_t*);

    ClientLibrary(QString name, Firebird::IMaster* master, SqlStateEntry sqlStateEntry);

    QString name_;
    Firebird::IMaster* master_;
    Firebird::IUtil* util_;
    SqlStateEntry sqlStateEntry_;
};

}  // namespace lrf::db
