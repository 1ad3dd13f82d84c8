#pragma once

#include <QObject>

class QSocketNotifier;

namespace lrf::termination {

// SIGINT and SIGTERM belong to the program. The database client library installs handlers of
// its own when it attaches (they shut every connection down, and a run then fails with
// "connection shutdown" or, in the desktop program, nothing ends at all), so every attach is
// followed by reassert().
//
// Until own() is called the signals keep their default action (the process ends), also after
// an attach. Once owned, a signal is recorded and becomes a cancel request: the long operations
// see it at their cancel checks, the data-packet reader between elements, and the desktop
// program through TerminationWatcher.
void own();
// Puts the program's disposition back (the default action, or its own handler once owned).
void reassert();

// The signal received since own() (SIGINT or SIGTERM), 0 when none; it stays.
int receivedSignal();
// The exit status that reports the signal as a shell does: 128 + its number (130, 143).
int exitStatusFor(int signal);
// Whether a request is pending, without taking it (work with no cancel check of its own, such
// as reading a file, stops on it).
bool requested();
// Reads the pending request and clears it in one step: true once per signal received.
bool takeRequest();
// Gives the signals back their default action (the process ends on them).
void release();
// Forgets every signal received (tests, and a program that starts another operation).
void clear();

// Turns a received signal into a Qt signal on the thread that created it, through a pipe the
// handler writes to: the desktop program closes from its event loop.
class TerminationWatcher : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatcher(QObject* parent = nullptr);

signals:
    void received(int signal);

private:
    QSocketNotifier* notifier_;
};

}  // namespace lrf::termination
