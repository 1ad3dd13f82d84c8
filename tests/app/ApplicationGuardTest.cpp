/*
 * Checks that the program's own Application object turns an exception escaping an event handler
 * into the unexpected-failure message and keeps delivering events afterwards. Each test points the
 * application's message sink at the fixture's RecordingMessageSink and resets it on teardown. main
 * builds the real Application before gtest runs, so every event here goes through the guard under
 * test.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "common/Error.h"
#include "common/Messages.h"
#include "db/Database.h"

namespace lrf::app {
namespace {

// The instance is the Application built in main; the cast gives null under any other application
// object.
Application& application() {
    return *qobject_cast<Application*>(QCoreApplication::instance());
}

// A widget whose key handler fails in a way no window foresaw.
class FailingKeys : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("vector::_M_range_check"); }
};

class ApplicationGuardTest : public testing::Test {
protected:
    ApplicationGuardTest() { application().setMessages(&sink); }
    // Resets the application's sink before the fixture's own sink is destroyed with it.
    ~ApplicationGuardTest() override { application().setMessages(nullptr); }

    // The report the guard is expected to show: program title as caption, the unexpected-failure
    // text, error icon and Ok, with the exception's text as the detail.
    static Message told(const QString& cause) {
        return {kApplicationTitle,  kUnexpectedFailure, MessageIcon::Error,
                MessageButtons::Ok, Answer::Ok,         cause};
    }

    RecordingMessageSink sink;
};

TEST_F(ApplicationGuardTest, AnEventWhoseHandlerThrowsIsToldAndTheNextEventIsDelivered) {
    FailingKeys keys;
    QPushButton button(QStringLiteral("&Confirmar"));
    button.resize(120, 30);
    button.show();
    // The exception comes from a slot connected to clicked, so it escapes from inside the button's
    // own release handling.
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw db::DbError(QStringLiteral("lock conflict on no wait transaction")); });
    struct Case {
        const char* what;
        std::function<void()> deliver;
        QString cause;
    };
    const Case cases[] = {
        {"a key press",
         [&keys] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
             QCoreApplication::sendEvent(&keys, &press);
         },
         QStringLiteral("vector::_M_range_check")},
        {"a click",
         [&button] {
             // The button is shown at 120x30, so its centre lies inside it and the release counts
             // as a click.
             const QPointF centre = QRectF(button.rect()).center();
             // Press then release: QPushButton emits clicked on the release, and that is where the
             // slot throws.
             for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                 QMouseEvent mouse(type, centre, button.mapToGlobal(centre), Qt::LeftButton,
                                   type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier);
                 QCoreApplication::sendEvent(&button, &mouse);
             }
         },
         QStringLiteral("lock conflict on no wait transaction")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink.shown.clear();
        c.deliver();
        // Exactly one report per failure, carrying that failure's own text.
        EXPECT_EQ(sink.shown, QList<Message>{told(c.cause)});
        // The same event again: told again, the program is still taking events.
        c.deliver();
        EXPECT_EQ(sink.shown.size(), 2);
    }
}

TEST_F(ApplicationGuardTest, TheEventLoopGoesOnAfterAFailure) {
    QEventLoop loop;
    bool after = false;
    bool timedOut = false;
    // Both zero-delay timers are queued in this order; the first throws, and the second must still
    // run and quit the loop.
    QTimer::singleShot(0, &loop, [] { throw Error(QStringLiteral("Tabela RECDIS não encontrada")); });
    QTimer::singleShot(0, &loop, [&] {
        after = true;
        loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    // A 10-second deadline turns a loop that stopped taking events into a failure instead of a
    // hang.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    deadline.start(10000);
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(after);
    EXPECT_EQ(sink.shown, QList<Message>{told(QStringLiteral("Tabela RECDIS não encontrada"))});
}

}  // namespace
}  // namespace lrf::app

// The program's own application object, so that its guard is the one under test.
int main(int argc, char** argv) {
    // Keeps a platform the caller chose; otherwise uses offscreen so the tests run without a
    // display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    lrf::app::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
