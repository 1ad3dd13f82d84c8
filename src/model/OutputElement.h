#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace lrf::model {

class OutputDocument;

// One element of the output document: a tag, attributes in the order in which they were first
// set, and child elements. The document carries no text content; all data is in attributes.
class OutputElement {
public:
    OutputElement(OutputDocument* document, QString tag);
    virtual ~OutputElement();
    OutputElement(const OutputElement&) = delete;
    OutputElement& operator=(const OutputElement&) = delete;

    const QString& tag() const { return tag_; }
    OutputDocument* ownerDocument() const { return document_; }
    // The element this one was added to; null for the root.
    OutputElement* parent() const { return parent_; }

    // Empty text when the attribute was never set.
    QString attribute(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    // Creates the attribute at the end, or replaces its value where it already stands.
    void setAttribute(const QString& name, const QString& value);
    // Sets a prefixed attribute ("xsi:schemaLocation") in the given namespace. Unless the prefix
    // is already bound to that namespace here or on an ancestor, its declaration ("xmlns:xsi")
    // is set on this element first, so the declaration is written before the attribute using it.
    void setAttributeNS(const QString& namespaceUri, const QString& qualifiedName, const QString& value);
    const std::vector<std::pair<QString, QString>>& attributes() const { return attributes_; }

    int childCount() const { return static_cast<int>(children_.size()); }
    const OutputElement& child(int index) const;

protected:
    // Throws lrf::Error unless 0 <= index < childCount().
    OutputElement& childAt(int index) const;
    // Takes ownership and appends.
    OutputElement& appendChild(std::unique_ptr<OutputElement> child);

private:
    std::vector<std::pair<QString, QString>>::iterator findAttribute(const QString& name);
    std::vector<std::pair<QString, QString>>::const_iterator findAttribute(const QString& name) const;

    OutputDocument* document_;
    OutputElement* parent_ = nullptr;
    QString tag_;
    std::vector<std::pair<QString, QString>> attributes_;
    std::vector<std::unique_ptr<OutputElement>> children_;
};

// An element whose children all have one tag and one class, Child, which names its tag in
// Child::kTag. Every child is created here as a Child, so the typed access below is safe.
template <class Child>
class OutputCollection : public OutputElement {
public:
    using OutputElement::OutputElement;

    int count() const { return childCount(); }
    Child& item(int index) const { return static_cast<Child&>(childAt(index)); }
    // Appends a new empty child after the existing ones: the document is built in its order.
    Child& add() { return static_cast<Child&>(appendChild(std::make_unique<Child>(ownerDocument()))); }
};

}  // namespace lrf::model
