/*
 * Checks the run settings in a fixed order (section, year key, then database-folder key) and stops
 * at the first problem. It returns a message naming the file, the section and the key, or an empty
 * string when every check passes.
 */
#include "config/SettingsCheck.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "config/Settings.h"

namespace lrf::config {

QString runSettingsProblem(const Settings& settings) {
    const QString file = settings.iniPath();
    const IniFile ini = settings.read();
    if (!ini.hasSection(keys::kSection))
        return QStringLiteral(
                   "O arquivo de configuração \"%1\" não tem a seção [%2] (com as chaves %3 e %4).")
            .arg(file, keys::kSection, keys::kYear, keys::kDatabaseBase);
    // Every message after the section check starts with this prefix, so each one names the file
    // and the section.
    const QString where =
        QStringLiteral("Arquivo de configuração \"%1\", seção [%2]: ").arg(file, keys::kSection);

    const auto year = ini.find(keys::kSection, keys::kYear);
    if (!year || year->isEmpty())
        return where + QStringLiteral("falta a chave \"%1\" (o ano do exercício, por exemplo %1=2009).")
                           .arg(keys::kYear);
    // The pattern is anchored and the value is matched as it stands: "2009" passes, while "09",
    // "20091" or " 2009" fail.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(*year).hasMatch())
        return where + QStringLiteral("a chave \"%1\" deve ser um ano de quatro algarismos, não \"%2\".")
                           .arg(keys::kYear, *year);

    const QString base = ini.value(keys::kSection, keys::kDatabaseBase);
    if (base.isEmpty())
        return where +
               QStringLiteral("falta a chave \"%1\" (a pasta das bases de dados).").arg(keys::kDatabaseBase);
    // A server installation's folder is the server's; only a local one can be looked at here.
    if (ini.value(keys::kSection, keys::kServer).isEmpty() && !QFileInfo(base).isDir())
        return where +
               QStringLiteral("a pasta \"%1\" da chave \"%2\" não existe.").arg(base, keys::kDatabaseBase);
    // An empty string is how the caller knows there is no problem.
    return {};
}

}  // namespace lrf::config
