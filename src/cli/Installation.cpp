/*
 * Finds and checks the installation's settings, and offers helpers that commands use on the
 * exercise database: the start-up wrapper, reading TABEMPRESA, and describing or requiring an
 * entity. Commands call installationSettings first, build a DataModule from its result, and then
 * use the other functions on that DataModule.
 */
#include "cli/Installation.h"

#include <QDir>
#include <QFileInfo>

#include "cli/Command.h"
#include "cli/Console.h"
#include "config/ProgramFiles.h"
#include "config/SettingsCheck.h"
#include "dataset/CommandDataset.h"
#include "exercise/DataModule.h"
#include "exercise/EntityEntries.h"

namespace lrf::cli {
namespace {

config::Settings foundSettings(const CommandArguments& arguments) {
    // An explicit --ini wins and no folder is searched.
    if (const auto ini = arguments.value(QStringLiteral("ini")))
        return config::namedSettingsFile(*ini);
    const QString name = QString::fromUtf16(config::kIniFileName);
    // The name is matched ignoring case, so a file whose name differs only in letter case is found
    // in the current folder.
    const QString here = config::findFileIgnoringCase(QDir::currentPath(), name);
    if (QFileInfo(here).isFile())
        return config::Settings(here);
    const QString besideProgram = config::defaultIniPath();
    if (QFileInfo(besideProgram).isFile())
        return config::Settings(besideProgram);
    // Reached only when neither folder has the file; the message names both folders searched.
    throw Error(
        QStringLiteral("Nenhum %1 encontrado: procurado na pasta atual (%2) e na pasta do programa (%3). "
                       "Informe o arquivo de configuração com --ini ARQUIVO.")
            .arg(name, QDir::currentPath(), config::programDirectory()));
}

}  // namespace

config::Settings installationSettings(const CommandArguments& arguments) {
    config::Settings settings = foundSettings(arguments);
    const QString problem = config::runSettingsProblem(settings);
    // An empty problem text means the settings passed the check.
    if (!problem.isEmpty())
        throw Error(problem);
    return settings;
}

exercise::ExerciseStartupResult openExercise(exercise::DataModule& dataModule, MessageSink& messages,
                                             Console& console) {
    const exercise::ExerciseStartupResult result = exercise::ExerciseStartup(dataModule, messages).run();
    // The failure text is printed here, but the result is still returned; callers decide from it
    // whether to go on.
    if (!result.failure.isEmpty())
        console.printLine(result.failure);
    return result;
}

QList<EntityRecord> readEntities(exercise::DataModule& dataModule) {
    dataset::CommandDataset& query = dataModule.auxiliaryQuery();
    query.openQuery(QStringLiteral("SELECT EMPRESA, NOME, TIPO, ADM FROM TABEMPRESA ORDER BY EMPRESA"));
    QList<EntityRecord> entities;
    // One EntityRecord per row, in EMPRESA order, read from the module's auxiliary query.
    for (query.first(); !query.eof(); query.next())
        entities.append({int(query.asInteger(QStringLiteral("EMPRESA"))),
                         query.asText(QStringLiteral("NOME")), query.asText(QStringLiteral("TIPO")),
                         query.asText(QStringLiteral("ADM"))});
    return entities;
}

QString entityDescription(exercise::DataModule& dataModule, int code) {
    if (code == 0)
        return QStringLiteral("entidade 0 (consolidação de todas as entidades)");
    // Scans every row for the code; a code not found still gets "entidade N" without a name, with
    // no error.
    for (const EntityRecord& entity : readEntities(dataModule))
        if (entity.code == code)
            return QStringLiteral("entidade %1 - %2").arg(code).arg(entity.name);
    return QStringLiteral("entidade %1").arg(code);
}

void requireEntity(exercise::DataModule& dataModule, int code) {
    if (!exercise::entityExists(dataModule, code))
        throw Refusal(
            QStringLiteral("Entidade %1 não cadastrada em TABEMPRESA (as entidades da instalação: lrf "
                           "entities).")
                .arg(code));
}

}  // namespace lrf::cli
