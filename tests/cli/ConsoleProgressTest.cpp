/*
 * Tests that console progress prints plain timestamped lines to a log and one self-replacing line
 * to a terminal, keeps messages on lines of their own, prints nothing but messages when quiet, and
 * turns SIGINT into a cancel request. Most tests drive a ConsoleProgress over a Console that
 * writes into an in-memory QBuffer, so the exact bytes can be compared. consoleText runs a
 * generation-shaped sequence of calls and returns the text. The progress object lives in an inner
 * scope, so the buffer is read only after that object has finished.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>
#include <csignal>

#include "cli/Console.h"
#include "cli/ConsoleMessages.h"
#include "cli/ConsoleProgress.h"

namespace lrf::cli {
namespace {

// A run as the document assembly reports it: cadastros counted at level 0, each named, opcoes
// at level 1, the interface kept alive between contas; then the closing message.
void generationLikeRun(ConsoleProgress& progress, MessageSink& messages, int cadastros) {
    // The counter starts at zero of the total before any step, so the first frame shows [0/N].
    progress.setProgress(0, 0, cadastros);
    for (int cadastro = 1; cadastro <= cadastros; ++cadastro) {
        progress.setStatus(0, QStringLiteral("Cadastro %1").arg(cadastro));
        progress.setStatus(1, QStringLiteral("Opção"));
        progress.keepAlive();
        // The counter is raised only after the step's statuses are set. With 16 cadastros, step 1
        // is shown with [0/16], and this last call of the loop brings the counter to [16/16].
        progress.setProgress(0, cadastro, cadastros);
    }
    messages.inform(QStringLiteral("OK"), QStringLiteral("Arquivo XML Gerado com Sucesso!!!"),
                    MessageIcon::Information);
}

// The third Console argument is the width, 60 here; the terminal test checks that no frame is
// wider than 59 columns. With quiet set, only messages should reach the device.
QString consoleText(bool terminal, bool quiet, int cadastros = 16) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    Console console(device, terminal, 60);
    ConsoleMessages messages(console);
    {
        ConsoleProgress progress(console, quiet);
        generationLikeRun(progress, messages, cadastros);
    }
    return QString::fromUtf8(device.data());
}

// With 16 cadastros the log holds 16 step lines, one more line when the counter reaches 16/16, and
// the closing message: 18 lines. The level-1 status "Opção" never shows in a log line, because the
// pattern ends at the cadastro number.
TEST(ConsoleProgress, ALogGetsPlainLinesPerStepAndTheCounterAtItsEnd) {
    const QString log = consoleText(false, false);
    EXPECT_FALSE(log.contains(QLatin1Char('\r')));
    EXPECT_FALSE(log.contains(QLatin1Char('\033')));
    const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression frame(
        QStringLiteral("^\\[\\d\\d:\\d\\d\\] \\[(\\d+)/16\\] Cadastro (\\d+)$"));
    ASSERT_EQ(lines.size(), 16 + 1 + 1) << log.toStdString();
    for (int step = 0; step < 16; ++step) {
        const QRegularExpressionMatch match = frame.match(lines[step]);
        ASSERT_TRUE(match.hasMatch()) << lines[step].toStdString();
        EXPECT_EQ(match.captured(1).toInt(), step) << "the count done when the step begins";
        EXPECT_EQ(match.captured(2).toInt(), step + 1);
    }
    EXPECT_TRUE(frame.match(lines[16]).hasMatch());
    // lines[16] comes from the final setProgress(0, 16, 16), which adds a frame without a new
    // status.
    EXPECT_TRUE(lines[16].contains(QStringLiteral("[16/16] Cadastro 16"))) << "the counter reaches its end";
    EXPECT_EQ(lines[17], QStringLiteral("OK: Arquivo XML Gerado com Sucesso!!!"));
}

// The item text set with setItem goes between the time and the counter on every frame that
// follows.
TEST(ConsoleProgress, TheItemOfAListStandsBeforeTheCounter) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    Console console(device, false, 60);
    {
        ConsoleProgress progress(console);
        progress.setItem(QStringLiteral("Documento 2 de 24 (entidade 0, bimestre 2)"));
        progress.setProgress(0, 0, 16);
        progress.setStatus(0, QStringLiteral("Receitas"));
    }
    EXPECT_TRUE(
        QString::fromUtf8(device.data())
            .endsWith(QStringLiteral("] Documento 2 de 24 (entidade 0, bimestre 2) [0/16] Receitas\n")))
        << device.data().toStdString();
}

// There are 1001 updates out of 1000. The status gives the first line at row 0, then a line every
// 50 rows (50, 100, … 1000) gives 20 more, for 21 in all.
TEST(ConsoleProgress, ALongCounterIsLoggedByTwentiethsNotByRow) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    Console console(device, false);
    {
        ConsoleProgress progress(console);
        progress.setStatus(0, QStringLiteral("Classificando"));
        for (int row = 0; row <= 1000; ++row)
            progress.setProgress(0, row, 1000);
    }
    const QStringList lines = QString::fromUtf8(device.data()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The step, then every 50 rows up to 1000/1000.
    EXPECT_EQ(lines.size(), 1 + 20) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("[1000/1000] Classificando")))
        << lines.last().toStdString();
}

// On a terminal each frame starts with a carriage return and the erase-to-end-of-line escape. The
// level-1 status is shown after the level-0 status with " - " between them.
TEST(ConsoleProgress, OnATerminalOneLineIsReplacedAndClearedBeforeAMessage) {
    const QString screen = consoleText(true, false);
    // Frames replace each other on one line: the cursor goes back and the line is cleared.
    static const QRegularExpression firstFrame(QStringLiteral("^\r\033\\[K\\[\\d\\d:\\d\\d\\] \\[0/16\\] "));
    EXPECT_TRUE(firstFrame.match(screen).hasMatch()) << screen.toStdString();
    // The last frame shows the counter at its end and stays as a line of its own, so the message
    // starts a line and is never glued to the progress.
    EXPECT_TRUE(screen.endsWith(
        QStringLiteral("[16/16] Cadastro 16 - Opção\nOK: Arquivo XML Gerado com Sucesso!!!\n")))
        << screen.toStdString();
    // Splitting on the reset sequence gives one frame per piece. Only the text before the first
    // newline is measured, since the last frame is followed by the message.
    for (const QString& frame : screen.split(QStringLiteral("\r\033[K")))
        EXPECT_LE(frame.section(QLatin1Char('\n'), 0, 0).size(), 59) << "no frame wider than the terminal";
}

// Here the message arrives while the line is still being replaced, not after the run has ended.
TEST(ConsoleProgress, AMessageDuringTheRunClearsTheUnfinishedLine) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    Console console(device, true);
    ConsoleMessages messages(console);
    {
        ConsoleProgress progress(console);
        progress.setStatus(0, QStringLiteral("Receitas"));
        progress.setProgress(0, 1, 4);
        messages.inform(QStringLiteral("Atenção"), QStringLiteral("Aviso"), MessageIcon::Warning);
    }
    // (A second frame may come between, when the machine is slow; the message still clears it.)
    const QString screen = QString::fromUtf8(device.data());
    // The first frame is written at once, with no newline before it.
    EXPECT_TRUE(screen.startsWith(QStringLiteral("\r\033[K["))) << screen.toStdString();
    // The message begins with the reset sequence, which erases the unfinished frame instead of
    // ending it with a newline.
    EXPECT_TRUE(screen.endsWith(QStringLiteral("] Receitas\r\033[KAtenção: Aviso\n")))
        << screen.toStdString();
}

// Both terminal and log modes are checked, and in each only the closing message remains.
TEST(ConsoleProgress, QuietShowsTheMessagesOnly) {
    for (const bool terminal : {true, false})
        EXPECT_EQ(consoleText(terminal, true), QStringLiteral("OK: Arquivo XML Gerado com Sucesso!!!\n"))
            << terminal;
}

TEST(ConsoleProgress, CtrlCBecomesACancelRequestTakenOnce) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    Console console(device, false);
    ConsoleProgress progress(console);
    EXPECT_FALSE(progress.cancelPending());
    EXPECT_FALSE(progress.takeCancelRequest());
    // std::raise runs the signal handler before it returns, so the next check sees the request
    // without waiting. cancelPending only looks at the request, takeCancelRequest consumes it, and
    // interrupted stays true after the request is consumed.
    std::raise(SIGINT);
    EXPECT_TRUE(progress.cancelPending());
    EXPECT_TRUE(progress.cancelPending()) << "a peek leaves the request to the cancel check";
    EXPECT_TRUE(progress.takeCancelRequest());
    EXPECT_FALSE(progress.cancelPending());
    EXPECT_FALSE(progress.takeCancelRequest()) << "the cancel check clears the request";
    EXPECT_TRUE(progress.interrupted());
    EXPECT_THROW(
        {
            std::raise(SIGINT);
            progress.cancelCheck();
        },
        Cancelled);
}

}  // namespace
}  // namespace lrf::cli
