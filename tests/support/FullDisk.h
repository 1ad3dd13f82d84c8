#pragma once

#include <sys/resource.h>
#include <csignal>

namespace lrf::test {

// While it lives, files this process writes cannot grow beyond a few bytes, as on a full disk
// (the write fails with "File too large"). Root is not exempt, unlike a read-only directory, so
// failed saves can be tested wherever the tests run.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace lrf::test
