/*
 * Writes standard error through a Console that knows whether it is a terminal and how wide it is.
 * On a terminal, progress frames overwrite one line using a carriage return and clear-line code,
 * and each message first closes that line. elapsedText formats durations for the frames.
 */
#include "cli/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <QFile>

namespace lrf::cli {
namespace {

// Clears the terminal line the cursor is on.
const QString kClearLine = QStringLiteral("\r\033[K");

}  // namespace

Console::Console(QIODevice& device, bool terminal, int width)
    : device_(device), terminal_(terminal), width_(width) {}

Console& Console::standardError() {
    // The file lives outside the lambda, so the Console's reference to it stays valid.
    // DontCloseHandle leaves descriptor 2 open, and Unbuffered sends each write at once.
    static QFile file;
    static Console console = [] {
        file.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
        winsize size{};
        // When ioctl fails, as on a pipe or file, or reports zero columns, the width falls back to
        // 80.
        const bool sized = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
        return Console(file, ::isatty(STDERR_FILENO) == 1, sized ? size.ws_col : 80);
    }();
    return console;
}

void Console::printLine(const QString& text) {
    closeProgress();
    write(text + QLatin1Char('\n'));
}

void Console::printProgress(const QString& text, bool complete) {
    if (!terminal_) {
        write(text + QLatin1Char('\n'));
        return;
    }
    // The frame is cut to one column short of the width so it never wraps. For example, 80 columns
    // allow 79 characters, and a wrapped line could not be cleared by the next frame.
    write(kClearLine + text.left(width_ - 1));
    lineShown_ = true;
    lineComplete_ = complete;
}

void Console::closeProgress() {
    if (!lineShown_)
        return;
    // A complete frame stays on screen by ending its line; an incomplete one is erased.
    write(lineComplete_ ? QStringLiteral("\n") : kClearLine);
    lineShown_ = false;
}

void Console::write(const QString& text) {
    device_.write(text.toUtf8());
}

// For example, 65000 ms gives "01:05", and 3725000 ms (3725 s) gives "1:02:05". Minutes are taken
// modulo 60 once hours appear.
QString elapsedText(qint64 milliseconds) {
    const qint64 seconds = milliseconds / 1000;
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return seconds >= 3600 ? QStringLiteral("%1:").arg(seconds / 3600) + minutesAndSeconds
                           : minutesAndSeconds;
}

}  // namespace lrf::cli
