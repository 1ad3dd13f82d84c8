#pragma once

#include <QString>
#include <optional>

#include "config/IniFile.h"
#include "config/PathResolver.h"

namespace lrf::config {

// Section and keys of the suite's configuration file that the program reads.
namespace keys {
inline const QString kSection = QStringLiteral("VORN");
inline const QString kYear = QStringLiteral("Ano");
inline const QString kClientLibrary = QStringLiteral("DLL");
inline const QString kServer = QStringLiteral("Servidor");
inline const QString kTableDefinitionServer = QStringLiteral("ServidorTABDEF");
inline const QString kServerSystem = QStringLiteral("SO_Servidor");
inline const QString kDatabaseBase = QStringLiteral("Caminho_Base_Dados");
inline const QString kServerDirectory = QStringLiteral("Diretorio_Servidor");
inline const QString kTableDefinitionBase = QStringLiteral("Caminho_Base_Dados_TABDEF");
inline const QString kDatabaseUser = QStringLiteral("Usuario_Banco");
inline const QString kDatabasePassword = QStringLiteral("Senha_Banco");
inline const QString kCourtNamespace = QStringLiteral("TCE_Namespace");
inline const QString kCourtHost = QStringLiteral("TCE_Host");
}  // namespace keys

// The installation's settings. Every accessor reads the file afresh, so an edit takes effect
// at the next use; nothing is cached and nothing is ever written.
class Settings {
public:
    // A file given explicitly (the --ini option).
    explicit Settings(QString iniFile);
    // "Vorn.ini" in directory, its name matched without regard to case at each read.
    static Settings inDirectory(QString directory);
    // "Vorn.ini" beside the program (for the installed program, in its configuration folder).
    static Settings besideProgram();

    // The file that a read would open now.
    QString iniPath() const;
    // One snapshot of the file, for reading several values consistently.
    IniFile read() const;

    QString year() const;                                // "Ano", default empty
    QString clientLibrary() const;                       // "DLL" as written, default empty
    QString server() const;                              // "Servidor", default empty (a local installation)
    QString tableDefinitionServer() const;               // "ServidorTABDEF"; the server when missing or empty
    QString serverSystem() const;                        // "SO_Servidor", default "WINDOWS"
    QString databaseBase() const;                        // "Caminho_Base_Dados", default empty
    QString serverDirectory() const;                     // "Diretorio_Servidor", default empty
    std::optional<QString> tableDefinitionBase() const;  // "Caminho_Base_Dados_TABDEF" when present
    // Settings of our own; a blank value takes the default like a missing one.
    QString databaseUser() const;      // "Usuario_Banco", default QTRVORN8
    QString databasePassword() const;  // "Senha_Banco", default mlqz; never log or show it
    QString courtNamespace() const;    // "TCE_Namespace", default http://www.tce.rv.gov.br/lrfcapturaSchema
    QString courtHost() const;         // "TCE_Host", default www.tce.rv.gov.br

    PathSettings pathSettings() const;

private:
    Settings(QString file, QString directory);
    QString value(const QString& key, const QString& defaultValue = {}) const;
    QString valueOrDefaultWhenBlank(const QString& key, const QString& defaultValue) const;

    QString file_;       // explicit file, or
    QString directory_;  // directory searched for Vorn.ini
};

// The settings of a file the user named (--ini): a file that is missing, is a folder or cannot
// be read would otherwise read as an empty configuration without a word. Throws lrf::Error
// naming the file.
Settings namedSettingsFile(const QString& iniFile);

// The resolver's view of one snapshot of the file.
PathSettings pathSettingsFrom(const IniFile& ini);

// Resolves a path code with the current file (native flavour) and creates the directory the
// code asks for. Throws lrf::Error on a conversion or directory-creation failure.
QString installationPath(const Settings& settings, const QString& code);

}  // namespace lrf::config
