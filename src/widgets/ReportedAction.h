#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace lrf {
class MessageSink;
}  // namespace lrf

namespace lrf::widgets {

class WindowHost;

// Summaries of failed actions that several windows share; the cause is shown under them.
inline const QString kMoveFailed = QStringLiteral("Erro ao Mudar de Registro!!!");
inline const QString kEntityFilterFailed = QStringLiteral("Erro ao Filtrar a Entidade!!!");
inline const QString kFolderChoiceFailed = QStringLiteral("Erro ao Escolher a Pasta!!!");
inline const QString kCloseFailed = QStringLiteral("Erro ao Fechar a Janela!!!");

// What a failure says to the user: the program's own errors (database errors among them) their
// message, any other standard exception what it says, anything else that it is unknown.
QString failureCause(const std::exception_ptr& failure);

// Where a failed action is told: the text the user reads first and the cause under it.
using FailureReport = std::function<void(const QString& text, const QString& detail)>;

// Runs a handler of a window (a click, a menu entry, a key, a change of selection). When it
// throws, the failure is told through `report` — `summary` as the text and the cause as the
// detail, or the cause alone as the text when there is no summary (an error of the program's own
// that already reads as a sentence) — and the window goes on; false then.
bool runReported(const FailureReport& report, const QString& summary, const std::function<void()>& handler);
// ... told through the host's default error report.
bool runReported(WindowHost& host, const QString& summary, const std::function<void()>& handler);
// ... for a window without a host (a lookup dialog): captioned "Erro", with the error icon.
bool runReported(MessageSink& messages, const QString& summary, const std::function<void()>& handler);

// A slot for a control's signal that runs the handler through runReported; `reporter` is the
// host or the message sink, and must outlive the connection.
template <typename Reporter, typename Handler>
auto reported(Reporter& reporter, QString summary, Handler handler) {
    return [&reporter, summary = std::move(summary), handler = std::move(handler)] {
        runReported(reporter, summary, handler);
    };
}

}  // namespace lrf::widgets
