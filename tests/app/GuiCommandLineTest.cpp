#include <gtest/gtest.h>

#include "app/GuiCommandLine.h"

namespace lrf::app {
namespace {

TEST(GuiCommandLineTest, PackageInformationOnlyWhenTheSecondArgumentIsDesign) {
    struct Case {
        QStringList arguments;  // after the program
        bool showPackageInfo;
        QString iniFile;
    };
    const QList<Case> cases{
        {{}, false, {}},
        {{"design"}, false, {}},  // the first argument does not count
        {{"x", "design"}, true, {}},
        {{"x", "DESIGN"}, false, {}},  // case counts
        {{"x", "design2"}, false, {}},
        {{"x", "design", "y"}, true, {}},
        {{"--ini", "/etc/Vorn.ini", "x", "design"}, true, "/etc/Vorn.ini"},
        {{"x", "--ini", "/etc/Vorn.ini", "design"}, true, "/etc/Vorn.ini"},
        {{"--ini", "/etc/Vorn.ini", "design"}, false, "/etc/Vorn.ini"},
        {{"--ini=/srv/Vorn.ini"}, false, "/srv/Vorn.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const GuiCommandLine line = parseGuiCommandLine(QStringList{"lrf-gui"} + c.arguments);
        EXPECT_EQ(line.showPackageInfo, c.showPackageInfo);
        EXPECT_EQ(line.iniFile, c.iniFile);
    }
}

}  // namespace
}  // namespace lrf::app
