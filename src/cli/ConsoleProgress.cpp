/*
 * Reports a long operation's progress on the console. It owns the termination signals for its
 * whole lifetime and releases them, then closes the progress line, when destroyed. setProgress and
 * setStatus store the level-0 counter and step and the level-1 detail, then update decides whether
 * to draw. On a terminal it redraws at most every 100 ms; in a log it prints a line per step, per
 * twentieth of the counter and at its end. Cancel checks read the signal state through
 * termination.
 */
#include "cli/ConsoleProgress.h"

#include "cli/Commands.h"
#include "cli/Console.h"
#include "common/TerminationSignals.h"

namespace lrf::cli {
namespace {

// A terminal frame is redrawn at most this often (the end of the counter always).
constexpr qint64 kFrameMilliseconds = 100;

}  // namespace

ConsoleProgress::ConsoleProgress(Console& console, bool quiet) : console_(console), quiet_(quiet) {
    elapsed_.start();
    termination::clear();
    termination::own();
}

ConsoleProgress::~ConsoleProgress() {
    termination::release();
    console_.closeProgress();
}

void ConsoleProgress::setProgress(int level, int value, int maximum) {
    if (level != 0)
        return;
    // Only a real change of the counter counts as Counter, so repeated identical reports cannot
    // print extra log lines.
    const bool changed = counter_ != std::array<int, 2>{value, maximum};
    counter_ = {value, maximum};
    update(changed ? Change::Counter : Change::None);
}

void ConsoleProgress::setStatus(int level, const QString& text) {
    if (level == 0) {
        const bool changed = step_ != text;
        step_ = text;
        // A new step clears the detail, which belonged to the previous step, even when the step
        // text is unchanged.
        detail_.clear();
        update(changed ? Change::Step : Change::None);
    } else if (level == 1) {
        detail_ = text;
        update(Change::None);
    }
}

void ConsoleProgress::keepAlive() {
    update(Change::None);
}

void ConsoleProgress::update(Change change) {
    if (quiet_)
        return;
    const auto [value, maximum] = counter_;
    const bool complete = maximum > 0 && value >= maximum;
    if (console_.isTerminal()) {
        const qint64 now = elapsed_.elapsed();
        // The first frame always draws (lastDraw_ starts at -1). A frame that reaches the end of
        // the counter bypasses the throttle, so the final count is what stays on screen.
        if (lastDraw_ >= 0 && now - lastDraw_ < kFrameMilliseconds &&
            !(complete && change == Change::Counter))
            return;
        lastDraw_ = now;
        console_.printProgress(frame(), complete);
        return;
    }
    // A log gets a line per step, at the counter's end and, for a long counter (the rows of a
    // classification), per twentieth of it: never a line per row.
    const int twentieth = maximum > 0 ? int(qint64(value) * 20 / maximum) : 0;
    const bool counterLine =
        change == Change::Counter && (complete || (maximum > 20 && twentieth != loggedTwentieth_));
    if (change == Change::Step || counterLine) {
        loggedTwentieth_ = twentieth;
        console_.printProgress(frame(), complete);
    }
}

QString ConsoleProgress::frame() const {
    QString text = QLatin1Char('[') + elapsedText(elapsed_.elapsed()) + QStringLiteral("] ");
    if (!item_.isEmpty())
        text += item_ + QLatin1Char(' ');
    if (counter_[1] > 0)
        text += QStringLiteral("[%1/%2] ").arg(counter_[0]).arg(counter_[1]);
    text += step_;
    // The detail is left out of log lines, so they stay one per step.
    if (console_.isTerminal() && !detail_.isEmpty())
        text += QStringLiteral(" - ") + detail_;
    return text;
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
    // This is also true when a signal arrived but no cancel check took it.
    return interrupted_ || termination::receivedSignal() != 0;
}

int ConsoleProgress::interruptedStatus() const {
    const int signal = termination::receivedSignal();
    return signal != 0 ? termination::exitStatusFor(signal) : kInterrupted;
}

}  // namespace lrf::cli
