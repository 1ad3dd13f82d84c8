/*
 * Drives ViewerSession through loading a folder, showing a tipo by its running index and checking
 * whether anything can be printed. Warnings go to a RecordingMessageSink instead of modal boxes.
 * The three Message constants fix title, text and icon exactly, so any change in the session's
 * wording must be mirrored here. receitas builds one opcao with two tipos: the first has two
 * contas with one figure each, and the second, Vazio, has none. Its tipo name is a parameter, so
 * tests can tell two documents apart by a menu caption.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestDocuments.h"
#include "common/Error.h"
#include "common/Messages.h"
#include "viewer/ViewerSession.h"

using namespace lrf;
using namespace lrf::viewer;

namespace {

const Message kNoFolder{QStringLiteral("Atenção"), QStringLiteral("Selecione o Local do Arquivo XML!!!"),
                        MessageIcon::Warning};
const Message kNotFound{QStringLiteral("Atenção"),
                        QStringLiteral("Arquivo XML \"lrfcapturacontas.xml\" não Encontrado!!!"),
                        MessageIcon::Warning};
const Message kNothingToPrint{QStringLiteral("Atenção"), QStringLiteral("Não há Registros para Imprimir!!!"),
                              MessageIcon::Warning};

QList<test::CadastroSpec> receitas(const QString& tipoName) {
    return {{QStringLiteral("Receitas & Transferências"),
             {{QStringLiteral("Realizada"),
               QStringLiteral("1"),
               {{tipoName,
                 QStringLiteral("101"),
                 QStringLiteral("5"),
                 {{QStringLiteral("IPTU"),
                   QStringLiteral("1.1"),
                   QStringLiteral("1001"),
                   {{1, {{QStringLiteral("valor_realizado"), QStringLiteral("10.00")}}}}},
                  {QStringLiteral("ISS"),
                   QStringLiteral("1.2"),
                   QStringLiteral("1002"),
                   {{1, {{QStringLiteral("valor_realizado"), QStringLiteral("20.00")}}}}}}},
                {QStringLiteral("Vazio"), QStringLiteral("102"), QStringLiteral("6"), {}}}}}}};
}

TEST(ViewerSession, RefusalsShowTheirMessages) {
    RecordingMessageSink messages;
    // checkFolder is static: a blank path gives kNoFolder, and a non-blank one passes without a
    // message.
    EXPECT_FALSE(ViewerSession::checkFolder(QStringLiteral("   "), messages));
    EXPECT_TRUE(ViewerSession::checkFolder(QStringLiteral("/tmp/"), messages));

    test::TempDir dir;
    ViewerSession session;
    // The empty temporary folder has no lrfcapturacontas.xml, so load shows kNotFound and the
    // session stays unloaded.
    EXPECT_FALSE(session.load(dir.path(), messages));
    EXPECT_FALSE(session.isLoaded());
    // With no tipo shown there is nothing to print, which gives the third warning.
    EXPECT_FALSE(session.checkPrintable(messages));
    // Messages arrive in call order, and the successful folder check added none.
    EXPECT_EQ(messages.shown, (QList<Message>{kNoFolder, kNotFound, kNothingToPrint}));
}

TEST(ViewerSession, ShowingATipoFillsTheTableAndTitlesTheReport) {
    test::TempDir dir;
    test::writeTestDocument(dir.path(), receitas(QStringLiteral("Correntes & Outras")));
    RecordingMessageSink messages;
    ViewerSession session;
    // A folder given with a trailing slash still loads.
    ASSERT_TRUE(session.load(dir.path() + QLatin1Char('/'), messages));
    // Only tipos count here: Correntes and Vazio give two indices.
    ASSERT_EQ(session.menu().tipos.size(), 2);
    EXPECT_FALSE(session.isShowingTipo());

    session.showTipo(0);
    // The ampersand is dropped from the tipo name and both spaces around it are kept, which leaves
    // two spaces.
    EXPECT_EQ(session.title(), QStringLiteral("101 - Correntes  Outras"));
    ASSERT_EQ(session.table().rows.rowCount(), 2);
    // A column name joins the figure property and the periodicidade number: valor_realizado and 1
    // give valor_realizado_1.
    EXPECT_EQ(session.table().rows.asText(QStringLiteral("valor_realizado_1")), QStringLiteral("10.00"));
    EXPECT_TRUE(session.checkPrintable(messages));
    // The report takes the session's title and points at the session's own rows model, as the
    // pointer comparison below shows.
    const ReportContent content = session.reportContent({QStringLiteral("Cliente"), {}, {}, {}}, {});
    EXPECT_EQ(content.title, session.title());
    EXPECT_EQ(content.table, &session.table().rows);

    // A tipo without contas has nothing to print.
    session.showTipo(1);
    EXPECT_FALSE(session.checkPrintable(messages));
    // The sink was new for this test and the earlier check passed, so this refusal is its only
    // message.
    EXPECT_EQ(messages.shown, QList<Message>{kNothingToPrint});
    // Index 2 is past the two tipos, so showTipo throws.
    EXPECT_THROW(session.showTipo(2), Error);
}

TEST(ViewerSession, LoadingAgainReplacesTheMenuAndAMissingDocumentKeepsIt) {
    test::TempDir first;
    test::TempDir second;
    test::TempDir empty;
    test::writeTestDocument(first.path(), receitas(QStringLiteral("Primeiro")));
    test::writeTestDocument(second.path(), receitas(QStringLiteral("Segundo")));
    RecordingMessageSink messages;
    ViewerSession session;
    ASSERT_TRUE(session.load(first.path(), messages));
    session.showTipo(0);
    ASSERT_TRUE(session.load(second.path(), messages));
    // A successful reload clears the tipo shown before it.
    EXPECT_FALSE(session.isShowingTipo());
    EXPECT_EQ(session.menu().cadastros[0].children[0].children[0].caption, QStringLiteral("101 - Segundo"));
    // A failed load keeps the folder and menu of the last successful load.
    EXPECT_FALSE(session.load(empty.path(), messages));
    EXPECT_EQ(session.folder(), second.path());
    EXPECT_EQ(session.menu().cadastros[0].children[0].children[0].caption, QStringLiteral("101 - Segundo"));
}

}  // namespace
