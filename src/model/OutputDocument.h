#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "model/OutputElement.h"

namespace lrf::model {

// The output document: an XML declaration (version "1.0", encoding "iso-8859-1", the encoding
// the file writer uses) and one root element, which the document owns.
class OutputDocument {
public:
    OutputDocument();
    ~OutputDocument();
    OutputDocument(const OutputDocument&) = delete;
    OutputDocument& operator=(const OutputDocument&) = delete;

    static QString version() { return QStringLiteral("1.0"); }
    static QString encoding() { return QStringLiteral("iso-8859-1"); }

    // Creates the root as a Root element under the tag Root::kTag, replacing any earlier root.
    template <class Root>
    Root& bindRoot() {
        root_ = std::make_unique<Root>(this);
        return static_cast<Root&>(*root_);
    }
    // Null until a root is bound.
    OutputElement* root() const { return root_.get(); }

    // The document's text, one element per line: the declaration, then the elements indented
    // by two blanks per level; an element without children is one empty-element tag.
    QStringList lines() const;

private:
    std::unique_ptr<OutputElement> root_;
};

// An attribute value as written between double quotes: &, <, > and " as entities; carriage
// return and line feed as character references so that a value never breaks a line; the tab
// stays raw (the schema location carries one); other characters that XML does not allow are left out.
QString escapeAttributeValue(const QString& value);

}  // namespace lrf::model
