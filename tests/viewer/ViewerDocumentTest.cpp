/*
 * Checks the viewer's document reader in three ways. First, it reads the golden document from disk
 * through readViewerDocument and walks every level of the resulting Sistema. Second, it parses
 * bytes from the test writer after an element of an unknown kind has been spliced in. Third, it
 * checks that empty, wrongly rooted and malformed input is refused. Every refusal must be an Error
 * whose message starts with one fixed prefix naming the path given to parseViewerDocument,
 * followed by a reason.
 */
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "TempDir.h"
#include "TestDocuments.h"
#include "common/Error.h"
#include "viewer/ViewerDocument.h"

using namespace lrf;
using viewer::Sistema;

namespace {

// The model's golden document: written by the document writer's tests, byte for byte, with
// escaped markup, Latin-1 accents and character references for what Latin-1 lacks.
TEST(ViewerDocument, ReadsTheGoldenDocumentLevelByLevel) {
    // The golden file is resolved against build::kSourceDir, so this test reads it from the source
    // tree rather than the build tree.
    const Sistema sistema = viewer::readViewerDocument(
        QString::fromUtf8(build::kSourceDir) + QStringLiteral("/tests/model/golden/small-document.xml"));
    EXPECT_EQ(sistema.name, QStringLiteral("LRF"));
    EXPECT_EQ(sistema.properties, QStringLiteral("Captura de contas"));
    EXPECT_EQ(sistema.value, QStringLiteral("2"));
    EXPECT_EQ(sistema.version, QStringLiteral("4.3"));
    EXPECT_EQ(sistema.xsi, QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    ASSERT_EQ(sistema.cadastros.size(), 2);
    // The expected strings hold plain characters, so the ampersand and the accented letters must
    // come back decoded, not as entities or raw Latin-1 bytes.
    EXPECT_EQ(sistema.cadastros[0].name, QStringLiteral("Receitas & Transferências"));
    // The en dash and the euro sign, which Latin-1 lacks, must each come back as a single
    // character.
    EXPECT_EQ(sistema.cadastros[1].name, QStringLiteral("Despesas com Saúde – 2009 €"));
    // A cadastro without opcoes reads as an empty list, not as an error.
    EXPECT_TRUE(sistema.cadastros[1].opcoes.isEmpty());

    ASSERT_EQ(sistema.cadastros[0].opcoes.size(), 1);
    const viewer::Opcao& opcao = sistema.cadastros[0].opcoes[0];
    EXPECT_EQ(opcao.name, QStringLiteral("Receitas Correntes"));
    EXPECT_EQ(opcao.id, QStringLiteral("1"));
    ASSERT_EQ(opcao.tipos.size(), 1);
    const viewer::Tipo& tipo = opcao.tipos[0];
    // Escaped angle brackets and quotes in an attribute come back as the literal characters.
    EXPECT_EQ(tipo.name, QStringLiteral("Impostos <IPTU> \"urbano\""));
    EXPECT_EQ(tipo.value, QStringLiteral("1.1.1"));
    EXPECT_EQ(tipo.id, QStringLiteral("11"));
    ASSERT_EQ(tipo.contas.size(), 2);
    const viewer::Conta& iptu = tipo.contas[0];
    EXPECT_EQ(iptu.name, QStringLiteral("IPTU"));
    EXPECT_EQ(iptu.value, QStringLiteral("1112.02.00"));
    // A conta without an id compares equal to an empty QString.
    EXPECT_EQ(iptu.id, QString());
    ASSERT_EQ(iptu.periodicidades.size(), 1);
    // Periodicidade and figure attributes stay text: "2" is compared as a string, not a number.
    EXPECT_EQ(iptu.periodicidades[0].properties, QStringLiteral("2"));
    ASSERT_EQ(iptu.periodicidades[0].dados.size(), 2);
    EXPECT_EQ(iptu.periodicidades[0].dados[0].properties, QStringLiteral("valor_orcado"));
    EXPECT_EQ(iptu.periodicidades[0].dados[0].value, QStringLiteral("1234.50"));
    EXPECT_EQ(iptu.periodicidades[0].dados[1].properties, QStringLiteral("valor_realizado"));
    // "-0.50" keeps its sign and trailing zero, so the reader does no numeric conversion.
    EXPECT_EQ(iptu.periodicidades[0].dados[1].value, QStringLiteral("-0.50"));
    EXPECT_EQ(tipo.contas[1].id, QStringLiteral("7"));
    EXPECT_TRUE(tipo.contas[1].periodicidades.isEmpty());
}

TEST(ViewerDocument, ReadsWhatTheWriterWritesWithElementsOfOtherKindsSkipped) {
    test::TempDir dir;
    const QString path = test::writeTestDocument(
        dir.path(), {{QStringLiteral("Receitas"),
                      {{QStringLiteral("Realizada"),
                        QStringLiteral("1"),
                        {{QStringLiteral("Correntes"),
                          QStringLiteral("101"),
                          QStringLiteral("5"),
                          {{QStringLiteral("IPTU"),
                            QStringLiteral("1.1"),
                            QStringLiteral("1001"),
                            {{1, {{QStringLiteral("valor_realizado"), QStringLiteral("10.00")}}}}}}}}}}}});
    QByteArray bytes = test::readFile(path);
    // The nota element, with a conta nested inside it, is placed before each periodicidade (the
    // written document has one). The reader must skip the unknown element and all of its children
    // and still read the periodicidade that follows.
    bytes.replace("<periodicidade ", "<nota texto=\"x\"><conta name=\"falsa\"/></nota><periodicidade ");
    const Sistema sistema = viewer::parseViewerDocument(bytes, path);
    const viewer::Conta& conta = sistema.cadastros[0].opcoes[0].tipos[0].contas[0];
    ASSERT_EQ(conta.periodicidades.size(), 1);
    EXPECT_EQ(conta.periodicidades[0].dados[0].value, QStringLiteral("10.00"));
    // One conta, not two, shows that the conta named "falsa" inside nota was not collected.
    EXPECT_EQ(sistema.cadastros[0].opcoes[0].tipos[0].contas.size(), 1);
}

TEST(ViewerDocument, RefusesWhatIsNoDocumentNamingTheFile) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString reason;
    };
    // Each reason is a fragment matched with contains, so the rest of the message wording may
    // change without breaking the case.
    const QList<Case> cases = {
        {"empty file", "", QStringLiteral("o documento está vazio")},
        {"another root", "<?xml version=\"1.0\"?><DATAPACKET/>", QStringLiteral("a raiz do documento não é")},
        {"broken markup", "<sistema><cadastro name=\"a\"></sistema>", QStringLiteral("(linha 1)")},
    };
    for (const Case& c : cases) {
        try {
            viewer::parseViewerDocument(c.bytes, QStringLiteral("/pasta/lrfcapturacontas.xml"));
            // Reaching this line means nothing was thrown; the case label tells which input was
            // accepted.
            ADD_FAILURE() << c.what;
        } catch (const Error& error) {
            // The prefix quotes the exact path passed in, so the message names the file the user
            // chose.
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Arquivo XML \"/pasta/lrfcapturacontas.xml\" inválido: ")))
                << c.what << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.reason))
                << c.what << ": " << error.message().toStdString();
        }
    }
}

}  // namespace
