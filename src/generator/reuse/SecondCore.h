#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/RunObserver.h"

namespace lrf::generator {

// A run's work shared with a second thread, unit by unit: the run's own thread takes units from
// the first one up, the second thread from the last one down, until they meet, so the two halves
// balance themselves whatever each unit costs. The last unit is always the second thread's.
//
// The observer belongs to the run's thread. What the second thread's work tells its observer
// (progress, status, log rows, keep-alives, cancel checks) and any call recorded with record()
// is kept per unit and made on the run's thread when the run reaches that unit, so whoever
// watches sees the units in order whichever thread computed them.
class SecondCore {
public:
    using Compute = std::function<void(int unit)>;
    // Whether a cancel is requested of the run, without taking it; called on the second thread.
    using CancelPending = std::function<bool()>;

    explicit SecondCore(int units, CancelPending cancelPending = {});
    // Stops the second thread (see stop()).
    ~SecondCore();
    SecondCore(const SecondCore&) = delete;
    SecondCore& operator=(const SecondCore&) = delete;

    // The observer of the second thread's work: its calls are recorded for the unit at hand, and
    // its cancel check ends that work once the run has stopped or a cancel is pending, whatever the
    // run's thread is doing (the run's thread takes the request at its own next check).
    RunObserver& observer() { return recorder_; }
    // Second thread: keeps a call for the run's thread, in order with the observer calls.
    void record(std::function<void(RunObserver&)> call);

    // Starts the second thread on its units.
    void start(Compute compute);
    // Ends the second thread's work at its next cancel check and waits for the thread.
    void stop();

    // Run's thread: true when the run computes the unit itself, false when the second thread has it.
    bool take(int unit);
    // Run's thread: makes the recorded calls of a unit the second thread took as they come, keeping
    // the observer alive and asking for a cancel while it waits; rethrows the second thread's error.
    void replay(int unit, RunObserver& observer);
    // Run's thread: rethrows the error that ended the second thread's work, if one did.
    void rethrowFailure();

private:
    enum class Owner { Nobody, Run, Second };
    struct UnitLog {
        Owner owner = Owner::Nobody;
        std::vector<std::function<void(RunObserver&)>> calls;
        bool finished = false;
    };

    class Recorder : public RunObserver {
    public:
        explicit Recorder(SecondCore& core) : core_(core) {}
        void setProgress(int level, int value, int maximum) override;
        void setStatus(int level, const QString& text) override;
        void addLogRow(const QStringList& columns) override;
        void keepAlive() override;
        bool takeCancelRequest() override;

    private:
        SecondCore& core_;
    };

    void work(const Compute& compute);

    Recorder recorder_{*this};
    CancelPending cancelPending_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<UnitLog> units_;
    int current_ = -1;            // the unit the second thread works on
    std::exception_ptr failure_;  // what ended the second thread's work
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace lrf::generator
