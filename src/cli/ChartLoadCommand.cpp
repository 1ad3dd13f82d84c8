/*
 * Runs the chart-of-accounts check and load from the command line. run opens the exercise from the
 * installation settings and runs exercise::ChartLoad with console messages and progress. It then
 * maps the outcome to a line on standard output and an exit code. On failure it prints the
 * refused-row count and the error on the console instead.
 */
#include "cli/ChartLoadCommand.h"

#include <QTextStream>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ConsoleMessages.h"
#include "cli/ConsoleProgress.h"
#include "cli/Installation.h"
#include "exercise/ChartLoad.h"
#include "exercise/DataModule.h"

namespace lrf::cli {

CommandSpec ChartLoadCommand::spec() const {
    return {
        .name = QStringLiteral("chart-load"),
        .summary = QStringLiteral("Confere e carrega o plano de contas do TCE/RV."),
        .description = QStringLiteral("Faz o que o programa faz ao abrir: confere a edição do plano de "
                                      "contas do TCE/RV (arquivo de versão\n"
                                      "em TABDEF) e, com as tabelas vazias, pergunta se o plano deve ser "
                                      "carregado dos arquivos de TABDEF.\n"
                                      "Sem --yes a pergunta fica com a resposta pré-selecionada, Não, e o "
                                      "comando termina com o código 3.\n"
                                      "Uma carga com falha é desfeita inteira."),
        .options = {iniOption(),
                    {QStringLiteral("yes"), {}, QStringLiteral("Responde Sim à pergunta da carga.")},
                    quietOption()},
        .examples = {QStringLiteral("lrf chart-load --ini /tmp/vorn/Vorn.ini --yes")},
    };
}

int ChartLoadCommand::run(const CommandArguments& arguments) {
    const config::Settings settings = installationSettings(arguments);
    Console& console = Console::standardError();
    // With --yes the console messages answer yes to the load question; without it the preselected
    // No stands.
    ConsoleMessages messages(console, arguments.isSet(QStringLiteral("yes")));
    exercise::DataModule dataModule(settings);
    // When the exercise cannot be opened, the command ends with kFailure before any check or load.
    if (!openExercise(dataModule, messages, console).ready())
        return kFailure;

    ConsoleProgress progress(console, arguments.isSet(QStringLiteral("quiet")));
    progress.setStatus(0, QStringLiteral("Plano de contas do TCE/RV"));
    const exercise::ChartLoadReport report = exercise::ChartLoad(dataModule, messages, progress).run();
    // Progress is closed before the result lines are printed.
    console.closeProgress();
    QTextStream out(stdout);
    switch (report.outcome) {
        case exercise::ChartLoadReport::Outcome::AlreadyLoaded:
            out << "Plano de contas do TCE/RV já carregado (edição " << exercise::kExpectedChartEdition
                << ").\n";
            return kSuccess;
        case exercise::ChartLoadReport::Outcome::Declined:
            out << "Plano de contas do TCE/RV não carregado.\n";
            // A declined load is not treated as a failure, but it returns its own exit code,
            // kDeclined.
            return kDeclined;
        case exercise::ChartLoadReport::Outcome::Loaded:
            out << "Plano de contas do TCE/RV carregado: " << report.groupsWritten << " grupos, "
                << report.accountsWritten << " contas, " << report.repeatsSkipped
                << " repetidas ignoradas.\n";
            return kSuccess;
        case exercise::ChartLoadReport::Outcome::Failed:
            // Failed leaves the switch and falls through to the error lines below.
            break;
    }
    // Refused rows and the error text are printed only when present, so a failure may print
    // neither.
    if (report.refusedRows > 0)
        console.printLine(QStringLiteral("Registros recusados pelo banco: %1").arg(report.refusedRows));
    if (!report.error.isEmpty())
        console.printLine(QStringLiteral("ERRO: ") + report.error);
    // An interrupted run exits with the progress's own status instead of kFailure.
    return progress.interrupted() ? progress.interruptedStatus() : kFailure;
}

}  // namespace lrf::cli
