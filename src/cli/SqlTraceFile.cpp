#include "cli/SqlTraceFile.h"

#include "common/Error.h"

namespace lrf::cli {

SqlTraceFile::SqlTraceFile(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw Error(
            QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(path, file_.errorString()));
}

void SqlTraceFile::record(config::ExerciseDatabase database, const QString& sql, qint64 nanoseconds) {
    const QString which =
        database == config::ExerciseDatabase::Current ? QStringLiteral("atual") : QStringLiteral("anterior");
    const QString entry = QStringLiteral("-- %1 %2 ms\n%3;\n")
                              .arg(which, QString::number(double(nanoseconds) / 1e6, 'f', 3), sql);
    // The trace is written as the run goes, so that an interrupted run still shows what it sent.
    file_.write(entry.toUtf8());
    file_.flush();
}

}  // namespace lrf::cli
