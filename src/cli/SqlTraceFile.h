#pragma once

#include <QFile>
#include <QString>

#include "config/DatabaseLocations.h"

namespace lrf::cli {

// The statement trace of `lrf generate --trace-sql FILE`: every statement sent, in order, each
// after a comment line with its exercise database ("atual" or "anterior") and its time, and
// ended by ";", so that the file can be replayed with isql.
class SqlTraceFile {
public:
    // Throws lrf::Error when the file cannot be created.
    explicit SqlTraceFile(const QString& path);

    void record(config::ExerciseDatabase database, const QString& sql, qint64 nanoseconds);

private:
    QFile file_;
};

}  // namespace lrf::cli
