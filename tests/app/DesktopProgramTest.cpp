#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "BuildInfo.h"
#include "ChildProcess.h"
#include "TempDir.h"
#include "cli/SampleInstallation.h"

namespace lrf::app {
namespace {

constexpr int kDeadlineMs = 120000;

struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

// The built lrf-gui with the arguments, in an environment where screen names the Qt platform
// (empty: none at all, as on a build machine or over a plain terminal).
Finished runDesktop(const QStringList& arguments, const QString& screen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (!screen.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), screen);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(test::builtProgram(QStringLiteral("lrf-gui")), arguments);
    EXPECT_TRUE(program.waitForFinished(kDeadlineMs)) << "lrf-gui " << arguments.join(' ').toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

// What the manual page is made of: without any screen the help and the version are printed on
// the standard output, and the program ends with 0.
TEST(DesktopProgram, HelpAndVersionNeedNoScreen) {
    const Finished help = runDesktop({QStringLiteral("--help")}, {});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--quit-after-startup"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--ini <ARQUIVO>"))) << help.out.toStdString();

    const Finished version = runDesktop({QStringLiteral("--version")}, {});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("lrf-gui %1\n").arg(QLatin1String(build::kVersion)));
}

TEST(DesktopProgram, RefusesAnUnknownOptionWithStatus2) {
    const Finished refused =
        runDesktop({QStringLiteral("--inni"), QStringLiteral("x.ini")}, QStringLiteral("offscreen"));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("inni"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty());
}

// How an installation is checked from a script: the start-up runs as the user would see it,
// then the program ends by itself. The court chart is loaded first, as the first start would
// ask to.
TEST(DesktopProgram, QuitAfterStartupEndsWithZeroOnTheSample) {
    test::TempDir temp;
    const cli::SampleInstallation installation =
        cli::createSampleInstallation({temp.file(QStringLiteral("vorn")), 2009});
    QProcess chartLoad;
    chartLoad.start(test::builtProgram(QStringLiteral("lrf")),
                    {QStringLiteral("chart-load"), QStringLiteral("--ini"), installation.iniFile,
                     QStringLiteral("--yes")});
    ASSERT_TRUE(chartLoad.waitForFinished(kDeadlineMs));
    ASSERT_EQ(chartLoad.exitCode(), 0) << chartLoad.readAllStandardError().toStdString();

    const Finished started =
        runDesktop({QStringLiteral("--ini"), installation.iniFile, QStringLiteral("--quit-after-startup")},
                   QStringLiteral("offscreen"));
    EXPECT_EQ(started.exitCode, 0) << started.err.toStdString();
}

}  // namespace
}  // namespace lrf::app
