#include "widgets/StatementThread.h"

#include <QEventLoop>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace lrf::widgets {

namespace {
constexpr std::chrono::milliseconds kQuietWait{5};
}  // namespace

StatementThread::StatementThread() : worker_(new QObject) {
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("lrf-statements"));
    thread_.start();
}

StatementThread::~StatementThread() {
    thread_.quit();
    thread_.wait();
}

void StatementThread::run(const std::function<void()>& work) {
    struct State {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool waitingInLoop = false;
        std::exception_ptr failure;
    } state;
    QEventLoop loop;
    QMetaObject::invokeMethod(
        worker_,
        [&work, &state, &loop] {
            std::exception_ptr failure;
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(state.mutex);
            state.failure = failure;
            state.done = true;
            state.finished.notify_one();
            // Queued to the waiting thread: its loop ends when it next takes its events.
            if (state.waitingInLoop)
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    {
        // Most statements end within a few milliseconds: waiting for them without taking the
        // window's events spares a repaint per statement; a longer one gets the event loop.
        std::unique_lock lock(state.mutex);
        if (!state.finished.wait_for(lock, kQuietWait, [&state] { return state.done; }))
            state.waitingInLoop = true;
    }
    if (state.waitingInLoop)
        loop.exec();
    const std::lock_guard lock(state.mutex);
    if (state.failure)
        std::rethrow_exception(state.failure);
}

}  // namespace lrf::widgets
