/*
 * Parses the viewer's XML document into the Sistema tree with a streaming reader. parse checks the
 * root is sistema, copies its attributes and its xsi namespace, then nests one children call per
 * level: cadastro, opcao, tipo, conta, periodicidade and dados. Each lambda fills a fresh record
 * from the current start tag's attributes before descending. Names and ids pass through the
 * parser's SharedTexts, while dados values are read plainly. Empty input, a wrong root or any
 * reader error ends in fail, which throws and never returns.
 */
#include "viewer/ViewerDocument.h"

#include <QXmlStreamReader>

#include "model/DocumentReading.h"

namespace lrf::viewer {

namespace {

// Walks the element tree level by level. Names, ids and figure names repeat thousands of times
// in a large document; they are kept once and shared, so that memory follows the figures.
class DocumentParser {
public:
    // fileName is kept only to name the document in errors.
    DocumentParser(const QByteArray& bytes, QString fileName)
        : reader_(bytes), fileName_(std::move(fileName)) {}

    Sistema parse() {
        Sistema sistema;
        // readNextStartElement returns false at end of input or on an error, so an empty or
        // malformed start fails here before the name check.
        if (!reader_.readNextStartElement())
            fail(QStringLiteral("o documento está vazio"));
        if (reader_.name() != QLatin1StringView("sistema"))
            fail(QStringLiteral("a raiz do documento não é \"sistema\""));
        sistema.name = attribute("name");
        sistema.properties = attribute("properties");
        sistema.value = attribute("value");
        sistema.version = attribute("version");
        // Only a declaration with the xsi prefix is kept; if the root declared it twice, the last
        // one wins.
        for (const QXmlStreamNamespaceDeclaration& declaration : reader_.namespaceDeclarations())
            if (declaration.prefix() == QLatin1StringView("xsi"))
                sistema.xsi = declaration.namespaceUri().toString();
        // Each lambda reads its attributes before calling children, since descending moves the
        // reader off this start tag.
        children("cadastro", sistema.cadastros, [this](Cadastro& cadastro) {
            cadastro.name = shared("name");
            children("opcao", cadastro.opcoes, [this](Opcao& opcao) {
                opcao.name = shared("name");
                opcao.id = shared("id");
                children("tipo", opcao.tipos, [this](Tipo& tipo) {
                    tipo.name = shared("name");
                    tipo.value = shared("value");
                    tipo.id = shared("id");
                    children("conta", tipo.contas, [this](Conta& conta) {
                        conta.name = shared("name");
                        conta.value = shared("value");
                        conta.id = shared("id");
                        children("periodicidade", conta.periodicidades, [this](Periodicidade& periodicidade) {
                            periodicidade.properties = shared("properties");
                            children("dados", periodicidade.dados, [this](Dados& dados) {
                                dados.properties = shared("properties");
                                // The value goes through attribute, not shared, unlike the names.
                                dados.value = attribute("value");
                            });
                        });
                    });
                });
            });
        });
        // Checked once more after the whole tree, so an error the reader still holds at this point
        // throws.
        if (reader_.hasError())
            fail(reader_.errorString());
        return sistema;
    }

private:
    // Reads the child elements of the current one: those named tag become records of the list
    // (filled by read, which stands on the child's start tag), any other is skipped.
    template <class Record, class ReadRecord>
    void children(const char* tag, QList<Record>& records, ReadRecord read) {
        // Returns false at this element's end tag, leaving the reader there so the enclosing level
        // carries on from its own end.
        while (reader_.readNextStartElement()) {
            if (reader_.name() != QLatin1StringView(tag)) {
                // An element of another kind is skipped whole, descendants included.
                reader_.skipCurrentElement();
                continue;
            }
            // emplace_back appends a default record and returns a reference to it, so read fills
            // it in place.
            read(records.emplace_back());
            // A level that reads no children, such as dados, leaves the reader on its start tag;
            // skipping moves it to the matching end tag so the next readNextStartElement reaches
            // the sibling.
            if (!reader_.isEndElement())
                reader_.skipCurrentElement();
        }
        if (reader_.hasError())
            fail(reader_.errorString());
    }

    QString attribute(const char* name) const {
        // A missing attribute gives an empty string.
        return reader_.attributes().value(QLatin1StringView(name)).toString();
    }

    QString shared(const char* name) { return texts_.shared(attribute(name)); }

    [[noreturn]] void fail(const QString& reason) const {
        model::throwInvalidDocumentXml(reader_, fileName_, reason);
    }

    QXmlStreamReader reader_;
    QString fileName_;
    model::SharedTexts texts_;
};

}  // namespace

Sistema parseViewerDocument(const QByteArray& bytes, const QString& fileName) {
    // A new parser per call, so the shared texts last for one document only.
    return DocumentParser(bytes, fileName).parse();
}

Sistema readViewerDocument(const QString& path) {
    // The path also names the document in error messages.
    return parseViewerDocument(model::readDocumentFile(path), path);
}

}  // namespace lrf::viewer
