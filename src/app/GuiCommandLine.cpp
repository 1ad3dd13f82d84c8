/*
 * Turns the desktop program's arguments into a GuiCommandLine with QCommandLineParser. A parse
 * error, then help, then version are checked in that order, and each ends parsing with a
 * TerminalAnswer, so the other fields keep their defaults in those cases. Otherwise the ini path,
 * the quit-after-startup flag and the package-information switch are filled in from the parsed
 * options and positional arguments.
 */
#include "app/GuiCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "BuildInfo.h"

namespace lrf::app {
namespace {

// Qt's help names the program by the path it was started with; the help names it as it is typed.
QString helpText(const QCommandLineParser& parser, const QString& program) {
    // Only the first occurrence of the started path is replaced, by its file name alone: a usage
    // line naming /usr/bin/lrf-gui then names lrf-gui. When the path does not occur, the text is
    // left as Qt wrote it.
    QString text = parser.helpText();
    const QString started = QCoreApplication::arguments().constFirst();
    if (const qsizetype at = text.indexOf(started); at >= 0)
        text.replace(at, started.size(), QFileInfo(program).fileName());
    return text;
}

}  // namespace

GuiCommandLine parseGuiCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Paragraphs apart from the usage line and from each other, as the manual page shows them.
    parser.setApplicationDescription(QStringLiteral(
        "\nLRF – Gerador XML TCE/RV: gera o documento de captura da Lei de Responsabilidade "
        "Fiscal (lrfcapturacontas.xml) a partir da base de dados da contabilidade do "
        "município, classifica receitas, despesas e restos a pagar, mantém os anexos de "
        "digitação e mostra, imprime e exporta em PDF os documentos gerados.\n\n"
        "Sem --ini, lê o Vorn.ini ao lado do programa (no programa instalado, /etc/lrf/Vorn.ini)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Mostra esta ajuda e termina."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Mostra a versão do programa e termina."));
    const QCommandLineOption ini(
        QStringLiteral("ini"),
        QStringLiteral("Usa o arquivo de configuração ARQUIVO (o Vorn.ini da instalação)."),
        QStringLiteral("ARQUIVO"));
    const QCommandLineOption quitAfterStartup(
        QStringLiteral("quit-after-startup"),
        QStringLiteral("Abre o exercício como no início normal e termina: código de saída 0 quando o início "
                       "se completou, 1 quando não (para verificar uma instalação)."));
    parser.addOptions({help, version, ini, quitAfterStartup});

    GuiCommandLine result;
    // An unknown option, or --ini without its value, fails the parse; the answer is Qt's error
    // text plus a pointer to --help, with exit status 2.
    if (!parser.parse(arguments)) {
        result.answer = TerminalAnswer{
            parser.errorText() + QStringLiteral("\nUse lrf-gui --help para ver as opções.\n"), 2};
        return result;
    }
    // Help is tested before version, so "-h -v" prints the help alone.
    if (parser.isSet(help)) {
        result.answer = TerminalAnswer{helpText(parser, arguments.constFirst()), 0};
        return result;
    }
    if (parser.isSet(version)) {
        result.answer = TerminalAnswer{QStringLiteral("lrf-gui %1\n").arg(QLatin1String(build::kVersion)), 0};
        return result;
    }
    // An empty string when --ini is absent; this function does not check that the file exists.
    result.iniFile = parser.value(ini);
    result.quitAfterStartup = parser.isSet(quitAfterStartup);
    const QStringList plain = parser.positionalArguments();
    // positionalArguments leaves out the program and every option with its value. For "lrf-gui
    // --ini f.ini x design", plain is [x, design], and at(1) is "design".
    result.showPackageInfo = plain.size() >= 2 && plain.at(1) == QLatin1String("design");
    return result;
}

}  // namespace lrf::app
