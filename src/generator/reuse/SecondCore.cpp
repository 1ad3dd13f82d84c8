/*
 * Splits a run's units between the run's thread, which claims them upward through take(), and one
 * worker thread that claims them downward in work(); each unit's owner field, changed only under
 * the mutex, decides which thread computes it. The worker's observer calls are stored as closures
 * in the log of the unit named by current_. replay() moves them out in batches and makes them on
 * the run's thread, waking on changed_ or after each wait step. The first error the worker throws
 * is kept in failure_ and rethrown on the run's thread.
 */
#include "generator/reuse/SecondCore.h"

#include <chrono>
#include <iterator>

namespace lrf::generator {

namespace {
// How long the run's thread waits for the second thread before it lets the window breathe.
constexpr std::chrono::milliseconds kWaitStep{50};
}  // namespace

// units_ is sized once here and never resized, so both threads can hold references into it.
SecondCore::SecondCore(int units, CancelPending cancelPending)
    : cancelPending_(std::move(cancelPending)), units_(static_cast<std::size_t>(units)) {
    // With zero units there is no back(); start() then starts no thread.
    if (!units_.empty())
        units_.back().owner = Owner::Second;
}

SecondCore::~SecondCore() {
    stop();
}

void SecondCore::record(std::function<void(RunObserver&)> call) {
    const std::lock_guard lock(mutex_);
    // at() throws std::out_of_range while current_ is still -1, that is, for a call recorded
    // before the worker has claimed a unit.
    units_.at(static_cast<std::size_t>(current_)).calls.push_back(std::move(call));
    changed_.notify_all();
}

void SecondCore::start(Compute compute) {
    if (units_.empty())
        return;
    // The thread captures this; the destructor's stop() joins it before any member goes.
    thread_ = std::thread([this, compute = std::move(compute)] { work(compute); });
}

void SecondCore::stop() {
    // Raised before the join, so the Recorder's next cancel check and the loop's next claim both
    // end the work.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

void SecondCore::work(const Compute& compute) {
    for (int unit = static_cast<int>(units_.size()) - 1; unit >= 0; --unit) {
        {
            const std::lock_guard lock(mutex_);
            UnitLog& log = units_[static_cast<std::size_t>(unit)];
            // A unit owned by Run means the run's thread has reached it, and so every unit below
            // it too.
            if (stopping_ || (log.owner != Owner::Second && log.owner != Owner::Nobody))
                return;  // the run's thread got here first: the halves have met
            log.owner = Owner::Second;
            // Set under the same lock as the owner, so record() files each following call under
            // this unit.
            current_ = unit;
        }
        try {
            compute(unit);
        } catch (...) {
            const std::lock_guard lock(mutex_);
            // An error thrown after stop() is not kept, so a stopped run does not report it.
            if (!stopping_)
                failure_ = std::current_exception();
            changed_.notify_all();
            return;
        }
        const std::lock_guard lock(mutex_);
        // Marked only after compute returns; since record() takes the same mutex, every call of
        // the unit is logged before replay() can see finished.
        units_[static_cast<std::size_t>(unit)].finished = true;
        changed_.notify_all();
    }
}

bool SecondCore::take(int unit) {
    const std::lock_guard lock(mutex_);
    UnitLog& log = units_.at(static_cast<std::size_t>(unit));
    // Nobody becomes Run; a unit the worker owns stays its own. Example with units 0..3: the
    // worker has 3 and 2, so take(2) is false and take(1) is true.
    if (log.owner == Owner::Nobody)
        log.owner = Owner::Run;
    return log.owner == Owner::Run;
}

void SecondCore::replay(int unit, RunObserver& observer) {
    // The count of calls already moved out; the moved-from entries before it are never touched
    // again.
    std::size_t next = 0;
    for (;;) {
        std::vector<std::function<void(RunObserver&)>> calls;
        bool finished = false;
        bool failed = false;
        {
            std::unique_lock lock(mutex_);
            UnitLog& log = units_.at(static_cast<std::size_t>(unit));
            // Returns on timeout as well, so the loop turns at least once per kWaitStep even when
            // the worker records nothing.
            changed_.wait_for(lock, kWaitStep,
                              [&] { return log.calls.size() > next || log.finished || failure_; });
            calls.assign(std::make_move_iterator(log.calls.begin() + static_cast<std::ptrdiff_t>(next)),
                         std::make_move_iterator(log.calls.end()));
            next = log.calls.size();
            finished = log.finished;
            failed = failure_ != nullptr;
        }
        // Made outside the lock, so a call that takes the window's events does not hold up the
        // worker's record().
        for (const auto& call : calls)
            call(observer);
        // finished was read in the same lock as the last batch, so no call is left behind.
        if (finished)
            return;
        // The calls made before the error have been shown; the unit will not be finished.
        if (failed)
            rethrowFailure();
        // An empty batch means the wait timed out: the window is kept alive and the run's cancel
        // check gets its turn.
        if (calls.empty()) {
            observer.keepAlive();
            observer.cancelCheck();
        }
    }
}

void SecondCore::rethrowFailure() {
    std::exception_ptr failure;
    {
        const std::lock_guard lock(mutex_);
        // Copied under the lock and rethrown outside it.
        failure = failure_;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void SecondCore::Recorder::setProgress(int level, int value, int maximum) {
    // Captured by value: the closure runs later, on the run's thread.
    core_.record([=](RunObserver& observer) { observer.setProgress(level, value, maximum); });
}

void SecondCore::Recorder::setStatus(int level, const QString& text) {
    core_.record([=](RunObserver& observer) { observer.setStatus(level, text); });
}

void SecondCore::Recorder::addLogRow(const QStringList& columns) {
    core_.record([=](RunObserver& observer) { observer.addLogRow(columns); });
}

void SecondCore::Recorder::keepAlive() {
    core_.record([](RunObserver& observer) { observer.keepAlive(); });
}

bool SecondCore::Recorder::takeCancelRequest() {
    // Recorded so that the run's thread makes its own check at this point in the replayed order.
    core_.record([](RunObserver& observer) { observer.cancelCheck(); });
    // Peeking leaves the request to the run's thread, which ends the run as a cancel either at its
    // own check or on this thread's Cancelled.
    return core_.stopping_ || (core_.cancelPending_ && core_.cancelPending_());
}

}  // namespace lrf::generator
