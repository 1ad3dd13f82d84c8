#include "cli/GenerateCommand.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>
#include <limits>
#include <optional>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ConsoleMessages.h"
#include "cli/ConsoleProgress.h"
#include "cli/Installation.h"
#include "cli/SqlTraceFile.h"
#include "exercise/DataModule.h"
#include "generator/Generation.h"
#include "model/DocumentFile.h"

namespace lrf::cli {
namespace {

// The output folder as the user gave it, refused with the reason before anything is opened.
QString outputFolder(const QString& given) {
    const QFileInfo folder(given);
    const QString path = folder.absoluteFilePath();
    if (!folder.exists())
        throw Refusal(QStringLiteral("A pasta de saída \"%1\" não existe.").arg(path));
    if (!folder.isDir())
        throw Refusal(QStringLiteral("A pasta de saída \"%1\" não é uma pasta.").arg(path));
    // Trying is the one sure test (permissions, a read-only or immutable folder, a full disk).
    QTemporaryFile probe(path + QStringLiteral("/.lrf-XXXXXX"));
    if (!probe.open())
        throw Refusal(QStringLiteral("A pasta de saída \"%1\" não pode ser gravada: %2.")
                          .arg(path, probe.errorString()));
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString seconds(qint64 nanoseconds) {
    return QString::number(double(nanoseconds) / 1e9, 'f', 3) + QStringLiteral(" s");
}

}  // namespace

CommandSpec GenerateCommand::spec() const {
    return {
        .name = QStringLiteral("generate"),
        .summary = QStringLiteral("Gera o lrfcapturacontas.xml de uma entidade e um bimestre."),
        .description = QStringLiteral(
            "Gera o documento de captura da responsabilidade fiscal (lrfcapturacontas.xml, leiaute 4.3) de "
            "uma\n"
            "entidade e um bimestre do exercício da instalação, com as mesmas verificações e mensagens da "
            "janela\n"
            "de geração: avisos são mostrados e a geração continua; uma recusa termina com o código 2. Um\n"
            "documento anterior na pasta de saída é substituído só quando o novo fica pronto."),
        .options =
            {
                iniOption(),
                {QStringLiteral("entity"), QStringLiteral("N"),
                 QStringLiteral("Código da entidade (lrf entities lista as entidades); 0 consolida todas."),
                 true},
                {QStringLiteral("bimester"), QStringLiteral("B"), QStringLiteral("Bimestre, de 1 a 6."),
                 true},
                {QStringLiteral("out"), QStringLiteral("PASTA"),
                 QStringLiteral("Pasta existente onde o documento é gravado."), true},
                {QStringLiteral("stats"),
                 {},
                 QStringLiteral(
                     "Mostra o número de consultas, o tempo no banco (as duas conexões somadas, por isso "
                     "pode passar do tempo total) e o tempo total.")},
                {QStringLiteral("trace-sql"), QStringLiteral("ARQUIVO"),
                 QStringLiteral(
                     "Grava cada comando SQL enviado, terminado por \";\", com seu tempo em um comentário.")},
                quietOption(),
                {QStringLiteral("one-by-one"),
                 {},
                 QStringLiteral(
                     "Para comparações: cada consulta enviada como escrita, sem reaproveitamento.")},
                {QStringLiteral("single-attachment"),
                 {},
                 QStringLiteral("Para comparações: uma só conexão, sem o segundo núcleo de cálculo.")},
            },
        .examples = {QStringLiteral("lrf generate --entity 1 --bimester 2 --out saida"),
                     QStringLiteral(
                         "lrf generate --ini /srv/vorn/Vorn.ini --entity=0 --bimester=6 --out . --stats")},
    };
}

int GenerateCommand::run(const CommandArguments& arguments) {
    const int entity =
        arguments.requiredInteger(QStringLiteral("entity"), 0, std::numeric_limits<int>::max());
    const int bimester = arguments.requiredInteger(QStringLiteral("bimester"), 1, 6);
    const QString folder = outputFolder(arguments.required(QStringLiteral("out")));
    const config::Settings settings = installationSettings(arguments);

    QElapsedTimer total;
    total.start();
    Console& console = Console::standardError();
    ConsoleMessages messages(console);
    exercise::DataModule dataModule(settings);
    const exercise::ExerciseStartupResult exercise = openExercise(dataModule, messages, console);
    if (!exercise.ready())
        return kFailure;
    // Its warning has said why: a run without a four-digit exercise year is refused.
    if (!exercise.exerciseYearValid)
        return kRefused;
    std::optional<SqlTraceFile> trace;
    if (const auto traceFile = arguments.value(QStringLiteral("trace-sql"))) {
        trace.emplace(*traceFile);
        dataModule.setStatementTrace(
            [&trace](config::ExerciseDatabase database, const QString& sql, qint64 nanoseconds) {
                trace->record(database, sql, nanoseconds);
            });
    }
    requireEntity(dataModule, entity);
    const QString description = entityDescription(dataModule, entity);
    const bool replacing = QFileInfo::exists(model::documentFilePath(folder));

    ConsoleProgress progress(console, arguments.isSet(QStringLiteral("quiet")));
    QString written;
    const generator::GenerationChoice choice{
        .entityCode = entity,
        .bimester = bimester,
        .outputFolder = folder,
        .statementsOneByOne = arguments.isSet(QStringLiteral("one-by-one")),
        .secondAttachment = !arguments.isSet(QStringLiteral("single-attachment")),
    };
    const generator::GenerationOutcome outcome =
        generator::generate(dataModule, progress, messages, choice, {}, &written);
    console.closeProgress();

    QTextStream out(stdout);
    if (outcome == generator::GenerationOutcome::Written)
        out << "Documento gerado: " << description << ", " << bimester << "º bimestre de "
            << exercise.exerciseYear << ", em " << written
            << (replacing ? " (substituiu o documento anterior)" : "") << '\n';
    if (arguments.isSet(QStringLiteral("stats"))) {
        const db::Statistics statistics = dataModule.statistics();
        out << "consultas: " << statistics.statements << '\n'
            << "tempo no banco (as duas conexões somadas): " << seconds(statistics.nanoseconds) << '\n'
            << "tempo total: " << seconds(total.nsecsElapsed()) << '\n';
    }
    switch (outcome) {
        case generator::GenerationOutcome::Written:
            return kSuccess;
        case generator::GenerationOutcome::Refused:
            return kRefused;
        case generator::GenerationOutcome::NotWritten:
            break;
    }
    if (progress.interrupted()) {
        messages.inform(QStringLiteral("Atenção"), QStringLiteral("Geração do XML Cancelada!!!"),
                        MessageIcon::Warning);
        return progress.interruptedStatus();
    }
    return kFailure;
}

}  // namespace lrf::cli
