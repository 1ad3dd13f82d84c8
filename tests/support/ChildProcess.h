#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace lrf::test {

// A program of this build (build/bin, beside the test executables).
QString builtProgram(const QString& name);

// Whether the process has a handler of its own for the signal (its SigCgt mask in /proc).
bool catchesSignal(qint64 pid, int signal);

// Waits until the process has caught the signal continuously for settleMs (a library may hold
// it for a moment during a call), at most timeoutMs. False when it never did.
bool waitUntilCatching(qint64 pid, int signal, int settleMs = 200, int timeoutMs = 20000);

// Waits until the process has used no processor time for quietMs (waiting for the user), at
// most timeoutMs.
bool waitUntilIdle(qint64 pid, int quietMs = 500, int timeoutMs = 30000);

// Sends the signal and waits for the end: the milliseconds it took, or -1 past timeoutMs.
qint64 signalAndWait(QProcess& process, int signal, int timeoutMs = 5000);

}  // namespace lrf::test
