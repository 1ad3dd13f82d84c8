/*
 * Runs `lrf compare A B`, comparing two generated documents, or the folders holding them, and
 * printing their differences as text or as tab-separated lines. A document that cannot be read
 * exits 2 from run itself, so the command follows diff's codes instead of the 1 that runCommand
 * gives other errors.
 */
#include "cli/CompareCommand.h"

#include <QTextStream>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "compare/ComparisonReport.h"

namespace lrf::cli {

CommandSpec CompareCommand::spec() const {
    // Both positionals are required by default, so a missing A or B is a usage error before run
    // starts.
    return {
        .name = QStringLiteral("compare"),
        .summary = QStringLiteral("Compara dois documentos gerados, figura por figura."),
        .description = QStringLiteral(
            "Lista cada diferença entre dois lrfcapturacontas.xml, conta por conta, na ordem do primeiro: o "
            "caminho (cadastro, opção, tipo, conta), a periodicidade, o dado, o valor em A, em B e a "
            "diferença; e o que só um dos dois tem. Compara o conteúdo, não os bytes: a mesma figura escrita "
            "em outra ordem não é diferença. Como o diff, termina com 0 quando as figuras são as mesmas, 1 "
            "quando diferem e 2 quando um dos documentos não pode ser lido."),
        .positionals = {{QStringLiteral("A"), QStringLiteral("O primeiro documento, ou a pasta que o tem.")},
                        {QStringLiteral("B"), QStringLiteral("O segundo documento, ou a pasta que o tem.")}},
        .options = {{QStringLiteral("tsv"),
                     {},
                     QStringLiteral(
                         "Uma linha por diferença, separada por tabulações, com cabeçalho, para "
                         "scripts; as colunas *_ocorrencia separam tipos, contas ou periodicidades "
                         "que repetem o nome de um irmão (1 para o primeiro, 2 para a repetição).")}},
        .examples = {QStringLiteral("lrf compare antes/lrfcapturacontas.xml depois"),
                     QStringLiteral(
                         "lrf compare saida/entidade-0/bimestre-1 saida/entidade-0/bimestre-2 --tsv")},
    };
}

int CompareCommand::run(const CommandArguments& arguments) {
    compare::Comparison comparison;
    // Only reading and comparing are guarded here. An error at this stage prints "ERRO: " and
    // still exits 2, as diff does.
    try {
        comparison = compare::compareDocuments(arguments.positional(0), arguments.positional(1));
    } catch (const Error& error) {
        Console::standardError().printLine(QStringLiteral("ERRO: ") + error.message());
        return kRefused;
    }
    QTextStream out(stdout);
    if (arguments.isSet(QStringLiteral("tsv")))
        compare::writeComparisonTsv(comparison, out);
    else
        compare::writeComparisonText(comparison, out);
    // The exit status depends only on whether the figures match, so it is 0 or 1 whichever output
    // format was chosen.
    return comparison.sameFigures() ? kSuccess : kFailure;
}

}  // namespace lrf::cli
