#include "widgets/StatementThread.h"

#include <QEventLoop>
#include <exception>

namespace lrf::widgets {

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
    QEventLoop loop;
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        worker_,
        [&work, &failure, &loop] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Queued to the waiting thread: its loop ends when it next takes its events.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace lrf::widgets
