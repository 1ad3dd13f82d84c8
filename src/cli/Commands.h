#pragma once

#include <QStringList>

namespace lrf::cli {

// Exit codes of the command line.
enum ExitCode { kSuccess = 0, kFailure = 1, kRefused = 2, kInterrupted = 130 };

// `lrf VERB ...` with the arguments after the program name; returns the exit code.
int runCommand(const QStringList& arguments);

// Whether the command draws (the report as PDF, a chart) and so needs a graphical application
// object (the chart's graphics scene needs QApplication).
bool needsGraphics(const QStringList& arguments);

}  // namespace lrf::cli
