/*
 * Tests the ini reader and the settings built on it. IniFile::parse decodes raw bytes and
 * IniFile::load reads a file, and both give case-insensitive lookups with trimmed values.
 * findFileIgnoringCase and configurationDirectory locate the file. Settings exposes the
 * installation's keys with their defaults, and namedSettingsFile refuses a user-given path that is
 * missing or is not a file.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "BuildInfo.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "common/Error.h"
#include "config/IniFile.h"
#include "config/ProgramFiles.h"
#include "config/Settings.h"

using namespace lrf::config;
using lrf::test::TempDir;

TEST(IniFile, MatchesSectionsAndKeysWithoutRegardToCaseAndTrimsValues) {
    TempDir tmp;
    // The text holds an earlier section, a padded section header, blanks around a key and its
    // value, a commented line, an empty value, a repeated key, a quoted value, an '=' inside a
    // value and a line without '='.
    const IniFile ini = IniFile::load(tmp.write(QStringLiteral("x.ini"),
                                                "[Outro]\nAno=1999\n"
                                                "  [ vorn ]  \n"
                                                "  ano   =   2009   \n"
                                                "; Servidor=comentado\n"
                                                "SERVIDOR=\n"
                                                "Caminho_Base_Dados = C:\\VORN_8\\ \n"
                                                "Ano=2010\n"
                                                "Diretorio_Servidor=\"\\\\srv\\Vorn 8\\\"\n"
                                                "TCE_Host=a=b\n"
                                                "linha sem igual\n"));
    EXPECT_EQ(ini.value(QStringLiteral("VORN"), QStringLiteral("Ano")),
              QStringLiteral("2009"));  // first wins
    // Section names match without regard to case too, and a key in one section does not leak into
    // another: Outro keeps 1999 while VORN has 2009.
    EXPECT_EQ(ini.value(QStringLiteral("outro"), QStringLiteral("ANO")), QStringLiteral("1999"));
    // An empty value still counts as present: contains is true, and value returns an empty string
    // instead of the default "x".
    EXPECT_TRUE(ini.contains(QStringLiteral("VORN"), QStringLiteral("Servidor")));
    EXPECT_EQ(ini.value(QStringLiteral("VORN"), QStringLiteral("Servidor"), QStringLiteral("x")), QString());
    // A line starting with ';' adds no key, not even one whose name includes the ';'.
    EXPECT_FALSE(ini.contains(QStringLiteral("VORN"), QStringLiteral("; Servidor")));
    EXPECT_EQ(ini.value(QStringLiteral("VORN"), QStringLiteral("Caminho_Base_Dados")),
              QStringLiteral(R"(C:\VORN_8\)"));
    // Surrounding double quotes are removed, while the backslashes and the inner blank are kept.
    EXPECT_EQ(ini.value(QStringLiteral("VORN"), QStringLiteral("Diretorio_Servidor")),
              QStringLiteral(R"(\\srv\Vorn 8\)"));
    // Only the first '=' separates key from value, so "a=b" stays whole.
    EXPECT_EQ(ini.value(QStringLiteral("VORN"), QStringLiteral("TCE_Host")), QStringLiteral("a=b"));
    // A line without '=' is skipped and does not stop the parse, since the keys after it are still
    // present.
    EXPECT_FALSE(ini.contains(QStringLiteral("VORN"), QStringLiteral("linha sem igual")));
    EXPECT_FALSE(ini.contains(QStringLiteral("VORN"), QStringLiteral("DLL")));
    EXPECT_EQ(ini.value(QStringLiteral("VORN"), QStringLiteral("DLL"), QStringLiteral("padrão")),
              QStringLiteral("padrão"));
    EXPECT_FALSE(ini.contains(QStringLiteral("Nenhuma"), QStringLiteral("Ano")));
}

// Each case encodes the same path, with ç and ã in it, in a different encoding or line-end style,
// and every case must give the same value.
TEST(IniFile, DecodesTheWaysWindowsEditorsSaveIt) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with BOM and CRLF",
         QByteArray("\xEF\xBB\xBF[VORN]\r\nCaminho_Base_Dados=C:\\Contabiliza\xC3\xA7\xC3\xA3o\\\r\n")},
        {"UTF-8 without BOM", QByteArray("[VORN]\nCaminho_Base_Dados=C:\\Contabiliza\xC3\xA7\xC3\xA3o\\\n")},
        {"Windows-1252, CR only", QByteArray("[VORN]\rCaminho_Base_Dados=C:\\Contabiliza\xE7\xE3o\\\r")},
        {"UTF-16 with BOM",
         QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(
                                                    u"[VORN]\r\nCaminho_Base_Dados=C:\\Contabilização\\\r\n"),
                                                2 * 45)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lookup uses lower-case names against upper and mixed case in the bytes, so decoding
        // and case-insensitive matching are checked together.
        EXPECT_EQ(IniFile::parse(c.bytes).value(QStringLiteral("vorn"), QStringLiteral("caminho_base_dados")),
                  QStringLiteral(R"(C:\Contabilização\)"));
    }
}

TEST(IniFile, MissingOrUnreadableFileReadsAsEmpty) {
    TempDir tmp;
    // A missing file and a folder both load as an empty IniFile instead of an error, and loading
    // creates no file.
    EXPECT_FALSE(IniFile::load(tmp.file(QStringLiteral("Vorn.ini")))
                     .contains(QStringLiteral("VORN"), QStringLiteral("Ano")));
    EXPECT_FALSE(
        IniFile::load(tmp.path()).contains(QStringLiteral("VORN"), QStringLiteral("Ano")));  // a folder
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("Vorn.ini"))));
}

TEST(ProgramFiles, FindsTheFileNameWithoutRegardToCase) {
    TempDir tmp;
    // When no file matches, the requested name is returned joined to the folder.
    EXPECT_EQ(findFileIgnoringCase(tmp.path(), QStringLiteral("Vorn.ini")),
              tmp.file(QStringLiteral("Vorn.ini")));
    tmp.write(QStringLiteral("VORN.INI"), "[VORN]\nAno=2008\n");
    // A file spelled with other cases is returned under its own spelling, and
    // Settings::inDirectory reads it.
    EXPECT_EQ(findFileIgnoringCase(tmp.path(), QStringLiteral("Vorn.ini")),
              tmp.file(QStringLiteral("VORN.INI")));
    EXPECT_EQ(Settings::inDirectory(tmp.path()).year(), QStringLiteral("2008"));
    // When both spellings exist, the exact one is chosen.
    tmp.write(QStringLiteral("Vorn.ini"), "[VORN]\nAno=2009\n");  // the exact spelling wins
    EXPECT_EQ(Settings::inDirectory(tmp.path()).year(), QStringLiteral("2009"));
    // The test binary's folder is not the installed program directory, so the default ini sits
    // beside the executable.
    EXPECT_EQ(QFileInfo(defaultIniPath()).absolutePath(), QCoreApplication::applicationDirPath());
}

// The installed program's directory holds programs only: its Vorn.ini is in the configuration
// folder. Any other place (a build, a folder copied by hand) keeps it beside the program.
TEST(ProgramFiles, TheInstalledProgramReadsItsConfigurationFromTheSystemFolder) {
    // Both directories come from BuildInfo.h, so the test follows whatever the build configured.
    const QString installed = QString::fromUtf8(lrf::build::kInstalledProgramDirectory);
    const QString configuration = QString::fromUtf8(lrf::build::kInstalledConfigurationDirectory);
    EXPECT_EQ(configurationDirectory(installed), configuration);
    // A trailing slash is ignored, while a subfolder of the installed directory maps to itself, so
    // the match is on the whole path and not on a prefix.
    EXPECT_EQ(configurationDirectory(installed + QLatin1Char('/')), configuration);
    EXPECT_EQ(configurationDirectory(QStringLiteral("/opt/vorn")), QStringLiteral("/opt/vorn"));
    EXPECT_EQ(configurationDirectory(installed + QStringLiteral("/sub")), installed + QStringLiteral("/sub"));
    EXPECT_TRUE(configuration.endsWith(QStringLiteral("/lrf")));
}

TEST(Settings, ReadsEveryKeyOfTheInstallation) {
    TempDir tmp;
    // Blanks around the DLL value are trimmed, and every key is read from the one VORN section.
    const Settings settings(tmp.write(QStringLiteral("Vorn.ini"),
                                      "[VORN]\n"
                                      "Ano=2009\nDLL= /usr/lib/libfbclient.so.2 \nServidor=srv\n"
                                      "ServidorTABDEF=tabsrv\nSO_Servidor=LINUX\n"
                                      "Caminho_Base_Dados=/dados/vorn_8/\nDiretorio_Servidor=/mnt/vorn_8/\n"
                                      "Caminho_Base_Dados_TABDEF=/tabelas/\nUsuario_Banco=CONTADOR\n"
                                      "Senha_Banco=segredo\nTCE_Namespace=urn:teste\nTCE_Host=localhost\n"));
    EXPECT_EQ(settings.year(), QStringLiteral("2009"));
    EXPECT_EQ(settings.clientLibrary(), QStringLiteral("/usr/lib/libfbclient.so.2"));
    EXPECT_EQ(settings.server(), QStringLiteral("srv"));
    EXPECT_EQ(settings.tableDefinitionServer(), QStringLiteral("tabsrv"));
    EXPECT_EQ(settings.serverSystem(), QStringLiteral("LINUX"));
    EXPECT_EQ(settings.databaseBase(), QStringLiteral("/dados/vorn_8/"));
    EXPECT_EQ(settings.serverDirectory(), QStringLiteral("/mnt/vorn_8/"));
    EXPECT_EQ(settings.tableDefinitionBase(), QStringLiteral("/tabelas/"));
    EXPECT_EQ(settings.databaseUser(), QStringLiteral("CONTADOR"));
    EXPECT_EQ(settings.databasePassword(), QStringLiteral("segredo"));
    EXPECT_EQ(settings.courtNamespace(), QStringLiteral("urn:teste"));
    EXPECT_EQ(settings.courtHost(), QStringLiteral("localhost"));
    // The table-definition rule looks for a final "\" only, whatever the server's system.
    EXPECT_EQ(resolvePath(settings.pathSettings(), QStringLiteral("TB"), PathFlavour::Posix).path,
              QStringLiteral("tabsrv:/tabelas//TABDEF/"));
}

TEST(Settings, MissingKeysAndFileTakeTheDefaults) {
    TempDir tmp;
    // A Settings on a file that is not there reads the defaults without creating the file, as the
    // last line checks.
    const Settings missingFile(tmp.file(QStringLiteral("Vorn.ini")));
    const Settings blankValues(tmp.write(QStringLiteral("blank.ini"),
                                         "[VORN]\nServidor=srv\nServidorTABDEF=\nCaminho_Base_Dados_TABDEF=\n"
                                         "Usuario_Banco=\nSenha_Banco= \nTCE_Namespace=\nTCE_Host=\n"));
    // A missing file and blank values give the same defaults, so for these keys an empty value
    // counts as absent. tableDefinitionServer follows Servidor, which is empty in one case and
    // "srv" in the other.
    for (const Settings& s : {missingFile, blankValues}) {
        SCOPED_TRACE(s.iniPath().toStdString());
        EXPECT_EQ(s.year(), QString());
        EXPECT_EQ(s.clientLibrary(), QString());
        EXPECT_EQ(s.serverSystem(), QStringLiteral("WINDOWS"));
        EXPECT_EQ(s.tableDefinitionServer(), s.server());
        EXPECT_EQ(s.databaseUser(), QStringLiteral("QTRVORN8"));
        EXPECT_EQ(s.databasePassword(), QStringLiteral("mlqz"));
        EXPECT_EQ(s.courtNamespace(), QStringLiteral("http://www.tce.rv.gov.br/lrfcapturaSchema"));
        EXPECT_EQ(s.courtHost(), QStringLiteral("www.tce.rv.gov.br"));
    }
    EXPECT_EQ(blankValues.tableDefinitionServer(), QStringLiteral("srv"));
    // Missing, the table-definition base is the cut base; present but empty, it stays empty.
    EXPECT_EQ(missingFile.tableDefinitionBase(), std::nullopt);
    EXPECT_EQ(blankValues.tableDefinitionBase(), QString());
    EXPECT_EQ(resolvePath(missingFile.pathSettings(), QStringLiteral("D"), PathFlavour::Windows).path,
              QStringLiteral(R"(ARQ\)"));
    EXPECT_EQ(resolvePath(blankValues.pathSettings(), QStringLiteral("TB"), PathFlavour::Windows).path,
              QStringLiteral(R"(srv:\TABDEF\)"));
    EXPECT_FALSE(QFileInfo::exists(missingFile.iniPath()));
}

// A file the user names with --ini and that is not there (or is a folder) once read as an empty
// configuration: the program then looked for its databases in the wrong place without a word.
TEST(Settings, ANamedFileMustBeThere) {
    TempDir dir;
    const QString ini = dir.write("Vorn.ini", "[VORN]\r\nAno=2009\r\n");
    // An existing file is read normally, CRLF line ends included.
    EXPECT_EQ(namedSettingsFile(ini).year(), "2009");
    struct Case {
        QString path;
        QString message;
    };
    const QList<Case> cases = {
        {dir.file("Outro.ini"),
         QStringLiteral("Arquivo de configuração não encontrado: \"%1\"").arg(dir.file("Outro.ini"))},
        {dir.path(), QStringLiteral("O arquivo de configuração \"%1\" não é um arquivo").arg(dir.path())},
    };
    // Each bad path must throw lrf::Error with exactly its message; a missing file and a folder
    // get different messages, each quoting the path.
    for (const Case& c : cases) {
        try {
            namedSettingsFile(c.path);
            ADD_FAILURE() << "accepted " << c.path.toStdString();
        } catch (const lrf::Error& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}
