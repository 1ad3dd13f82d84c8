/*
 * Runs the lrf command line in this process and captures its exit code, stdout and stderr for a
 * test to check.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "cli/Commands.h"

namespace lrf::test {

// What `lrf` printed and returned, run in this process.
struct CommandRun {
    int exitCode;
    std::string out;
    std::string err;

    QString output() const { return QString::fromStdString(out); }
    QString errors() const { return QString::fromStdString(err); }
};

// Both streams are captured before the command runs and read back after it, stdout first.
inline CommandRun runCaptured(const QStringList& arguments) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int exitCode = cli::runCommand(arguments);
    std::string out = testing::internal::GetCapturedStdout();
    return {exitCode, out, testing::internal::GetCapturedStderr()};
}

}  // namespace lrf::test
