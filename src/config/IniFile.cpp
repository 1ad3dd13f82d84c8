/*
 * Turns the suite's INI bytes into a two-level map from case-folded section and key names to
 * values, and answers lookups from that map. parse decodes the bytes, unifies line ends and walks
 * the lines while tracking the current section. load only supplies the bytes and turns a file it
 * cannot open into an empty result. Every lookup folds its names the way parse did, so "[vorn]" is
 * found as "VORN".
 */
#include "config/IniFile.h"

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>

#include "common/Windows1252.h"

namespace lrf::config {
namespace {

QString decodeText(const QByteArray& bytes) {
    // A byte order mark decides the encoding outright. Without one, UTF-8 is tried, and a single
    // invalid sequence sends the whole file to Windows-1252.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);  // skips the byte order mark
        return decoder.decode(bytes);
    }
    // Files edited with old Windows tools carry code-page bytes without saying so.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return decodeWindows1252(bytes);
    return text;
}

QString fold(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// The profile functions drop one pair of enclosing quotes, so a quoted path with blanks reads
// the same as on the suite's other modules.
QString unquote(const QString& value) {
    // Both ends must hold the same quote character and there must be at least two characters. "'a
    // b'" gives "a b", while a lone "\"" or "\"a'" stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

IniFile IniFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

IniFile IniFile::parse(const QByteArray& bytes) {
    IniFile ini;
    QString text = decodeText(bytes);
    // "\r\n" is replaced before a lone "\r", so old Mac line ends also become "\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');

    QHash<QString, QString>* section = nullptr;  // keys before the first section belong nowhere
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without "]", the rest of the line after "[" is the name, so "[VORN" and "[VORN] x"
            // both name "VORN". operator[] on a repeated header returns the existing inner map, so
            // the keys of both parts merge.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1);
            section = &ini.sections_[fold(name)];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // equals <= 0 skips lines with no "=" and lines starting with "=", since those have an
        // empty key.
        if (section == nullptr || equals <= 0)
            continue;
        const QString key = fold(line.left(equals));
        // Skipping a key that is already present keeps its first occurrence, even across a
        // repeated section header.
        if (key.isEmpty() || section->contains(key))
            continue;
        section->insert(key, unquote(line.mid(equals + 1).trimmed()));
    }
    return ini;
}

std::optional<QString> IniFile::find(const QString& section, const QString& key) const {
    const auto s = sections_.constFind(fold(section));
    if (s == sections_.cend())
        return std::nullopt;
    const auto k = s->constFind(fold(key));
    if (k == s->cend())
        return std::nullopt;
    return *k;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    return find(section, key).value_or(defaultValue);
}

bool IniFile::hasSection(const QString& section) const {
    return sections_.contains(fold(section));
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return find(section, key).has_value();
}

}  // namespace lrf::config
