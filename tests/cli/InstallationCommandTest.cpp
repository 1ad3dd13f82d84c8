/*
 * Tests how the commands find and check an installation's Vorn.ini. It covers the entity list,
 * finding the file in the current folder when --ini is absent, the message when none is found,
 * problems in the [VORN] section, and a named file that does not exist. Each command runs through
 * runCaptured, which gives back its exit code, output and error text for exact comparison.
 * CurrentFolder changes the process's current folder for one scope and puts the previous one back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "CapturedRun.h"
#include "SampleSuite.h"
#include "TempDir.h"
#include "cli/Commands.h"
#include "cli/SampleInstallation.h"

namespace lrf {
namespace {

using test::runCaptured;

// Runs with the current folder set to a folder, and puts the previous one back.
class CurrentFolder {
public:
    // The previous path is read in the initialiser, before the folder changes.
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    // The destructor also runs when an ASSERT leaves the test early, so later tests start in the
    // folder they expect.
    ~CurrentFolder() { QDir::setCurrent(previous_); }
    // Copying is disabled so the previous folder is restored only once.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString previous_;
};

class InstallationCommandTest : public test::SampleSuite<> {};

// Expected tab-separated output of entities on the sample: a header, then code 0 for the
// consolidation and one row per entity with its code, name, type and administration.
const QString kSampleEntities = QStringLiteral(
    "Código\tNome\tTipo\tAdministração\n"
    "0\t(consolidação de todas as entidades)\t\t\n"
    "1\tPrefeitura Municipal de São João do Veraval\t1\tD\n"
    "2\tCâmara Municipal de São João do Veraval\t2\tD\n"
    "3\tInstituto de Previdência de São João do Veraval\t8\tI\n");

TEST_F(InstallationCommandTest, EntitiesListsTheSamplesEntitiesAndTheConsolidation) {
    const test::CommandRun run = runCaptured({"entities", "--ini", installation->iniFile});
    EXPECT_EQ(run.exitCode, cli::kSuccess) << run.err;
    EXPECT_EQ(run.output(), kSampleEntities);
    EXPECT_EQ(run.err, "");
}

// Without --ini the installation of the current folder is the one a user standing in it means.
TEST_F(InstallationCommandTest, WithoutIniTheCurrentFoldersVornIniIsRead) {
    // The folder that holds the sample's ini file becomes the current folder.
    const CurrentFolder inside(QFileInfo(installation->iniFile).path());
    const test::CommandRun run = runCaptured({"entities"});
    EXPECT_EQ(run.exitCode, cli::kSuccess) << run.err;
    EXPECT_EQ(run.output(), kSampleEntities);
}

TEST_F(InstallationCommandTest, WithoutAnyVornIniTheMessageSaysWhereItLooked) {
    // The program's own folder must not hold a Vorn.ini, or the command would find that file
    // instead of failing.
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Vorn.ini")));
    const test::TempDir empty;
    const CurrentFolder inside(empty.path());
    const test::CommandRun run = runCaptured({"entities"});
    EXPECT_EQ(run.exitCode, cli::kFailure);
    EXPECT_EQ(run.errors(),
              QStringLiteral("ERRO: Nenhum Vorn.ini encontrado: procurado na pasta atual (%1) e na "
                             "pasta do programa (%2). Informe o arquivo de configuração com --ini "
                             "ARQUIVO.\n")
                  .arg(QDir::currentPath(), QCoreApplication::applicationDirPath()));
}

// The keys a run needs are checked before any database is opened, and a bad or missing one is
// named with its file and section (the engine would only say "I/O error ... ARQ/VORN.FDB").
TEST_F(InstallationCommandTest, ConfigurationProblemsNameFileSectionAndKey) {
    // Each case rewrites the same file and runs four different commands. Every command must fail
    // with the same message, naming the file and, where it applies, the [VORN] section and the
    // key.
    const test::TempDir folder;
    const QString ini = folder.file(QStringLiteral("Vorn.ini"));
    const QString base = folder.path();
    const QString noSection =
        QStringLiteral(
            "O arquivo de configuração \"%1\" não tem a seção [VORN] (com as chaves Ano e "
            "Caminho_Base_Dados).")
            .arg(ini);
    const QString inSection = QStringLiteral("Arquivo de configuração \"%1\", seção [VORN]: ").arg(ini);
    const QString badYear =
        inSection + QStringLiteral("a chave \"Ano\" deve ser um ano de quatro algarismos, não \"%1\".");
    // The start of a PNG: NUL bytes and bytes that are no UTF-8.
    static const char kBinary[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[";
    struct Case {
        const char* what;
        QByteArray text;
        QString message;
    };
    // The "binary" case drops only the final terminating NUL, since the QByteArray length is
    // sizeof minus one, and keeps the NULs inside the string. The "letters" case uses [vorn] and
    // ano in lower case and is still judged on the year's value, so section and key names match
    // regardless of case.
    const QList<Case> cases = {
        {"empty", {}, noSection},
        {"binary", QByteArray(kBinary, sizeof kBinary - 1), noSection},
        {"another section", "[VORN8]\r\nAno=2009\r\nCaminho_Base_Dados=" + base.toUtf8() + "\r\n", noSection},
        {"no Ano", "[VORN]\r\nCaminho_Base_Dados=" + base.toUtf8() + "\r\n",
         inSection + QStringLiteral("falta a chave \"Ano\" (o ano do exercício, por exemplo Ano=2009).")},
        {"empty Ano", "[VORN]\r\nAno=\r\nCaminho_Base_Dados=" + base.toUtf8() + "\r\n",
         inSection + QStringLiteral("falta a chave \"Ano\" (o ano do exercício, por exemplo Ano=2009).")},
        {"letters", "[vorn]\r\nano=abcd\r\nCaminho_Base_Dados=" + base.toUtf8() + "\r\n",
         badYear.arg("abcd")},
        {"three digits", "[VORN]\r\nAno=209\r\nCaminho_Base_Dados=" + base.toUtf8() + "\r\n",
         badYear.arg("209")},
        {"five digits", "[VORN]\r\nAno=20099\r\nCaminho_Base_Dados=" + base.toUtf8() + "\r\n",
         badYear.arg("20099")},
        {"no base folder key", "[VORN]\r\nAno=2009\r\n",
         inSection + QStringLiteral("falta a chave \"Caminho_Base_Dados\" (a pasta das bases de dados).")},
        {"base folder missing", "[VORN]\r\nAno=2009\r\nCaminho_Base_Dados=" + base.toUtf8() + "/nada\r\n",
         inSection +
             QStringLiteral("a pasta \"%1/nada\" da chave \"Caminho_Base_Dados\" não existe.").arg(base)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        for (const QStringList& arguments :
             {QStringList{"entities", "--ini", ini}, QStringList{"chart-load", "--ini", ini},
              QStringList{"classify", "--ini", ini, "--auto", "receitas"},
              QStringList{"generate", "--ini", ini, "--entity", "1", "--bimester", "1", "--out", base}}) {
            const test::CommandRun run = runCaptured(arguments);
            EXPECT_EQ(run.exitCode, cli::kFailure) << arguments.first().toStdString();
            EXPECT_EQ(run.errors(), QStringLiteral("ERRO: ") + c.message + QLatin1Char('\n'))
                << arguments.first().toStdString();
        }
    }
    // Four digits and an existing folder pass the check: what fails then is the database itself.
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[VORN]\r\nAno=2009\r\nCaminho_Base_Dados=" + base.toUtf8() + "\r\n");
    file.close();
    const test::CommandRun run = runCaptured({"entities", "--ini", ini});
    EXPECT_EQ(run.exitCode, cli::kFailure);
    // The failure here must come from the database, not from a configuration message about the
    // section.
    EXPECT_FALSE(run.errors().contains(QStringLiteral("seção [VORN]"))) << run.err;
}

// A path given with --ini that does not exist is reported with that path in quotes.
TEST_F(InstallationCommandTest, ANamedFileThatIsNotThereIsNamed) {
    const QString missing = temp->file(QStringLiteral("outro/Vorn.ini"));
    const test::CommandRun run = runCaptured({"entities", "--ini", missing});
    EXPECT_EQ(run.exitCode, cli::kFailure);
    EXPECT_EQ(run.errors(),
              QStringLiteral("ERRO: Arquivo de configuração não encontrado: \"%1\"\n").arg(missing));
}

}  // namespace
}  // namespace lrf
