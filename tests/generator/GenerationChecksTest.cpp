/*
 * Covers the checks made before a run may start. These are: the parameters and warnings of
 * prepareRun, reading and looking up entity codes, and the refusals for unclassified allocations
 * and commitments, an outdated layout, or a missing output folder. It also covers generate
 * refusing an exercise year that is not four digits. Each test gets a fresh installation with
 * exercise 2009, entities 0 and 12, and an account model with no cadastros. Messages are recorded
 * and compared in full: caption, text, icon, buttons and answer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ModelPackets.h"
#include "TestInstallation.h"
#include "common/Messages.h"
#include "config/InstallationFiles.h"
#include "db/Database.h"
#include "exercise/DataModule.h"
#include "exercise/EntityEntries.h"
#include "generator/Generation.h"
#include "generator/RunFiles.h"
#include "model/AccountModel.h"

using namespace lrf;
using namespace lrf::model;
using namespace lrf::generator;

namespace {

// Text of the warning for the missing actuarial projection file; '\r' is the line break inside the
// message.
const QString kMissingActuarial = QStringLiteral(
    "Digitação da Projeção Atuarial não Encontrada!!!\rEntre no Módulo STN > Anexos 633(RREO) > Anexo XIII e "
    "digite as informações necessárias!!!");
// Text of the warning for the missing LDO fiscal goal file, built the same way.
const QString kMissingLdo = QStringLiteral(
    "Digitação da Meta Fiscal da LDO não Encontrada!!!\rEntre no Módulo PPA/LDO > Menu LDO > Digitação da "
    "LDO e "
    "digite as informações necessárias!!!");

class GenerationChecksTest : public ::testing::Test {
protected:
    GenerationChecksTest()
        : installation(QStringLiteral(
              "INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');\n"
              "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (0, 'Consolidado', 1);\n"
              "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (12, 'Câmara Municipal', 2);\n")) {
        // The model packet for 2009 carries the standard root and an empty cadastro list.
        installation.writeFile(installation.tableDefinitions() + QStringLiteral("ID_KARVO2009.XML"),
                               test::accountModelPacket(test::standardRoot(), QString()));
        dataModule = installation.openDataModule();
    }
    // Runs one statement straight on the data module's connection, letting a test change rows
    // between prepare calls.
    void sql(const QString& statement) { dataModule->connection().execute(statement); }
    // Clears the recorded messages first, so each call's messages stand alone. Bimester 3 gives
    // the months "05" and "06". A fresh RunFiles is used each time.
    std::optional<RunParameters> prepare(int entity = 12, int bimester = 3) {
        messages.shown.clear();
        RunFiles files;
        return prepareRun(*dataModule, messages, {entity, bimester, installation.directory()}, files);
    }

    test::TestInstallation installation;
    std::unique_ptr<exercise::DataModule> dataModule;
    RecordingMessageSink messages;
};

TEST_F(GenerationChecksTest, ParametersOfARunThatMayStart) {
    const auto parameters = prepare();
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->bimester, 3);
    EXPECT_EQ(parameters->firstMonth, QStringLiteral("05"));
    EXPECT_EQ(parameters->secondMonth, QStringLiteral("06"));
    EXPECT_EQ(parameters->exerciseYear, QStringLiteral("2009"));
    EXPECT_EQ(parameters->entityCode, 12);
    EXPECT_EQ(parameters->outputFolder, installation.directory());
    // The sibling modules' files are missing: two warnings, and the run still starts.
    EXPECT_EQ(messages.texts(), (QStringList{kMissingActuarial, kMissingLdo}));
    // Every warning has the caption "Atenção", a warning icon and only an OK button.
    for (const Message& warning : messages.shown) {
        EXPECT_EQ(warning.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(warning.icon, MessageIcon::Warning);
        EXPECT_EQ(warning.buttons, MessageButtons::Ok);
    }

    // Present (in any letter case): no warning.
    installation.writeFile(installation.dataDirectory() + QStringLiteral("anx13_rppss_p441.xml"), "x");
    installation.writeFile(installation.dataDirectory() + QStringLiteral("LDOCOMPARA.XML"), "x");
    ASSERT_TRUE(prepare());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(GenerationChecksTest, EntityCodeIsReadUpToTheSeparator) {
    // The code is read from the digits before " - ", so leading zeros disappear: "0000" gives 0.
    EXPECT_EQ(exercise::entityCodeOfEntry(QStringLiteral("0000 - CONSOLIDADO")), 0);
    EXPECT_EQ(exercise::entityCodeOfEntry(QStringLiteral("12345 - ENTIDADE NOVA")), 12345);
    EXPECT_THROW(exercise::entityCodeOfEntry(QString()), Error) << "an empty entity list cannot give a code";
    // prepareRun does not check the entity against TABEMPRESA: 12345 is accepted even though only
    // 0 and 12 exist.
    EXPECT_EQ(prepare(12345)->entityCode, 12345);
    // entityExists looks the code up in TABEMPRESA: 12 and 0 are present, 13 is not.
    EXPECT_TRUE(exercise::entityExists(*dataModule, 12));
    EXPECT_TRUE(exercise::entityExists(*dataModule, 0));
    EXPECT_FALSE(exercise::entityExists(*dataModule, 13));
}

TEST_F(GenerationChecksTest, RefusalsStopBeforeTheRun) {
    struct Case {
        const char* what;
        QString rows;
        QString message;
    };
    // Each case expects exactly one message, so each refusal comes before the missing-file
    // warnings that a passing run shows. Blank values ('   ', '') count as missing.
    const QList<Case> cases = {
        {"commitment of an earlier exercise without court group",
         QStringLiteral(
             "INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, BALCO, EXTRA) VALUES (1, '01', '001', '01', "
             "'321100', 'S');\n"
             "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, GRUPO_TCE, COD_TCE) VALUES (1, 1, "
             "'01.01.2008', 1, "
             "'', '01');"),
         QStringLiteral("Existem Empenhos de Restos à Pagar sem o Grupo e a Fonte do TCE/RV!!!")},
        {"health allocation with a blank court group",
         QStringLiteral(
             "INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, GRUPO_TCE, COD_TCE) VALUES (2, '01', "
             "'001', '01', '10', '   ', '1.00');"),
         QStringLiteral("Existem Fichas de Despesa da Saúde sem o Grupo e a Fonte do TCE/RV!!!")},
        {"education allocation with a blank court code",
         QStringLiteral(
             "INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, GRUPO_TCE, COD_TCE) VALUES (3, '01', "
             "'001', '01', '12', '205', '');"),
         QStringLiteral("Existem Fichas de Despesa da Educação sem o Grupo e a Fonte do TCE/RV!!!")},
    };
    for (const Case& c : cases) {
        installation.writeFile(installation.tableDefinitions() + QStringLiteral("ID_KARVO2009.XML"),
                               test::accountModelPacket(test::standardRoot(), QString()));
        // executeScript, because the first case inserts two statements.
        dataModule->connection().executeScript(c.rows);
        EXPECT_FALSE(prepare()) << c.what;
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_EQ(messages.shown[0], (Message{QStringLiteral("Atenção"), c.message, MessageIcon::Warning,
                                              MessageButtons::Ok, Answer::Ok}))
            << c.what;
        // Clearing both tables leaves the next case with only its own rows.
        sql(QStringLiteral("DELETE FROM DESPES"));
        sql(QStringLiteral("DELETE FROM DESDIS"));
    }

    // A null group or code does not count as unclassified.
    sql(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, FUNCAO) VALUES (4, '01', '001', '01', '10')"));
    // The allocation has FUNCAO '10' but no GRUPO_TCE or COD_TCE, and the run may still start.
    EXPECT_TRUE(prepare());

    // An outdated layout.
    installation.writeFile(installation.tableDefinitions() + QStringLiteral("ID_KARVO2009.XML"),
                           test::accountModelPacket(test::standardRoot(QStringLiteral("4.30")), QString()));
    // A root with layout "4.30" is refused; the layout message is the last one shown.
    EXPECT_FALSE(prepare());
    ASSERT_FALSE(messages.shown.isEmpty());
    const QString outdatedLayout = QStringLiteral(
        "Layout do LRF não atualizado!!!\rEfetue a atualização dos Arquivos Auxiliares do TABDEF!!!");
    EXPECT_EQ(messages.shown.last(), (Message{QStringLiteral("Atenção"), outdatedLayout, MessageIcon::Warning,
                                              MessageButtons::Ok, Answer::Ok}));

    // A folder that does not exist is the first thing checked.
    messages.shown.clear();
    RunFiles files;
    // The folder "nada/" does not exist under the installation directory. Only its message is
    // shown, so the folder is checked before anything else.
    EXPECT_FALSE(prepareRun(*dataModule, messages, {0, 1, installation.directory() + "nada/"}, files));
    EXPECT_EQ(messages.shown,
              (QList<Message>{{QStringLiteral("Atenção"),
                               QStringLiteral("Local onde o Arquivo será gerado Inexistente!"),
                               MessageIcon::Warning, MessageButtons::Ok, Answer::Ok}}));
}

}  // namespace

namespace {

// An observer that never cancels, so generate can run to its own refusal.
class NoProgress : public GenerationObserver {
public:
    void setProgress(int, int, int) override {}
    void setStatus(int, const QString&) override {}
    void addLogRow(const QStringList&) override {}
    void keepAlive() override {}
    bool takeCancelRequest() override { return false; }
};

// An empty or missing year once gave dates such as "01.03." that the engine completed with the
// current year, and a "successful" document with a third of its figures 0.00.
TEST_F(GenerationChecksTest, ExerciseYearMustBeAFourDigitYearBeforeAnyDateIsBuilt) {
    // stored is what the message quotes. It is empty for '', for NULL and for a missing CADCLI
    // row, and the raw text for '09' and '20a9'.
    struct Case {
        const char* what;
        QString statement;
        QString stored;
    };
    const QList<Case> cases = {
        {"empty", QStringLiteral("UPDATE CADCLI SET MEXER = ''"), QString()},
        {"null", QStringLiteral("UPDATE CADCLI SET MEXER = NULL"), QString()},
        {"two digits", QStringLiteral("UPDATE CADCLI SET MEXER = '09'"), QStringLiteral("09")},
        {"letters", QStringLiteral("UPDATE CADCLI SET MEXER = '20a9'"), QStringLiteral("20a9")},
        {"no client record", QStringLiteral("DELETE FROM CADCLI"), QString()},
    };
    const QString folder = installation.directory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql(c.statement);
        NoProgress progress;
        messages.shown.clear();
        // Entity 12, bimester 2: the refusal comes back as GenerationOutcome::Refused rather than
        // a failed or successful run.
        EXPECT_EQ(generate(*dataModule, progress, messages, {12, 2, folder}), GenerationOutcome::Refused);
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_EQ(messages.shown.last(),
                  (Message{QStringLiteral("Atenção"),
                           QStringLiteral(
                               "O ano do exercício (CADCLI.MEXER) está vazio ou inválido: \"%1\".\r"
                               "Informe o ano com quatro dígitos no cadastro do cliente; nenhum XML será "
                               "gerado.")
                               .arg(c.stored),
                           MessageIcon::Warning, MessageButtons::Ok, Answer::Ok}));
        // A refused run leaves no lrfcapturacontas.xml in the output folder.
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("lrfcapturacontas.xml")));
        // Deleting first keeps CADCLI at a single row before 2009 is written back for the next
        // case.
        sql(QStringLiteral("DELETE FROM CADCLI"));
        sql(QStringLiteral("INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009')"));
    }
    // With the year valid again, the run may start once more.
    EXPECT_TRUE(prepare());
}

}  // namespace
