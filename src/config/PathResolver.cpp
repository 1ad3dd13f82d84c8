/*
 * Turns a path code and the configuration's path settings into a directory path. Whether a server
 * is configured decides between the local and the server rules. resolvePath upper-cases the code
 * and hands it to a short-lived Resolver, whose local or server method matches the code and builds
 * the path from the base, the exercise year and the right separator, without touching any file.
 * Some results also name one folder that must exist. installationPath is the only step here that
 * creates it, one level deep, through createDirectoryLevel.
 */
#include "config/PathResolver.h"

#include <QDir>
#include <QFileInfo>

#include "common/Error.h"

namespace lrf::config {
namespace {

const QString kArq = QStringLiteral("ARQ");
const QString kTableDefinitions = QStringLiteral("TABDEF");

// Codes are compared in upper case; only a-z change, whatever the user's locale.
QString upperAscii(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return upper;
}

// The configured base cut just after the suite's directory name ("c:\Vorn_8\dados\" gives
// "c:\VORN_8"), which is where the suite's own folders (TABDEF, the program) live.
QString cutAfterSuiteDirectory(const QString& path, PathFlavour flavour) {
    static const QString kSuite = QStringLiteral("VORN_8");
    // Each six-character window is compared in upper ASCII, and the first match wins.
    // "c:\Vorn_8\dados\" matches at index 3 and gives "c:\" + "VORN_8". On Posix the window keeps
    // its own spelling, so "/srv/vorn_8/d/" gives "/srv/vorn_8". With no match the whole path
    // comes back unchanged.
    for (qsizetype i = 0; i + kSuite.size() <= path.size(); ++i) {
        const QString here = path.mid(i, kSuite.size());
        if (upperAscii(here) == kSuite)
            return path.left(i) + (flavour == PathFlavour::Windows ? kSuite : here);
    }
    return path;
}

// The year of an exercise some years back, written without leading zeros.
QString yearsBack(const QString& year, int offset) {
    // The 64-bit subtraction cannot overflow. "2024" with offset 3 gives "2021", and so does
    // "02024".
    return QString::number(static_cast<qint64>(integerFromText(year)) - offset);
}

// "BA" alone is one year back; "BA3" three.
int offsetAfterPrefix(const QString& code) {
    const QString digits = code.mid(2);
    // "BA3" gives 3, while "BAX" makes integerFromText throw. The same rule serves the "DA" codes.
    return digits.isEmpty() ? 1 : integerFromText(digits);
}

// "B2A", "B3A", "B4A": the digit is the number of years back; 0 for other codes.
int fixedOffset(const QString& code) {
    // Only the prefix is tested, so any tail after "B2A" is accepted. Returning 0 doubles as "no
    // match" in the callers' if-initialisers, since none of the listed counts is 0.
    for (const int years : {2, 3, 4})
        if (code.startsWith(QStringLiteral("B%1A").arg(years)))
            return years;
    return 0;
}

class Resolver {
public:
    // ws_ follows the flavour, while sep_ follows only "SO_Servidor". Only the exact upper-case
    // text "LINUX" selects "/"; any other value, including "linux", gives "\".
    Resolver(const PathSettings& settings, PathFlavour flavour)
        : s_(settings),
          flavour_(flavour),
          ws_(flavour == PathFlavour::Windows ? QStringLiteral("\\") : QStringLiteral("/")),
          sep_(settings.serverSystem == QStringLiteral("LINUX") ? QStringLiteral("/")
                                                                : QStringLiteral("\\")) {}

    // Codes are tested in order, and any code that matches none of them, "TD" included, falls
    // through to the table-definition folder. With base "c:\Vorn_8\dados\" and year "2024", "B"
    // gives "c:\Vorn_8\dados\ARQ2024\" and "BA" gives "c:\Vorn_8\dados\ARQ2023\".
    Resolution local(const QString& code) const {
        const QString& base = s_.databaseBase;
        const QString& year = s_.year;
        if (code == u"B" || code == u"D" || code == u"BK")
            return {base + kArq + year + ws_, {}};
        if (code.startsWith(u"BA") || code.startsWith(u"DA"))
            return {base + kArq + yearsBack(year, offsetAfterPrefix(code)) + ws_, {}};
        if (const int years = fixedOffset(code))
            return {base + kArq + yearsBack(year, years) + ws_, {}};
        if (code == u"AP")
            return {base, {}};
        // These folders sit inside the exercise folder, which must already exist, because only the
        // last level gets created.
        if (code == u"BKAD" || code == u"BKAB")
            return created(exerciseFolder(base, QStringLiteral("BCK")));
        if (code == u"TPB" || code == u"TPD")
            return created(exerciseFolder(base, QStringLiteral("TEMP")));
        if (code == u"DE")
            return created(exerciseFolder(base, QStringLiteral("EXPORTA")));
        if (code == u"DI")
            return created(exerciseFolder(base, QStringLiteral("IMPORTA")));
        if (code == u"RTM")
            return created(base + QStringLiteral("RTM") + ws_);
        const QString cut = cutAfterSuiteDirectory(base, flavour_);
        if (code == u"EXE")
            return {programFolder(cut), {}};
        return {tableDefinitionFolder(cut), {}};
    }

    // Paths the engine uses are spelt for the server, either as "server:base" or as the bare base,
    // with sep_. Paths the workstation uses are built from the shared directory with ws_. With
    // server "srv", base "/dados/", year "2024" and LINUX, "B" gives "srv:/dados/ARQ2024/". A code
    // that matches none of these gives an empty path and nothing to create.
    Resolution server(const QString& code) const {
        const QString& year = s_.year;
        const QString& shared = s_.serverDirectory;
        const QString onServer = s_.server + u':' + s_.databaseBase;
        if (code == u"D")
            return {shared + kArq + year + ws_, {}};
        if (code == u"B")
            return {onServer + kArq + year + sep_, {}};
        if (code.startsWith(u"DA"))
            return {shared + kArq + yearsBack(year, offsetAfterPrefix(code)) + ws_, {}};
        if (code.startsWith(u"BA"))
            return {onServer + kArq + yearsBack(year, offsetAfterPrefix(code)) + sep_, {}};
        if (const int years = fixedOffset(code))
            return {onServer + kArq + yearsBack(year, years) + sep_, {}};
        if (code == u"TD")
            return {tableDefinitionFolder(cutAfterSuiteDirectory(shared, flavour_)), {}};
        if (code == u"TB")
            return {tableDefinitionsOnServer(), {}};
        // Has no server prefix, being the base as the server itself sees it.
        const QString backupOnServer = s_.databaseBase + kArq + year + sep_;
        if (code == u"BK")
            return {backupOnServer, {}};
        if (code == u"BKT")
            return {backupOnServer + QStringLiteral("TEMP") + sep_, {}};
        if (code == u"BKAD")
            return created(exerciseFolder(shared, QStringLiteral("BCK")));
        // The server writes there; the workstation makes the folder through its own view of it.
        if (code == u"BKAB")
            return {backupOnServer + QStringLiteral("BCK") + sep_,
                    exerciseFolder(shared, QStringLiteral("BCK"))};
        if (code == u"AP")
            return {shared, {}};
        if (code == u"TPD")
            return created(exerciseFolder(shared, QStringLiteral("TEMP")));
        // Handled like "BKAB": the engine gets the server spelling, while the same folder is
        // created through the workstation's shared view.
        if (code == u"TPB")
            return {backupOnServer + QStringLiteral("TEMP") + sep_,
                    exerciseFolder(shared, QStringLiteral("TEMP"))};
        if (code == u"DE")
            return created(exerciseFolder(shared, QStringLiteral("EXPORTA")));
        if (code == u"DI")
            return created(exerciseFolder(shared, QStringLiteral("IMPORTA")));
        if (code == u"RTM")
            return created(shared + QStringLiteral("RTM") + ws_);
        if (code == u"EXE")
            return {programFolder(cutAfterSuiteDirectory(shared, flavour_)), {}};
        return {};
    }

private:
    // The folder is both the path and the one level to create.
    static Resolution created(const QString& folder) { return {folder, folder}; }

    QString exerciseFolder(const QString& base, const QString& name) const {
        // "c:\d\" with year "2024" and name "BCK" gives "c:\d\ARQ2024\BCK\".
        return base + kArq + s_.year + ws_ + name + ws_;
    }

    // Without any base a Windows installation points at the drive's root; on Linux that would
    // be the file system's root, so the folder stays relative like the other local results.
    QString tableDefinitionFolder(const QString& cut) const {
        if (flavour_ == PathFlavour::Posix && cut.isEmpty())
            return kTableDefinitions + ws_;
        // Joins with exactly one ws_: "c:\VORN_8" and "c:\VORN_8\" both give "c:\VORN_8\TABDEF\".
        // An empty Windows cut gives "\TABDEF\".
        return cut.endsWith(ws_) ? cut + kTableDefinitions + ws_ : cut + ws_ + kTableDefinitions + ws_;
    }

    QString programFolder(const QString& cut) const {
        // An empty Posix cut stays empty, so the result is relative. Any other cut gets exactly
        // one trailing separator.
        if (flavour_ == PathFlavour::Posix && cut.isEmpty())
            return cut;
        return cut.endsWith(ws_) ? cut : cut + ws_;
    }

    // The table-definition files on their own server; the test for a final separator looks
    // for "\" whatever the server's system, as the suite does.
    QString tableDefinitionsOnServer() const {
        const QString server = s_.tableDefinitionServer.isEmpty() ? s_.server : s_.tableDefinitionServer;
        // The cut base is used only when the key is missing. A key that is present but empty keeps
        // an empty base, which gives "srv:\TABDEF\" for a Windows server.
        const QString base =
            s_.tableDefinitionBase.value_or(cutAfterSuiteDirectory(s_.databaseBase, flavour_));
        if (base.endsWith(u'\\'))
            return server + u':' + base + kTableDefinitions + sep_;
        return server + u':' + base + sep_ + kTableDefinitions + sep_;
    }

    // Held by reference, so a Resolver must not outlive the settings. resolvePath keeps it within
    // one call.
    const PathSettings& s_;
    PathFlavour flavour_;
    QString ws_;   // separator of the workstation's own paths
    QString sep_;  // separator of paths on the database server
};

}  // namespace

int integerFromText(const QString& text) {
    // Only an optional leading sign followed by at least one digit passes this scan, so "+", " 12"
    // and "1.5" are rejected. toInt then still fails on values out of int range, such as
    // "99999999999", and those throw too.
    bool valid = !text.isEmpty();
    for (qsizetype i = 0; valid && i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool sign = i == 0 && (c == u'+' || c == u'-') && text.size() > 1;
        valid = sign || (c >= u'0' && c <= u'9');
    }
    int value = 0;
    if (valid)
        value = text.toInt(&valid, 10);
    if (!valid)
        throw Error(u'\'' + text + QStringLiteral("' não é um valor inteiro válido"));
    return value;
}

Resolution resolvePath(const PathSettings& settings, const QString& code, PathFlavour flavour) {
    const Resolver resolver(settings, flavour);
    const QString upper = upperAscii(code);
    // Any non-empty "Servidor" switches every code to the server rules.
    return settings.server.isEmpty() ? resolver.local(upper) : resolver.server(upper);
}

void createDirectoryLevel(const QString& directory) {
    if (directory.isEmpty() || QFileInfo(directory).isDir())
        return;
    // mkdir makes one level only. A failure still counts as success when the directory exists
    // right afterwards.
    if (!QDir().mkdir(directory) && !QFileInfo(directory).isDir())
        throw Error(QStringLiteral("Não é possível criar o diretório: ") + directory);
}

QString installationPath(const PathSettings& settings, const QString& code) {
    const Resolution resolution = resolvePath(settings, code, kNativeFlavour);
    // The folder is created before the path is returned, so callers can write into it at once. An
    // empty directoryToCreate skips this step.
    createDirectoryLevel(resolution.directoryToCreate);
    return resolution.path;
}

}  // namespace lrf::config
