#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace lrf::app {

// What the program prints instead of starting: its help or version (exit status 0, on the
// standard output) or why an argument was refused (2, on the standard error).
struct TerminalAnswer {
    QString text;
    int exitStatus = 0;
};

// What the desktop program takes from its command line.
struct GuiCommandLine {
    QString iniFile;                // --ini FILE or --ini=FILE; empty: Vorn.ini beside the program
    bool showPackageInfo = false;   // the second argument is exactly "design"
    bool quitAfterStartup = false;  // --quit-after-startup: ends after start-up, 0 when it completed
    std::optional<TerminalAnswer> answer;
};

// arguments as QCoreApplication::arguments() gives them, the program first (an application
// object must exist: the help names the program by it). The "second argument" counts the
// arguments after the program, leaving out the options: "lrf-gui x design" and
// "lrf-gui --ini f.ini x design" show the package information, "lrf-gui design" does not.
GuiCommandLine parseGuiCommandLine(const QStringList& arguments);

}  // namespace lrf::app
