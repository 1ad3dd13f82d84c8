#pragma once

#include <QString>
#include <optional>

namespace lrf::config {

// How paths are spelt. Windows is the suite's own installation, character for character.
// Posix is what the program uses on Linux: the workstation's own paths take "/" and the
// suite directory name keeps the case it has in the configuration. Paths on a database server
// follow the server's system ("SO_Servidor") in both.
enum class PathFlavour { Windows, Posix };

#ifdef Q_OS_WIN
inline constexpr PathFlavour kNativeFlavour = PathFlavour::Windows;
#else
inline constexpr PathFlavour kNativeFlavour = PathFlavour::Posix;
#endif

// The installation as the configuration file describes it (section "VORN"), values trimmed.
struct PathSettings {
    QString year;                                      // "Ano"
    QString server;                                    // "Servidor"; empty: a local installation
    QString tableDefinitionServer;                     // "ServidorTABDEF"; empty: the value of server
    QString serverSystem = QStringLiteral("WINDOWS");  // "SO_Servidor"; only "LINUX" counts
    QString databaseBase;                              // "Caminho_Base_Dados", as the engine sees it
    QString serverDirectory;                           // "Diretorio_Servidor", as the workstation sees it
    std::optional<QString> tableDefinitionBase;        // "Caminho_Base_Dados_TABDEF"; missing: the cut base
};

struct Resolution {
    QString path;  // ends with a separator, ready for a file name (empty for unknown server codes)
    QString directoryToCreate;  // one directory level that must exist before the path is used; may be empty
};

// The installation path of a code ("D", "B", "BA", "TD", ... in any case). Pure: touches no file.
// Throws lrf::Error when a code needs year arithmetic and "Ano" or the code's offset is not an integer.
Resolution resolvePath(const PathSettings& settings, const QString& code, PathFlavour flavour);

// Creates directory as one level when it does not exist (its parent must).
// Throws lrf::Error "Não é possível criar o diretório: " + directory when that fails.
void createDirectoryLevel(const QString& directory);

// Resolves with the native flavour and creates the directory the code asks for.
QString installationPath(const PathSettings& settings, const QString& code);

// A decimal integer as the suite's conversions read it: optional sign, digits, nothing else.
// Throws lrf::Error "'TEXT' não é um valor inteiro válido" otherwise.
int integerFromText(const QString& text);

}  // namespace lrf::config
