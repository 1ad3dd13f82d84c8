/*
 * Tests the output document model. bindRoot gives the document a SistemaElement root, and add() on
 * each level creates the element class of the next level down. Each element keeps its attributes
 * in the order they were first set and can walk back to its parent and its document. lines()
 * renders the tree as indented XML lines, and escapeAttributeValue rewrites the characters an
 * attribute value cannot hold as they are.
 */
#include <gtest/gtest.h>

#include "common/Error.h"
#include "model/DocumentElements.h"
#include "model/OutputDocument.h"

using namespace lrf;
using namespace lrf::model;

namespace {

// Lists the attribute names in the order attributes() yields them, so tests can check order as
// well as presence.
QStringList attributeNames(const OutputElement& element) {
    QStringList names;
    for (const auto& attribute : element.attributes())
        names << attribute.first;
    return names;
}

}  // namespace

// item() is bounds-checked: with three children, both index 3 and index -1 throw Error instead of
// reading outside the list.
TEST(OutputDocument, ChildrenAreAddedInOrderAndReadByIndex) {
    OutputDocument document;
    auto& root = document.bindRoot<SistemaElement>();
    for (const char* name : {"A", "B", "C"})
        root.add().setName(QString::fromLatin1(name));

    QStringList names;
    for (int i = 0; i < root.count(); ++i)
        names << root.item(i).name();
    EXPECT_EQ(names, QStringList({"A", "B", "C"}));
    EXPECT_THROW(root.item(3), Error);
    EXPECT_THROW(root.item(-1), Error);
}

TEST(OutputDocument, EveryLevelCreatesItsOwnChildClassAndReachesTheDocument) {
    OutputDocument document;
    // Before bindRoot the document has no root at all.
    EXPECT_EQ(document.root(), nullptr);
    auto& root = document.bindRoot<SistemaElement>();
    // Each add() returns the child class of its level, so six calls lead from sistema through
    // cadastro, opcao, tipo, conta and periodicidade to a DadosElement.
    DadosElement& dados = root.add().add().add().add().add().add();

    EXPECT_EQ(document.root(), &root);
    EXPECT_EQ(dados.ownerDocument(), &document);
    QStringList path;
    // Follows parent() up to the root, whose parent is null, and prepends each tag so the path
    // reads from the root down.
    for (const OutputElement* element = &dados; element != nullptr; element = element->parent())
        path.prepend(element->tag());
    EXPECT_EQ(path, QStringList({"sistema", "cadastro", "opcao", "tipo", "conta", "periodicidade", "dados"}));
}

TEST(OutputDocument, AttributesKeepTheOrderInWhichTheyWereFirstSet) {
    OutputDocument document;
    ContaElement& conta = document.bindRoot<SistemaElement>().add().add().add().add();
    // An attribute that was never set reads as a null QString, and hasAttribute reports false.
    EXPECT_EQ(conta.name(), QString());
    EXPECT_FALSE(conta.hasAttribute(QStringLiteral("name")));

    conta.setId(QStringLiteral("9"));
    conta.setName(QStringLiteral("Primeiro"));
    conta.setValue(QStringLiteral("1.2"));
    // Setting id and name again keeps their first slots, so the order stays id, name, value.
    // Setting name to an empty string still leaves the attribute present, holding an empty value.
    conta.setId(QStringLiteral("10"));
    conta.setName(QString());

    EXPECT_EQ(attributeNames(conta), QStringList({"id", "name", "value"}));
    EXPECT_EQ(conta.id(), QStringLiteral("10"));
    EXPECT_TRUE(conta.hasAttribute(QStringLiteral("name")));
    EXPECT_EQ(conta.name(), QString());
}

TEST(OutputDocument, PeriodicidadePropertiesIsAnInteger) {
    OutputDocument document;
    PeriodicidadeElement& periodicidade = document.bindRoot<SistemaElement>().add().add().add().add().add();
    // The integer is stored as decimal text, "-12", and properties() parses it back.
    periodicidade.setProperties(-12);
    EXPECT_EQ(periodicidade.attribute(QStringLiteral("properties")), QStringLiteral("-12"));
    EXPECT_EQ(periodicidade.properties(), -12);

    // A non-numeric value written through setAttribute makes properties() throw Error instead of
    // yielding a number.
    periodicidade.setAttribute(QStringLiteral("properties"), QStringLiteral("mensal"));
    EXPECT_THROW(periodicidade.properties(), Error);
}

// The prefix declaration goes on the root right before the attribute that uses it, unless the
// prefix is already bound to the same namespace; a conflicting binding is replaced in place.
TEST(OutputDocument, SchemaLocationDeclaresItsPrefixOnce) {
    const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    const QString court = QStringLiteral("http://www.tce.rv.gov.br/lrfcapturaSchema");
    struct Case {
        QString earlierDeclaration;  // empty: none
        QStringList expectedNames;
    };
    // With no earlier declaration, xmlns comes first and xmlns:xsi is inserted just before
    // xsi:schemaLocation. A declaration of the same namespace keeps its first slot and is not
    // repeated. A different namespace is replaced in that same slot. In every case xmlnsXsi() ends
    // up as the xsi namespace.
    const Case cases[] = {
        {QString(), {"xmlns", "xmlns:xsi", "xsi:schemaLocation"}},
        {xsi, {"xmlns:xsi", "xmlns", "xsi:schemaLocation"}},
        {QStringLiteral("urn:other"), {"xmlns:xsi", "xmlns", "xsi:schemaLocation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earlierDeclaration.toStdString());
        OutputDocument document;
        auto& root = document.bindRoot<SistemaElement>();
        if (!c.earlierDeclaration.isEmpty())
            root.setXmlnsXsi(c.earlierDeclaration);
        root.setXmlns(court);
        root.setSchemaLocation(xsi, court);
        EXPECT_EQ(attributeNames(root), c.expectedNames);
        EXPECT_EQ(root.xmlnsXsi(), xsi);
        // The schema location is the namespace, then a blank and a tab, then the fixed path of the
        // schema file.
        EXPECT_EQ(root.schemaLocation(), court + QStringLiteral(" \tfile:/xmlimports/lrfcapturaSchema.xsd"));
    }
}

TEST(OutputDocument, LinesIndentTwoBlanksPerLevelAndCloseEmptyElementsAtOnce) {
    OutputDocument document;
    // Even an empty document renders the XML declaration with iso-8859-1 encoding.
    EXPECT_EQ(document.lines(), QStringList({R"(<?xml version="1.0" encoding="iso-8859-1"?>)"}));

    auto& root = document.bindRoot<SistemaElement>();
    root.setValue(QStringLiteral("1"));
    // The tipo gets a conta holding a periodicidade and a valued dados, then a second, empty
    // conta. The root gets a second, empty cadastro. Empty elements close at once with "/>", and
    // each level indents two more blanks.
    auto& tipo = root.add().add().add();
    tipo.add().add().add().setValue(QStringLiteral("0.00"));
    tipo.add();
    root.add();

    const QStringList expected{
        R"(<?xml version="1.0" encoding="iso-8859-1"?>)",
        R"(<sistema value="1">)",
        R"(  <cadastro>)",
        R"(    <opcao>)",
        R"(      <tipo>)",
        R"(        <conta>)",
        R"(          <periodicidade>)",
        R"(            <dados value="0.00"/>)",
        R"(          </periodicidade>)",
        R"(        </conta>)",
        R"(        <conta/>)",
        R"(      </tipo>)",
        R"(    </opcao>)",
        R"(  </cadastro>)",
        R"(  <cadastro/>)",
        R"(</sistema>)",
    };
    EXPECT_EQ(document.lines(), expected);
}

// Ampersand, angle brackets and double quote are escaped, but the apostrophe is not. An existing
// "&amp;" is escaped again. Blank and tab stay, while CR and LF become &#13; and &#10;. Control
// characters 0x01 and 0x1F are dropped, and non-ASCII text, including characters beyond the BMP,
// passes unchanged.
TEST(OutputDocument, AttributeValuesAreEscaped) {
    const struct {
        QString value;
        QString written;
    } cases[] = {
        {QStringLiteral("Receitas & Despesas"), QStringLiteral("Receitas &amp; Despesas")},
        {QStringLiteral("<a> \"b\" 'c'"), QStringLiteral("&lt;a&gt; &quot;b&quot; 'c'")},
        {QStringLiteral("&amp;"), QStringLiteral("&amp;amp;")},
        {QStringLiteral("a \tb"), QStringLiteral("a \tb")},
        {QStringLiteral("linha 1\r\nlinha 2"), QStringLiteral("linha 1&#13;&#10;linha 2")},
        {QStringLiteral("a") + QChar(0x01) + QChar(0x1F) + QStringLiteral("b"), QStringLiteral("ab")},
        {QStringLiteral("Saúde € \U0001F600"), QStringLiteral("Saúde € \U0001F600")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeAttributeValue(c.value), c.written) << c.value.toStdString();
}
