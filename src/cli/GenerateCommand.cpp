/*
 * Implements the `generate` command. run reads the entity and bimester lists and checks the output
 * folder before opening anything, then loads the settings, opens the exercise and expands the
 * lists into documents with documentsOf. More than one document goes to runBatch, which hands them
 * to generator::generateBatch and reports each result as it arrives. Exactly one document goes
 * straight to generator::generate with a one-line report. Both paths share the DataModule, the
 * optional SQL trace and the statistics printout, and turn the outcome into the exit status.
 */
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
#include "cli/NumberList.h"
#include "cli/SqlTraceFile.h"
#include "exercise/DataModule.h"
#include "exercise/EntityEntries.h"
#include "generator/BatchGeneration.h"
#include "generator/Generation.h"
#include "model/DocumentFile.h"

namespace lrf::cli {
namespace {

// The output folder as the user gave it, refused with the reason before anything is opened.
QString outputFolder(const QString& given) {
    // absoluteFilePath makes both the messages and the returned path absolute even for a relative
    // argument such as "saida".
    const QFileInfo folder(given);
    const QString path = folder.absoluteFilePath();
    if (!folder.exists())
        throw Refusal(QStringLiteral("A pasta de saída \"%1\" não existe.").arg(path));
    if (!folder.isDir())
        throw Refusal(QStringLiteral("A pasta de saída \"%1\" não é uma pasta.").arg(path));
    // Trying is the one sure test (permissions, a read-only or immutable folder, a full disk).
    QTemporaryFile probe(path + QStringLiteral("/.lrf-XXXXXX"));
    // The probe is created inside the folder itself; QTemporaryFile removes its file by default
    // when it goes out of scope at the end of this function.
    if (!probe.open())
        throw Refusal(QStringLiteral("A pasta de saída \"%1\" não pode ser gravada: %2.")
                          .arg(path, probe.errorString()));
    // The trailing slash lets callers append file names directly: "saida" run from /home/u gives
    // "/home/u/saida/".
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Converts to seconds with three decimals: 1234567890 ns gives "1.235 s".
QString seconds(qint64 nanoseconds) {
    return QString::number(double(nanoseconds) / 1e9, 'f', 3) + QStringLiteral(" s");
}

// Turns a list mistake into a UsageError, so a bad --entity or --bimester is reported like any
// other usage mistake; the option gets its "--" only for the messages.
NumberList numberList(const CommandArguments& arguments, const QString& option, int low, int high) {
    try {
        return parseNumberList(arguments.required(option), QStringLiteral("--") + option, low, high);
    } catch (const NumberListError& error) {
        throw UsageError(error.message());
    }
}

// Entity by entity, each with its bimesters; "all" entities are 0 and every entity of the
// installation. An entity the installation does not have is refused before anything is written.
QList<generator::BatchDocument> documentsOf(exercise::DataModule& dataModule, const NumberList& entities,
                                            const NumberList& bimesters) {
    // Explicit numbers arrive sorted and without duplicates from parseNumberList, so entities run
    // in ascending code order.
    QList<int> entityCodes = entities.numbers;
    if (entities.all) {
        // "all" starts from the consolidation 0 and then appends each installation entity in the
        // order entityEntries lists them.
        entityCodes = {0};
        for (const QString& entry : exercise::entityEntries(dataModule))
            entityCodes.append(exercise::entityCodeOfEntry(entry));
    }
    QList<generator::BatchDocument> documents;
    for (const int entity : entityCodes) {
        // Every entity is checked before the next is expanded, so an unknown code throws Refusal
        // while the list is still being built and nothing has been generated.
        requireEntity(dataModule, entity);
        // Entity-major order: --entity 0,2 --bimester 1-2 gives (0,1), (0,2), (2,1), (2,2).
        for (const int bimester : bimesters.all ? QList<int>{1, 2, 3, 4, 5, 6} : bimesters.numbers)
            documents.append({entity, bimester});
    }
    return documents;
}

// The same label is used for the progress item, each failure line and the summary of failures.
QString documentName(const generator::BatchDocument& document) {
    return QStringLiteral("entidade %1, bimestre %2").arg(document.entityCode).arg(document.bimester);
}

// Several documents in one run: a line per document written (its path) on standard output; the
// documents not written and the summary on standard error. 0 when all were written, 2 when the
// checks refused them, 1 on an error; 130/143 when interrupted.
int runBatch(const CommandArguments& arguments, exercise::DataModule& dataModule, ConsoleMessages& messages,
             Console& console, const QList<generator::BatchDocument>& documents, const QString& folder) {
    // --quiet is passed to the progress display; results and the summary are printed either way.
    ConsoleProgress progress(console, arguments.isSet(QStringLiteral("quiet")));
    // The documents run in the order given: each one's end announces the next.
    qsizetype next = 0;
    // next counts the results received so far; announceNext labels the document at that index and
    // does nothing once every document has reported.
    const auto announceNext = [&] {
        if (next < documents.size())
            progress.setItem(QStringLiteral("Documento %1 de %2 (%3)")
                                 .arg(next + 1)
                                 .arg(documents.size())
                                 .arg(documentName(documents.at(next))));
    };
    // The first document is announced before generateBatch starts, so it has a label while it
    // runs.
    announceNext();
    QTextStream out(stdout);
    // The batch options are the documents, the folder, --keep-going, --one-by-one, and a second
    // attachment unless --single-attachment is set.
    const generator::BatchSummary summary = generator::generateBatch(
        dataModule, progress, messages,
        {documents, folder, arguments.isSet(QStringLiteral("keep-going")),
         arguments.isSet(QStringLiteral("one-by-one")),
         !arguments.isSet(QStringLiteral("single-attachment"))},
        [&](const generator::BatchResult& result) {
            // The progress display is closed before anything is printed, so the result line does
            // not mix with it on the console.
            console.closeProgress();
            if (result.outcome == generator::GenerationOutcome::Written)
                out << result.path << Qt::endl;
            else
                console.printLine(
                    QStringLiteral("Não gerado (%1): %2").arg(documentName(result.document), result.error));
            ++next;
            announceNext();
        });
    console.closeProgress();
    // refusedOnly stays true only while every failed result is a refusal; it matters only when
    // failed is not empty.
    bool refusedOnly = true;
    QStringList failed;
    for (const generator::BatchResult& result : summary.results)
        if (result.outcome != generator::GenerationOutcome::Written) {
            failed.append(documentName(result.document));
            refusedOnly = refusedOnly && result.outcome == generator::GenerationOutcome::Refused;
        }
    // The check-before-import notice is shown only when at least one document was written.
    if (summary.written() > 0)
        messages.inform(QStringLiteral("OK"), generator::kCheckBeforeImportMessage, MessageIcon::Information);
    console.printLine(
        QStringLiteral("Documentos gerados: %1 de %2").arg(summary.written()).arg(documents.size()));
    if (!failed.isEmpty())
        console.printLine(QStringLiteral("Com falha: ") + failed.join(QStringLiteral("; ")));
    // A refusal takes precedence over an interruption and over other failures: the status is 2.
    if (summary.refused)
        return kRefused;
    if (summary.interrupted) {
        messages.inform(QStringLiteral("Atenção"), QStringLiteral("Geração do XML Cancelada!!!"),
                        MessageIcon::Warning);
        return progress.interruptedStatus();
    }
    // Example: 4 documents, no results reported because the batch never started. failed is empty
    // but 0 were written, so the status is 1 rather than success.
    if (failed.isEmpty() && summary.written() < documents.size())
        return kFailure;  // the batch could not start: its error is told above
    // One Refused and one NotWritten make refusedOnly false, so the status is 1; only Refused
    // results give 2; no failures give 0.
    return failed.isEmpty() ? kSuccess : refusedOnly ? kRefused : kFailure;
}

// The statement count and database time come from the DataModule; the total time comes from the
// timer run starts after the argument checks.
void printStatistics(const exercise::DataModule& dataModule, const QElapsedTimer& total) {
    const db::Statistics statistics = dataModule.statistics();
    QTextStream(stdout) << "consultas: " << statistics.statements << '\n'
                        << "tempo no banco (as duas conexões somadas): " << seconds(statistics.nanoseconds)
                        << '\n'
                        << "tempo total: " << seconds(total.nsecsElapsed()) << '\n';
}

}  // namespace

CommandSpec GenerateCommand::spec() const {
    return {
        .name = QStringLiteral("generate"),
        .summary = QStringLiteral("Gera o lrfcapturacontas.xml de entidades e bimestres."),
        .description = QStringLiteral(
            "Gera o documento de captura da responsabilidade fiscal (lrfcapturacontas.xml, leiaute 4.3) de "
            "uma\n"
            "entidade e um bimestre do exercício da instalação, com as mesmas verificações e mensagens da "
            "janela\n"
            "de geração: avisos são mostrados e a geração continua; uma recusa termina com o código 2. Um\n"
            "documento anterior na pasta de saída é substituído só quando o novo fica pronto.\n"
            "Com listas em --entity ou --bimester (all, números e intervalos, como 0,2-3), gera vários\n"
            "documentos em uma só execução, todos lidos no mesmo instante da base, cada um em\n"
            "PASTA/entidade-N/bimestre-B/lrfcapturacontas.xml; o primeiro documento não gerado encerra o\n"
            "lote, a não ser com --keep-going, e o resumo diz o que foi gerado e o que falhou."),
        .options =
            {
                iniOption(),
                {QStringLiteral("entity"), QStringLiteral("N|LISTA"),
                 QStringLiteral("Código da entidade (lrf entities lista as entidades); 0 consolida todas; "
                                "all é a 0 e cada entidade da instalação."),
                 true},
                {QStringLiteral("bimester"), QStringLiteral("B|LISTA"),
                 QStringLiteral("Bimestre, de 1 a 6; all são os seis."), true},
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
                {QStringLiteral("keep-going"),
                 {},
                 QStringLiteral("Em um lote, segue com os documentos seguintes depois de um não gerado.")},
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
                     QStringLiteral("lrf generate --entity all --bimester 1-6 --out saida --keep-going"),
                     QStringLiteral(
                         "lrf generate --ini /srv/vorn/Vorn.ini --entity=0 --bimester=6 --out . --stats")},
    };
}

int GenerateCommand::run(const CommandArguments& arguments) {
    // Entity codes have no upper bound besides int's; bimesters must be 1 to 6.
    const NumberList entities =
        numberList(arguments, QStringLiteral("entity"), 0, std::numeric_limits<int>::max());
    const NumberList bimesters = numberList(arguments, QStringLiteral("bimester"), 1, 6);
    // The folder is checked before the settings are found or a database is opened, so a bad --out
    // fails at once.
    const QString folder = outputFolder(arguments.required(QStringLiteral("out")));
    const config::Settings settings = installationSettings(arguments);

    QElapsedTimer total;
    // Started after the argument and folder checks, so the total time reported by --stats covers
    // opening the exercise onward.
    total.start();
    Console& console = Console::standardError();
    ConsoleMessages messages(console);
    exercise::DataModule dataModule(settings);
    const exercise::ExerciseStartupResult exercise = openExercise(dataModule, messages, console);
    // openExercise has already printed the failure text, so only the status remains.
    if (!exercise.ready())
        return kFailure;
    // Its warning has said why: a run without a four-digit exercise year is refused.
    if (!exercise.exerciseYearValid)
        return kRefused;
    // The trace is installed before documentsOf, so the entity queries made by requireEntity and
    // entityEntries are recorded too.
    std::optional<SqlTraceFile> trace;
    if (const auto traceFile = arguments.value(QStringLiteral("trace-sql"))) {
        trace.emplace(*traceFile);
        dataModule.setStatementTrace(
            [&trace](config::ExerciseDatabase database, const QString& sql, qint64 nanoseconds) {
                trace->record(database, sql, nanoseconds);
            });
    }
    // documents always has at least one element here: parseNumberList never returns an empty list
    // and "all" entities always includes 0. That is why first() below has an element.
    const QList<generator::BatchDocument> documents = documentsOf(dataModule, entities, bimesters);
    // --entity all in an installation with no entities and a single bimester gives just (0, B),
    // which takes the single-document path.
    if (documents.size() > 1) {
        const int status = runBatch(arguments, dataModule, messages, console, documents, folder);
        if (arguments.isSet(QStringLiteral("stats")))
            printStatistics(dataModule, total);
        return status;
    }
    const int entity = documents.first().entityCode;
    const int bimester = documents.first().bimester;
    // Both are computed before generation, so replacing tells whether a document was already in
    // the folder before the new one.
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
    // printStatistics writes through its own QTextStream on stdout, so this buffer is flushed
    // first to keep the report line before the statistics.
    out.flush();
    if (arguments.isSet(QStringLiteral("stats")))
        printStatistics(dataModule, total);
    // Written and Refused map straight to 0 and 2; NotWritten falls through to tell an
    // interruption from a plain failure.
    switch (outcome) {
        case generator::GenerationOutcome::Written:
            return kSuccess;
        case generator::GenerationOutcome::Refused:
            return kRefused;
        case generator::GenerationOutcome::NotWritten:
            break;
    }
    // An interruption gets the cancellation warning and the progress display's own status instead
    // of 1.
    if (progress.interrupted()) {
        messages.inform(QStringLiteral("Atenção"), QStringLiteral("Geração do XML Cancelada!!!"),
                        MessageIcon::Warning);
        return progress.interruptedStatus();
    }
    return kFailure;
}

}  // namespace lrf::cli
