/*
 * Turns SIGTERM and SIGINT into a cancel request on the host followed by the quit callback with
 * the signal's exit status.
 */
#include "app/TerminationClose.h"

#include "common/TerminationSignals.h"
#include "widgets/WindowHost.h"

namespace lrf::app {

TerminationClose::TerminationClose(widgets::WindowHost& host, std::function<void(int status)> quit,
                                   QObject* parent)
    : QObject(parent) {
    termination::own();
    auto* watcher = new termination::TerminationWatcher(this);
    connect(watcher, &termination::TerminationWatcher::received, this,
            [&host, quit = std::move(quit)](int signal) {
                // Cancel first, so a run in progress stops before the event loops end.
                host.requestCancel();
                quit(termination::exitStatusFor(signal));
            });
}

}  // namespace lrf::app
