#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace lrf::compare {

// An element of a generated document as read, whatever its kind: its attributes in document
// order and its child elements (text between elements is not part of the content).
struct Element {
    QString name;
    QList<std::pair<QString, QString>> attributes;
    QList<Element> children;

    // The attribute's value; empty when the element has none of that name.
    QString attribute(const QString& attributeName) const;
};

// Reads a document as the generator writes it (ISO-8859-1 as declared, character references for
// anything outside it). Throws lrf::Error naming the file when it cannot be read or is not well
// formed.
Element readDocumentTree(const QString& path);
// The same from the file's bytes; fileName names the document in errors.
Element parseDocumentTree(const QByteArray& bytes, const QString& fileName);

}  // namespace lrf::compare
