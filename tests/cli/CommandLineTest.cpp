/*
 * Tests the lrf command line over the shared sample suite. Generate must write every element of
 * the account model in order. Exit codes must separate refusals from failures. The tests also
 * check the success and statistics lines, the output-folder messages, and that an entity without a
 * name can still be generated. CommandLineTest calls cli::runCommand directly when only the exit
 * code matters and test::runCaptured when the printed text is checked; files go under the suite's
 * temporary folder through output().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <utility>

#include "CapturedRun.h"
#include "SampleSuite.h"
#include "TempDir.h"
#include "TestDatabase.h"
#include "UnwritableFolder.h"
#include "cli/Commands.h"
#include "cli/SampleInstallation.h"
#include "config/InstallationFiles.h"
#include "db/Database.h"
#include "generator/Generation.h"
#include "model/AccountModel.h"

using namespace lrf;
using namespace lrf::model;
using namespace lrf::generator;

namespace {

class CommandLineTest : public test::SampleSuite<> {
protected:
    // Returns only the exit code; the printed text is not captured.
    static int lrf(QStringList arguments) { return cli::runCommand(arguments); }
    static QString output(const QString& name) { return temp->file(name); }
};

// The names of the elements below the root, in document order, as "tag:name".
QStringList elementNames(const QByteArray& document) {
    // Keeps only cadastro, opcao, tipo and conta start elements, as "tag:name", so <conta
    // name="X"> becomes "conta:X"; all other elements are skipped.
    QStringList names;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString tag = reader.name().toString();
        if (tag == QStringLiteral("cadastro") || tag == QStringLiteral("opcao") ||
            tag == QStringLiteral("tipo") || tag == QStringLiteral("conta"))
            names.append(tag + QLatin1Char(':') +
                         reader.attributes().value(QStringLiteral("name")).toString());
    }
    // A parse error fails the test but still returns the names read so far.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return names;
}

// A depth-first walk: each cadastro, then each of its opcoes, each opcao's tipos, and each tipo's
// contas, matching the nesting order in the generated document.
QStringList modelNames(const AccountModel& model) {
    QStringList names;
    for (const ModelCadastro& cadastro : model.cadastros) {
        names.append(QStringLiteral("cadastro:") + cadastro.name);
        for (const ModelOpcao& opcao : cadastro.opcoes) {
            names.append(QStringLiteral("opcao:") + opcao.name);
            for (const ModelTipo& tipo : opcao.tipos) {
                names.append(QStringLiteral("tipo:") + tipo.name);
                for (const ModelConta& conta : tipo.contas)
                    names.append(QStringLiteral("conta:") + conta.name);
            }
        }
    }
    return names;
}

TEST_F(CommandLineTest, GenerateWritesTheWholeModelInOrder) {
    const QString out = output(QStringLiteral("out"));
    QDir().mkpath(out);
    // Entity 0 with --stats must still succeed and write the document that is read below.
    ASSERT_EQ(lrf({QStringLiteral("generate"), QStringLiteral("--ini"), installation->iniFile,
                   QStringLiteral("--entity"), QStringLiteral("0"), QStringLiteral("--bimester"),
                   QStringLiteral("1"), QStringLiteral("--out"), out, QStringLiteral("--stats")}),
              cli::kSuccess);
    const QByteArray document = test::readFile(out + QStringLiteral("/lrfcapturacontas.xml"));
    const AccountModel model =
        readAccountModel(installation->tableDefinitions + config::kAccountModelFileName);
    const QStringList written = elementNames(document);
    const QStringList expected = modelNames(model);
    // Guards against an empty or truncated model, which would make the order check below pass
    // vacuously.
    ASSERT_GT(expected.size(), 100);
    // Figure blocks may add tipos and contas of their own (expense by function); everything the
    // model lists is there, in the model's order.
    qsizetype at = 0;
    // A subsequence check: each search starts just past the previous match. Expected [a, b] passes
    // for written [a, x, b] (found at 0, then 2) and fails for written [b, a], where the search
    // for b starts at index 2 and returns -1.
    for (const QString& name : expected) {
        at = written.indexOf(name, at);
        ASSERT_GE(at, 0) << name.toStdString();
        ++at;
    }
}

TEST_F(CommandLineTest, ExitCodesSayWhatHappened) {
    const QString ini = installation->iniFile;
    struct Case {
        const char* what;
        QStringList arguments;
        int exitCode;
    };
    // Bimester 0 and 7 lie one past each bound of 1 to 6. An unopenable database is the only
    // failure here; every other case is a refusal.
    QList<Case> cases = {
        {"no verb", {}, cli::kRefused},
        {"unknown verb", {QStringLiteral("print")}, cli::kRefused},
        {"bimester one past the last",
         {QStringLiteral("generate"), QStringLiteral("--ini"), ini, QStringLiteral("--entity"),
          QStringLiteral("1"), QStringLiteral("--bimester"), QStringLiteral("7"), QStringLiteral("--out"),
          temp->path()},
         cli::kRefused},
        {"bimester one before the first",
         {QStringLiteral("generate"), QStringLiteral("--ini"), ini, QStringLiteral("--entity"),
          QStringLiteral("1"), QStringLiteral("--bimester"), QStringLiteral("0"), QStringLiteral("--out"),
          temp->path()},
         cli::kRefused},
        {"entity not registered",
         {QStringLiteral("generate"), QStringLiteral("--ini"), ini, QStringLiteral("--entity"),
          QStringLiteral("77"), QStringLiteral("--bimester"), QStringLiteral("1"), QStringLiteral("--out"),
          temp->path()},
         cli::kRefused},
        {"missing output folder (a refusal of the run checks)",
         {QStringLiteral("generate"), QStringLiteral("--ini"), ini, QStringLiteral("--entity"),
          QStringLiteral("1"), QStringLiteral("--bimester"), QStringLiteral("1"), QStringLiteral("--out"),
          output(QStringLiteral("nowhere"))},
         cli::kRefused},
        {"database that cannot be opened",
         {QStringLiteral("generate"), QStringLiteral("--ini"), output(QStringLiteral("missing.ini")),
          QStringLiteral("--entity"), QStringLiteral("1"), QStringLiteral("--bimester"), QStringLiteral("1"),
          QStringLiteral("--out"), temp->path()},
         cli::kFailure},
    };
    // A sample's year and scale one past each bound: refused before anything is created.
    for (const auto& [option, value] :
         {std::pair{"--year", 1899}, std::pair{"--year", 9999}, std::pair{"--scale", 0},
          std::pair{"--scale", cli::kMaximumScale + 1}})
        cases.append({option,
                      {QStringLiteral("sample"), output(QStringLiteral("amostra")),
                       QString::fromLatin1(option), QString::number(value)},
                      cli::kRefused});
    for (const Case& c : cases)
        EXPECT_EQ(lrf(c.arguments), c.exitCode) << c.what;
    // Refused runs create neither the missing output folder nor the sample folder.
    EXPECT_FALSE(QFile::exists(output(QStringLiteral("nowhere"))));
    EXPECT_FALSE(QFile::exists(output(QStringLiteral("amostra"))));
}

// The line a script or a person reads: which document, for whom, where, and whether an earlier
// one was replaced; --stats says why the database time can pass the total.
TEST_F(CommandLineTest, TheSuccessLineNamesTheDocumentAndAReplacement) {
    const QString out = output(QStringLiteral("linha"));
    QDir().mkpath(out);
    const QString document = out + QStringLiteral("/lrfcapturacontas.xml");
    const QString expected =
        QStringLiteral(
            "Documento gerado: entidade 3 - Instituto de Previdência de São João do Veraval, "
            "4º bimestre de 2009, em %1")
            .arg(document);
    // Uses the --option=value form throughout, which the parser accepts alongside separate values.
    const QStringList arguments = {
        QStringLiteral("generate"),     QStringLiteral("--ini=") + installation->iniFile,
        QStringLiteral("--entity=3"),   QStringLiteral("--bimester=4"),
        QStringLiteral("--out=") + out, QStringLiteral("--quiet")};
    const test::CommandRun first = test::runCaptured(arguments);
    ASSERT_EQ(first.exitCode, cli::kSuccess) << first.err;
    // With --quiet, the output is exactly the one success line.
    EXPECT_EQ(first.output(), expected + QLatin1Char('\n'));
    // The second run finds the first run's document, so its line must report the replacement;
    // --stats adds three timing lines after it.
    const test::CommandRun second = test::runCaptured(arguments + QStringList{QStringLiteral("--stats")});
    ASSERT_EQ(second.exitCode, cli::kSuccess) << second.err;
    const QStringList lines = second.output().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << second.out;
    EXPECT_EQ(lines[0], expected + QStringLiteral(" (substituiu o documento anterior)"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("consultas: ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("tempo no banco (as duas conexões somadas): ")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("tempo total: ")));
}

TEST_F(CommandLineTest, OutputFolderProblemsNameThePathAndTheReason) {
    const QString missing = output(QStringLiteral("nao-existe"));
    const QString file = output(QStringLiteral("arquivo.txt"));
    // Creates an empty regular file where the output folder should be.
    QFile(file).open(QIODevice::WriteOnly);
    const QString locked = output(QStringLiteral("trancada"));
    QDir().mkpath(locked);
    // Held for the whole loop, so the locked case runs while the folder cannot be written.
    const test::UnwritableFolder unwritable(locked);
    struct Case {
        QString out;
        QString reason;
    };
    for (const Case& c :
         {Case{missing, QStringLiteral("não existe.")}, Case{file, QStringLiteral("não é uma pasta.")},
          Case{locked, QStringLiteral("não pode ser gravada: ")}}) {
        const test::CommandRun run =
            test::runCaptured({QStringLiteral("generate"), QStringLiteral("--ini"), installation->iniFile,
                               QStringLiteral("--entity"), QStringLiteral("1"), QStringLiteral("--bimester"),
                               QStringLiteral("1"), QStringLiteral("--out"), c.out});
        EXPECT_EQ(run.exitCode, cli::kRefused) << c.out.toStdString();
        // Each message must name the given path, then the specific reason.
        EXPECT_TRUE(
            run.errors().startsWith(QStringLiteral("A pasta de saída \"%1\" %2").arg(c.out, c.reason)))
            << run.err;
        // Each message is a single line.
        EXPECT_EQ(run.errors().count(QLatin1Char('\n')), 1) << run.err;
    }
    // A refused run must not create the missing folder nor leave anything in the locked one.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QDir(locked).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

// TABEMPRESA.NOME may be empty or null: such an entity was once refused as "não cadastrada".
TEST_F(CommandLineTest, AnEntityWithoutANameIsStillAnEntity) {
    // Each name is inserted into the SQL as a literal, giving an empty string and a real null.
    for (const char* name : {"''", "NULL"}) {
        SCOPED_TRACE(name);
        {
            db::Connection connection(test::testClientLibrary());
            connection.open(test::testConnectionSettings(installation->currentDatabase));
            connection.execute(
                QStringLiteral("UPDATE TABEMPRESA SET NOME = %1 WHERE EMPRESA = 2").arg(QLatin1String(name)));
        }
        const QString out = output(QStringLiteral("sem-nome"));
        QDir().mkpath(out);
        EXPECT_EQ(lrf({QStringLiteral("generate"), QStringLiteral("--ini"), installation->iniFile,
                       QStringLiteral("--entity"), QStringLiteral("2"), QStringLiteral("--bimester"),
                       QStringLiteral("1"), QStringLiteral("--out"), out}),
                  cli::kSuccess);
        EXPECT_TRUE(QFile::exists(out + QStringLiteral("/lrfcapturacontas.xml")));
        // The file is removed so the next iteration's existence check cannot pass on this
        // iteration's file.
        QFile::remove(out + QStringLiteral("/lrfcapturacontas.xml"));
    }
}

}  // namespace
