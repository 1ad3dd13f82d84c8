/*
 * Implements the `sample` command. run turns the folder and the --year, --scale and --server
 * options into SampleOptions. It sets a callback that reports what a failed creation removed, then
 * calls createSampleInstallation with a console progress display. On success it prints the path of
 * the new configuration file on standard output; failures propagate as exceptions from
 * createSampleInstallation.
 */
#include "cli/SampleCommand.h"

#include <QFileInfo>
#include <QTextStream>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ConsoleProgress.h"
#include "cli/SampleInstallation.h"

namespace lrf::cli {

CommandSpec SampleCommand::spec() const {
    return {
        .name = QStringLiteral("sample"),
        .summary = QStringLiteral("Cria uma instalação de exemplo para experimentar o programa."),
        .description = QStringLiteral(
            "Cria em PASTA uma instalação completa de exemplo: Vorn.ini, as bases do exercício e do "
            "anterior\n"
            "(ARQ2009/VORN2009.FDB e ARQ2008/VORN2008.FDB, motor embutido), as definições de tabelas em "
            "TABDEF e\n"
            "os arquivos de lançamentos manuais. Os valores são pequenos e conhecidos, para conferir à mão.\n"
            "Interrompida ou com falha, remove o que esta execução criou (e só isso) e diz o que removeu."),
        .positionals = {{QStringLiteral("PASTA"),
                         QStringLiteral("Pasta da instalação (criada se não existir).")}},
        .options =
            {
                {QStringLiteral("year"), QStringLiteral("ANO"),
                 QStringLiteral("Ano do exercício, de 1900 a 9998 (padrão 2009); as datas acompanham.")},
                {QStringLiteral("scale"), QStringLiteral("S"),
                 QStringLiteral(
                     "Repete os lançamentos S vezes, de 1 a %1 (padrão 1): base para medir tempos.")
                     .arg(kMaximumScale)},
                {QStringLiteral("server"), QStringLiteral("SERVIDOR"),
                 QStringLiteral(
                     "Bases criadas e abertas pelo servidor Firebird SERVIDOR, que vê PASTA no mesmo "
                     "caminho (por exemplo 127.0.0.1 com scripts/server start).")},
                quietOption(),
            },
        .examples = {QStringLiteral("lrf sample /tmp/vorn"),
                     QStringLiteral("lrf sample /tmp/vorn100 --scale 100")},
    };
}

int SampleCommand::run(const CommandArguments& arguments) {
    SampleOptions options;
    // Made absolute here so a relative folder is taken against the current folder.
    options.directory = QFileInfo(arguments.positional(0)).absoluteFilePath();
    // value_or keeps the SampleOptions defaults when an option is absent; the bounds match the
    // ranges in the help text.
    options.year = arguments.integer(QStringLiteral("year"), 1900, 9998).value_or(options.year);
    options.scale = arguments.integer(QStringLiteral("scale"), 1, kMaximumScale).value_or(options.scale);
    // An empty server means the databases are created by the embedded engine, and the
    // configuration leaves Servidor empty.
    options.server = arguments.value(QStringLiteral("server")).value_or(QString());
    Console& console = Console::standardError();
    // createSampleInstallation calls this only when it removed something, before rethrowing;
    // console outlives the call, so capturing it by reference holds.
    options.undone = [&console](const QStringList& removed) {
        console.printLine(QStringLiteral("Instalação incompleta removida (só o que esta execução criou): ") +
                          removed.join(QStringLiteral(", ")));
    };
    ConsoleProgress progress(console, arguments.isSet(QStringLiteral("quiet")));
    const SampleInstallation installation = createSampleInstallation(options, progress);
    // The progress display is closed before the result goes to standard output, so it does not mix
    // with the progress line.
    console.closeProgress();
    QTextStream(stdout) << "Instalação de exemplo criada: " << installation.iniFile << '\n';
    return kSuccess;
}

}  // namespace lrf::cli
