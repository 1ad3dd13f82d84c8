/*
 * Helpers shared by the document readers: text interning, reading a whole file with an error that
 * names it, and the error for XML that does not parse.
 */
#include "model/DocumentReading.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include "common/Error.h"

namespace lrf::model {

QString SharedTexts::shared(const QString& text) {
    // Returning the stored copy lets equal texts share one QString buffer through implicit
    // sharing; the first occurrence is stored and returned as given.
    const auto found = texts_.constFind(text);
    if (found != texts_.constEnd())
        return *found;
    texts_.insert(text);
    return text;
}

QByteArray readDocumentFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

void throwInvalidDocumentXml(const QXmlStreamReader& reader, const QString& fileName, const QString& reason) {
    QString where;
    if (reader.lineNumber() > 0)
        where = QStringLiteral(" (linha %1)").arg(reader.lineNumber());
    throw Error(QStringLiteral("Arquivo XML \"%1\" inválido: %2%3")
                    .arg(QDir::toNativeSeparators(fileName), reason, where));
}

}  // namespace lrf::model
