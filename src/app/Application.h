#pragma once

#include <QApplication>
#include <QString>
#include <exception>

namespace lrf {
class MessageSink;
}  // namespace lrf

namespace lrf::app {

// The program's application object and the last guard of its event loop: an exception that an
// event's handler let through is told (kUnexpectedFailure, the cause as detail, the program's
// title as caption) and the program goes on with the next event. The windows report their own
// failures (widgets::runReported); this catches what they did not foresee.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Where failures are told; until set (or when null), a message box of the guard's own.
    void setMessages(MessageSink* messages) { messages_ = messages; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const std::exception_ptr& failure);

    MessageSink* messages_ = nullptr;
    bool reporting_ = false;
};

inline const QString kUnexpectedFailure =
    QStringLiteral("Ocorreu um erro inesperado. O programa continua em execução.");

}  // namespace lrf::app
