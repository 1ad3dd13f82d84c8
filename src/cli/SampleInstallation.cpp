#include "cli/SampleInstallation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "common/Error.h"
#include "common/WriteFailure.h"
#include "config/DatabaseLocations.h"
#include "config/InstallationFiles.h"
#include "config/Settings.h"
#include "db/Database.h"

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

void createDatabase(const config::Settings& settings, config::ExerciseDatabase which,
                    const QString& seedScript, int year) {
    const config::DatabaseTarget target = config::databaseTarget(settings, which);
    if (QFileInfo::exists(target.database))
        throw Error(QStringLiteral("A base de dados já existe: %1").arg(target.database));
    db::Connection connection(target.clientLibrary);
    db::ConnectionSettings parameters;
    parameters.database = target.database;
    parameters.user = settings.databaseUser();
    parameters.password = settings.databasePassword();
    connection.createDatabase(parameters);
    connection.executeScript(resourceText(QStringLiteral("schema.sql")));
    connection.executeScript(forYear(resourceText(seedScript), year));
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
    CreatedPaths() = default;
    CreatedPaths(const CreatedPaths&) = delete;
    CreatedPaths& operator=(const CreatedPaths&) = delete;
    ~CreatedPaths() {
        if (kept_)
            return;
        for (auto it = paths_.crbegin(); it != paths_.crend(); ++it) {
            if (QFileInfo(*it).isDir())
                QDir(*it).removeRecursively();
            else
                QFile::remove(*it);
        }
    }
    void directory(const QString& path) {
        if (!QFileInfo::exists(path))
            paths_.append(path);
        makeDirectory(path);
    }
    void file(const QString& path, const QByteArray& bytes) {
        track(path);
        writeFile(path, bytes);
    }
    void track(const QString& path) { paths_.append(path); }
    void keep() { kept_ = true; }

private:
    QStringList paths_;
    bool kept_ = false;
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

}  // namespace

SampleInstallation createSampleInstallation(const SampleOptions& options) {
    const QString base = QDir::cleanPath(QDir(options.directory).absolutePath()) + QLatin1Char('/');
    CreatedPaths created;
    created.directory(base);
    SampleInstallation installation;
    installation.iniFile = base + QStringLiteral("Vorn.ini");
    if (QFileInfo::exists(installation.iniFile))
        throw Error(QStringLiteral("Já existe uma instalação em %1").arg(base));

    // A local installation: databases and data under the base, table definitions in TABDEF.
    const QString ini = QStringLiteral(
                            "[VORN]\r\n"
                            "Ano=%1\r\n"
                            "Servidor=\r\n"
                            "Caminho_Base_Dados=%2\r\n")
                            .arg(options.year)
                            .arg(base);
    created.file(installation.iniFile, ini.toUtf8());
    const config::Settings settings(installation.iniFile);
    installation.currentDatabase =
        config::databaseTarget(settings, config::ExerciseDatabase::Current).database;
    installation.previousDatabase =
        config::databaseTarget(settings, config::ExerciseDatabase::Previous).database;
    installation.tableDefinitions = config::tableDefinitionDirectory(settings);
    installation.dataDirectory = config::dataDirectory(settings);
    for (const QString& path : {installation.currentDatabase, installation.previousDatabase,
                                installation.tableDefinitions, installation.dataDirectory})
        requireInside(base, path);

    created.directory(base + QStringLiteral("ARQ%1").arg(options.year));
    created.directory(base + QStringLiteral("ARQ%1").arg(options.year - 1));
    created.directory(base + QStringLiteral("TABDEF"));
    created.track(installation.currentDatabase);
    created.track(installation.previousDatabase);
    createDatabase(settings, config::ExerciseDatabase::Current, QStringLiteral("data.sql"), options.year);
    createDatabase(settings, config::ExerciseDatabase::Previous, QStringLiteral("data-previous.sql"),
                   options.year);
    copyResourceTree(QStringLiteral("tabdef"), installation.tableDefinitions);
    copyResourceTree(QStringLiteral("data"), installation.dataDirectory);
    created.keep();
    return installation;
}

}  // namespace lrf::cli
