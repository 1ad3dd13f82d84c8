/*
 * A scoped guard for a test folder. The constructor sets mode 0555 and, when running as root
 * (which ignores permission bits), also sets the file system's immutable flag. The destructor
 * clears the flag only if setting it succeeded, then restores mode 0755. Copying is deleted so
 * that a single object undoes the change.
 */
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QString>

namespace lrf::test {

// Makes a folder refuse new entries, also for root (immutable flag), and undoes it on exit.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path) : path_(path.toLocal8Bit()) {
        ::chmod(path_.constData(), 0555);
        if (::geteuid() == 0)
            immutable_ = setImmutable(true);
    }
    ~UnwritableFolder() {
        if (immutable_)
            setImmutable(false);
        ::chmod(path_.constData(), 0755);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    // Reads the folder's inode flags and writes them back with the immutable bit set or cleared.
    // Returns false if the open or either ioctl fails, for example on a file system without these
    // flags.
    bool setImmutable(bool on) const {
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray path_;
    // True only after setting the flag succeeded, so the destructor never clears a flag this
    // object did not set.
    bool immutable_ = false;
};

}  // namespace lrf::test
