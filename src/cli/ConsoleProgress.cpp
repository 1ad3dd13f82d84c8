#include "cli/ConsoleProgress.h"

#include <unistd.h>
#include <QDateTime>
#include <QTextStream>

#include "cli/Commands.h"
#include "common/TerminationSignals.h"

namespace lrf::cli {

ConsoleProgress::ConsoleProgress() : terminal_(::isatty(STDERR_FILENO) == 1) {
    termination::clear();
    termination::own();
}

ConsoleProgress::~ConsoleProgress() {
    termination::release();
    if (terminal_)
        QTextStream(stderr) << "\r\033[K";
}

void ConsoleProgress::setProgress(int level, int value, int maximum) {
    if (level == 0)
        cadastros_ = {value, maximum};
}

void ConsoleProgress::setStatus(int level, const QString& text) {
    if (level <= 1)
        status_ = text;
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
    if (!termination::takeRequest())
        return false;
    interrupted_ = true;
    return true;
}

bool ConsoleProgress::cancelPending() const {
    return termination::requested();
}

bool ConsoleProgress::interrupted() const {
    return interrupted_ || termination::receivedSignal() != 0;
}

int ConsoleProgress::interruptedStatus() const {
    const int signal = termination::receivedSignal();
    return signal != 0 ? termination::exitStatusFor(signal) : kInterrupted;
}

}  // namespace lrf::cli
