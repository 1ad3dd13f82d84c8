#pragma once

#include <QThread>
#include <functional>

namespace lrf::widgets {

// A thread for a window's database statements: each statement's work runs there while the
// window's thread keeps taking its events (repaints, clicks, the cancel question), and the caller
// goes on when the work is done. A question opened meanwhile holds the caller until it is
// answered, so a long operation pauses at its next step exactly as it did when it ran on the
// window's thread, but the window never freezes inside a statement.
class StatementThread {
public:
    StatementThread();
    ~StatementThread();
    StatementThread(const StatementThread&) = delete;
    StatementThread& operator=(const StatementThread&) = delete;

    // Runs work on the thread and returns when it has finished, rethrowing what it threw.
    void run(const std::function<void()>& work);

private:
    QThread thread_;
    QObject* worker_;
};

}  // namespace lrf::widgets
