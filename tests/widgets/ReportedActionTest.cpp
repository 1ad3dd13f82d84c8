/*
 * Checks how runReported and reported handle a failing handler, using a RecordingMessageSink to
 * capture every message shown. The first test walks a table of handlers, one per kind of thrown
 * value, and compares both the returned flag and the recorded messages with what each case
 * expects. The second test checks that a slot made by reported keeps working after its handler has
 * thrown once.
 */
#include <gtest/gtest.h>

#include <QList>
#include <functional>
#include <stdexcept>

#include "common/Error.h"
#include "common/Messages.h"
#include "db/Database.h"
#include "widgets/ReportedAction.h"

namespace lrf::widgets {
namespace {

TEST(ReportedActionTest, AFailureIsToldWithItsCauseAndTheCallerGoesOn) {
    struct Case {
        const char* what;
        QString summary;
        std::function<void()> handler;
        QList<Message> shown;
    };
    const QString summary = QStringLiteral("Erro ao Filtrar a Entidade!!!");
    const QString cause = QStringLiteral("Dynamic SQL Error\rColumn unknown\rEMPRESA");
    // Builds an expected message: title "Erro", error icon, a single Ok button answered with Ok,
    // and a detail that stays empty unless one is given.
    const auto error = [](const QString& text, const QString& detail = {}) {
        return Message{QStringLiteral("Erro"), text,       MessageIcon::Error,
                       MessageButtons::Ok,     Answer::Ok, detail};
    };
    // With an empty summary, the program's own Error text becomes the message text and no detail
    // is shown. Any value that is not an exception gets the fixed detail "Erro desconhecido.".
    const Case cases[] = {
        {"nothing thrown", summary, [] {}, {}},
        {"the database's error", summary, [&] { throw db::DbError(cause); }, {error(summary, cause)}},
        {"the program's own error without a summary",
         {},
         [] { throw Error(QStringLiteral("Tabela RECDIS não encontrada")); },
         {error(QStringLiteral("Tabela RECDIS não encontrada"))}},
        {"a standard exception",
         summary,
         [] { throw std::runtime_error("vector::_M_range_check"); },
         {error(summary, QStringLiteral("vector::_M_range_check"))}},
        {"anything else", summary, [] { throw 42; }, {error(summary, QStringLiteral("Erro desconhecido."))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageSink sink;
        // runReported returns true exactly when no message was expected, that is, when the handler
        // finished without throwing.
        EXPECT_EQ(runReported(sink, c.summary, c.handler), c.shown.isEmpty());
        EXPECT_EQ(sink.shown, c.shown);
    }
}

TEST(ReportedActionTest, TheSlotRunsItsHandlerEveryTimeItIsCalled) {
    RecordingMessageSink sink;
    int calls = 0;
    const auto slot = reported(sink, QStringLiteral("Erro ao Abrir a Pesquisa!!!"), [&calls] {
        // Only the first call throws, so exactly one message is expected even though the handler
        // runs twice.
        if (++calls == 1)
            throw Error(QStringLiteral("primeira"));
    });
    slot();
    slot();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Erro ao Abrir a Pesquisa!!!"));
    EXPECT_EQ(sink.shown[0].detail, QStringLiteral("primeira"));
}

}  // namespace
}  // namespace lrf::widgets
