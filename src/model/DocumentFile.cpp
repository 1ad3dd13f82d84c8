/*
 * Turns the document's lines into the output file: it strips empty default-namespace declarations,
 * encodes each line as ISO-8859-1 with character references, ends lines with CR LF and writes
 * through a save file. writeOutputDocument ties these together under the fixed file name.
 */
#include "model/DocumentFile.h"

#include <QDir>
#include <QSaveFile>

#include "common/Error.h"
#include "common/WriteFailure.h"
#include "model/OutputDocument.h"

namespace lrf::model {

namespace {

[[noreturn]] void throwWriteError(const QString& filePath, const QString& reason) {
    // Native separators make the path read as the platform shows it, for example with backslashes
    // on Windows.
    throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                    .arg(QDir::toNativeSeparators(filePath), reason));
}

}  // namespace

QString documentFilePath(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kDocumentFileName));
}

QStringList withoutEmptyDefaultNamespace(QStringList lines) {
    for (QString& line : lines)
        line.remove(QStringLiteral(" xmlns=\"\""));
    return lines;
}

QByteArray encodeLatin1WithReferences(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // Code units below 0x100 are Latin-1 characters and go out as the single byte of the same
        // value, for example 'é' (0xE9) as byte 0xE9.
        if (unit < 0x100) {
            bytes.append(static_cast<char>(unit));
            continue;
        }
        char32_t codePoint = unit;
        // A surrogate pair is one character above U+FFFF and gets one reference for the whole code
        // point, for example U+1F600 as "&#128512;"; the low half is then skipped.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // Half a pair is no character at all; the Windows code-page rule applies.
            bytes.append('?');
            continue;
        }
        bytes.append("&#").append(QByteArray::number(static_cast<uint>(codePoint))).append(';');
    }
    return bytes;
}

void writeDocumentLines(const QStringList& lines, const QString& filePath) {
    QByteArray bytes;
    for (const QString& line : withoutEmptyDefaultNamespace(lines))
        bytes.append(encodeLatin1WithReferences(line)).append("\r\n");

    QSaveFile file(filePath);
    // The reason uses the file's own error text and the byte count; cancelWriting then stops the
    // save so an existing file is not replaced.
    const auto fail = [&] {
        const QString reason = writeFailureReason(filePath, bytes.size(), file.errorString());
        file.cancelWriting();
        throwWriteError(filePath, reason);
    };
    // Short-circuit order: a failed open skips the write, and a short write skips commit; only a
    // successful commit puts the new file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail();
}

QString writeOutputDocument(const OutputDocument& document, const QString& folder) {
    const QString path = documentFilePath(folder);
    writeDocumentLines(document.lines(), path);
    return path;
}

}  // namespace lrf::model
