#include "exercise/DatabaseLock.h"

#include "config/DatabaseLocations.h"
#include "db/Database.h"

namespace lrf::exercise {

DatabaseLockRecord readDatabaseLock(const config::Settings& settings) {
    // One snapshot of the configuration for the path and the library.
    const config::IniFile ini = settings.read();
    const QString database = config::databasePath(config::pathSettingsFrom(ini),
                                                  config::ExerciseDatabase::Current, config::kNativeFlavour);
    // Without a configured library the lock check uses the client that the previous exercise's
    // connection falls back to ("fbclient.dll" on Windows), not the current one's.
    const QString library =
        config::clientLibrary(ini.value(config::keys::kSection, config::keys::kClientLibrary),
                              config::ExerciseDatabase::Previous, config::kNativeFlavour);

    db::Connection connection(library);
    db::ConnectionSettings parameters;
    parameters.database = database;
    parameters.user = settings.databaseUser();
    parameters.password = settings.databasePassword();
    parameters.role = QStringLiteral("RoleName");
    parameters.dialect = 3;
    connection.open(parameters);  // the connection closes when it goes, also after a failure

    const db::Result result =
        connection.query(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
    DatabaseLockRecord lock;
    if (!result.rows.isEmpty()) {
        const db::Row& row = result.rows.first();
        lock.bloqBanco = row.value(0).toString();
        lock.bloqNome = row.value(1).toString();
        lock.bloqMsg = row.value(2).toString();
    }
    connection.close();
    return lock;
}

DatabaseLockReader databaseLockReader(config::Settings settings) {
    return [settings = std::move(settings)] { return readDatabaseLock(settings); };
}

}  // namespace lrf::exercise
