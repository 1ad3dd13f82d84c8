/*
 * Implements `lrf view`, which opens a generated document through the viewer session without a
 * window. run() first rejects invalid option combinations, then resolves the folder, checks and
 * loads the document, and prints either the menu, a tipo's table, a PNG chart or a PDF report.
 * Diagnostics and warnings go to the standard-error console, and standard output gets only the
 * result, so it can be redirected. The chart and PDF paths both call showTipo first, because the
 * session's title, table and report content come from the tipo shown.
 */
#include "cli/ViewCommand.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ConsoleMessages.h"
#include "cli/Installation.h"
#include "cli/TextTable.h"
#include "exercise/DataModule.h"
#include "model/DocumentFile.h"
#include "viewer/TipoChart.h"
#include "viewer/ViewerSession.h"
#include "viewer/chart/TipoChartDrawing.h"
#include "viewer/report/ReportPainter.h"

namespace lrf::cli {
namespace {

// The folder of the document: the argument itself, or the folder of the document's own path.
QString documentFolder(const QString& given) {
    // Anything that is not an existing file, whether a folder or a missing path, passes unchanged
    // for checkFolder to judge. A file is accepted only under the document's own name, and then
    // its absolute folder is returned.
    const QFileInfo path(given);
    if (!path.isFile())
        return given;
    if (path.fileName() != QLatin1String(model::kDocumentFileName))
        throw Refusal(QStringLiteral("\"%1\" não é um documento %2: informe a pasta dele ou o caminho do %2.")
                          .arg(path.absoluteFilePath(), QLatin1String(model::kDocumentFileName)));
    return path.absolutePath();
}

// Each nesting level indents two more spaces. Only entries with a tipoIndex of zero or more show
// "[N]", the number --tipo accepts, so a child at level 1 with index 3 prints "  [3] caption".
// Entries with a negative index print as headings only.
void printMenu(const QList<viewer::MenuEntry>& entries, int level, QTextStream& out) {
    for (const viewer::MenuEntry& entry : entries) {
        out << QString(2 * level, QLatin1Char(' '));
        if (entry.tipoIndex >= 0)
            out << '[' << entry.tipoIndex << "] ";
        out << entry.caption << '\n';
        printMenu(entry.children, level + 1, out);
    }
}

// The display table with its own column names, one line per conta.
TextTable tableOf(const dataset::Dataset& rows) {
    QStringList names;
    for (const dataset::FieldDef& field : rows.fields())
        names.append(field.name);
    TextTable table(names);
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList values;
        for (const QVariant& value : rows.rowValues(row))
            values.append(dataset::valueAsText(value));
        table.addRow(values);
    }
    return table;
}

// The client record for the report's header; without a database the report still prints.
viewer::ClientHeader clientHeaderFrom(const CommandArguments& arguments, Console& console) {
    // Any lrf::Error from opening the current database or reading the client record is printed as
    // a warning, and an empty header is returned so the PDF is still written.
    try {
        exercise::DataModule dataModule(installationSettings(arguments));
        dataModule.openCurrent();
        return viewer::readClientHeader(dataModule);
    } catch (const Error& error) {
        console.printLine(QStringLiteral("Aviso: relatório sem os dados do cliente: ") + error.message());
        return {};
    }
}

}  // namespace

CommandSpec ViewCommand::spec() const {
    return {
        .name = QStringLiteral("view"),
        .summary = QStringLiteral("Mostra um documento gerado (menu, tabela de um tipo, PDF)."),
        .description = QStringLiteral(
            "Abre um lrfcapturacontas.xml como o visualizador do programa. A primeira linha diz qual "
            "documento é\n"
            "(caminho, bimestre e versão do leiaute). Sem --tipo mostra o menu: cada tipo tem seu número "
            "entre\n"
            "colchetes, [N]. Com --tipo N mostra a tabela do tipo: alinhada em um terminal, separada por\n"
            "tabulações (com os nomes das colunas na primeira linha) quando redirecionada. Com --pdf grava "
            "o\n"
            "relatório do tipo em PDF, com os dados do cliente lidos da instalação; com --chart, o gráfico\n"
            "de barras do tipo em PNG (uma periodicidade, a 1 sem --periodicidade)."),
        .positionals = {{QStringLiteral("PASTA|ARQUIVO"),
                         QStringLiteral(
                             "A pasta do documento ou o caminho do próprio lrfcapturacontas.xml.")}},
        .options =
            {
                {QStringLiteral("tipo"), QStringLiteral("N"), QStringLiteral("O tipo [N] do menu.")},
                {QStringLiteral("pdf"), QStringLiteral("ARQUIVO"),
                 QStringLiteral("Grava o relatório do tipo em ARQUIVO (pede --tipo).")},
                {QStringLiteral("chart"), QStringLiteral("ARQUIVO.png"),
                 QStringLiteral("Grava o gráfico do tipo em PNG (pede --tipo; não com --pdf).")},
                {QStringLiteral("periodicidade"), QStringLiteral("K"),
                 QStringLiteral("A periodicidade do gráfico (1 sem a opção).")},
                {QStringLiteral("width"), QStringLiteral("W"),
                 QStringLiteral("Largura do gráfico em pixels, de 200 a 10000 (1200 sem a opção).")},
                {QStringLiteral("height"), QStringLiteral("H"),
                 QStringLiteral("Altura do gráfico em pixels, de 200 a 10000 (700 sem a opção).")},
                iniOption(),
            },
        .examples = {QStringLiteral("lrf view saida/lrfcapturacontas.xml"),
                     QStringLiteral("lrf view saida --tipo 3 > tipo3.tsv"),
                     QStringLiteral("lrf view saida --tipo 3 --pdf tipo3.pdf"),
                     QStringLiteral("lrf view saida --tipo 0 --chart receitas.png --width 1600")},
    };
}

int ViewCommand::run(const CommandArguments& arguments) {
    const auto pdf = arguments.value(QStringLiteral("pdf"));
    const auto chart = arguments.value(QStringLiteral("chart"));
    // All usage checks run before the document is touched, so a wrong command line fails without
    // reading anything.
    if (pdf && !arguments.isSet(QStringLiteral("tipo")))
        throw UsageError(QStringLiteral("--pdf pede --tipo."));
    if (chart && !arguments.isSet(QStringLiteral("tipo")))
        throw UsageError(QStringLiteral("--chart pede --tipo."));
    if (pdf && chart)
        throw UsageError(QStringLiteral("Informe --pdf ou --chart, não os dois."));
    // These three options only shape the chart, so they are refused without --chart.
    for (const char* option : {"periodicidade", "width", "height"})
        if (!chart && arguments.isSet(QLatin1String(option)))
            throw UsageError(QStringLiteral("--%1 pede --chart.").arg(QLatin1String(option)));
    Console& console = Console::standardError();
    ConsoleMessages messages(console);
    const QString folder = documentFolder(arguments.positional(0));
    viewer::ViewerSession session;
    if (!viewer::ViewerSession::checkFolder(folder, messages))
        return kFailure;
    // On a load failure, the absolute path where the document file was expected is printed under
    // the session's own messages.
    if (!session.load(folder, messages)) {
        console.printLine(QStringLiteral("Procurado em: ") +
                          QFileInfo(model::documentFilePath(folder)).absoluteFilePath());
        return kFailure;
    }

    QTextStream out(stdout);
    // The document itself records only the bimester and the layout: entity and exercise are not in it.
    const QString heading = QStringLiteral("Documento %1: %2º bimestre, leiaute %3")
                                .arg(QFileInfo(model::documentFilePath(folder)).absoluteFilePath(),
                                     session.document().value, session.document().version);
    if (!arguments.isSet(QStringLiteral("tipo"))) {
        out << heading << '\n';
        printMenu(session.menu().cadastros, 0, out);
        return kSuccess;
    }
    // Without this guard the range below would be 0 to -1.
    if (session.menu().tipos.isEmpty())
        throw Error(QStringLiteral("O documento não tem tipos."));
    // The value is dereferenced directly because --tipo was checked as set above. With 5 tipos it
    // must lie between 0 and 4.
    const int tipo = *arguments.integer(QStringLiteral("tipo"), 0, int(session.menu().tipos.size()) - 1);
    session.showTipo(tipo);
    if (chart) {
        const viewer::Tipo& shown = viewer::tipoAt(session.document(), session.menu().tipos[tipo]);
        // The upper bound is kept at 1 or more so the range stays valid for a tipo with no
        // periodicidades. Without the option it is 1.
        const int periodicidade =
            arguments
                .integer(QStringLiteral("periodicidade"), 1, std::max(1, viewer::periodicidadeCount(shown)))
                .value_or(1);
        // Without either option the chart is 1200 by 700 pixels, and each side must lie between
        // 200 and 10000.
        const QSize size(arguments.integer(QStringLiteral("width"), 200, 10000).value_or(1200),
                         arguments.integer(QStringLiteral("height"), 200, 10000).value_or(700));
        viewer::writeTipoChartPng(viewer::buildTipoChart(shown, session.title(), periodicidade), *chart,
                                  size);
        out << QFileInfo(*chart).absoluteFilePath() << '\n';
        return kSuccess;
    }
    if (!pdf) {
        // Piped, the table is data for a script: its first line stays the column names.
        const bool terminal = standardOutputIsTerminal();
        // At a terminal the heading tops the table. When piped, the heading goes to standard
        // error, so the output's first line is the column names and the tab-separated rows follow.
        if (terminal)
            out << heading << '\n';
        else
            console.printLine(heading);
        out << tableOf(session.table().rows).text(terminal);
        return kSuccess;
    }
    // The session's own messages explain a refusal to print. The report is stamped with the
    // current date and time.
    if (!session.checkPrintable(messages))
        return kFailure;
    viewer::writeReportPdf(
        session.reportContent(clientHeaderFrom(arguments, console), QDateTime::currentDateTime()), *pdf);
    // As with the chart, only the absolute path of the written file goes to standard output.
    out << QFileInfo(*pdf).absoluteFilePath() << '\n';
    return kSuccess;
}

}  // namespace lrf::cli
