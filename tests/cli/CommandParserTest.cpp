/*
 * Tests the argument parser shared by every lrf command. It covers the help and version forms, the
 * uniform refusal of malformed command lines, and the short usage shown for unknown commands and
 * help topics. Each case runs through runCaptured and checks the exit code, which stream received
 * text, and the exact line layout.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "BuildInfo.h"
#include "CapturedRun.h"
#include "TempDir.h"
#include "cli/Commands.h"

namespace lrf {
namespace {

using test::runCaptured;

// Each command must appear in the general help as a line beginning with two spaces, its name and a
// space.
const QStringList kCommands = {"sample", "entities", "generate", "view", "classify", "chart-load", "compare"};

TEST(CommandParser, EveryFormOfHelpPrintsOnStandardOutputAndExitsZero) {
    // Three equivalent top-level forms, all of which print on standard output with nothing on the
    // error stream.
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"help"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const test::CommandRun run = runCaptured(arguments);
        EXPECT_EQ(run.exitCode, cli::kSuccess);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.output().startsWith("Uso: lrf COMANDO [OPÇÕES]\n"));
        for (const QString& command : kCommands)
            EXPECT_TRUE(run.output().contains("\n  " + command + " ")) << command.toStdString();
        for (const char* section : {"\nComandos:\n", "\nCódigos de saída:\n", "\nExemplos:\n"})
            EXPECT_TRUE(run.output().contains(QString::fromUtf8(section))) << section;
        // The exit-code list must include code 3, for a run refused by a No answer.
        EXPECT_TRUE(run.output().contains("  3     recusado pela resposta Não"));
    }
    for (const QString& command : kCommands) {
        // Four forms per command, which must all print byte-identical help.
        const QList<QStringList> forms = {{"help", command},
                                          {command, "--help"},
                                          {command, "-h"},
                                          // asked for help, the rest of the line is not checked
                                          {command, "--bogus", "--help"}};
        QString first;
        for (const QStringList& arguments : forms) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const test::CommandRun run = runCaptured(arguments);
            EXPECT_EQ(run.exitCode, cli::kSuccess);
            EXPECT_EQ(run.err, "");
            EXPECT_TRUE(run.output().startsWith("Uso: lrf " + command)) << run.out;
            EXPECT_TRUE(run.output().contains("\nOpções:\n"));
            EXPECT_TRUE(run.output().contains("  -h, --help "));
            // The first form's output becomes the reference the later forms are compared against.
            if (first.isEmpty())
                first = run.output();
            EXPECT_EQ(run.output(), first) << "every form gives the same help";
        }
    }
}

TEST(CommandParser, VersionIsTheProgramsOwn) {
    for (const char* form : {"--version", "version"}) {
        const test::CommandRun run = runCaptured({form});
        EXPECT_EQ(run.exitCode, cli::kSuccess) << form;
        EXPECT_EQ(run.output(), QStringLiteral("lrf %1\n").arg(QLatin1String(build::kVersion)));
    }
    // Checks that the version string is not empty; otherwise the expectation above would accept a
    // bare "lrf" line.
    EXPECT_FALSE(QString::fromLatin1(build::kVersion).isEmpty());
}

// Every command refuses the same mistakes the same way: exit 2, the culprit named, that command's
// synopsis (and no other's) after it.
TEST(CommandParser, MistakesAreRefusedAlikeInEveryCommand) {
    const test::TempDir temp;
    struct Mistake {
        const char* what;
        QStringList arguments;
        QString message;
    };
    const QString folder = temp.path();
    // Only some unknown options get a "quis dizer" suggestion (--stat leads to --stats); others,
    // such as --yes, are named without one.
    const QList<Mistake> mistakes = {
        {"unknown option", {"generate", "--stat"}, "Opção desconhecida: --stat (quis dizer --stats?)"},
        {"unknown option",
         {"generate", "--entityy=1"},
         "Opção desconhecida: --entityy (quis dizer --entity?)"},
        {"unknown option", {"sample", folder, "--yes"}, "Opção desconhecida: --yes"},
        {"unknown option", {"entities", "--entity", "1"}, "Opção desconhecida: --entity"},
        {"unknown option", {"view", folder, "--tsv"}, "Opção desconhecida: --tsv"},
        {"unknown option", {"classify", "--auto", "receitas", "--all"}, "Opção desconhecida: --all"},
        {"unknown option", {"chart-load", "--no"}, "Opção desconhecida: --no"},
        {"unknown option", {"compare", "a", "b", "--csv"}, "Opção desconhecida: --csv"},
        {"repeated option",
         {"generate", "--entity", "1", "--entity=2", "--bimester", "1", "--out", folder},
         "A opção --entity foi dada mais de uma vez."},
        {"repeated option",
         {"sample", folder, "--scale", "2", "--scale", "2"},
         "A opção --scale foi dada mais de uma vez."},
        {"repeated option",
         {"entities", "--ini", "a", "--ini", "a"},
         "A opção --ini foi dada mais de uma vez."},
        {"repeated option",
         {"view", folder, "--tipo", "1", "--tipo", "1"},
         "A opção --tipo foi dada mais de uma vez."},
        {"repeated flag",
         {"classify", "--auto", "receitas", "--dry-run", "--dry-run"},
         "A opção --dry-run foi dada mais de uma vez."},
        {"repeated flag", {"chart-load", "--yes", "--yes"}, "A opção --yes foi dada mais de uma vez."},
        {"stray argument",
         {"generate", "--entity", "1", "--bimester", "1", "--out", folder, "extra"},
         "Argumento inesperado: extra"},
        {"stray argument", {"sample", folder, "extra"}, "Argumento inesperado: extra"},
        {"stray argument", {"entities", "extra"}, "Argumento inesperado: extra"},
        {"stray argument", {"view", folder, "extra"}, "Argumento inesperado: extra"},
        {"stray argument", {"classify", "--auto", "receitas", "extra"}, "Argumento inesperado: extra"},
        {"stray argument", {"chart-load", "extra"}, "Argumento inesperado: extra"},
        {"stray argument", {"compare", "a", "b", "extra"}, "Argumento inesperado: extra"},
        {"missing argument", {"compare", "a"}, "Falta o argumento B."},
        {"missing value", {"generate", "--entity"}, "Falta o valor de --entity."},
        {"empty value",
         {"generate", "--entity=", "--bimester", "1", "--out", folder},
         "Falta o valor de --entity."},
        {"value of a flag", {"generate", "--stats=sim"}, "A opção --stats não leva valor."},
        {"missing option",
         {"generate", "--entity", "1", "--out", folder},
         "Falta a opção --bimester B|LISTA."},
        {"missing argument", {"sample"}, "Falta o argumento PASTA."},
        {"value out of range",
         {"generate", "--entity", "1", "--bimester=7", "--out", folder},
         "--bimester: 7 está fora de 1 a 6. Use all, números ou intervalos separados por vírgula (0,2-3)."},
        {"value not a number",
         {"sample", folder, "--year", "dois mil"},
         "--year deve ser um número de 1900 a 9998, não \"dois mil\"."},
    };
    // Each refusal prints exactly three lines on the error stream: the mistake, the usage of that
    // same command, and a pointer to its help.
    for (const Mistake& mistake : mistakes) {
        const QString command = mistake.arguments.first();
        SCOPED_TRACE((QString::fromLatin1(mistake.what) + ": " + mistake.arguments.join(' ')).toStdString());
        const test::CommandRun run = runCaptured(mistake.arguments);
        EXPECT_EQ(run.exitCode, cli::kRefused);
        EXPECT_EQ(run.out, "");
        const QStringList lines = run.errors().split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << run.err;
        EXPECT_EQ(lines[0], mistake.message);
        EXPECT_TRUE(lines[1].startsWith("Uso: lrf " + command + " ")) << lines[1].toStdString();
        EXPECT_EQ(lines[2], "(lrf help " + command + " explica cada opção)");
    }
    // The sample and view cases were given this folder, yet nothing may appear in it.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList())
        << "a refused command creates nothing";
}

TEST(CommandParser, UnknownCommandsAndHelpTopicsShowTheShortUsage) {
    // An empty line, an unknown verb, a help request for an unknown topic and a stray top-level
    // option are all refused alike.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"print"}, QStringList{"help", "print"}, QStringList{"--verbose"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const test::CommandRun run = runCaptured(arguments);
        EXPECT_EQ(run.exitCode, cli::kRefused);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.errors().endsWith(
            "Uso: lrf COMANDO [OPÇÕES] (lrf --help lista os comandos; lrf help COMANDO explica um)\n"))
            << run.err;
        // Two newlines: one line for the mistake and one for the short usage.
        EXPECT_EQ(run.errors().count('\n'), 2) << "one line of mistake, one of usage";
    }
}

}  // namespace
}  // namespace lrf
