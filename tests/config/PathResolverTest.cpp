/*
 * Checks how resolvePath turns a folder code and PathSettings into a path, and which folder, if
 * any, the caller is asked to create, for both the Windows and POSIX flavours. Each flavour's
 * cases are table rows fed to one helper, and small builders assemble the local and server
 * settings the rows share. A separate test checks that year arithmetic refuses non-integers with
 * the exact message. A fixture then runs installationPath on real temporary directories to see
 * which folders it creates and when it refuses, and checks that a Settings file is read again on
 * every call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "QStringPrinter.h"
#include "TempDir.h"
#include "common/Error.h"
#include "config/PathResolver.h"
#include "config/Settings.h"

using namespace lrf;
using namespace lrf::config;

namespace {

// One expected resolution. what labels the row in failure output, and all strings are UTF-8
// literals that are converted before comparing.
struct Case {
    const char* what;
    PathSettings settings;
    const char* code;
    const char* path;
    // Rows that leave this out expect directoryToCreate to be empty, as for codes such as D, B or
    // TD.
    const char* created = "";  // directory the code asks to create
};

// Runs every row with the same flavour and checks both parts of the Resolution, so a row passes
// only if the path and the folder to create both match. EXPECT rather than ASSERT lets one run
// report every failing row.
void expectResolutions(const std::vector<Case>& cases, PathFlavour flavour) {
    for (const Case& c : cases) {
        // The trace carries the row's label and its code, because many rows share a label such as
        // "local" and only the code tells them apart.
        SCOPED_TRACE(std::string(c.what) + ", code " + c.code);
        const Resolution r = resolvePath(c.settings, QString::fromUtf8(c.code), flavour);
        EXPECT_EQ(r.path, QString::fromUtf8(c.path));
        EXPECT_EQ(r.directoryToCreate, QString::fromUtf8(c.created));
    }
}

// Settings for a local installation: only year and databaseBase are set and the other fields keep
// their defaults. The year defaults to 2009, which is why most rows expect ARQ2009.
PathSettings local(const char* base, const char* year = "2009") {
    PathSettings s;
    s.year = QString::fromUtf8(year);
    s.databaseBase = QString::fromUtf8(base);
    return s;
}

// Server settings built on local(). base becomes the path as the server sees it and shared the
// workstation's view of the same folder. The server name is always srv, which is why server-side
// paths begin with "srv:".
PathSettings server(const char* system, const char* base, const char* shared, const char* year = "2009") {
    PathSettings s = local(base, year);
    s.server = QStringLiteral("srv");
    s.serverSystem = QString::fromUtf8(system);
    s.serverDirectory = QString::fromUtf8(shared);
    return s;
}

}  // namespace

// The suite's own installation on Windows workstations, character for character.
TEST(PathResolver, WindowsFlavour) {
    // Three local bases. vorn is the plain worked-example base. mixedCase shows which rules
    // upper-case the suite name and which keep the base as written. deep has a further folder
    // after the suite name, so TD and EXE must cut the base back to it.
    const PathSettings vorn = local(R"(C:\VORN_8\)");
    const PathSettings mixedCase = local(R"(C:\Vorn_8\)");
    const PathSettings deep = local(R"(c:\Vorn_8\dados\)");
    // Only the exact text LINUX selects "/" as the server's separator. lowerLinux, with "linux",
    // therefore ends its B path in "\" even though the rest of the path uses "/".
    const PathSettings linuxServer = server("LINUX", "/dados/vorn_8/", R"(\\srv\vorn_8\)");
    const PathSettings lowerLinux = server("linux", "/dados/vorn_8/", R"(\\srv\vorn_8\)");
    // A Windows server keeps "\" in its own paths, so B gives "srv:" followed by the server base,
    // then ARQ2009\.
    const PathSettings windowsServer = server("WINDOWS", R"(D:\VORN_8\DADOS\)", R"(\\srv\vorn_8\)");
    PathSettings ownTableServer = windowsServer;
    ownTableServer.tableDefinitionServer = QStringLiteral("tabsrv");
    ownTableServer.tableDefinitionBase = QStringLiteral(R"(E:\TABELAS\)");
    PathSettings tableBaseWithoutSeparator = linuxServer;
    // A table base with no final separator still gets one before TABDEF: /opt/tabelas becomes
    // srv:/opt/tabelas/TABDEF/.
    tableBaseWithoutSeparator.tableDefinitionBase = QStringLiteral("/opt/tabelas");

    // Offsets count back from the year: BA is one year back (2009 gives ARQ2008) and BA3 three
    // (ARQ2006). B2A, with the count before the A, gives the same ARQ2007 as BA2. On a server, B
    // and BA stay on the server as "srv:" plus its base, while D goes through the workstation's
    // shared folder.
    expectResolutions(
        {
            // Worked examples.
            {"local", vorn, "D", R"(C:\VORN_8\ARQ2009\)"},
            {"local", vorn, "B", R"(C:\VORN_8\ARQ2009\)"},
            {"local", vorn, "BA", R"(C:\VORN_8\ARQ2008\)"},
            {"local", vorn, "TD", R"(C:\VORN_8\TABDEF\)"},
            {"Linux server", linuxServer, "B", "srv:/dados/vorn_8/ARQ2009/"},
            {"Linux server", linuxServer, "BA", "srv:/dados/vorn_8/ARQ2008/"},
            {"Linux server", linuxServer, "D", R"(\\srv\vorn_8\ARQ2009\)"},
            {"Linux server", linuxServer, "TD", R"(\\srv\VORN_8\TABDEF\)"},
            // Edge cases.
            {"suite name comes back in upper case", mixedCase, "TD", R"(C:\VORN_8\TABDEF\)"},
            {"exercise folders keep the base as written", mixedCase, "D", R"(C:\Vorn_8\ARQ2009\)"},
            {"base without the suite name", local(R"(D:\CONTAB\)"), "TD", R"(D:\CONTAB\TABDEF\)"},
            {"only LINUX in upper case gives /", lowerLinux, "B", R"(srv:/dados/vorn_8/ARQ2009\)"},
            {"codes in lower case", vorn, "td", R"(C:\VORN_8\TABDEF\)"},
            {"offset after the prefix", vorn, "BA3", R"(C:\VORN_8\ARQ2006\)"},
            {"unknown code on a server", linuxServer, "XYZ", ""},
            {"server path, workstation folder", linuxServer, "BKAB", "/dados/vorn_8/ARQ2009/BCK/",
             R"(\\srv\vorn_8\ARQ2009\BCK\)"},
            {"missing base", local("", "2009"), "D", R"(ARQ2009\)"},
            {"missing base and year", local("", ""), "B", R"(ARQ\)"},
            {"year read back without leading zeros", local(R"(C:\VORN_8\)", "02009"), "DA",
             R"(C:\VORN_8\ARQ2008\)"},
            {"year not needed as a number", local(R"(C:\VORN_8\)", "20x9"), "D", R"(C:\VORN_8\ARQ20x9\)"},
            // Local installation, every row.
            {"local", deep, "BK", R"(c:\Vorn_8\dados\ARQ2009\)"},
            {"local", deep, "DA2", R"(c:\Vorn_8\dados\ARQ2007\)"},
            {"local", deep, "B2A", R"(c:\Vorn_8\dados\ARQ2007\)"},
            {"local", deep, "B3A", R"(c:\Vorn_8\dados\ARQ2006\)"},
            {"local", deep, "b4a", R"(c:\Vorn_8\dados\ARQ2005\)"},
            {"local", deep, "AP", R"(c:\Vorn_8\dados\)"},
            {"local", deep, "BKAD", R"(c:\Vorn_8\dados\ARQ2009\BCK\)", R"(c:\Vorn_8\dados\ARQ2009\BCK\)"},
            {"local", deep, "BKAB", R"(c:\Vorn_8\dados\ARQ2009\BCK\)", R"(c:\Vorn_8\dados\ARQ2009\BCK\)"},
            {"local", deep, "TPB", R"(c:\Vorn_8\dados\ARQ2009\TEMP\)", R"(c:\Vorn_8\dados\ARQ2009\TEMP\)"},
            {"local", deep, "TPD", R"(c:\Vorn_8\dados\ARQ2009\TEMP\)", R"(c:\Vorn_8\dados\ARQ2009\TEMP\)"},
            {"local", deep, "DE", R"(c:\Vorn_8\dados\ARQ2009\EXPORTA\)",
             R"(c:\Vorn_8\dados\ARQ2009\EXPORTA\)"},
            {"local", deep, "DI", R"(c:\Vorn_8\dados\ARQ2009\IMPORTA\)",
             R"(c:\Vorn_8\dados\ARQ2009\IMPORTA\)"},
            {"local", deep, "RTM", R"(c:\Vorn_8\dados\RTM\)", R"(c:\Vorn_8\dados\RTM\)"},
            {"local", deep, "EXE", R"(c:\VORN_8\)"},
            {"local", deep, "TD", R"(c:\VORN_8\TABDEF\)"},
            {"local, any other code", deep, "TB", R"(c:\VORN_8\TABDEF\)"},
            {"local, any other code", deep, "BKT", R"(c:\VORN_8\TABDEF\)"},
            {"local, base ends with a separator", local(R"(D:\CONTAB\)"), "EXE", R"(D:\CONTAB\)"},
            {"local, base without separator", local(R"(D:\CONTAB)"), "EXE", R"(D:\CONTAB\)"},
            {"local, base without separator", local(R"(D:\CONTAB)"), "TD", R"(D:\CONTAB\TABDEF\)"},
            {"first occurrence of the suite name", local(R"(X:\vorn_8x\VORN_8\)"), "TD",
             R"(X:\VORN_8\TABDEF\)"},
            // Server installation, every row.
            {"Windows server", windowsServer, "D", R"(\\srv\vorn_8\ARQ2009\)"},
            {"Windows server", windowsServer, "B", R"(srv:D:\VORN_8\DADOS\ARQ2009\)"},
            {"Windows server", windowsServer, "DA", R"(\\srv\vorn_8\ARQ2008\)"},
            {"Windows server", windowsServer, "DA3", R"(\\srv\vorn_8\ARQ2006\)"},
            {"Windows server", windowsServer, "BA2", R"(srv:D:\VORN_8\DADOS\ARQ2007\)"},
            {"Windows server", windowsServer, "B2A", R"(srv:D:\VORN_8\DADOS\ARQ2007\)"},
            {"Windows server", windowsServer, "B3A", R"(srv:D:\VORN_8\DADOS\ARQ2006\)"},
            {"Linux server", linuxServer, "B4A", "srv:/dados/vorn_8/ARQ2005/"},
            {"Windows server", windowsServer, "TD", R"(\\srv\VORN_8\TABDEF\)"},
            {"Windows server", windowsServer, "TB", R"(srv:D:\VORN_8\TABDEF\)"},
            {"own table-definition server", ownTableServer, "TB", R"(tabsrv:E:\TABELAS\TABDEF\)"},
            {"Linux server", linuxServer, "TB", "srv:/dados/VORN_8/TABDEF/"},
            {"Linux server", tableBaseWithoutSeparator, "TB", "srv:/opt/tabelas/TABDEF/"},
            {"Windows server", windowsServer, "BK", R"(D:\VORN_8\DADOS\ARQ2009\)"},
            {"Linux server", linuxServer, "BKT", "/dados/vorn_8/ARQ2009/TEMP/"},
            {"Windows server", windowsServer, "BKAD", R"(\\srv\vorn_8\ARQ2009\BCK\)",
             R"(\\srv\vorn_8\ARQ2009\BCK\)"},
            {"Windows server", windowsServer, "BKAB", R"(D:\VORN_8\DADOS\ARQ2009\BCK\)",
             R"(\\srv\vorn_8\ARQ2009\BCK\)"},
            {"Windows server", windowsServer, "AP", R"(\\srv\vorn_8\)"},
            {"Windows server", windowsServer, "TPD", R"(\\srv\vorn_8\ARQ2009\TEMP\)",
             R"(\\srv\vorn_8\ARQ2009\TEMP\)"},
            {"Linux server", linuxServer, "TPB", "/dados/vorn_8/ARQ2009/TEMP/",
             R"(\\srv\vorn_8\ARQ2009\TEMP\)"},
            {"Windows server", windowsServer, "DE", R"(\\srv\vorn_8\ARQ2009\EXPORTA\)",
             R"(\\srv\vorn_8\ARQ2009\EXPORTA\)"},
            {"Windows server", windowsServer, "DI", R"(\\srv\vorn_8\ARQ2009\IMPORTA\)",
             R"(\\srv\vorn_8\ARQ2009\IMPORTA\)"},
            {"Windows server", windowsServer, "RTM", R"(\\srv\vorn_8\RTM\)", R"(\\srv\vorn_8\RTM\)"},
            {"Windows server", windowsServer, "EXE", R"(\\srv\VORN_8\)"},
            {"Windows server", windowsServer, "ZZ", ""},
        },
        PathFlavour::Windows);
}

// The POSIX flavour, row by row (W = the workstation's separator "/", sep = "SO_Servidor"'s):
//
//   local  B D BK, BA DA, BxA           C + ARQ + year + W             the base is a local path here
//   local  AP                           C                              unchanged
//   local  BKAD BKAB TPB TPD DE DI RTM  C + ... + W, created           "\" would name a file, not a folder
//   local  EXE, other codes (TD)        C' + W / C' + W + TABDEF + W   the cut keeps "Vorn_8" as written:
//                                                                      upper case names another folder here
//          ... with no base at all      "" / TABDEF + W                relative like ARQ2009/, never "/"
//   server D, DA, AP, TD, EXE           DS / DS' + ... + W             the workstation's view of the suite
//   server BKAD TPD DE DI RTM           DS + ... + W, created
//   server B, BA, BxA, BK, BKT          S:C ... + sep                  paths on the server: unchanged
//   server BKAB TPB                     server path + sep, creates DS + ... + W
//   server TB                           unchanged rule, CT defaulting to the case-kept cut; its test for a
//                                       final "\" ignores sep, so "/tabelas/" gives "//" (harmless on Linux)
//   server any other code               empty
TEST(PathResolver, PosixFlavour) {
    // deep keeps the suite name in mixed case, so the POSIX TD and EXE rows show the cut keeping
    // the name as written: /opt/Vorn_8/ rather than an upper-cased folder.
    const PathSettings deep = local("/opt/Vorn_8/dados/");
    // Two servers seen from a POSIX workstation. The Linux one uses "/" on both sides. The Windows
    // one keeps "\" in its server paths, while its mounted view /mnt/vorn/ takes the workstation's
    // "/".
    const PathSettings linuxServer = server("LINUX", "/dados/vorn_8/", "/mnt/srv/vorn_8/");
    const PathSettings windowsServer = server("WINDOWS", R"(D:\Vorn_8\Dados\)", "/mnt/vorn/");
    // A table base that already ends in "/" gets a second one, so this TB row expects
    // srv:/tabelas//TABDEF/.
    PathSettings ownTableBase = linuxServer;
    ownTableBase.tableDefinitionBase = QStringLiteral("/tabelas/");

    // Rows are grouped by installation. The Windows-server rows at the end check that the server's
    // own paths keep "\" even on a POSIX workstation, while TPB creates its folder under the
    // mounted view.
    expectResolutions(
        {
            {"local", deep, "D", "/opt/Vorn_8/dados/ARQ2009/"},
            {"local", deep, "B", "/opt/Vorn_8/dados/ARQ2009/"},
            {"local", deep, "bk", "/opt/Vorn_8/dados/ARQ2009/"},
            {"local", deep, "BA", "/opt/Vorn_8/dados/ARQ2008/"},
            {"local", deep, "DA2", "/opt/Vorn_8/dados/ARQ2007/"},
            {"local", deep, "B3A", "/opt/Vorn_8/dados/ARQ2006/"},
            {"local", deep, "AP", "/opt/Vorn_8/dados/"},
            {"local", deep, "BKAD", "/opt/Vorn_8/dados/ARQ2009/BCK/", "/opt/Vorn_8/dados/ARQ2009/BCK/"},
            {"local", deep, "BKAB", "/opt/Vorn_8/dados/ARQ2009/BCK/", "/opt/Vorn_8/dados/ARQ2009/BCK/"},
            {"local", deep, "TPB", "/opt/Vorn_8/dados/ARQ2009/TEMP/", "/opt/Vorn_8/dados/ARQ2009/TEMP/"},
            {"local", deep, "DE", "/opt/Vorn_8/dados/ARQ2009/EXPORTA/", "/opt/Vorn_8/dados/ARQ2009/EXPORTA/"},
            {"local", deep, "DI", "/opt/Vorn_8/dados/ARQ2009/IMPORTA/", "/opt/Vorn_8/dados/ARQ2009/IMPORTA/"},
            {"local", deep, "RTM", "/opt/Vorn_8/dados/RTM/", "/opt/Vorn_8/dados/RTM/"},
            {"local", deep, "EXE", "/opt/Vorn_8/"},
            {"local", deep, "td", "/opt/Vorn_8/TABDEF/"},
            {"local, any other code", deep, "TB", "/opt/Vorn_8/TABDEF/"},
            {"base without the suite name", local("/var/contab/"), "TD", "/var/contab/TABDEF/"},
            {"base without separator", local("/var/contab"), "TD", "/var/contab/TABDEF/"},
            {"base without separator", local("/var/contab"), "EXE", "/var/contab/"},
            {"no base", local(""), "D", "ARQ2009/"},
            {"no base", local(""), "TD", "TABDEF/"},
            {"no base", local(""), "EXE", ""},
            {"no base, no year", local("", ""), "B", "ARQ/"},
            {"Linux server", linuxServer, "B", "srv:/dados/vorn_8/ARQ2009/"},
            {"Linux server", linuxServer, "BA", "srv:/dados/vorn_8/ARQ2008/"},
            {"Linux server", linuxServer, "B4A", "srv:/dados/vorn_8/ARQ2005/"},
            {"Linux server", linuxServer, "D", "/mnt/srv/vorn_8/ARQ2009/"},
            {"Linux server", linuxServer, "DA", "/mnt/srv/vorn_8/ARQ2008/"},
            {"Linux server", linuxServer, "TD", "/mnt/srv/vorn_8/TABDEF/"},
            {"Linux server", linuxServer, "TB", "srv:/dados/vorn_8/TABDEF/"},
            {"Linux server", ownTableBase, "TB", "srv:/tabelas//TABDEF/"},
            {"Linux server", linuxServer, "BK", "/dados/vorn_8/ARQ2009/"},
            {"Linux server", linuxServer, "BKT", "/dados/vorn_8/ARQ2009/TEMP/"},
            {"Linux server", linuxServer, "BKAD", "/mnt/srv/vorn_8/ARQ2009/BCK/",
             "/mnt/srv/vorn_8/ARQ2009/BCK/"},
            {"Linux server", linuxServer, "BKAB", "/dados/vorn_8/ARQ2009/BCK/",
             "/mnt/srv/vorn_8/ARQ2009/BCK/"},
            {"Linux server", linuxServer, "AP", "/mnt/srv/vorn_8/"},
            {"Linux server", linuxServer, "TPD", "/mnt/srv/vorn_8/ARQ2009/TEMP/",
             "/mnt/srv/vorn_8/ARQ2009/TEMP/"},
            {"Linux server", linuxServer, "TPB", "/dados/vorn_8/ARQ2009/TEMP/",
             "/mnt/srv/vorn_8/ARQ2009/TEMP/"},
            {"Linux server", linuxServer, "DE", "/mnt/srv/vorn_8/ARQ2009/EXPORTA/",
             "/mnt/srv/vorn_8/ARQ2009/EXPORTA/"},
            {"Linux server", linuxServer, "DI", "/mnt/srv/vorn_8/ARQ2009/IMPORTA/",
             "/mnt/srv/vorn_8/ARQ2009/IMPORTA/"},
            {"Linux server", linuxServer, "RTM", "/mnt/srv/vorn_8/RTM/", "/mnt/srv/vorn_8/RTM/"},
            {"Linux server", linuxServer, "EXE", "/mnt/srv/vorn_8/"},
            {"Linux server", linuxServer, "ZZ", ""},
            {"Windows server", windowsServer, "B", R"(srv:D:\Vorn_8\Dados\ARQ2009\)"},
            {"Windows server", windowsServer, "BA", R"(srv:D:\Vorn_8\Dados\ARQ2008\)"},
            {"Windows server", windowsServer, "D", "/mnt/vorn/ARQ2009/"},
            {"Windows server", windowsServer, "TB", R"(srv:D:\Vorn_8\TABDEF\)"},
            {"Windows server", windowsServer, "TPB", R"(D:\Vorn_8\Dados\ARQ2009\TEMP\)",
             "/mnt/vorn/ARQ2009/TEMP/"},
        },
        PathFlavour::Posix);
}

// Codes that need a year offset must see an integer year and, where one is written, an integer
// offset. Both flavours must throw an Error whose message quotes the offending text in single
// quotes.
TEST(PathResolver, YearArithmeticNeedsIntegers) {
    const struct {
        PathSettings settings;
        const char* code;
        const char* message;
    } cases[] = {
        {local(R"(C:\VORN_8\)", "20x9"), "BA", "'20x9' não é um valor inteiro válido"},
        {local(R"(C:\VORN_8\)", ""), "B2A", "'' não é um valor inteiro válido"},
        {local(R"(C:\VORN_8\)", "2009"), "BAX", "'X' não é um valor inteiro válido"},
        {local(R"(C:\VORN_8\)", "99999999999"), "BA", "'99999999999' não é um valor inteiro válido"},
        {server("LINUX", "/d/", "/m/", "ano"), "DA", "'ano' não é um valor inteiro válido"},
        {server("LINUX", "/d/", "/m/", "2009"), "BA1.5", "'1.5' não é um valor inteiro válido"},
    };
    // Each case runs in both flavours and must fail the same way in each. The trace shows only the
    // code, not the flavour.
    for (const auto& c : cases) {
        for (const PathFlavour flavour : {PathFlavour::Windows, PathFlavour::Posix}) {
            SCOPED_TRACE(c.code);
            try {
                resolvePath(c.settings, QString::fromUtf8(c.code), flavour);
                // Reached only if resolvePath returned. ADD_FAILURE keeps the loops going, so the
                // other flavour and the remaining cases still run.
                ADD_FAILURE() << "no conversion error";
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            }
        }
    }
}

// Creating folders: always the native flavour, on real directories.
class DirectoryCreation : public ::testing::Test {
protected:
    // Native-flavour settings for a local installation in the temporary folder. The "/" appended
    // to the base makes each expected path tmp followed by /ARQ2009/ and so on.
    PathSettings settingsIn(const QString& base) const {
        PathSettings s;
        s.year = QStringLiteral("2009");
        s.databaseBase = base + u'/';
        return s;
    }
    // Each test gets a fresh temporary folder, so each starts empty;
    // CodesWithoutAFolderCreateNothing relies on that.
    test::TempDir tmp;
};

TEST_F(DirectoryCreation, CreatesOneLevelBeforeReturning) {
    // BKAD creates only its last folder, so ARQ2009 must exist first. Without it the call throws,
    // as MissingParentIsAnErrorAndNothingIsCreated shows.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("ARQ2009")));
    // Lower-case bkad is accepted like BKAD, and the BCK folder already exists by the time the
    // path is returned.
    const QString path = installationPath(settingsIn(tmp.path()), QStringLiteral("bkad"));
    EXPECT_EQ(path, tmp.path() + QStringLiteral("/ARQ2009/BCK/"));
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("ARQ2009/BCK"))).isDir());
}

TEST_F(DirectoryCreation, LeavesAnExistingDirectoryAlone) {
    // The file inside TEMP shows that the existing folder is reused, neither emptied nor replaced.
    const QString kept = tmp.write(QStringLiteral("ARQ2009/TEMP/kept.txt"), "old");
    EXPECT_EQ(installationPath(settingsIn(tmp.path()), QStringLiteral("TPD")), tmp.path() + "/ARQ2009/TEMP/");
    EXPECT_EQ(test::readFile(kept), QByteArray("old"));
}

// With no ARQ2009, creating EXPORTA fails. The message ends with the full target path, and nothing
// is created, not even the parent.
TEST_F(DirectoryCreation, MissingParentIsAnErrorAndNothingIsCreated) {
    try {
        installationPath(settingsIn(tmp.path()), QStringLiteral("DE"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Não é possível criar o diretório: ") + tmp.path() + "/ARQ2009/EXPORTA/");
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("ARQ2009"))));
}

// RTM sits directly in the base, so the only obstacle here is the plain file of that name. An
// existing non-directory is an error, not something to reuse.
TEST_F(DirectoryCreation, AFileInTheWayIsAnError) {
    tmp.write(QStringLiteral("RTM"), "not a folder");
    EXPECT_THROW(installationPath(settingsIn(tmp.path()), QStringLiteral("RTM")), Error);
}

// databaseBase names a path on the server that does not exist here; only the shared folder is
// real. The returned path is therefore the server's, while BCK appears under tmp.
TEST_F(DirectoryCreation, ServerBackupCreatesTheWorkstationsViewAndReturnsTheServerPath) {
    PathSettings s;
    s.year = QStringLiteral("2009");
    s.server = QStringLiteral("srv");
    s.serverSystem = QStringLiteral("LINUX");
    s.databaseBase = QStringLiteral("/dados/vorn_8/");
    s.serverDirectory = tmp.path() + u'/';
    // ARQ2009 is made in the shared view so that BCK is one level down and can be created.
    QDir(tmp.path()).mkdir(QStringLiteral("ARQ2009"));
    EXPECT_EQ(installationPath(s, QStringLiteral("BKAB")), QStringLiteral("/dados/vorn_8/ARQ2009/BCK/"));
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("ARQ2009/BCK"))).isDir());
}

TEST_F(DirectoryCreation, CodesWithoutAFolderCreateNothing) {
    // D returns ARQ2009 even though that folder does not exist: D asks for no folder, so nothing
    // is checked or made.
    EXPECT_EQ(installationPath(settingsIn(tmp.path()), QStringLiteral("D")), tmp.path() + "/ARQ2009/");
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

// Each resolution reads the file again: an edit counts at the next call.
TEST_F(DirectoryCreation, ReadsTheConfigurationOnEveryCall) {
    // The settings file points the base at tmp and sets the year to 2009.
    const QString ini = tmp.write(QStringLiteral("Vorn.ini"),
                                  "[VORN]\nAno=2009\nCaminho_Base_Dados=" + tmp.path().toUtf8() + "/\n");
    // ARQ2010 exists in advance so that, once the year changes, creating TEMP needs only one
    // level.
    QDir(tmp.path()).mkdir(QStringLiteral("ARQ2010"));
    // One Settings object serves both calls, so the second call can see the new year only if the
    // file is read again.
    const Settings settings(ini);
    EXPECT_EQ(installationPath(settings, QStringLiteral("D")), tmp.path() + "/ARQ2009/");
    tmp.write(QStringLiteral("Vorn.ini"),
              "[VORN]\nAno=2010\nCaminho_Base_Dados=" + tmp.path().toUtf8() + "/\n");
    EXPECT_EQ(installationPath(settings, QStringLiteral("TPD")), tmp.path() + "/ARQ2010/TEMP/");
    // TEMP was created under ARQ2010, so folder creation also used the year read back from the
    // edited file.
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("ARQ2010/TEMP"))).isDir());
}
