#include "db/EmbeddedEngine.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "db/DbError.h"

namespace lrf::db::detail {

namespace {

// Debian's root of the engine (its configuration, plugins, character sets and messages, some
// found through the root), which the account's own root stands in for.
const QString kPlatformRoot = QStringLiteral(LRF_FIREBIRD_ROOT);

QString accountFolder() {
    return QStringLiteral("/tmp/lrf-firebird-%1/").arg(::geteuid());
}

[[noreturn]] void refuse(const QString& folder, const QString& reason) {
    throw DbError(QStringLiteral("A pasta do Firebird desta conta, \"%1\", não pode ser usada: %2")
                      .arg(folder, reason));
}

// A folder only this account can enter: created so, or found so. In a folder of another account
// the lock files could be changed under the engine; one that is open to others is closed.
void requireOwnFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        refuse(folder, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        refuse(folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(status.st_mode))
        refuse(folder, QStringLiteral("não é uma pasta"));
    if (status.st_uid != ::geteuid())
        refuse(folder,
               QStringLiteral("pertence a outra conta; apague-a ou peça ao administrador que a apague"));
    if ((status.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        refuse(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

// A configuration file of the account's root: the platform's file of that name first, then the
// account's own lines, which take precedence. Rewritten only when it differs, in one step, so
// that a program starting meanwhile reads the old or the new text, never half of one.
void writeConfiguration(const QString& root, const QString& name, const QByteArray& ownLines) {
    QByteArray text = "# Written by lrf for the embedded engine of this account.\n";
    if (QFile::exists(kPlatformRoot + name))
        text += "include " + QFile::encodeName(kPlatformRoot + name) + '\n';
    text += ownLines;
    QFile current(root + name);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text)
        return;
    QSaveFile file(root + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        refuse(root, file.errorString());
}

// A copy of a file of the platform's root, renewed when the original changes (a new package).
void copyPlatformFile(const QString& root, const QString& name) {
    const QFileInfo original(kPlatformRoot + name);
    const QFileInfo copy(root + name);
    if (copy.exists() && copy.size() == original.size() && copy.lastModified() == original.lastModified())
        return;
    QFile source(original.filePath());
    QSaveFile target(copy.filePath());
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) ||
        target.write(source.readAll()) != original.size() || !target.commit())
        refuse(root, target.errorString());
    QFile written(copy.filePath());
    if (!written.open(QIODevice::ReadWrite) ||
        !written.setFileTime(original.lastModified(), QFileDevice::FileModificationTime))
        refuse(root, written.errorString());
}

// Everything else of the platform's root, as links, but its character sets: the engine loads
// them only from files that really are under "$(root)/intl", so these are copied.
void mirrorPlatformRoot(const QString& root, const QStringList& ownFiles) {
    const auto entries = [](const QString& folder) {
        return QDir(kPlatformRoot + folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    };
    for (const QString& entry : entries(QString())) {
        if (ownFiles.contains(entry))
            continue;
        if (entry == QStringLiteral("intl")) {
            requireOwnFolder(root + entry);
            for (const QString& file : entries(entry))
                copyPlatformFile(root, entry + QLatin1Char('/') + file);
            continue;
        }
        const QByteArray link = QFile::encodeName(root + entry);
        struct stat status {};
        if (::lstat(link.constData(), &status) == 0)
            continue;
        if (::symlink(QFile::encodeName(kPlatformRoot + entry).constData(), link.constData()) != 0 &&
            errno != EEXIST)
            refuse(root, QString::fromLocal8Bit(std::strerror(errno)));
    }
}

void setVariable(const char* name, const QString& value) {
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}

// The engine turns the UTF-8 file names it is given into the character set of the process's
// locale before it opens them: under "C" no accent gets through, under ISO-8859-1 the bytes of
// another name would be looked for. The program's file names are UTF-8 (as Qt spells them on
// this system), so the engine is told the same.
void useUtf8FileNames() {
    const QByteArray codeset = nl_langinfo(CODESET);
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
        codeset.compare("utf8", Qt::CaseInsensitive) == 0)
        return;
    for (const char* locale : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, locale))
            return;
}

QString lockFolder;

}  // namespace

void prepareEmbeddedEngine() {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        const QString base = accountFolder();
        const QString root = base + QStringLiteral("conf/");
        requireOwnFolder(base);
        requireOwnFolder(root);
        requireOwnFolder(base + QStringLiteral("lock"));
        // SuperClassic: each attachment keeps its own page cache and the processes share the
        // database file, coordinated by the lock table of the account's lock folder.
        writeConfiguration(root, QStringLiteral("firebird.conf"), "ServerMode = SuperClassic\n");
        writeConfiguration(root, QStringLiteral("plugins.conf"), {});
        mirrorPlatformRoot(root, {QStringLiteral("firebird.conf"), QStringLiteral("plugins.conf")});
        useUtf8FileNames();
        lockFolder = base + QStringLiteral("lock");
        setVariable("FIREBIRD_LOCK", lockFolder);
        setVariable("FIREBIRD", root);
    });
}

QString embeddedLockFolder() {
    return lockFolder;
}

}  // namespace lrf::db::detail
