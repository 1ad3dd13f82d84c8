/*
 * Keeps each element's attributes in a vector searched by name, so the order of first setting is
 * the write order and a repeated set changes only the value. Children are owned through
 * unique_ptr, and each records its parent when appended; setAttributeNS walks that parent chain to
 * decide whether a prefix needs its own declaration. Index access goes through childAt, which
 * throws lrf::Error on a bad index.
 */
#include "model/OutputElement.h"

#include <algorithm>

#include "common/Error.h"

namespace lrf::model {

OutputElement::OutputElement(OutputDocument* document, QString tag)
    : document_(document), tag_(std::move(tag)) {}

OutputElement::~OutputElement() = default;

std::vector<std::pair<QString, QString>>::iterator OutputElement::findAttribute(const QString& name) {
    return std::find_if(attributes_.begin(), attributes_.end(),
                        [&name](const auto& attribute) { return attribute.first == name; });
}

std::vector<std::pair<QString, QString>>::const_iterator OutputElement::findAttribute(
    const QString& name) const {
    return std::find_if(attributes_.begin(), attributes_.end(),
                        [&name](const auto& attribute) { return attribute.first == name; });
}

QString OutputElement::attribute(const QString& name) const {
    const auto it = findAttribute(name);
    // A set attribute with an empty value and a missing one both give empty text; hasAttribute
    // tells them apart.
    return it == attributes_.end() ? QString() : it->second;
}

bool OutputElement::hasAttribute(const QString& name) const {
    return findAttribute(name) != attributes_.end();
}

void OutputElement::setAttribute(const QString& name, const QString& value) {
    const auto it = findAttribute(name);
    if (it == attributes_.end())
        attributes_.emplace_back(name, value);
    else
        it->second = value;
}

void OutputElement::setAttributeNS(const QString& namespaceUri, const QString& qualifiedName,
                                   const QString& value) {
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    // Only a real prefix (colon after at least one character) gets a declaration; for example
    // "name" or ":x" is set as it stands.
    if (colon > 0) {
        const QString declaration = QStringLiteral("xmlns:") + qualifiedName.left(colon);
        bool bound = false;
        // For "xsi:schemaLocation" the search is for "xmlns:xsi" from this element up to the root;
        // if an ancestor already declares the same URI, nothing is added here.
        for (const OutputElement* element = this; element != nullptr; element = element->parent_) {
            if (element->hasAttribute(declaration)) {
                // The nearest declaration decides; a different namespace there must be replaced here.
                bound = element->attribute(declaration) == namespaceUri;
                break;
            }
        }
        if (!bound)
            setAttribute(declaration, namespaceUri);
    }
    setAttribute(qualifiedName, value);
}

const OutputElement& OutputElement::child(int index) const {
    return childAt(index);
}

OutputElement& OutputElement::childAt(int index) const {
    if (index < 0 || index >= childCount())
        throw Error(QStringLiteral("Índice da lista fora dos limites (%1)").arg(index));
    // The bounds check above keeps the cast to size_t non-negative.
    return *children_[static_cast<std::size_t>(index)];
}

OutputElement& OutputElement::appendChild(std::unique_ptr<OutputElement> child) {
    // The returned reference stays valid when later appends grow the vector, since only the owning
    // pointers move and the element itself stays where it is.
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

}  // namespace lrf::model
