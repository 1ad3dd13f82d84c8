#pragma once

#include <QString>

namespace lrf::cli {

// A complete local installation for trying the program: configuration, the exercise
// database and the previous one (embedded engine), the table definitions and the
// manual-entry files, all under one directory.
struct SampleOptions {
    QString directory;
    int year = 2009;
    // How many times the ledger rows are present (1 to kMaximumScale): a benchmark database
    // whose realised figures are scale times those of the sample, with the same budgets.
    int scale = 1;
};

inline constexpr int kMaximumScale = 1000;

// Paths of what was created, for the caller's report.
struct SampleInstallation {
    QString iniFile;
    QString currentDatabase;
    QString previousDatabase;
    QString tableDefinitions;
    QString dataDirectory;
};

// Throws lrf::Error with a Portuguese message when the directory already holds an
// installation or anything cannot be created.
SampleInstallation createSampleInstallation(const SampleOptions& options);

}  // namespace lrf::cli
