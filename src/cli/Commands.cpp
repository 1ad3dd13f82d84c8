#include "cli/Commands.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <limits>
#include <memory>
#include <optional>

#include "classify/AutomaticClassification.h"
#include "classify/CommitmentClassification.h"
#include "classify/ExpenseClassification.h"
#include "classify/RevenueClassification.h"
#include "cli/ConsoleMessages.h"
#include "cli/ConsoleProgress.h"
#include "cli/NumberList.h"
#include "cli/SampleInstallation.h"
#include "cli/SqlTraceFile.h"
#include "common/RunObserver.h"
#include "common/TerminationSignals.h"
#include "compare/ComparisonReport.h"
#include "config/ProgramFiles.h"
#include "config/Settings.h"
#include "db/Database.h"
#include "exercise/ChartLoad.h"
#include "exercise/DataModule.h"
#include "exercise/EntityEntries.h"
#include "exercise/ExerciseStartup.h"
#include "generator/BatchGeneration.h"
#include "generator/Generation.h"
#include "viewer/TipoChart.h"
#include "viewer/ViewerSession.h"
#include "viewer/chart/TipoChartDrawing.h"
#include "viewer/report/ReportPainter.h"

namespace lrf::cli {
namespace {

const QString kUsage = QStringLiteral(
    "uso:\n"
    "  lrf generate [--ini ARQUIVO] --entity LISTA --bimester LISTA --out PASTA [--stats] [--trace-sql "
    "ARQUIVO]\n"
    "               [--keep-going]   (LISTA: all, números e intervalos, como 0,2-3; mais de um documento:\n"
    "               PASTA/entidade-N/bimestre-B/lrfcapturacontas.xml, e sem --keep-going o primeiro erro "
    "para)\n"
    "               [--one-by-one]   (cada consulta enviada como escrita, sem reaproveitamento)\n"
    "               [--single-attachment]   (uma só conexão, sem o segundo núcleo)\n"
    "  lrf sample PASTA [--year ANO] [--scale S] [--server SERVIDOR]\n"
    "               (--server: bases criadas e abertas pelo servidor Firebird SERVIDOR, que vê PASTA\n"
    "               no mesmo caminho, por exemplo 127.0.0.1 com scripts/server start)\n"
    "  lrf chart-load [--ini ARQUIVO] [--yes]\n"
    "  lrf classify [--ini ARQUIVO] --auto receitas|despesas|restos-anteriores|restos-atual [--entity N]\n"
    "  lrf view PASTA|ARQUIVO [--tipo N [--pdf ARQUIVO | --chart ARQUIVO.png [--periodicidade K]\n"
    "               [--width W --height H]] [--ini ARQUIVO]]\n"
    "  lrf compare A B [--tsv]   (A e B: documentos ou pastas; saída 0 mesmas figuras, 1 diferentes, 2 "
    "erro)\n");

class UsageError : public Error {
public:
    using Error::Error;
};

// Options of the form --name VALUE and flags --name; the rest are positional.
class Arguments {
public:
    Arguments(const QStringList& arguments, const QStringList& flags) {
        for (int i = 0; i < arguments.size(); ++i) {
            const QString& argument = arguments[i];
            if (!argument.startsWith(QStringLiteral("--"))) {
                positional_.append(argument);
            } else if (flags.contains(argument)) {
                flags_.append(argument);
            } else if (i + 1 < arguments.size()) {
                options_.append({argument, arguments[++i]});
            } else {
                throw UsageError(QStringLiteral("Falta o valor de %1.").arg(argument));
            }
        }
    }
    std::optional<QString> option(const QString& name) const {
        for (const auto& [key, value] : options_)
            if (key == name)
                return value;
        return std::nullopt;
    }
    QString required(const QString& name) const {
        const auto value = option(name);
        if (!value)
            throw UsageError(QStringLiteral("Informe %1.").arg(name));
        return *value;
    }
    int integer(const QString& name, int low, int high) const {
        bool ok = false;
        const int value = required(name).toInt(&ok);
        if (!ok || value < low || value > high)
            throw UsageError(
                QStringLiteral("%1 deve ser um número de %2 a %3.").arg(name).arg(low).arg(high));
        return value;
    }
    bool flag(const QString& name) const { return flags_.contains(name); }
    const QStringList& positional() const { return positional_; }
    void expectOnly(const QStringList& known) const {
        for (const auto& [key, value] : options_)
            if (!known.contains(key))
                throw UsageError(QStringLiteral("Opção desconhecida: %1").arg(key));
    }

private:
    QList<std::pair<QString, QString>> options_;
    QStringList flags_;
    QStringList positional_;
};

config::Settings settingsFrom(const Arguments& arguments) {
    if (const auto ini = arguments.option(QStringLiteral("--ini")))
        return config::namedSettingsFile(*ini);
    return config::Settings::besideProgram();
}

// The exercise's start-up rules, as the desktop applies them at its first showing.
exercise::ExerciseStartupResult openExercise(exercise::DataModule& dataModule, MessageSink& messages) {
    const exercise::ExerciseStartupResult result = exercise::ExerciseStartup(dataModule, messages).run();
    if (!result.failure.isEmpty())
        QTextStream(stderr) << result.failure << '\n';
    return result;
}

NumberList numberList(const Arguments& arguments, const QString& name, int low, int high) {
    try {
        return parseNumberList(arguments.required(name), name, low, high);
    } catch (const NumberListError& error) {
        throw UsageError(error.message());
    }
}

// Entity by entity, each with its bimesters; "all" entities are 0 and every entity of TABEMPRESA.
QList<generator::BatchDocument> batchDocuments(exercise::DataModule& dataModule, const NumberList& entities,
                                               const NumberList& bimesters) {
    QList<int> entityCodes = entities.numbers;
    if (entities.all) {
        entityCodes = {0};
        for (const QString& entry : exercise::entityEntries(dataModule))
            entityCodes.append(exercise::entityCodeOfEntry(entry));
    }
    QList<generator::BatchDocument> documents;
    for (const int entity : entityCodes) {
        if (!exercise::entityExists(dataModule, entity))
            throw UsageError(QStringLiteral("Entidade %1 não cadastrada em TABEMPRESA.").arg(entity));
        for (const int bimester : bimesters.all ? QList<int>{1, 2, 3, 4, 5, 6} : bimesters.numbers)
            documents.append({entity, bimester});
    }
    return documents;
}

void printStatistics(const exercise::DataModule& dataModule, const QElapsedTimer& total, QTextStream& out) {
    const db::Statistics statistics = dataModule.statistics();
    out << "consultas: " << statistics.statements << '\n'
        << "tempo no banco: " << QString::number(double(statistics.nanoseconds) / 1e9, 'f', 3) << " s\n"
        << "tempo total: " << QString::number(double(total.nsecsElapsed()) / 1e9, 'f', 3) << " s\n";
}

// Several documents in one run: a line per document written (its path), the summary on
// standard error. Exit 0 when all were written, 2 when the checks refused them, 1 on an error.
int generateBatchCommand(const Arguments& arguments, exercise::DataModule& dataModule,
                         ConsoleMessages& messages, const QList<generator::BatchDocument>& documents,
                         const QString& folder) {
    ConsoleProgress progress;
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto documentName = [](const generator::BatchDocument& document) {
        return QStringLiteral("entidade %1, bimestre %2").arg(document.entityCode).arg(document.bimester);
    };
    const generator::BatchSummary summary = generator::generateBatch(
        dataModule, progress, messages,
        {documents, folder, arguments.flag(QStringLiteral("--keep-going")),
         arguments.flag(QStringLiteral("--one-by-one")),
         !arguments.flag(QStringLiteral("--single-attachment"))},
        [&](const generator::BatchResult& result) {
            if (result.outcome == generator::GenerationOutcome::Written)
                out << result.path << Qt::endl;
            else
                err << "Não gerado (" << documentName(result.document) << "): " << result.error << Qt::endl;
        });
    bool refusedOnly = true;
    QStringList failed;
    for (const generator::BatchResult& result : summary.results)
        if (result.outcome != generator::GenerationOutcome::Written) {
            failed.append(documentName(result.document));
            refusedOnly = refusedOnly && result.outcome == generator::GenerationOutcome::Refused;
        }
    if (summary.written() > 0)
        messages.inform(QStringLiteral("OK"), generator::kCheckBeforeImportMessage, MessageIcon::Information);
    err << "Documentos gerados: " << summary.written() << " de " << documents.size() << '\n';
    if (!failed.isEmpty())
        err << "Com falha: " << failed.join(QStringLiteral("; ")) << '\n';
    if (summary.refused)
        return kRefused;
    if (summary.interrupted) {
        messages.inform(QStringLiteral("Atenção"), QStringLiteral("Geração do XML Cancelada!!!"),
                        MessageIcon::Warning);
        return progress.interruptedStatus();
    }
    if (failed.isEmpty() && summary.written() < documents.size())
        return kFailure;  // the batch could not start: its error is told above
    return failed.isEmpty() ? kSuccess : refusedOnly ? kRefused : kFailure;
}

int generateCommand(const Arguments& arguments) {
    arguments.expectOnly({QStringLiteral("--ini"), QStringLiteral("--entity"), QStringLiteral("--bimester"),
                          QStringLiteral("--out"), QStringLiteral("--trace-sql")});
    const NumberList entities =
        numberList(arguments, QStringLiteral("--entity"), 0, std::numeric_limits<int>::max());
    const NumberList bimesters = numberList(arguments, QStringLiteral("--bimester"), 1, 6);
    QString folder = QFileInfo(arguments.required(QStringLiteral("--out"))).absoluteFilePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    QElapsedTimer total;
    total.start();
    ConsoleMessages messages;
    exercise::DataModule dataModule(settingsFrom(arguments));
    const exercise::ExerciseStartupResult exercise = openExercise(dataModule, messages);
    if (!exercise.ready())
        return kFailure;
    // Its warning has said why: a run without a four-digit exercise year is refused.
    if (!exercise.exerciseYearValid)
        return kRefused;
    std::optional<SqlTraceFile> trace;
    if (const auto traceFile = arguments.option(QStringLiteral("--trace-sql"))) {
        trace.emplace(*traceFile);
        dataModule.setStatementTrace(
            [&trace](config::ExerciseDatabase database, const QString& sql, qint64 nanoseconds) {
                trace->record(database, sql, nanoseconds);
            });
    }

    const QList<generator::BatchDocument> documents = batchDocuments(dataModule, entities, bimesters);
    if (documents.size() > 1) {
        const int status = generateBatchCommand(arguments, dataModule, messages, documents, folder);
        if (arguments.flag(QStringLiteral("--stats"))) {
            QTextStream out(stdout);
            printStatistics(dataModule, total, out);
        }
        return status;
    }
    const int entity = documents.first().entityCode;
    const int bimester = documents.first().bimester;

    ConsoleProgress progress;
    QString written;
    const generator::GenerationChoice choice{
        .entityCode = entity,
        .bimester = bimester,
        .outputFolder = folder,
        .statementsOneByOne = arguments.flag(QStringLiteral("--one-by-one")),
        .secondAttachment = !arguments.flag(QStringLiteral("--single-attachment")),
    };
    const generator::GenerationOutcome outcome =
        generator::generate(dataModule, progress, messages, choice, {}, &written);

    QTextStream out(stdout);
    if (outcome == generator::GenerationOutcome::Written)
        out << written << '\n';
    if (arguments.flag(QStringLiteral("--stats")))
        printStatistics(dataModule, total, out);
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

int sampleCommand(const Arguments& arguments) {
    arguments.expectOnly({QStringLiteral("--year"), QStringLiteral("--scale"), QStringLiteral("--server")});
    if (arguments.positional().size() != 1)
        throw UsageError(QStringLiteral("Informe a pasta da instalação."));
    SampleOptions options;
    options.directory = QFileInfo(arguments.positional().first()).absoluteFilePath();
    if (arguments.option(QStringLiteral("--year")))
        options.year = arguments.integer(QStringLiteral("--year"), 1900, 9998);
    if (arguments.option(QStringLiteral("--scale")))
        options.scale = arguments.integer(QStringLiteral("--scale"), 1, kMaximumScale);
    if (const auto server = arguments.option(QStringLiteral("--server"))) {
        if (server->isEmpty())
            throw UsageError(QStringLiteral("Informe o nome do servidor em --server."));
        options.server = *server;
    }
    const SampleInstallation installation = createSampleInstallation(options);
    QTextStream(stdout) << installation.iniFile << '\n';
    return kSuccess;
}

// The court chart's version check and load of the first showing, headless. Without --yes the
// question takes its preselected No. Exit 0 when the chart is in place, 2 when it was not loaded
// because of that answer, 1 when the load failed (nothing of it kept).
int chartLoadCommand(const Arguments& arguments) {
    arguments.expectOnly({QStringLiteral("--ini")});
    if (!arguments.positional().isEmpty())
        throw UsageError(QStringLiteral("Argumento inesperado: %1").arg(arguments.positional().first()));
    ConsoleMessages messages(arguments.flag(QStringLiteral("--yes")));
    exercise::DataModule dataModule(settingsFrom(arguments));
    if (!openExercise(dataModule, messages).ready())
        return kFailure;

    ConsoleProgress progress;
    const exercise::ChartLoadReport report = exercise::ChartLoad(dataModule, messages, progress).run();
    QTextStream out(stdout);
    switch (report.outcome) {
        case exercise::ChartLoadReport::Outcome::AlreadyLoaded:
            out << "Plano de contas do TCE/RV já carregado (edição " << exercise::kExpectedChartEdition
                << ").\n";
            return kSuccess;
        case exercise::ChartLoadReport::Outcome::Declined:
            out << "Plano de contas do TCE/RV não carregado.\n";
            return kRefused;
        case exercise::ChartLoadReport::Outcome::Loaded:
            out << "Plano de contas do TCE/RV carregado: " << report.groupsWritten << " grupos, "
                << report.accountsWritten << " contas, " << report.repeatsSkipped
                << " repetidas ignoradas.\n";
            return kSuccess;
        case exercise::ChartLoadReport::Outcome::Failed:
            break;
    }
    QTextStream err(stderr);
    if (report.refusedRows > 0)
        err << "Registros recusados pelo banco: " << report.refusedRows << '\n';
    if (!report.error.isEmpty())
        err << "ERRO: " << report.error << '\n';
    return progress.interrupted() ? progress.interruptedStatus() : kFailure;
}

// The classifications the command line runs, by the name it is given.
std::unique_ptr<classify::Classification> classificationNamed(const QString& name) {
    if (name == QStringLiteral("receitas"))
        return std::make_unique<classify::RevenueClassification>();
    if (name == QStringLiteral("despesas"))
        return std::make_unique<classify::ExpenseClassification>();
    if (name == QStringLiteral("restos-anteriores"))
        return std::make_unique<classify::CarriedCommitmentClassification>();
    if (name == QStringLiteral("restos-atual"))
        return std::make_unique<classify::CurrentCommitmentClassification>();
    throw UsageError(
        QStringLiteral("--auto deve ser receitas, despesas, restos-anteriores ou restos-atual."));
}

// The automatic classification of the classification windows, headless: every allocation (or
// those of one entity) is classified and the changes are applied in one transaction. Exit 0
// when applied, 1 with "ERRO: " when the database refused an allocation (nothing then changed).
int classifyCommand(const Arguments& arguments) {
    arguments.expectOnly({QStringLiteral("--ini"), QStringLiteral("--auto"), QStringLiteral("--entity")});
    if (!arguments.positional().isEmpty())
        throw UsageError(QStringLiteral("Argumento inesperado: %1").arg(arguments.positional().first()));
    const auto classification = classificationNamed(arguments.required(QStringLiteral("--auto")));
    const int entity = arguments.option(QStringLiteral("--entity"))
                           ? arguments.integer(QStringLiteral("--entity"), 0, std::numeric_limits<int>::max())
                           : 0;

    ConsoleMessages messages;
    exercise::DataModule dataModule(settingsFrom(arguments));
    if (!openExercise(dataModule, messages).ready())
        return kFailure;

    classification->loadReferences(dataModule.connection());
    dataset::Dataset rows = classification->table().createDataset();
    classification->table().load(rows, dataModule.connection());
    if (entity != 0) {
        rows.setFilter(classification->entityFilter(entity, dataModule.connection()));
        rows.setFiltered(true);
    }
    ConsoleProgress progress;
    const classify::ClassificationReport report =
        classify::AutomaticClassification(dataModule.connection(), messages, progress)
            .run(*classification, rows);

    QTextStream out(stdout);
    for (const classify::EntityTally& tally : report.entities)
        out << "Entidade " << QStringLiteral("%1").arg(tally.entity, 4, 10, QLatin1Char('0')) << ": "
            << tally.classified << " classificadas, " << tally.left << " não classificadas\n";
    out << "Total: " << report.classified << " classificadas, " << report.left << " não classificadas, "
        << report.written << " alteradas no banco\n";
    if (report.applied)
        return kSuccess;
    QTextStream err(stderr);
    if (report.refused > 0)
        err << "Registros recusados pelo banco: " << report.refused << '\n';
    for (const QString& error : report.errors)
        err << "ERRO: " << error << '\n';
    if (report.errors.isEmpty())
        err << "ERRO: " << classification->automaticRunStyle().failureText << '\n';
    return progress.interrupted() ? kInterrupted : kFailure;
}

void printMenu(const QList<viewer::MenuEntry>& entries, int level, QTextStream& out) {
    for (const viewer::MenuEntry& entry : entries) {
        out << QString(2 * level, QLatin1Char(' '));
        if (entry.tipoIndex >= 0)
            out << '[' << entry.tipoIndex << "] ";
        out << entry.caption << '\n';
        printMenu(entry.children, level + 1, out);
    }
}

// One line of column names, then one line per conta; tabs between the values.
void printTable(const dataset::Dataset& table, QTextStream& out) {
    QStringList names;
    for (const dataset::FieldDef& field : table.fields())
        names.append(field.name);
    out << names.join(QLatin1Char('\t')) << '\n';
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList values;
        for (const QVariant& value : table.rowValues(row))
            values.append(dataset::valueAsText(value));
        out << values.join(QLatin1Char('\t')) << '\n';
    }
}

// The client record for the report's header; without a database the report still prints.
viewer::ClientHeader clientHeaderFrom(const Arguments& arguments) {
    try {
        exercise::DataModule dataModule(settingsFrom(arguments));
        dataModule.openCurrent();
        return viewer::readClientHeader(dataModule);
    } catch (const Error& error) {
        QTextStream(stderr) << "Aviso: relatório sem os dados do cliente: " << error.message() << '\n';
        return {};
    }
}

// The viewer headless: the document's menu, a tipo's table, or its report as PDF.
int viewCommand(const Arguments& arguments) {
    arguments.expectOnly({QStringLiteral("--tipo"), QStringLiteral("--pdf"), QStringLiteral("--ini"),
                          QStringLiteral("--chart"), QStringLiteral("--width"), QStringLiteral("--height"),
                          QStringLiteral("--periodicidade")});
    if (arguments.positional().size() > 1)
        throw UsageError(QStringLiteral("Argumento inesperado: %1").arg(arguments.positional().at(1)));
    if ((arguments.option(QStringLiteral("--pdf")) || arguments.option(QStringLiteral("--chart"))) &&
        !arguments.option(QStringLiteral("--tipo")))
        throw UsageError(QStringLiteral("Informe --tipo."));
    if (arguments.option(QStringLiteral("--pdf")) && arguments.option(QStringLiteral("--chart")))
        throw UsageError(QStringLiteral("Informe --pdf ou --chart, não os dois."));
    ConsoleMessages messages;
    const QString folder = arguments.positional().value(0);
    viewer::ViewerSession session;
    if (!viewer::ViewerSession::checkFolder(folder, messages) || !session.load(folder, messages))
        return kFailure;

    QTextStream out(stdout);
    if (!arguments.option(QStringLiteral("--tipo"))) {
        printMenu(session.menu().cadastros, 0, out);
        return kSuccess;
    }
    const int tipo =
        arguments.integer(QStringLiteral("--tipo"), 0, std::max(0, int(session.menu().tipos.size()) - 1));
    if (session.menu().tipos.isEmpty())
        throw Error(QStringLiteral("O documento não tem tipos."));
    session.showTipo(tipo);
    if (const auto chart = arguments.option(QStringLiteral("--chart"))) {
        const viewer::Tipo& shown = viewer::tipoAt(session.document(), session.menu().tipos[tipo]);
        const int periodicidade = arguments.option(QStringLiteral("--periodicidade"))
                                      ? arguments.integer(QStringLiteral("--periodicidade"), 1,
                                                          std::max(1, viewer::periodicidadeCount(shown)))
                                      : 1;
        const auto size = [&arguments](const QString& name, int fallback) {
            return arguments.option(name) ? arguments.integer(name, 200, 10000) : fallback;
        };
        viewer::writeTipoChartPng(
            viewer::buildTipoChart(shown, session.title(), periodicidade), *chart,
            QSize(size(QStringLiteral("--width"), 1200), size(QStringLiteral("--height"), 700)));
        out << QFileInfo(*chart).absoluteFilePath() << '\n';
        return kSuccess;
    }
    const auto pdf = arguments.option(QStringLiteral("--pdf"));
    if (!pdf) {
        printTable(session.table().rows, out);
        return kSuccess;
    }
    if (!session.checkPrintable(messages))
        return kFailure;
    viewer::writeReportPdf(session.reportContent(clientHeaderFrom(arguments), QDateTime::currentDateTime()),
                           *pdf);
    out << QFileInfo(*pdf).absoluteFilePath() << '\n';
    return kSuccess;
}

// Two documents compared figure by figure. As diff: exit 0 with the same figures, 1 when they
// differ, 2 when either cannot be compared.
int compareCommand(const Arguments& arguments) {
    arguments.expectOnly({});
    if (arguments.positional().size() != 2)
        throw UsageError(QStringLiteral("Informe os dois documentos (arquivos ou pastas) a comparar."));
    compare::Comparison comparison;
    try {
        comparison = compare::compareDocuments(arguments.positional()[0], arguments.positional()[1]);
    } catch (const Error& error) {
        QTextStream(stderr) << "ERRO: " << error.message() << '\n';
        return kRefused;
    }
    QTextStream out(stdout);
    if (arguments.flag(QStringLiteral("--tsv")))
        compare::writeComparisonTsv(comparison, out);
    else
        compare::writeComparisonText(comparison, out);
    return comparison.sameFigures() ? kSuccess : kFailure;
}

}  // namespace

bool needsGraphics(const QStringList& arguments) {
    return !arguments.isEmpty() && arguments.first() == QStringLiteral("view") &&
           (arguments.contains(QStringLiteral("--pdf")) || arguments.contains(QStringLiteral("--chart")));
}

int runCommand(const QStringList& arguments) {
    QTextStream err(stderr);
    if (arguments.isEmpty()) {
        err << kUsage;
        return kRefused;
    }
    const QString verb = arguments.first();
    const QStringList rest = arguments.mid(1);
    try {
        if (verb == QStringLiteral("generate"))
            return generateCommand(
                Arguments(rest, {QStringLiteral("--stats"), QStringLiteral("--one-by-one"),
                                 QStringLiteral("--single-attachment"), QStringLiteral("--keep-going")}));
        if (verb == QStringLiteral("sample"))
            return sampleCommand(Arguments(rest, {}));
        if (verb == QStringLiteral("chart-load"))
            return chartLoadCommand(Arguments(rest, {QStringLiteral("--yes")}));
        if (verb == QStringLiteral("classify"))
            return classifyCommand(Arguments(rest, {}));
        if (verb == QStringLiteral("view"))
            return viewCommand(Arguments(rest, {}));
        if (verb == QStringLiteral("compare"))
            return compareCommand(Arguments(rest, {QStringLiteral("--tsv")}));
        err << "Comando desconhecido: " << verb << '\n' << kUsage;
        return kRefused;
    } catch (const UsageError& error) {
        err << error.message() << '\n' << kUsage;
        return kRefused;
    } catch (const Cancelled& cancelled) {
        err << cancelled.message() << '\n';
        const int signal = termination::receivedSignal();
        return signal != 0 ? termination::exitStatusFor(signal) : kInterrupted;
    } catch (const Error& error) {
        err << "ERRO: " << error.message() << '\n';
        return kFailure;
    }
}

}  // namespace lrf::cli
