/*
 * Records SIGINT and SIGTERM in atomics and a self-pipe, so that long operations and the Qt event
 * loop can treat them as cancel requests. own() opens the pipe, marks the signals owned and
 * installs the handler. reassert() reinstalls whatever disposition the owned flag selects, so it
 * must follow anything that replaces the handlers, and release() restores the default. The handler
 * stores the signal, sets the pending flag and writes one byte to the pipe, whose read end
 * TerminationWatcher watches from the event loop.
 */
#include "common/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>

namespace lrf::termination {
namespace {

// Lock-free atomics: safe to touch from a signal handler and to read on any thread.
std::atomic<bool> owned{false};
std::atomic<int> received{0};
std::atomic<bool> pending{false};
int wakePipe[2] = {-1, -1};

extern "C" void onTermination(int signal) {
    // The number is stored before pending is set, so a reader that sees a pending request also
    // finds which signal caused it.
    received.store(signal);
    pending.store(true);
    if (wakePipe[1] >= 0) {
        const char byte = static_cast<char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    }
}

void install(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);
}

void openWakePipe() {
    if (wakePipe[0] >= 0)
        return;
    // Non-blocking, so a full pipe makes the handler's write fail rather than block inside the
    // handler; if creation fails both ends stay -1 and the handler skips the write.
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
}

}  // namespace

void own() {
    openWakePipe();
    owned.store(true);
    install(onTermination);
}

void reassert() {
    install(owned.load() ? onTermination : SIG_DFL);
}

int receivedSignal() {
    return received.load();
}

int exitStatusFor(int signal) {
    return 128 + signal;
}

bool requested() {
    return pending.load();
}

void release() {
    owned.store(false);
    install(SIG_DFL);
}

bool takeRequest() {
    return pending.exchange(false);
}

void clear() {
    pending.store(false);
    received.store(0);
}

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent) {
    openWakePipe();
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // The pipe is drained completely, and the emitted value is the last recorded signal rather
        // than the bytes read, so several signals before one wake-up give a single emission.
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
        if (const int signal = receivedSignal())
            emit received(signal);
    });
}

}  // namespace lrf::termination
