#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "common/RunObserver.h"

namespace lrf::cli {

// A complete installation for trying the program: configuration, the exercise database and
// the previous one, the table definitions and the manual-entry files, all under one directory.
// The databases open through the embedded engine, or through a database server.
struct SampleOptions {
    QString directory;
    int year = 2009;
    // How many times the ledger rows are present (1 to kMaximumScale): a benchmark database
    // whose realised figures are scale times those of the sample, with the same budgets.
    int scale = 1;
    // The database server ("Servidor"); empty for a local installation. The server creates and
    // opens the databases under the same path as this machine sees them (the server runs here, or
    // mounts the folder at the same place), so the directory must be reachable by its account.
    QString server{};
    // Told, when creation fails or is interrupted, what was taken away again (the top-level paths
    // this attempt created; nothing that was there before).
    std::function<void(const QStringList& removed)> undone = {};
};

inline constexpr int kMaximumScale = 1000;

// Paths of what was created, for the caller's report.
struct SampleInstallation {
    QString iniFile;
    QString currentDatabase;  // as the program opens it ("server:path" for a server installation)
    QString previousDatabase;
    QString tableDefinitions;
    QString dataDirectory;
};

// Throws lrf::Error with a Portuguese message when the directory already holds an
// installation or anything cannot be created, and Cancelled when the observer's cancel check
// says so; either way nothing of the attempt is left. Level-0 progress counts the steps (the
// databases' structure, data and each copy of the ledger, then the files).
SampleInstallation createSampleInstallation(const SampleOptions& options, RunObserver& observer);
SampleInstallation createSampleInstallation(const SampleOptions& options);

}  // namespace lrf::cli
