/*
 * Parses a document's bytes into an Element tree with QXmlStreamReader, recursing from the first
 * start element. Element names, attribute names and values all pass through a model::SharedTexts
 * instance. Every reader error ends the parse through model::throwInvalidDocumentXml, which
 * receives the file name.
 */
#include "compare/DocumentTree.h"

#include <QXmlStreamReader>

#include "model/DocumentReading.h"

namespace lrf::compare {

namespace {

// Names and ids repeat thousands of times in a large document; each text is kept once.
class TreeParser {
public:
    TreeParser(const QByteArray& bytes, QString fileName) : reader_(bytes), fileName_(std::move(fileName)) {}

    Element parse() {
        // No start element means either a reader error or a document with no root element, and the
        // second case is reported as empty.
        if (!reader_.readNextStartElement())
            fail(reader_.hasError() ? reader_.errorString() : QStringLiteral("o documento está vazio"));
        Element root = element();
        if (reader_.hasError())
            fail(reader_.errorString());
        return root;
    }

private:
    // Reads the element the reader stands on, down to its end tag.
    Element element() {
        Element read;
        // Attributes keep their written order and their qualified names, including any prefix.
        read.name = shared(reader_.name().toString());
        for (const QXmlStreamAttribute& attribute : reader_.attributes())
            read.attributes.append(
                {shared(attribute.qualifiedName().toString()), shared(attribute.value().toString())});
        // readNextStartElement returns false at this element's end tag or on an error, so the loop
        // consumes exactly this element; the check after it tells the two cases apart.
        while (reader_.readNextStartElement())
            read.children.append(element());
        if (reader_.hasError())
            fail(reader_.errorString());
        return read;
    }

    QString shared(const QString& text) { return texts_.shared(text); }

    [[noreturn]] void fail(const QString& reason) const {
        model::throwInvalidDocumentXml(reader_, fileName_, reason);
    }

    QXmlStreamReader reader_;
    QString fileName_;
    model::SharedTexts texts_;
};

}  // namespace

QString Element::attribute(const QString& attributeName) const {
    // The first attribute with that name wins; an absent attribute gives an empty string, the same
    // as an empty value.
    for (const auto& [key, value] : attributes)
        if (key == attributeName)
            return value;
    return {};
}

Element parseDocumentTree(const QByteArray& bytes, const QString& fileName) {
    return TreeParser(bytes, fileName).parse();
}

Element readDocumentTree(const QString& path) {
    return parseDocumentTree(model::readDocumentFile(path), path);
}

}  // namespace lrf::compare
