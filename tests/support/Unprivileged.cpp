/*
 * When the process runs as root, this runs the current gtest test again as uid and gid 65534, the
 * account the header calls nobody. It starts this same binary under setpriv with a filter that
 * names only that test, then turns the child's end, exit code and output into expectations of the
 * parent test. The child gets a temporary home owned by that account, which QTemporaryDir removes
 * when the function returns.
 */
#include "Unprivileged.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace lrf::test {

bool reranUnprivileged() {
    if (::geteuid() != 0)
        return false;
    // The filter is "Suite.Name", so the child runs this one test; inside the child the effective
    // uid is not 0, so the call there returns false and the test body runs.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                     QString::fromUtf8(test->name()));
    QTemporaryDir home(QStringLiteral("/tmp/lrf-nobody-XXXXXX"));
    ::chown(QFile::encodeName(home.path()).constData(), 65534, 65534);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Merged channels put the child's stdout and stderr into the single output that the failure
    // messages below print.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + name});
    // Waits up to 240000 ms (four minutes). The output is read only after the wait, once the child
    // has ended or the wait has run out.
    const bool finished = child.waitForFinished(240000);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished) << "the run as nobody did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matched nothing would pass without running anything.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return true;
}

}  // namespace lrf::test
