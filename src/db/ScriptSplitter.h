#pragma once

#include <QString>
#include <QStringList>

namespace lrf::db {

// Splits an SQL script the way isql reads it: statements end at the terminator (";" until a
// `SET TERM X ;` changes it, so that procedure bodies can hold ";"), text inside quotes never
// ends a statement, `--` and /* */ comments are dropped, blank statements are skipped and the
// SET TERM commands themselves are consumed. A last statement without a terminator is kept.
QStringList splitSqlScript(const QString& script);

}  // namespace lrf::db
