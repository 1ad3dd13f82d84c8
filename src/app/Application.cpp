#include "app/Application.h"

#include <QtGlobal>

#include "app/MainWindow.h"
#include "common/Messages.h"
#include "widgets/QtMessageSink.h"
#include "widgets/ReportedAction.h"

namespace lrf::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    std::exception_ptr failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        failure = std::current_exception();
    }
    report(failure);
    return false;
}

void Application::report(const std::exception_ptr& failure) {
    const QString cause = widgets::failureCause(failure);
    // A failure while the report of another is open (a repaint under the message box that fails
    // again) is written to the log only: boxes must not pile up on the user.
    if (reporting_) {
        qCritical("%s: %s", qUtf8Printable(kUnexpectedFailure), qUtf8Printable(cause));
        return;
    }
    reporting_ = true;
    try {
        widgets::QtMessageSink ownBox;
        MessageSink& messages = messages_ ? *messages_ : ownBox;
        messages.inform(kApplicationTitle, kUnexpectedFailure, MessageIcon::Error, cause);
    } catch (...) {
        qCritical("%s: %s", qUtf8Printable(kUnexpectedFailure), qUtf8Printable(cause));
    }
    reporting_ = false;
}

}  // namespace lrf::app
