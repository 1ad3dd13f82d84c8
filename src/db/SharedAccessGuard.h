#pragma once

// Internal to lrf_db: the rule that keeps shared access to a database file safe.

#include <QString>

namespace lrf::db::detail {

// Programs that open one database file together must keep their locks in one lock folder: two
// engines with separate lock tables would each think they own the pages they change. The
// engine itself only refuses a program that opens the file exclusively (a server, a tool in the
// default mode); this guard refuses the second of two shared openers whose lock folders differ
// (programs of two accounts), with DatabaseInUse.
//
// It marks the file with a lock of the operating system (fcntl, on the open file, far beyond
// any page the engine reads) at a byte chosen by the lock folder, and looks for the marks of
// other folders under a short gate lock. The marks go with the guard, or with the process.
class SharedAccessGuard {
public:
    SharedAccessGuard() = default;
    ~SharedAccessGuard() { release(); }
    SharedAccessGuard(const SharedAccessGuard&) = delete;
    SharedAccessGuard& operator=(const SharedAccessGuard&) = delete;

    // A file this account cannot open for writing is left to the engine, which opens it
    // read-only or says why it cannot.
    void take(const QString& database, const QString& lockFolder);
    void release();

private:
    int descriptor_ = -1;
};

}  // namespace lrf::db::detail
