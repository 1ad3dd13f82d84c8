#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lrf::model {

class OutputDocument;

// Name of the output document in the chosen output folder.
inline constexpr const char* kDocumentFileName = "lrfcapturacontas.xml";

// Path of the output document in folder (with or without a trailing separator).
QString documentFilePath(const QString& folder);

// Every line with each ` xmlns=""` removed, so that every element falls under the root's
// default namespace.
QStringList withoutEmptyDefaultNamespace(QStringList lines);

// ISO-8859-1 bytes; a character outside it becomes a decimal character reference ("&#8364;").
QByteArray encodeLatin1WithReferences(const QString& text);

// Writes the lines (empty default-namespace declarations removed), each followed by CR LF,
// in ISO-8859-1 without byte order mark. An existing file is replaced only by a complete new
// one. Throws lrf::Error naming the path when the file cannot be written.
void writeDocumentLines(const QStringList& lines, const QString& filePath);

// Writes the document as "lrfcapturacontas.xml" in folder and returns the file's path.
QString writeOutputDocument(const OutputDocument& document, const QString& folder);

}  // namespace lrf::model
