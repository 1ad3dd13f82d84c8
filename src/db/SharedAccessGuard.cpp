#include "db/SharedAccessGuard.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "db/DatabaseFileUsers.h"
#include "db/DbError.h"

namespace lrf::db::detail {

namespace {

// The gate, then one byte per lock folder: far beyond the end of any database file.
constexpr off_t kGate = off_t{1} << 62;
constexpr off_t kMarks = kGate + 1;
constexpr off_t kMarkCount = off_t{1} << 30;

// A stable number for a lock folder (FNV-1a of its path), the same in every process.
off_t markOf(const QString& lockFolder) {
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : lockFolder.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return kMarks + static_cast<off_t>(hash % static_cast<quint64>(kMarkCount));
}

struct flock range(short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

bool lock(int descriptor, int command, struct flock lock) {
    int result = 0;
    do {
        result = ::fcntl(descriptor, command, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether some other open file (another process, or another folder's mark) holds a lock in the range.
bool marked(int descriptor, off_t start, off_t length) {
    if (length <= 0)
        return false;
    struct flock probe = range(F_WRLCK, start, length);
    return ::fcntl(descriptor, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace

void SharedAccessGuard::take(const QString& database, const QString& lockFolder) {
    release();
    const int descriptor = ::open(QFile::encodeName(database).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return;
    const off_t mark = markOf(lockFolder);
    if (!lock(descriptor, F_OFD_SETLKW, range(F_WRLCK, kGate, 1))) {
        ::close(descriptor);
        return;
    }
    const bool otherFolder = marked(descriptor, kMarks, mark - kMarks) ||
                             marked(descriptor, mark + 1, kMarks + kMarkCount - mark - 1);
    const bool marks = !otherFolder && lock(descriptor, F_OFD_SETLK, range(F_RDLCK, mark, 1));
    lock(descriptor, F_OFD_SETLK, range(F_UNLCK, kGate, 1));
    if (otherFolder) {
        ::close(descriptor);
        throw DatabaseInUse(
            QStringLiteral("O banco de dados \"%1\" está aberto por um programa de outra conta")
                .arg(database),
            programsUsingFile(database));
    }
    if (!marks) {
        ::close(descriptor);
        return;
    }
    descriptor_ = descriptor;
}

void SharedAccessGuard::release() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace lrf::db::detail
