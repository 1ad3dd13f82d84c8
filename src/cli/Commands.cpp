/*
 * Dispatches the `lrf` command line. runCommand handles help and version itself, finds other
 * commands by their spec name in a static list, and hands them to runNamed, which shows the
 * command's help or parses the arguments against the spec before calling run. Failures become exit
 * codes: a UsageError prints its message and the synopsis (2), a Refusal prints its message (2), a
 * Cancelled maps the received signal to 130 or 143, and any other Error is prefixed "ERRO: " and
 * gives 1. programHelp lists the commands from the same list, so the help and the dispatch share
 * one order.
 */
#include "cli/Commands.h"

#include <QTextStream>
#include <memory>
#include <vector>

#include "BuildInfo.h"
#include "cli/ChartLoadCommand.h"
#include "cli/ClassifyCommand.h"
#include "cli/Command.h"
#include "cli/CompareCommand.h"
#include "cli/Console.h"
#include "cli/EntitiesCommand.h"
#include "cli/GenerateCommand.h"
#include "cli/SampleCommand.h"
#include "cli/ViewCommand.h"
#include "common/RunObserver.h"
#include "common/TerminationSignals.h"

namespace lrf::cli {
namespace {

// Every command of `lrf`, in the order the help lists them.
const std::vector<std::unique_ptr<Command>>& commands() {
    // The vector is filled inside a lambda because an initializer list holds const elements, which
    // cannot be moved into a vector of unique_ptr. The static is built once, on first use.
    static const std::vector<std::unique_ptr<Command>> all = [] {
        std::vector<std::unique_ptr<Command>> list;
        list.push_back(std::make_unique<SampleCommand>());
        list.push_back(std::make_unique<EntitiesCommand>());
        list.push_back(std::make_unique<GenerateCommand>());
        list.push_back(std::make_unique<ViewCommand>());
        list.push_back(std::make_unique<CompareCommand>());
        list.push_back(std::make_unique<ClassifyCommand>());
        list.push_back(std::make_unique<ChartLoadCommand>());
        return list;
    }();
    return all;
}

// This is a linear search that rebuilds each command's spec to read its name. If two commands
// shared a name, the first in the list would win. An unknown name gives nullptr.
Command* commandNamed(const QString& name) {
    for (const auto& command : commands())
        if (command->spec().name == name)
            return command.get();
    return nullptr;
}

// These lines mirror the ExitCode enum in Commands.h, so a new code must be added in both places.
const QString kExitCodes = QStringLiteral(
    "  0     concluído\n"
    "  1     erro (a mensagem começa com \"ERRO: \" ou diz o que falhou)\n"
    "  2     uso incorreto (opção, argumento ou valor inválido) ou execução recusada\n"
    "        pelas verificações\n"
    "  3     recusado pela resposta Não a uma pergunta (chart-load sem --yes)\n"
    "  130   interrompido por Ctrl-C (SIGINT)\n"
    "  143   interrompido por SIGTERM\n"
    "  lrf compare responde como o diff: 0 mesmas figuras, 1 figuras diferentes, 2 erro.\n");

const QString kShortUsage =
    QStringLiteral("Uso: lrf COMANDO [OPÇÕES] (lrf --help lista os comandos; lrf help COMANDO explica um)\n");

QString version() {
    return QStringLiteral("lrf %1\n").arg(QLatin1String(build::kVersion));
}

void print(const QString& text) {
    QTextStream(stdout) << text;
}

// The usage text is trimmed because printLine adds its own newline and kShortUsage already ends
// with one. Every usage mistake exits 2 (kRefused).
int usageError(const QString& message, const QString& usage) {
    Console& console = Console::standardError();
    console.printLine(message);
    console.printLine(usage.trimmed());
    return kRefused;
}

// `lrf help [COMMAND]`.
int help(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        print(programHelp());
        return kSuccess;
    }
    // Only exactly one name is looked up. For example, `lrf help view extra` reports "Comando
    // desconhecido: view extra" with all the words joined.
    const Command* command = arguments.size() == 1 ? commandNamed(arguments.first()) : nullptr;
    if (!command)
        return usageError(QStringLiteral("Comando desconhecido: %1").arg(arguments.join(QLatin1Char(' '))),
                          kShortUsage);
    print(commandHelp(command->spec()));
    return kSuccess;
}

// The help check comes before parsing, so `--help` works even when required arguments are missing
// and is never rejected as an unknown option. UsageError is caught here, where the spec is in
// scope for the synopsis; every other exception passes up to runCommand.
int runNamed(Command& command, const QStringList& arguments) {
    const CommandSpec spec = command.spec();
    if (asksForHelp(arguments)) {
        print(commandHelp(spec));
        return kSuccess;
    }
    try {
        return command.run(parseArguments(spec, arguments));
    } catch (const UsageError& error) {
        return usageError(
            error.message(),
            QStringLiteral("Uso: %1\n(lrf help %2 explica cada opção)").arg(synopsis(spec), spec.name));
    }
}

}  // namespace

// Names are padded to the longest name plus three. For example, with "chart-load" (10 characters)
// every name fills 13 columns after two spaces, so all summaries start at column 15 and their
// wrapped lines indent to it.
QString programHelp() {
    qsizetype width = 0;
    for (const auto& command : commands())
        width = std::max(width, command->spec().name.size());
    QString commandList;
    for (const auto& command : commands())
        commandList += wrapped(QStringLiteral("  ") + command->spec().name.leftJustified(width + 3),
                               command->spec().summary) +
                       QLatin1Char('\n');
    // Each paragraph gets its own trailing newline, because wrapped returns the text without one.
    const auto paragraph = [](const QString& lead, const QString& text) {
        return wrapped(lead, text) + '\n';
    };
    return QStringLiteral(
               "Uso: lrf COMANDO [OPÇÕES]\n"
               "  ou: lrf help [COMANDO] | lrf COMANDO --help | lrf --version\n\n") +
           paragraph(
               {}, QStringLiteral(
                       "Gera, sem janelas, o documento de captura da responsabilidade fiscal do TCE/RV "
                       "(lrfcapturacontas.xml, leiaute 4.3) a partir da base de dados Firebird da "
                       "contabilidade do município, com o mesmo código e as mesmas mensagens do programa de "
                       "janelas (lrf-gui); também cria uma instalação de exemplo, lista as entidades, "
                       "classifica as fichas, mostra e compara documentos gerados.")) +
           QStringLiteral("\nComandos:\n") + commandList +
           QStringLiteral(
               "\nOpções:\n"
               "  -h, --help   Mostra esta ajuda; depois de um comando, a ajuda dele.\n"
               "  --version    Mostra a versão do programa.\n\n") +
           paragraph({},
                     QStringLiteral("As opções com valor aceitam --opção VALOR e --opção=VALOR; cada opção "
                                    "vale uma vez.")) +
           QStringLiteral("\nConfiguração:\n") +
           paragraph(QStringLiteral("  "),
                     QStringLiteral(
                         "Sem --ini ARQUIVO, os comandos leem o Vorn.ini da pasta atual e, se não houver, "
                         "o da pasta do programa. Antes de abrir qualquer base, conferem na seção [VORN] "
                         "o ano do exercício (Ano, quatro algarismos) e a pasta das bases "
                         "(Caminho_Base_Dados).")) +
           QStringLiteral("\nEntidades:\n") +
           paragraph(QStringLiteral("  "),
                     QStringLiteral("--entity recebe o código de uma entidade listada por lrf "
                                    "entities; 0 é a consolidação de todas.")) +
           QStringLiteral("\nCódigos de saída:\n") + kExitCodes +
           QStringLiteral(
               "\nExemplos:\n"
               "  lrf sample /tmp/vorn\n"
               "  cd /tmp/vorn\n"
               "  lrf entities\n"
               "  mkdir saida && lrf generate --entity 1 --bimester 2 --out saida\n"
               "  lrf view saida/lrfcapturacontas.xml --tipo 0\n"
               "  lrf generate --entity all --bimester 1-6 --out lote\n"
               "  lrf compare lote/entidade-0/bimestre-1 lote/entidade-0/bimestre-2\n"
               "  lrf classify --auto receitas --dry-run\n");
}

// The check is a prefix match on every argument, so both `--pdf FILE` and `--pdf=FILE` count. Only
// the view command is considered.
bool needsGraphics(const QStringList& arguments) {
    return !arguments.isEmpty() && arguments.first() == QStringLiteral("view") &&
           std::any_of(arguments.cbegin(), arguments.cend(), [](const QString& argument) {
               return argument.startsWith(QStringLiteral("--pdf")) ||
                      argument.startsWith(QStringLiteral("--chart"));
           });
}

// Help and version are checked before the command lookup, so "help", "version", "-h" and "--help"
// never reach commandNamed.
int runCommand(const QStringList& arguments) {
    if (arguments.isEmpty())
        return usageError(QStringLiteral("Falta o comando."), kShortUsage);
    const QString name = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h"))
        return help({});
    if (name == QStringLiteral("help"))
        return help(rest);
    if (name == QStringLiteral("--version") || name == QStringLiteral("version")) {
        print(version());
        return kSuccess;
    }
    Command* command = commandNamed(name);
    if (!command)
        return usageError(QStringLiteral("Comando desconhecido: %1").arg(name), kShortUsage);
    Console& console = Console::standardError();
    // Refusal must be caught before Error, since it derives from Error; otherwise it would print
    // as "ERRO: " and exit 1 instead of 2.
    try {
        return runNamed(*command, rest);
    } catch (const Refusal& refusal) {
        console.printLine(refusal.message());
        return kRefused;
    } catch (const Cancelled& cancelled) {
        console.printLine(cancelled.message());
        // When no signal was recorded, the status falls back to 130 (kInterrupted).
        const int signal = termination::receivedSignal();
        return signal != 0 ? termination::exitStatusFor(signal) : kInterrupted;
    } catch (const Error& error) {
        console.printLine(QStringLiteral("ERRO: ") + error.message());
        return kFailure;
    }
}

}  // namespace lrf::cli
