/*
 * Creates test databases with a fixed client library, account and role. The constructor creates
 * the file inside its own TempDir, then runs the script only when it is non-empty.
 */
#include "TestDatabase.h"

namespace lrf::test {

QString testClientLibrary() {
    return QStringLiteral("libfbclient.so.2");
}

db::ConnectionSettings testConnectionSettings(const QString& databasePath) {
    db::ConnectionSettings settings;
    settings.database = databasePath;
    settings.user = QStringLiteral("QTRVORN8");
    settings.password = QStringLiteral("mlqz");
    settings.role = QStringLiteral("RoleName");
    return settings;
}

TestDatabase::TestDatabase(const QString& script, const QString& fileName)
    : path_(dir_.file(fileName)), connection_(std::make_unique<db::Connection>(testClientLibrary())) {
    connection_->createDatabase(settings());
    if (!script.isEmpty())
        connection_->executeScript(script);
}

}  // namespace lrf::test
