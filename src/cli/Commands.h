#pragma once

#include <QStringList>

namespace lrf::cli {

// Exit codes of the command line, as the help and the README list them.
enum ExitCode {
    kSuccess = 0,
    kFailure = 1,
    kRefused = 2,        // a usage mistake, or a run its checks refuse
    kDeclined = 3,       // a question answered no (chart-load without --yes)
    kInterrupted = 130,  // SIGINT; SIGTERM gives 143
};

// `lrf COMMAND ...` with the arguments after the program name; returns the exit code.
int runCommand(const QStringList& arguments);

// Whether the command draws (the report as PDF, a chart) and so needs a graphical application
// object (the chart's graphics scene needs QApplication).
bool needsGraphics(const QStringList& arguments);

// The program's help (`lrf --help`): usage, description, commands, exit codes, examples.
QString programHelp();

}  // namespace lrf::cli
