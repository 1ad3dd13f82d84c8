/*
 * Runs the `view` command in-process and checks what it prints and returns. CapturedOutput
 * redirects the process's standard output and error into temporary files for the life of one
 * object. The fixture writes one shared test document, with two cadastros and three tipos, once
 * per suite beside the sample installation. The tests cover the indented menu, a tab-separated
 * tipo table, error messages with their return codes, the client header read from the installation
 * database, and a PDF report.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "../viewer/TestDocuments.h"
#include "SampleSuite.h"
#include "TempDir.h"
#include "cli/Commands.h"
#include "cli/SampleInstallation.h"
#include "exercise/DataModule.h"
#include "viewer/ViewerSession.h"

using namespace lrf;

namespace {

// What a command prints on standard output and standard error while it runs.
class CapturedOutput {
public:
    // Members are initialised in declaration order, so dir_ exists before out_ and err_ capture
    // into files inside it.
    CapturedOutput()
        : out_(capture(STDOUT_FILENO, dir_.file(QStringLiteral("out")))),
          err_(capture(STDERR_FILENO, dir_.file(QStringLiteral("err")))) {}
    // Restores the real descriptors even when a test leaves early through a failed ASSERT.
    ~CapturedOutput() { finish(); }
    // finish() restores the descriptors and flushes first, so the file holds everything written
    // before it is read; any later output goes to the real stream again.
    QString out() {
        finish();
        return QString::fromUtf8(test::readFile(dir_.file(QStringLiteral("out"))));
    }
    QString err() {
        finish();
        return QString::fromUtf8(test::readFile(dir_.file(QStringLiteral("err"))));
    }

private:
    // Flushes all C streams so text buffered before the capture does not end up in the file. It
    // then keeps a duplicate of the original descriptor and points the descriptor at the file.
    // Closing the FILE leaves the redirection in place because dup2 made its own descriptor. The
    // returned duplicate is what finish puts back.
    static int capture(int descriptor, const QString& path) {
        std::fflush(nullptr);
        const int saved = dup(descriptor);
        FILE* file = std::fopen(path.toLocal8Bit().constData(), "w");
        dup2(fileno(file), descriptor);
        std::fclose(file);
        return saved;
    }
    // Setting out_ to -1 marks the capture as undone, so out(), err() and the destructor can run
    // in any order and restore only once.
    void finish() {
        if (out_ < 0)
            return;
        // Without this flush, text still buffered would reach the restored terminal instead of the
        // file.
        std::fflush(nullptr);
        dup2(out_, STDOUT_FILENO);
        dup2(err_, STDERR_FILENO);
        close(out_);
        close(err_);
        out_ = err_ = -1;
    }

    test::TempDir dir_;
    int out_;
    int err_;
};

class ViewCommandTest : public test::SampleSuite<> {
protected:
    static void SetUpTestSuite() {
        SampleSuite::SetUpTestSuite();
        // Kept behind a static pointer so the path lives from SetUpTestSuite until
        // TearDownTestSuite deletes it, before the base class removes the suite's temporary
        // folder.
        folder = new QString(temp->file(QStringLiteral("doc")));
        QDir().mkpath(*folder);
        // ISS has no id and only periodicidade 1, and the "Sem contas" tipo has no contas; the
        // table, menu and empty-report tests rely on these gaps.
        test::writeTestDocument(
            *folder,
            {{QStringLiteral("Receitas"),
              {{QStringLiteral("Realizada"),
                QStringLiteral("1"),
                {{QStringLiteral("Correntes"),
                  QStringLiteral("101"),
                  QStringLiteral("5"),
                  {{QStringLiteral("IPTU"),
                    QStringLiteral("1.1"),
                    QStringLiteral("1001"),
                    {{1, {{QStringLiteral("valor_realizado"), QStringLiteral("10.25")}}},
                     {2, {{QStringLiteral("valor_realizado"), QStringLiteral("20.50")}}}}},
                   {QStringLiteral("ISS"),
                    QStringLiteral("1.2"),
                    QString(),
                    {{1, {{QStringLiteral("valor_realizado"), QStringLiteral("-3.75")}}}}}}},
                 {QStringLiteral("Sem contas"), QStringLiteral("102"), QStringLiteral("6"), {}}}}}},
             {QStringLiteral("Despesas por Função/Subfunção"),
              {{QStringLiteral("Despesa por Função/Subfunção - Realizado"),
                QStringLiteral("25"),
                {{QStringLiteral("Função"),
                  QStringLiteral("10"),
                  QStringLiteral("0"),
                  {{QStringLiteral("SubFunção"), QStringLiteral("301"), QStringLiteral("1"), {}}}}}}}}});
    }
    static void TearDownTestSuite() {
        delete folder;
        SampleSuite::TearDownTestSuite();
    }

    static QString* folder;
};

QString* ViewCommandTest::folder = nullptr;

// The folder or the document's own path: the same document, named on the first line.
TEST_F(ViewCommandTest, PrintsTheMenuIndentedByLevelWithTheTipoIndices) {
    // The tipos are numbered [0] to [2] across both cadastros in document order, and the first
    // line names the document file even when only the folder is given.
    const QString document = *folder + QStringLiteral("/lrfcapturacontas.xml");
    for (const QString& given : {*folder, document}) {
        CapturedOutput output;
        ASSERT_EQ(cli::runCommand({QStringLiteral("view"), given}), cli::kSuccess);
        // The third tipo's code 10301 joins the tipo value 10 with its nested 301.
        EXPECT_EQ(output.out(), QStringLiteral("Documento %1: 2º bimestre, leiaute 4.3\n"
                                               "01 - Receitas\n"
                                               "  01 - Realizada(1)\n"
                                               "    [0] 101 - Correntes\n"
                                               "    [1] 102 - Sem contas\n"
                                               "02 - Despesas por Função/Subfunção\n"
                                               "  01 - Despesa por Função/Subfunção - Realizado(25)\n"
                                               "    [2] 10301 - Admin. Indireta - Função/Subfunção\n")
                                    .arg(document));
    }
}

TEST_F(ViewCommandTest, AFileOfAnotherNameIsRefusedNamingIt) {
    const QString other = temp->file(QStringLiteral("outro.xml"));
    // The copy has the same content, so only its file name causes the refusal, and the message
    // quotes the path as given.
    QFile::copy(*folder + QStringLiteral("/lrfcapturacontas.xml"), other);
    CapturedOutput output;
    EXPECT_EQ(cli::runCommand({QStringLiteral("view"), other}), cli::kRefused);
    EXPECT_EQ(output.err(),
              QStringLiteral("\"%1\" não é um documento lrfcapturacontas.xml: informe a pasta dele ou o "
                             "caminho do lrfcapturacontas.xml.\n")
                  .arg(other));
}

TEST_F(ViewCommandTest, PrintsATiposTableAsTabSeparatedText) {
    CapturedOutput output;
    ASSERT_EQ(
        cli::runCommand({QStringLiteral("view"), *folder, QStringLiteral("--tipo"), QStringLiteral("0")}),
        cli::kSuccess);
    // Each periodicidade adds a Periodicidade_n and valor_realizado_n column pair. ISS has no
    // periodicidade 2, so its last two cells are empty, and its missing id leaves the Id cell
    // blank.
    EXPECT_EQ(output.out(),
              QStringLiteral(
                  "Name\tValue\tId\tPeriodicidade_1\tvalor_realizado_1\tPeriodicidade_2\tvalor_realizado_2\n"
                  "IPTU\t1.1\t1001\t1\t10.25\t2\t20.50\n"
                  "ISS\t1.2\t\t1\t-3.75\t\t\n"));
}

TEST_F(ViewCommandTest, ErrorsPrintTheMessagesAndExitOne) {
    test::TempDir empty;
    {
        CapturedOutput output;
        // An empty folder gives kFailure, and the message shows the full path that was searched.
        EXPECT_EQ(cli::runCommand({QStringLiteral("view"), empty.path()}), cli::kFailure);
        EXPECT_EQ(output.err(),
                  QStringLiteral("Atenção: Arquivo XML \"lrfcapturacontas.xml\" não Encontrado!!!\n"
                                 "Procurado em: %1/lrfcapturacontas.xml\n")
                      .arg(empty.path()));
    }
    {
        CapturedOutput output;
        // A path of one blank counts as no location given.
        EXPECT_EQ(cli::runCommand({QStringLiteral("view"), QStringLiteral(" ")}), cli::kFailure);
        EXPECT_EQ(output.err(), QStringLiteral("Atenção: Selecione o Local do Arquivo XML!!!\n"));
    }
    {
        CapturedOutput output;
        // Tipo 1 is "Sem contas", which has no rows, so the command fails and the PDF is never
        // created.
        EXPECT_EQ(
            cli::runCommand({QStringLiteral("view"), *folder, QStringLiteral("--tipo"), QStringLiteral("1"),
                             QStringLiteral("--pdf"), empty.file(QStringLiteral("f.pdf"))}),
            cli::kFailure);
        EXPECT_EQ(output.err(), QStringLiteral("Atenção: Não há Registros para Imprimir!!!\n"));
        EXPECT_FALSE(QFile::exists(empty.file(QStringLiteral("f.pdf"))));
    }
    // The menu's last tipo is [2]: one past it, far past it and before the first are refused.
    for (const char* tipo : {"3", "7", "-1"}) {
        CapturedOutput output;
        // An index outside the menu is refused (kRefused), which is not the same as a failure
        // (kFailure).
        EXPECT_EQ(cli::runCommand(
                      {QStringLiteral("view"), *folder, QStringLiteral("--tipo"), QString::fromLatin1(tipo)}),
                  cli::kRefused)
            << tipo;
    }
}

TEST_F(ViewCommandTest, TheClientRecordAndLogoComeFromTheInstallation) {
    // Opens the sample installation's current database and reads the client record from it; the
    // logo is checked only for the PNG signature at its start.
    exercise::DataModule dataModule(config::Settings(installation->iniFile));
    dataModule.openCurrent();
    const viewer::ClientHeader header = viewer::readClientHeader(dataModule);
    EXPECT_EQ(header.name, QStringLiteral("Município de São João do Veraval"));
    EXPECT_EQ(header.address, QStringLiteral("Praça da Matriz, 100"));
    EXPECT_EQ(header.taxNumber, QStringLiteral("12.345.678/0001-90"));
    EXPECT_TRUE(header.logo.startsWith("\x89PNG"));
}

TEST_F(ViewCommandTest, WritesTheReportAsPdf) {
    const QString pdf = temp->file(QStringLiteral("tipo0.pdf"));
    CapturedOutput output;
    ASSERT_EQ(cli::runCommand({QStringLiteral("view"), *folder, QStringLiteral("--tipo"), QStringLiteral("0"),
                               QStringLiteral("--pdf"), pdf, QStringLiteral("--ini"), installation->iniFile}),
              cli::kSuccess);
    // With --pdf, standard output carries only the written file's path and a newline.
    EXPECT_EQ(output.out(), pdf + QLatin1Char('\n'));
    const QByteArray bytes = test::readFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // "/Count 1" means the report fits on one page, and the MediaBox of 842 by 595 points is the
    // landscape sheet.
    EXPECT_TRUE(bytes.contains("/Count 1"));
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 842.000000 595.000000]"));  // A4 landscape, in points
}

}  // namespace
