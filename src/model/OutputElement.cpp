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
    if (colon > 0) {
        const QString declaration = QStringLiteral("xmlns:") + qualifiedName.left(colon);
        bool bound = false;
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

void OutputElement::checkIndex(int index, int limit) {
    if (index < 0 || index >= limit)
        throw Error(QStringLiteral("Índice da lista fora dos limites (%1)").arg(index));
}

const OutputElement& OutputElement::child(int index) const {
    return childAt(index);
}

OutputElement& OutputElement::childAt(int index) const {
    checkIndex(index, childCount());
    return *children_[static_cast<std::size_t>(index)];
}

OutputElement& OutputElement::insertChild(int index, std::unique_ptr<OutputElement> child) {
    checkIndex(index, childCount() + 1);
    child->parent_ = this;
    const auto it = children_.insert(children_.begin() + index, std::move(child));
    return **it;
}

void OutputElement::deleteChild(int index) {
    checkIndex(index, childCount());
    children_.erase(children_.begin() + index);
}

int OutputElement::indexOfChild(const OutputElement* child) const {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const auto& candidate) { return candidate.get() == child; });
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void OutputElement::clearChildren() {
    children_.clear();
}

}  // namespace lrf::model
