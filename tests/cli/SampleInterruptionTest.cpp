#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>

#include "ChildProcess.h"
#include "TempDir.h"

namespace lrf::cli {
namespace {

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

// Waits until the process has written text on its standard error (a log: not a terminal).
bool waitForError(QProcess& process, const QByteArray& text, QByteArray& seen, int timeoutMs = 120000) {
    process.setReadChannel(QProcess::StandardError);
    const QDeadlineTimer deadline(timeoutMs);
    while (!seen.contains(text)) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        seen += process.readAllStandardError();
    }
    return true;
}

// `lrf sample` stopped by Ctrl-C while it copies the ledger (scale 100) takes away what it created,
// and only that, and says so: a second attempt then finds nothing in its way.
TEST(SampleInterruption, CtrlCRemovesWhatTheAttemptCreatedAndOnlyThat) {
    struct Case {
        const char* what;
        bool folderExisted;
    };
    for (const Case& c : {Case{"new folder", false}, Case{"folder that held a file", true}}) {
        SCOPED_TRACE(c.what);
        const test::TempDir temp;
        const QString folder = temp.file(QStringLiteral("vorn"));
        if (c.folderExisted) {
            QDir().mkpath(folder);
            QFile kept(folder + QStringLiteral("/notas.txt"));
            ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
            kept.write("do usuário");
        }
        const QStringList before = c.folderExisted ? entriesOf(folder) : QStringList();

        QProcess lrf;
        lrf.start(test::builtProgram(QStringLiteral("lrf")),
                  {QStringLiteral("sample"), folder, QStringLiteral("--scale"), QStringLiteral("100")});
        ASSERT_TRUE(lrf.waitForStarted());
        QByteArray errors;
        // The log line of the first database's ledger copies: files and a database are there now.
        ASSERT_TRUE(waitForError(lrf, "VORN2009.FDB: lançamentos 100 vezes", errors)) << errors.toStdString();
        ASSERT_GE(test::signalAndWait(lrf, SIGINT, 60000), 0) << "still running after the signal";
        errors += lrf.readAllStandardError();

        EXPECT_EQ(lrf.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(lrf.exitCode(), 130) << errors.toStdString();
        EXPECT_TRUE(errors.contains("Instalação incompleta removida (só o que esta execução criou): "))
            << errors.toStdString();
        EXPECT_FALSE(errors.contains('\r')) << "a log has no progress line control codes";
        EXPECT_EQ(lrf.readAllStandardOutput(), QByteArray());
        if (c.folderExisted)
            EXPECT_EQ(entriesOf(folder), before);
        else
            EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

}  // namespace
}  // namespace lrf::cli
