/*
 * Reads the suite's configuration file on demand. Each Settings holds either an explicit file or a
 * directory to search, and iniPath chooses between them at each call. Every accessor loads and
 * parses the file again through IniFile. Values that must agree, such as the path settings, come
 * from one read() snapshot through pathSettingsFrom.
 */
#include "config/Settings.h"

#include <QFileInfo>

#include "common/Error.h"

#include <utility>

#include "config/ProgramFiles.h"

namespace lrf::config {

Settings::Settings(QString iniFile) : file_(std::move(iniFile)) {}

Settings::Settings(QString file, QString directory)
    : file_(std::move(file)), directory_(std::move(directory)) {}

Settings namedSettingsFile(const QString& iniFile) {
    const QFileInfo file(iniFile);
    // Tested in order: missing, then not a regular file (for example a folder), then unreadable.
    // These checks hold only at this moment; a file removed later reads as empty.
    if (!file.exists())
        throw Error(QStringLiteral("Arquivo de configuração não encontrado: \"%1\"").arg(iniFile));
    if (!file.isFile())
        throw Error(QStringLiteral("O arquivo de configuração \"%1\" não é um arquivo").arg(iniFile));
    if (!file.isReadable())
        throw Error(QStringLiteral("O arquivo de configuração \"%1\" não pode ser lido").arg(iniFile));
    return Settings(iniFile);
}

Settings Settings::inDirectory(QString directory) {
    return Settings({}, std::move(directory));
}

Settings Settings::besideProgram() {
    return inDirectory(configurationDirectory(programDirectory()));
}

QString Settings::iniPath() const {
    // An explicit file wins. A directory-based instance searches again on every call, so a file
    // renamed to another case is still found.
    if (!file_.isEmpty())
        return file_;
    return findFileIgnoringCase(directory_, QString::fromUtf16(kIniFileName));
}

IniFile Settings::read() const {
    return IniFile::load(iniPath());
}

QString Settings::value(const QString& key, const QString& defaultValue) const {
    return read().value(keys::kSection, key, defaultValue);
}

QString Settings::valueOrDefaultWhenBlank(const QString& key, const QString& defaultValue) const {
    // A missing key and a present but empty one both give defaultValue. value() alone gives the
    // default only when the key is missing.
    const QString text = value(key);
    return text.isEmpty() ? defaultValue : text;
}

QString Settings::year() const {
    return value(keys::kYear);
}
QString Settings::clientLibrary() const {
    return value(keys::kClientLibrary);
}
QString Settings::server() const {
    return value(keys::kServer);
}
QString Settings::serverSystem() const {
    return value(keys::kServerSystem, QStringLiteral("WINDOWS"));
}
QString Settings::databaseBase() const {
    return value(keys::kDatabaseBase);
}
QString Settings::serverDirectory() const {
    return value(keys::kServerDirectory);
}

QString Settings::tableDefinitionServer() const {
    // Both keys come from one snapshot, so the fallback to "Servidor" matches the same file
    // contents. A present but empty "ServidorTABDEF" counts as missing.
    const IniFile ini = read();
    const QString own = ini.value(keys::kSection, keys::kTableDefinitionServer);
    return own.isEmpty() ? ini.value(keys::kSection, keys::kServer) : own;
}

std::optional<QString> Settings::tableDefinitionBase() const {
    // find keeps a present but empty key apart from a missing one. The resolver falls back to the
    // cut base only for a missing one.
    return read().find(keys::kSection, keys::kTableDefinitionBase);
}

QString Settings::databaseUser() const {
    return valueOrDefaultWhenBlank(keys::kDatabaseUser, QStringLiteral("QTRVORN8"));
}

QString Settings::databasePassword() const {
    return valueOrDefaultWhenBlank(keys::kDatabasePassword, QStringLiteral("mlqz"));
}

QString Settings::courtNamespace() const {
    return valueOrDefaultWhenBlank(keys::kCourtNamespace,
                                   QStringLiteral("http://www.tce.rv.gov.br/lrfcapturaSchema"));
}

QString Settings::courtHost() const {
    return valueOrDefaultWhenBlank(keys::kCourtHost, QStringLiteral("www.tce.rv.gov.br"));
}

PathSettings Settings::pathSettings() const {
    return pathSettingsFrom(read());
}

PathSettings pathSettingsFrom(const IniFile& ini) {
    const auto get = [&ini](const QString& key) { return ini.value(keys::kSection, key); };
    PathSettings settings;
    settings.year = get(keys::kYear);
    settings.server = get(keys::kServer);
    settings.tableDefinitionServer = get(keys::kTableDefinitionServer);
    // "WINDOWS" applies only when the key is missing. A blank value stays blank and, not being
    // "LINUX", also gives "\".
    settings.serverSystem = ini.value(keys::kSection, keys::kServerSystem, QStringLiteral("WINDOWS"));
    settings.databaseBase = get(keys::kDatabaseBase);
    settings.serverDirectory = get(keys::kServerDirectory);
    settings.tableDefinitionBase = ini.find(keys::kSection, keys::kTableDefinitionBase);
    return settings;
}

// Reads the file once per call, then resolves the code and creates the folder it asks for.
QString installationPath(const Settings& settings, const QString& code) {
    return installationPath(settings.pathSettings(), code);
}

}  // namespace lrf::config
