#pragma once

// Internal to lrf_db: the Firebird client library, loaded once per name and kept for the
// whole process (a client library starts threads of its own and cannot be unloaded safely).

#include "db/FirebirdApi.h"

#include <QString>

namespace lrf::db {

class ClientLibrary {
public:
    // Throws ClientLibraryMissing when the library cannot be loaded or is not a Firebird client.
    static ClientLibrary& load(const QString& name);

    const QString& name() const { return name_; }
    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const { return util_; }

    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

private:
    ClientLibrary(QString name, Firebird::IMaster* master);

    QString name_;
    Firebird::IMaster* master_;
    Firebird::IUtil* util_;
};

}  // namespace lrf::db
