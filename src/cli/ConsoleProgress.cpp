#include "cli/ConsoleProgress.h"

#include <QDateTime>
#include <QTextStream>
#include <csignal>
#include <unistd.h>

namespace lrf::cli {
namespace {

volatile std::sig_atomic_t cancelRequested = 0;

extern "C" void onInterrupt(int) { cancelRequested = 1; }

}  // namespace

ConsoleProgress::ConsoleProgress() : terminal_(::isatty(STDERR_FILENO) == 1) {
    cancelRequested = 0;
    std::signal(SIGINT, onInterrupt);
}

ConsoleProgress::~ConsoleProgress() {
    std::signal(SIGINT, SIG_DFL);
    if (terminal_) QTextStream(stderr) << "\r\033[K";
}

void ConsoleProgress::setProgress(int level, int value, int maximum) {
    if (level == 0) cadastros_ = {value, maximum};
}

void ConsoleProgress::setStatus(int level, const QString& text) {
    if (level <= 1) status_ = text;
}

void ConsoleProgress::keepAlive() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (terminal_ && now - lastDraw_ >= 100) {
        lastDraw_ = now;
        draw();
    }
}

void ConsoleProgress::draw() {
    QTextStream err(stderr);
    err << "\r\033[K[" << cadastros_[0] << '/' << cadastros_[1] << "] " << status_.left(70);
    err.flush();
}

bool ConsoleProgress::takeCancelRequest() {
    if (!cancelRequested) return false;
    cancelRequested = 0;
    interrupted_ = true;
    return true;
}

}  // namespace lrf::cli
