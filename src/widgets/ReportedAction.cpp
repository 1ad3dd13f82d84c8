/*
 * Runs a window's handler and turns any exception it throws into a message. failureCause picks the
 * cause's text by the exception's type, and each runReported overload passes the summary and the
 * cause to a report function, to the host's error report or to a message sink.
 */
#include "widgets/ReportedAction.h"

#include "common/Error.h"
#include "common/Messages.h"
#include "widgets/WindowHost.h"

namespace lrf::widgets {

QString failureCause(const std::exception_ptr& failure) {
    try {
        // Rethrowing the stored exception lets the catch clauses sort it by type. Error is tried
        // first, so its own message wins whenever it matches.
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.message();
    } catch (const std::exception& error) {
        // what() is read as text in the local 8-bit encoding.
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

bool runReported(const FailureReport& report, const QString& summary, const std::function<void()>& handler) {
    std::exception_ptr failure;
    try {
        handler();
        return true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Told outside the handler: whatever it held (a wait window, an open save) is released first.
    const QString cause = failureCause(failure);
    // For example, a summary with cause C gives text = summary and detail = C; an empty summary
    // gives text = C and an empty detail.
    if (summary.isEmpty())
        report(cause, QString());
    else
        report(summary, cause);
    return false;
}

bool runReported(WindowHost& host, const QString& summary, const std::function<void()>& handler) {
    return runReported(
        [&host](const QString& text, const QString& detail) { host.reportError(text, detail); }, summary,
        handler);
}

bool runReported(MessageSink& messages, const QString& summary, const std::function<void()>& handler) {
    return runReported(
        [&messages](const QString& text, const QString& detail) {
            messages.inform(QStringLiteral("Erro"), text, MessageIcon::Error, detail);
        },
        summary, handler);
}

}  // namespace lrf::widgets
