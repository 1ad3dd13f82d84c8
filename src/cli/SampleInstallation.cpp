#include "cli/SampleInstallation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <limits>

#include "common/Error.h"
#include "common/WriteFailure.h"
#include "config/DatabaseLocations.h"
#include "config/InstallationFiles.h"
#include "config/Settings.h"
#include "db/Database.h"
#include "exercise/DatabaseErrorMessages.h"

namespace lrf::cli {
namespace {

// The sample files are compiled into the program, so `lrf sample` needs no source tree.
const QString kResources = QStringLiteral(":/sample/");
const QString kSampleYear = QStringLiteral("2009");
const QString kSamplePreviousYear = QStringLiteral("2008");

QString resourceText(const QString& name) {
    QFile file(kResources + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Arquivo de exemplo ausente: %1").arg(name));
    return QString::fromUtf8(file.readAll());
}

void makeDirectory(const QString& path) {
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Não é possível criar o diretório: ") + path);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(path, writeFailureReason(path, bytes.size(), file.errorString())));
}

// The seed data is written for the 2009 exercise; another year shifts every date by the
// difference, so the sample answers for whatever exercise is asked.
QString forYear(const QString& script, int year) {
    if (year == kSampleYear.toInt())
        return script;
    static const QRegularExpression years(kSampleYear + QLatin1Char('|') + kSamplePreviousYear);
    QString shifted;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : years.globalMatch(script)) {
        shifted += script.mid(done, match.capturedStart() - done);
        shifted += QString::number(match.captured() == kSampleYear ? year : year - 1);
        done = match.capturedEnd();
    }
    return shifted + script.mid(done);
}

// The ledger tables of the seed data (movements, not budgets or charts) with the key columns that
// name a ledger row: the copies shift these keys, and references between ledger rows (an
// annulment to its commitment, a liquidation to its commitment, a decree's additions to the
// decree) shift with them, so each copy is a world of its own with the same dates and amounts.
struct LedgerTable {
    const char* name;
    QStringList keys;
};
const QList<LedgerTable>& ledgerTables() {
    static const QList<LedgerTable> tables{
        {"DESPES", {QStringLiteral("PKEMP"), QStringLiteral("PKEMPA"), QStringLiteral("PKEMPR")}},
        {"DESSUB", {QStringLiteral("PKEMP")}},
        {"DESLIQ", {QStringLiteral("PKLIQ"), QStringLiteral("PKEMP")}},
        {"DESPAG", {QStringLiteral("PKPAG"), QStringLiteral("PKEMP")}},
        {"FRESPA", {QStringLiteral("PKEMP")}},
        {"RECEIT", {QStringLiteral("PKREC")}},
        {"ORDCAI", {QStringLiteral("PKORD")}},
        {"CONDIA", {QStringLiteral("PKCON")}},
        {"CADDECRETO", {QStringLiteral("DECRETO")}},
        {"DESALD", {QStringLiteral("DECRETO")}},
    };
    return tables;
}

QStringList storedColumns(db::Connection& connection, const QString& table) {
    const db::Result result = connection.query(
        QStringLiteral(
            "SELECT TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
            "WHERE R.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NULL ORDER BY R.RDB$FIELD_POSITION"),
        {table});
    QStringList columns;
    for (const db::Row& row : result.rows)
        columns.append(row.at(0).toString());
    return columns;
}

// The steps of a creation as the observer sees them: what is being done (level-0 status) and how
// many steps are done (level-0 progress), with a cancel check before each step.
class CreationSteps {
public:
    CreationSteps(RunObserver& observer, int total) : observer_(observer), total_(total) {
        observer_.setProgress(0, 0, total_);
    }
    void begin(const QString& what) {
        observer_.cancelCheck();
        observer_.setStatus(0, what);
        observer_.keepAlive();
    }
    void done() {
        observer_.setProgress(0, ++done_, total_);
        observer_.keepAlive();
        observer_.cancelCheck();
    }

private:
    RunObserver& observer_;
    int total_;
    int done_ = 0;
};

// Each database: created, structure, data, then the ledger's copies; then the files.
int creationStepCount(int scale) {
    return 2 * (3 + scale - 1) + 1;
}

// Repeats the ledger rows scale times in all: copy k (1 .. scale - 1) has every key plus
// k x offset, where offset is a power of ten above every key of the seed data.
void scaleLedger(db::Connection& connection, int scale, CreationSteps& steps) {
    qint64 largestKey = 0;
    for (const LedgerTable& table : ledgerTables())
        for (const QString& key : table.keys) {
            const db::Result result = connection.query(
                QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, QLatin1String(table.name)));
            largestKey = std::max(largestKey, result.rows.at(0).at(0).toLongLong());
        }
    qint64 offset = 10;
    while (offset <= largestKey)
        offset *= 10;
    if (offset * scale > std::numeric_limits<qint32>::max())
        throw Error(QStringLiteral("Escala %1 grande demais para as chaves da base de exemplo.").arg(scale));

    struct Copy {
        QString insert;
        QStringList columns;
        QStringList keys;
    };
    QList<Copy> copies;
    for (const LedgerTable& table : ledgerTables()) {
        const QString name = QLatin1String(table.name);
        const QStringList columns = storedColumns(connection, name);
        QStringList values;
        for (const QString& column : columns)
            values.append(table.keys.contains(column) ? column + QStringLiteral(" + CAST(? AS INTEGER)")
                                                      : column);
        copies.append({QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 < %5")
                           .arg(name, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')),
                                table.keys.first(), QString::number(offset)),
                       columns, table.keys});
    }
    connection.startTransaction();
    for (int copy = 1; copy < scale; ++copy) {
        for (const Copy& table : copies) {
            QVariantList shifts;
            for (const QString& column : table.columns)
                if (table.keys.contains(column))
                    shifts.append(qint64(copy) * offset);
            connection.execute(table.insert, shifts);
        }
        steps.done();
    }
    connection.commit();
}

// The database of file (the workstation's view of it), created where the installation's
// configuration says the program opens it: by the embedded engine, or by the server.
void createDatabase(const config::Settings& settings, config::ExerciseDatabase which, const QString& file,
                    const QString& seedScript, const SampleOptions& options, CreationSteps& steps) {
    if (QFileInfo::exists(file))
        throw Error(QStringLiteral("A base de dados já existe: %1").arg(file));
    const QString name = QFileInfo(file).fileName();
    steps.begin(QStringLiteral("Criando a base %1").arg(name));
    const config::DatabaseTarget target = config::databaseTarget(settings, which);
    db::Connection connection(target.clientLibrary);
    db::ConnectionSettings parameters;
    parameters.database = target.database;
    parameters.user = settings.databaseUser();
    parameters.password = settings.databasePassword();
    try {
        connection.createDatabase(parameters);
    } catch (const db::DbError& error) {
        throw Error(QStringLiteral("Não foi possível criar a base de dados.\n") +
                    databaseOpenFailureLine(error, target.database));
    }
    steps.done();
    steps.begin(QStringLiteral("Base %1: estrutura").arg(name));
    connection.executeScript(resourceText(QStringLiteral("schema.sql")));
    steps.done();
    steps.begin(QStringLiteral("Base %1: dados").arg(name));
    connection.executeScript(forYear(resourceText(seedScript), options.year));
    steps.done();
    if (options.scale > 1) {
        steps.begin(QStringLiteral("Base %1: lançamentos %2 vezes").arg(name).arg(options.scale));
        scaleLedger(connection, options.scale, steps);
    }
    connection.close();
}

void copyResourceTree(const QString& subfolder, const QString& destination) {
    QDirIterator files(kResources + subfolder, QDir::Files);
    while (files.hasNext()) {
        const QString source = files.next();
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Arquivo de exemplo ilegível: %1").arg(source));
        writeFile(QDir(destination).filePath(files.fileName()), file.readAll());
    }
}

// What an installation being created has put on disk, taken away again unless it is kept: a
// failed attempt leaves nothing that a second attempt would take for an installation.
class CreatedPaths {
public:
    // The folder and every parent it needs; the highest one missing is what this attempt creates.
    void directory(const QString& path) {
        QString highestMissing;
        for (QString folder = QDir::cleanPath(path); !QFileInfo::exists(folder);
             folder = QFileInfo(folder).path()) {
            highestMissing = folder;
            if (QFileInfo(folder).path() == folder)
                break;
        }
        if (!highestMissing.isEmpty())
            paths_.append(highestMissing);
        makeDirectory(path);
    }
    void file(const QString& path, const QByteArray& bytes) {
        track(path);
        writeFile(path, bytes);
    }
    void track(const QString& path) { paths_.append(path); }

    // Removes what was created, newest first; returns the top-level paths that were there.
    QStringList undo() {
        QStringList removed;
        for (const QString& path : std::as_const(paths_)) {
            const bool inside = std::any_of(removed.cbegin(), removed.cend(), [&path](const QString& folder) {
                return path.startsWith(folder + QLatin1Char('/'));
            });
            if (!inside && QFileInfo::exists(path))
                removed.append(path);
        }
        for (auto it = paths_.crbegin(); it != paths_.crend(); ++it) {
            if (QFileInfo(*it).isDir())
                QDir(*it).removeRecursively();
            else
                QFile::remove(*it);
        }
        return removed;
    }

private:
    QStringList paths_;
};

// The suite's paths are cut at its own folder name ("VORN_8"): under a folder of that name the
// installation's databases would be looked for somewhere else than where they are created.
void requireInside(const QString& base, const QString& path) {
    if (!path.startsWith(base))
        throw Error(
            QStringLiteral("A pasta \"%1\" não serve para uma instalação: o caminho \"%2\" seria procurado "
                           "fora dela (os caminhos da instalação são cortados no nome \"VORN_8\"). Escolha "
                           "outra pasta.")
                .arg(base, path));
}

// Local: the databases and the data under the base, table definitions in TABDEF. Server: the
// server sees the base under the same path, so the databases are addressed as "server:" + base
// (with the separators of a system like this one) and the shared files are the base itself.
QString configurationText(const SampleOptions& options, const QString& base) {
    const QString common = QStringLiteral("[VORN]\r\nAno=%1\r\n").arg(options.year);
    if (options.server.isEmpty())
        return common + QStringLiteral("Servidor=\r\nCaminho_Base_Dados=%1\r\n").arg(base);
    const QString system = config::kNativeFlavour == config::PathFlavour::Posix ? QStringLiteral("LINUX")
                                                                                : QStringLiteral("WINDOWS");
    return common + QStringLiteral(
                        "Servidor=%1\r\n"
                        "SO_Servidor=%2\r\n"
                        "Caminho_Base_Dados=%3\r\n"
                        "Diretorio_Servidor=%3\r\n")
                        .arg(options.server, system, base);
}

// The server runs under an account of its own, which creates the database files in the folder.
void openToServerAccount(const QString& folder) {
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (!QFile::setPermissions(folder, everyone))
        throw Error(QStringLiteral("Não é possível abrir a pasta à conta do servidor: ") + folder);
}

// The server's host name goes into the configuration file as one line.
void requireServerName(const QString& server) {
    for (const QChar c : server)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            throw Error(QStringLiteral("Nome de servidor inválido: \"%1\"").arg(server));
}

SampleInstallation createInstallation(const SampleOptions& options, const QString& base,
                                      CreatedPaths& created, RunObserver& observer) {
    created.directory(base);
    SampleInstallation installation;
    installation.iniFile = base + QStringLiteral("Vorn.ini");
    if (QFileInfo::exists(installation.iniFile))
        throw Error(QStringLiteral("Já existe uma instalação em %1").arg(base));

    created.file(installation.iniFile, configurationText(options, base).toUtf8());
    const config::Settings settings(installation.iniFile);
    installation.currentDatabase =
        config::databaseTarget(settings, config::ExerciseDatabase::Current).database;
    installation.previousDatabase =
        config::databaseTarget(settings, config::ExerciseDatabase::Previous).database;
    installation.tableDefinitions = config::tableDefinitionDirectory(settings);
    installation.dataDirectory = config::dataDirectory(settings);

    const QString onServer = options.server.isEmpty() ? QString() : options.server + QLatin1Char(':');
    for (const QString& path : {installation.currentDatabase, installation.previousDatabase})
        requireInside(onServer + base, path);
    for (const QString& path : {installation.tableDefinitions, installation.dataDirectory})
        requireInside(base, path);
    // The database files as this machine sees them: the server sees them under the same path.
    const QString currentFile = installation.currentDatabase.mid(onServer.size());
    const QString previousFile = installation.previousDatabase.mid(onServer.size());
    const QString currentFolder = QFileInfo(currentFile).path();
    const QString previousFolder = QFileInfo(previousFile).path();

    for (const QString& folder : {currentFolder, previousFolder}) {
        created.directory(folder);
        if (!options.server.isEmpty())
            openToServerAccount(folder);
    }
    created.directory(base + QStringLiteral("TABDEF"));
    created.track(currentFile);
    created.track(previousFile);
    CreationSteps steps(observer, creationStepCount(options.scale));
    createDatabase(settings, config::ExerciseDatabase::Current, currentFile, QStringLiteral("data.sql"),
                   options, steps);
    createDatabase(settings, config::ExerciseDatabase::Previous, previousFile,
                   QStringLiteral("data-previous.sql"), options, steps);
    steps.begin(QStringLiteral("Definições de tabelas e arquivos de lançamentos manuais"));
    copyResourceTree(QStringLiteral("tabdef"), installation.tableDefinitions);
    copyResourceTree(QStringLiteral("data"), installation.dataDirectory);
    steps.done();
    return installation;
}
}  // namespace

SampleInstallation createSampleInstallation(const SampleOptions& options, RunObserver& observer) {
    if (options.scale < 1 || options.scale > kMaximumScale)
        throw Error(QStringLiteral("A escala deve ser um número de 1 a %1.").arg(kMaximumScale));
    requireServerName(options.server);
    const QString base = QDir::cleanPath(QDir(options.directory).absolutePath()) + QLatin1Char('/');
    CreatedPaths created;
    try {
        return createInstallation(options, base, created, observer);
    } catch (...) {
        const QStringList removed = created.undo();
        if (options.undone && !removed.isEmpty())
            options.undone(removed);
        throw;
    }
}

SampleInstallation createSampleInstallation(const SampleOptions& options) {
    SilentObserver observer;
    return createSampleInstallation(options, observer);
}

}  // namespace lrf::cli
