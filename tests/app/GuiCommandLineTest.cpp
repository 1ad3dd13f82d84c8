/*
 * Checks parseGuiCommandLine on argument lists that start with the program name. The tests cover
 * where "design" switches on the package information, how --ini is read in both its forms and
 * --quit-after-startup beside them, and which arguments produce an answer (help, version or a
 * refusal with status 2) instead of a start-up.
 */
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "app/GuiCommandLine.h"

namespace lrf::app {
namespace {

TEST(GuiCommandLineTest, PackageInformationOnlyWhenTheSecondArgumentIsDesign) {
    struct Case {
        QStringList arguments;  // after the program
        bool showPackageInfo;
        QString iniFile;
    };
    // Options and their values are not counted as arguments: "--ini /etc/Vorn.ini x design" leaves
    // x and design, so design is second and counts. "--ini /etc/Vorn.ini design" leaves design
    // first, so it does not.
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
        // The parser gets the whole argv, so the program name is put in front of each case's
        // arguments.
        const GuiCommandLine line = parseGuiCommandLine(QStringList{"lrf-gui"} + c.arguments);
        EXPECT_EQ(line.showPackageInfo, c.showPackageInfo);
        EXPECT_EQ(line.iniFile, c.iniFile);
        // None of these arguments asks for help or version or is refused, so there is no answer
        // and the program would start.
        EXPECT_FALSE(line.answer);
    }
}

TEST(GuiCommandLineTest, QuitAfterStartupIsAnOptionBesideTheOthers) {
    const GuiCommandLine line =
        parseGuiCommandLine({"lrf-gui", "--quit-after-startup", "--ini=/srv/Vorn.ini", "x", "design"});
    EXPECT_TRUE(line.quitAfterStartup);
    EXPECT_TRUE(line.showPackageInfo);
    EXPECT_EQ(line.iniFile, "/srv/Vorn.ini");
    // The flag is off unless the option is given.
    EXPECT_FALSE(parseGuiCommandLine({"lrf-gui", "--ini", "/srv/Vorn.ini"}).quitAfterStartup);
}

// Help and version end the program on the standard output; a refused argument names itself on
// the standard error, with status 2 as the command line's usage errors.
TEST(GuiCommandLineTest, AnswersHelpVersionAndRefusedArgumentsInsteadOfStarting) {
    struct Case {
        QStringList arguments;
        int exitStatus;
        QStringList textHolds;
    };
    const QString version = QStringLiteral("lrf-gui %1\n").arg(QLatin1String(build::kVersion));
    const QList<Case> cases{
        {{"--help"}, 0, {"--ini <ARQUIVO>", "--quit-after-startup", "--version", "Vorn.ini"}},
        {{"-h"}, 0, {"--ini <ARQUIVO>"}},
        {{"--ini", "f.ini", "--help"}, 0, {"--quit-after-startup"}},
        {{"--version"}, 0, {version}},
        {{"-v"}, 0, {version}},
        {{"--inni", "f.ini"}, 2, {"inni", "lrf-gui --help"}},
        {{"--ini"}, 2, {"ini", "lrf-gui --help"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const GuiCommandLine line = parseGuiCommandLine(QStringList{"lrf-gui"} + c.arguments);
        // ASSERT, because the answer is dereferenced just below.
        ASSERT_TRUE(line.answer);
        EXPECT_EQ(line.answer->exitStatus, c.exitStatus);
        for (const QString& part : c.textHolds)
            EXPECT_TRUE(line.answer->text.contains(part)) << line.answer->text.toStdString();
    }
    // The version answer is exactly the name, the version and a newline, with nothing more.
    EXPECT_EQ(parseGuiCommandLine({"lrf-gui", "--version"}).answer->text, version);
}

}  // namespace
}  // namespace lrf::app
