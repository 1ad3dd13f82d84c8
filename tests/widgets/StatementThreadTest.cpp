#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <stdexcept>

#include "common/Error.h"
#include "widgets/StatementThread.h"

namespace lrf::widgets {
namespace {

// A statement of 300 ms: it runs on the statement thread, the window's timer keeps firing
// meanwhile (the window never freezes), and the caller goes on only when it is done.
TEST(StatementThread, WorkRunsElsewhereWhileTheCallersEventsGoOn) {
    StatementThread statements;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    QThread* ranOn = nullptr;
    bool finished = false;
    QElapsedTimer elapsed;
    elapsed.start();
    statements.run([&] {
        ranOn = QThread::currentThread();
        QThread::msleep(300);
        finished = true;
    });
    EXPECT_TRUE(finished);
    EXPECT_GE(elapsed.elapsed(), 300);
    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_GE(ticks, 5) << "the caller's thread took its timer events during the statement";
}

// A question opened during a statement that takes a while holds the caller until it is
// answered, as a modal box does: the statement has long finished, the caller still waits.
TEST(StatementThread, AQuestionOpenedMeanwhileHoldsTheCallerUntilAnswered) {
    StatementThread statements;
    bool answered = false;
    QTimer::singleShot(0, [&answered] {
        QEventLoop question;
        QTimer::singleShot(200, &question, &QEventLoop::quit);
        question.exec();
        answered = true;
    });
    statements.run([] { QThread::msleep(50); });
    EXPECT_TRUE(answered);
}

TEST(StatementThread, AFailureReachesTheCaller) {
    StatementThread statements;
    EXPECT_THROW(statements.run([] { throw Error(QStringLiteral("falhou")); }), Error);
    // The thread serves the next statement after a failure.
    int value = 0;
    statements.run([&value] { value = 7; });
    EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace lrf::widgets
