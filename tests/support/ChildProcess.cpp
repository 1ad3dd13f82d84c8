/*
 * Linux helpers for tests that drive child programs. They locate a program of this build, poll
 * /proc for a process's caught-signal mask and processor ticks, and send a signal while timing the
 * exit. Every wait polls in a loop and gives up after timeoutMs.
 */
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>

namespace lrf::test {

QString builtProgram(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// The SigCgt line holds a hex mask in which bit signal-1 is set when the signal is caught. For
// example, SIGINT (2) tests bit 1, so a mask ending in 2 yields true. An unreadable file or a
// missing line yields false.
bool catchesSignal(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        bool ok = false;
        // mid(7) skips the "SigCgt:" label.
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (mask >> (signal - 1) & 1U) != 0;
    }
    return false;
}

bool waitUntilCatching(qint64 pid, int signal, int settleMs, int timeoutMs) {
    QElapsedTimer total;
    total.start();
    QElapsedTimer caught;
    while (total.elapsed() < timeoutMs) {
        // Any poll without the handler resets the timer, so only an unbroken settleMs of catching
        // counts. The loop polls every 10 ms.
        if (!catchesSignal(pid, signal))
            caught.invalidate();
        else if (!caught.isValid())
            caught.start();
        else if (caught.elapsed() >= settleMs)
            return true;
        QThread::msleep(10);
    }
    return false;
}

namespace {

// User plus system time of the process in clock ticks, -1 when it is gone.
qint64 processorTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may hold blanks: fields count from the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // After ") " the fields start at the state field, so indices 11 and 12 are utime and stime.
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

}  // namespace

bool waitUntilIdle(qint64 pid, int quietMs, int timeoutMs) {
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    qint64 last = processorTicks(pid);
    while (total.elapsed() < timeoutMs) {
        QThread::msleep(50);
        const qint64 now = processorTicks(pid);
        // A process that has gone away fails the wait at once.
        if (now < 0)
            return false;
        // Any change in ticks restarts the quiet timer, and the loop samples every 50 ms.
        if (now != last) {
            last = now;
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            return true;
        }
    }
    return false;
}

// The time runs from just before the signal is sent until the process finishes; -1 is returned
// when it has not finished within timeoutMs.
qint64 signalAndWait(QProcess& process, int signal, int timeoutMs) {
    QElapsedTimer took;
    took.start();
    ::kill(static_cast<pid_t>(process.processId()), signal);
    if (!process.waitForFinished(timeoutMs))
        return -1;
    return took.elapsed();
}

}  // namespace lrf::test
