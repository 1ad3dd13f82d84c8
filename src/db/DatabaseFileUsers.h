#pragma once

#include <QString>
#include <QStringList>

namespace lrf::db {

// The other programs of this machine that hold a database file open through the engine (its lock
// on the file), as "name (processo PID, conta ACCOUNT)"; empty when none is known. A server's
// clients are not seen, only the server itself.
QStringList programsUsingFile(const QString& path);

}  // namespace lrf::db
