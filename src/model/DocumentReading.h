#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

class QXmlStreamReader;

namespace lrf::model {

// Names and ids repeat thousands of times in a large document: a reader keeps each text once.
class SharedTexts {
public:
    QString shared(const QString& text);

private:
    QSet<QString> texts_;
};

// The bytes of a document file; throws lrf::Error naming the file when it cannot be read.
QByteArray readDocumentFile(const QString& path);

// The error of a document file that does not read as XML, naming the file and, when the reader
// knows it, the line.
[[noreturn]] void throwInvalidDocumentXml(const QXmlStreamReader& reader, const QString& fileName,
                                          const QString& reason);

}  // namespace lrf::model
