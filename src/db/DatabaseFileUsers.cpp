/*
 * Finds the other local processes that hold a flock on a file, by reading /proc/locks and matching
 * each lock's device and inode against a stat of the path. Each matching process is then described
 * from its /proc folder. If the file cannot be stat'ed or /proc/locks cannot be read, the result
 * is simply an empty list.
 */
#include "db/DatabaseFileUsers.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace lrf::db {

namespace {

// "comm (processo PID, conta NAME)" from what /proc tells of the process.
QString describeProcess(qint64 pid) {
    const QString folder = QStringLiteral("/proc/%1").arg(pid);
    QFile comm(folder + QStringLiteral("/comm"));
    const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                                        : QStringLiteral("?");
    QString account = QStringLiteral("?");
    struct stat status {};
    // The account is the owner of the process's /proc folder, looked up in the password database;
    // when no entry exists, its numeric id is shown instead.
    if (::stat(QFile::encodeName(folder).constData(), &status) == 0) {
        const struct passwd* entry = ::getpwuid(status.st_uid);
        account = entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(status.st_uid);
    }
    return QStringLiteral("%1 (processo %2, conta %3)").arg(name).arg(pid).arg(account);
}

}  // namespace

QStringList programsUsingFile(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return {};
    // Each line: "N: FLOCK ADVISORY READ|WRITE PID MAJOR:MINOR:INODE START END", device numbers
    // in hexadecimal. The engine locks a database file it opens with flock.
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    QStringList programs;
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // After simplified() the fields are separated by single spaces: index 1 is the lock kind,
        // 4 the pid and 5 the device triple. Blank lines and short lines are skipped.
        if (fields.size() < 6 || fields.at(1) != "FLOCK")
            continue;
        const QList<QByteArray> device = fields.at(5).split(':');
        bool pidOk = false;
        const qint64 pid = fields.at(4).toLongLong(&pidOk);
        // Locks held by this process are skipped, so the program never names itself as a user of
        // the file.
        if (device.size() != 3 || !pidOk || pid <= 0 || pid == ::getpid())
            continue;
        // Major and minor are hexadecimal, while the inode is decimal. For example, "fd:01:1234"
        // matches device 253,1 with inode 1234.
        if (device.at(0).toUInt(nullptr, 16) != major(file.st_dev) ||
            device.at(1).toUInt(nullptr, 16) != minor(file.st_dev) ||
            device.at(2).toULongLong() != file.st_ino)
            continue;
        const QString program = describeProcess(pid);
        // A process holding several matching locks is listed only once.
        if (!programs.contains(program))
            programs.append(program);
    }
    return programs;
}

}  // namespace lrf::db
