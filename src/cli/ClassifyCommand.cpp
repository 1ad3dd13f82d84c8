/*
 * Runs a classification window's automatic classification without the window. run picks the
 * classification by the --auto name, opens the exercise and checks the entity. It then loads the
 * classification's references and its table into a dataset, narrows the dataset to one entity when
 * asked, and hands it to classify::AutomaticClassification in Apply or DryRun mode. The report
 * drives the output: the change table after a successful dry run, a per-entity and total summary,
 * and on failure the refused count and errors on the console with a failing exit code.
 */
#include "cli/ClassifyCommand.h"

#include <QTextStream>
#include <limits>
#include <memory>

#include "classify/AutomaticClassification.h"
#include "classify/Classification.h"
#include "classify/CommitmentClassification.h"
#include "classify/ExpenseClassification.h"
#include "classify/RevenueClassification.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ConsoleMessages.h"
#include "cli/ConsoleProgress.h"
#include "cli/Installation.h"
#include "cli/TextTable.h"
#include "dataset/Dataset.h"
#include "exercise/DataModule.h"

namespace lrf::cli {
namespace {

// The classifications the command line runs, by the name it is given.
std::unique_ptr<classify::Classification> classificationNamed(const QString& name) {
    // Names are matched exactly and case-sensitively, so "Receitas" or any other text is a usage
    // error.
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

QString fichas(int count) {
    // The singular is used only for exactly 1, so 0 gives "0 fichas".
    return count == 1 ? QStringLiteral("1 ficha") : QStringLiteral("%1 fichas").arg(count);
}

void printSummary(const classify::ClassificationReport& report, bool dryRun, QTextStream& out) {
    for (const classify::EntityTally& tally : report.entities)
        out << "Entidade " << QStringLiteral("%1").arg(tally.entity, 4, 10, QLatin1Char('0')) << ": "
            << tally.classified << " classificadas, " << tally.left << " não classificadas\n";
    // When nothing was classified, the total line is replaced by the count left, and no write
    // count is printed.
    if (report.classified == 0) {
        out << "Nenhuma ficha classificada (" << fichas(report.left) << " sem classificação automática).\n";
        return;
    }
    out << "Total: " << report.classified << " classificadas, " << report.left << " não classificadas, "
        << report.written << (dryRun ? " seriam alteradas no banco\n" : " alteradas no banco\n");
}

void printChanges(const QList<classify::FieldChange>& changes, QTextStream& out) {
    if (changes.isEmpty()) {
        out << "Nenhum valor seria alterado.\n";
        return;
    }
    TextTable table({QStringLiteral("Registro"), QStringLiteral("Coluna"), QStringLiteral("Antes"),
                     QStringLiteral("Depois")});
    for (const classify::FieldChange& change : changes)
        table.addRow({change.row, change.column, change.before, change.after});
    // The table is rendered with a flag telling whether standard output is a terminal.
    out << table.text(standardOutputIsTerminal());
}

}  // namespace

CommandSpec ClassifyCommand::spec() const {
    return {
        .name = QStringLiteral("classify"),
        .summary = QStringLiteral("Classificação automática (receitas, despesas, restos a pagar)."),
        .description = QStringLiteral(
            "Faz a classificação automática da janela de classificação escolhida: cada ficha (ou as de uma\n"
            "entidade) recebe a conta, o grupo e a fonte do TCE/RV que as regras dão, e tudo é gravado em "
            "uma\n"
            "transação. Se o banco recusar uma ficha, nada fica gravado (código 1). Com --dry-run a mesma\n"
            "classificação é feita na mesma transação, as alterações são listadas (registro, coluna, antes, "
            "depois)\n"
            "e tudo é desfeito. Ao fim, um resumo por entidade."),
        .options =
            {
                iniOption(),
                {QStringLiteral("auto"), QStringLiteral("QUAL"),
                 QStringLiteral("receitas, despesas, restos-anteriores ou restos-atual."), true},
                {QStringLiteral("entity"), QStringLiteral("N"),
                 QStringLiteral(
                     "Só as fichas desta entidade (lrf entities lista as entidades); 0 ou sem a opção: "
                     "todas.")},
                {QStringLiteral("dry-run"),
                 {},
                 QStringLiteral("Mostra o que seria alterado e não grava nada.")},
                quietOption(),
            },
        .examples = {QStringLiteral("lrf classify --auto receitas --dry-run"),
                     QStringLiteral("lrf classify --ini /tmp/vorn/Vorn.ini --auto=despesas --entity=2")},
    };
}

int ClassifyCommand::run(const CommandArguments& arguments) {
    // The classification is chosen first, so a wrong --auto name fails as a usage error before any
    // settings are read or any database is opened.
    const auto classification = classificationNamed(arguments.required(QStringLiteral("auto")));
    // An --entity value outside 0 to INT_MAX is a usage error. When the option is absent the value
    // is 0, which means all entities.
    const int entity =
        arguments.integer(QStringLiteral("entity"), 0, std::numeric_limits<int>::max()).value_or(0);
    const bool dryRun = arguments.isSet(QStringLiteral("dry-run"));
    const config::Settings settings = installationSettings(arguments);

    Console& console = Console::standardError();
    ConsoleMessages messages(console);
    exercise::DataModule dataModule(settings);
    if (!openExercise(dataModule, messages, console).ready())
        return kFailure;
    // The entity is checked only once the exercise is open.
    requireEntity(dataModule, entity);

    classification->loadReferences(dataModule.connection());
    dataset::Dataset rows = classification->table().createDataset();
    // The dataset is shaped from the classification table's definition and then filled over the
    // open connection.
    classification->table().load(rows, dataModule.connection());
    // Entity 0 leaves every row in. Otherwise the classification's filter text for that entity is
    // set and switched on, so the run sees only that entity's rows.
    if (entity != 0) {
        rows.setFilter(classification->entityFilter(entity, dataModule.connection()));
        rows.setFiltered(true);
    }
    ConsoleProgress progress(console, arguments.isSet(QStringLiteral("quiet")));
    progress.setStatus(0, QStringLiteral("Classificando as fichas"));
    const classify::ClassificationReport report =
        classify::AutomaticClassification(dataModule.connection(), messages, progress)
            .run(*classification, rows,
                 dryRun ? classify::ClassificationMode::DryRun : classify::ClassificationMode::Apply);
    console.closeProgress();

    QTextStream out(stdout);
    // A run counts as succeeded only with no refused rows and no errors. A dry run that failed
    // lists no changes, only the summary and the errors.
    const bool succeeded = report.refused == 0 && report.errors.isEmpty();
    if (dryRun && succeeded)
        printChanges(report.changes, out);
    printSummary(report, dryRun, out);
    if (dryRun && succeeded)
        out << "Simulação: nada foi gravado no banco.\n";
    if (succeeded)
        return kSuccess;
    if (report.refused > 0)
        console.printLine(QStringLiteral("Registros recusados pelo banco: %1").arg(report.refused));
    for (const QString& error : report.errors)
        console.printLine(QStringLiteral("ERRO: ") + error);
    // When rows were refused but no error text came back, the classification's own failure text is
    // printed, so every failure ends with at least one ERRO line.
    if (report.errors.isEmpty())
        console.printLine(QStringLiteral("ERRO: ") + classification->automaticRunStyle().failureText);
    // An interrupted run exits with the progress's own status instead of kFailure.
    return progress.interrupted() ? progress.interruptedStatus() : kFailure;
}

}  // namespace lrf::cli
