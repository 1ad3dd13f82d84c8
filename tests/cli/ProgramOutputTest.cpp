/*
 * Runs the built lrf generate on the suite's shared sample installation and checks what it writes
 * on standard error. Through a pipe, progress comes as plain lines "[mm:ss] [done/total] ..." with
 * no carriage returns or escape codes, followed by the success message on a line of its own. On a
 * pseudo-terminal the frames overwrite one another on one line, and with --quiet only the closing
 * messages remain. A last test renders a generated document with view --pdf in an environment
 * without XDG_RUNTIME_DIR and expects an empty standard error.
 */
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "ChildProcess.h"
#include "SampleSuite.h"
#include "TempDir.h"
#include "cli/SampleInstallation.h"

namespace lrf::cli {
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The built `lrf` with its standard error in a pipe, as a log, cron or CI sees it.
ProgramRun runProgram(const QStringList& arguments,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess lrf;
    lrf.setProcessEnvironment(environment);
    lrf.start(test::builtProgram(QStringLiteral("lrf")), arguments);
    // The wait is capped at 300000 ms, five minutes; a run still going by then fails the test.
    EXPECT_TRUE(lrf.waitForFinished(300000));
    return {lrf.exitCode(), QString::fromUtf8(lrf.readAllStandardOutput()),
            QString::fromUtf8(lrf.readAllStandardError())};
}

class ProgramOutputTest : public test::SampleSuite<> {
protected:
    // Arguments for entity 1, bimester 2 of the shared installation, written into out. The folder
    // is created first, before the arguments are returned.
    static QStringList generate(const QString& out) {
        QDir().mkpath(out);
        return {QStringLiteral("generate"), QStringLiteral("--ini"), installation->iniFile,
                QStringLiteral("--entity"), QStringLiteral("1"),     QStringLiteral("--bimester"),
                QStringLiteral("2"),        QStringLiteral("--out"), out};
    }
};

TEST_F(ProgramOutputTest, GenerateLogsPlainLinesUpToTheCountersEndThenTheMessage) {
    const ProgramRun run = runProgram(generate(temp->file(QStringLiteral("log"))));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QLatin1Char('\r'))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QLatin1Char('\033'))) << run.err.toStdString();
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A progress frame: elapsed minutes and seconds, then the counter as done/total, then text.
    // The two counter numbers are captured so that the last frame can be checked for done equal to
    // total, as in [12/12].
    static const QRegularExpression frame(QStringLiteral("^\\[\\d\\d:\\d\\d\\] \\[(\\d+)/(\\d+)\\] \\S"));
    qsizetype last = -1;
    int frames = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (frame.match(lines[i]).hasMatch()) {
            ++frames;
            last = i;
        }
    EXPECT_GE(frames, 10) << "a line per cadastro";
    ASSERT_GE(last, 0);
    const QRegularExpressionMatch end = frame.match(lines[last]);
    EXPECT_EQ(end.captured(1), end.captured(2))
        << "the counter reaches its end: " << lines[last].toStdString();
    // The closing message is a line of its own, after the progress.
    ASSERT_LT(last + 1, lines.size());
    EXPECT_EQ(lines[last + 1], QStringLiteral("OK: Arquivo XML Gerado com Sucesso!!!"))
        << run.err.toStdString();
}

// The built `lrf` with its standard error on a pseudo-terminal, as in a user's shell: what the
// terminal received, and the exit status.
std::pair<QByteArray, int> runOnTerminal(const QStringList& arguments) {
    QList<QByteArray> bytes{test::builtProgram(QStringLiteral("lrf")).toLocal8Bit()};
    for (const QString& argument : arguments)
        bytes.append(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int terminal = -1;
    // forkpty puts the child's standard streams on the slave side of a new pseudo-terminal and
    // hands the parent the master in terminal, so the program sees a terminal as it would in a
    // shell.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    // Only in the child: if execv returns, the program could not be started, and _exit(127) ends
    // the child without running the test process's exit handlers. The caller then sees status 127.
    if (child == 0) {
        ::execv(argv.front(), argv.data());
        ::_exit(127);
    }
    QByteArray received;
    char buffer[4096];
    // Read until the child closes its side (EIO once it has ended).
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        received.append(buffer, got);
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status, so -1 is returned instead.
    return {received, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(ProgramOutputTest, OnATerminalTheLineUpdatesAndTheMessageStartsALineOfItsOwn) {
    const auto [screen, status] = runOnTerminal(generate(temp->file(QStringLiteral("terminal"))));
    ASSERT_EQ(status, 0) << screen.toStdString();
    // Each new frame is preceded by a carriage return and the erase-to-end-of-line sequence, so it
    // overwrites the previous frame in place.
    EXPECT_TRUE(screen.contains("\r\033[K[")) << "frames replace each other";
    // The last frame shows the counter at its end and ends its line; the message follows.
    static const QRegularExpression end(
        QStringLiteral("\\[(\\d+)/\\1\\] [^\\r\\n]*\\r?\\nOK: Arquivo XML Gerado com Sucesso!!!"));
    // The back-reference \1 requires both counter numbers to be equal. The \r? accepts the
    // terminal turning each newline into a carriage return plus a newline.
    EXPECT_TRUE(end.match(QString::fromUtf8(screen)).hasMatch()) << screen.toStdString();
}

TEST_F(ProgramOutputTest, QuietLeavesOnlyTheMessages) {
    const ProgramRun run =
        runProgram(generate(temp->file(QStringLiteral("quiet"))) << QStringLiteral("--quiet"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Exact text: with --quiet no progress is left, only the success message, the path of the
    // written lrfcapturacontas.xml and the reminder, each ending in a newline.
    EXPECT_EQ(
        run.err,
        QStringLiteral("OK: Arquivo XML Gerado com Sucesso!!!\n"
                       "Arquivo gerado: %1\n"
                       "OK: Antes da importação efetue a conferência das informações!!!\n")
            .arg(QDir(temp->file(QStringLiteral("quiet"))).filePath(QStringLiteral("lrfcapturacontas.xml"))));
}

// Drawing a PDF makes Qt note a missing XDG_RUNTIME_DIR; that note is not the user's business.
TEST_F(ProgramOutputTest, QtsOwnWarningsAreNotPrinted) {
    const QString out = temp->file(QStringLiteral("pdf"));
    // A quiet generate first writes the XML that view then reads.
    ASSERT_EQ(runProgram(generate(out) << QStringLiteral("--quiet")).exitCode, 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString pdf = temp->file(QStringLiteral("tipo.pdf"));
    const ProgramRun run = runProgram(
        {QStringLiteral("view"), out + QStringLiteral("/lrfcapturacontas.xml"), QStringLiteral("--tipo"),
         QStringLiteral("0"), QStringLiteral("--pdf"), pdf, QStringLiteral("--ini"), installation->iniFile},
        environment);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    // Standard output carries only the PDF's path and a newline.
    EXPECT_EQ(run.out, pdf + QLatin1Char('\n'));
}

}  // namespace
}  // namespace lrf::cli
