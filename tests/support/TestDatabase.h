#pragma once

#include <QString>
#include <memory>

#include "TempDir.h"
#include "db/Database.h"

namespace lrf::test {

// The client library, account and role that the tests use with the embedded engine.
QString testClientLibrary();
db::ConnectionSettings testConnectionSettings(const QString& databasePath);

// A fresh embedded database file in a directory of its own (so that tests running at once never
// share one), with the optional script already run and a connection attached to it. The file
// is removed when the object goes.
class TestDatabase {
public:
    explicit TestDatabase(const QString& script = {}, const QString& fileName = QStringLiteral("test.fdb"));

    db::Connection& connection() { return *connection_; }
    const QString& path() const { return path_; }
    db::ConnectionSettings settings() const { return testConnectionSettings(path_); }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;  // declared first: it outlives the connection
    QString path_;
    std::unique_ptr<db::Connection> connection_;
};

}  // namespace lrf::test
