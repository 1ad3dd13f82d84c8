#pragma once

#include <QString>
#include <QStringList>

namespace lrf::app {

// What the desktop program takes from its command line.
struct GuiCommandLine {
    QString iniFile;               // --ini FILE or --ini=FILE; empty: Vorn.ini beside the program
    bool showPackageInfo = false;  // the second argument is exactly "design"
};

// arguments as QCoreApplication::arguments() gives them, the program first. The "second
// argument" counts the arguments after the program, leaving out the --ini option and its file:
// "lrf-gui x design" and "lrf-gui --ini f.ini x design" show the package information,
// "lrf-gui design" does not.
GuiCommandLine parseGuiCommandLine(const QStringList& arguments);

}  // namespace lrf::app
