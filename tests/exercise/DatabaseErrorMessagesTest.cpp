#include <gtest/gtest.h>
#include <stdexcept>

#include "common/Error.h"
#include "dataset/DataError.h"
#include "dataset/Dataset.h"
#include "exercise/DatabaseErrorMessages.h"

namespace lrf {
namespace {

// Error texts as the Firebird 3 engine words them (the lines of its status vector).
const QString kForeignKeyInsert = QStringLiteral(
    "violation of FOREIGN KEY constraint \"FK_FILHO_PAI\" on table \"FILHO\"\n"
    "-Foreign key reference target does not exist\n-Problematic key value is (\"PAI\" = 2)");
const QString kForeignKeyDelete = QStringLiteral(
    "violation of FOREIGN KEY constraint \"FK_RECDIS_FICHA\" on table \"RECDIS\"\n"
    "-Foreign key references are present for the record\n-Problematic key value is (\"FICHA\" = 12)");
const QString kForeignKeyLowerCase = QStringLiteral(
    "violation of FOREIGN KEY constraint \"fk_neto_pai\" on table \"NETO\"\n"
    "-Foreign key reference target does not exist\n-Problematic key value is (\"PAI\" = 7)");
const QString kPrimaryKey = QStringLiteral(
    "violation of PRIMARY or UNIQUE KEY constraint \"PK_PAI\" on table \"PAI\"\n-Problematic key value is "
    "(\"ID\" = 1)");
const QString kUnnamedPrimaryKey = QStringLiteral(
    "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_3\" on table \"FILHO\"\n"
    "-Problematic key value is (\"ID\" = 1)");
const QString kUniqueIndex = QStringLiteral(
    "attempt to store duplicate value (visible to active transactions) in unique index \"IDX_U\"\n"
    "-Problematic key value is (\"C\" = 'X')");
const QString kBothPrefixes = QStringLiteral(
    "violation of PRIMARY or UNIQUE KEY constraint \"FK_PK_DUO\" on table \"DUO\"\n"
    "-Problematic key value is (\"ID\" = 1)");
const QString kNotNull =
    QStringLiteral("validation error for column \"FILHO\".\"NOME\", value \"*** null ***\"");
const QString kColumnUnknown = QStringLiteral(
    "Dynamic SQL Error\n-SQL error code = -206\n-Column unknown\n-NAOEXISTE\n-At line 1, column 8");
const QString kDeadlock = QStringLiteral(
    "deadlock\n-update conflicts with concurrent update\n-concurrent transaction number is 19\n"
    "-At block line: 1, col: 53");
const QString kNetwork =
    QStringLiteral("Unable to complete network request to host \"srv\".\n-Failed to establish a connection.");
const QString kLocked = QStringLiteral(
    "exception 1\n-E_BLOQ\n-Operação não permitida, banco de dados bloqueado!\n-At block line: 1, col: 24");
// Raised by the dataset layer when a required field is left empty.
const QString kRequiredField = QStringLiteral("Field 'CODTIPO' must have a value");
// Raised by a trigger of the host database that protects annulled commitments.
const QString kAnnulment = QStringLiteral(
    "exception 7\n-VALOR_MENOR_ANULADO\n-Valor menor que o anulado\n-At trigger 'TG_DESPES_BU' line: 9, col: "
    "5");

const QString kForeignKeyText = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
    "A Operação será cancelada.\r\r Erro de chave estrangeira:");
const QString kPrimaryKeyText = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
const QString kRequiredText =
    QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor");
const QString kColumnText = QStringLiteral(
    "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do TABDEF...\r\r"
    "Pode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:");
const QString kAnnulmentText = QStringLiteral(
    "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma "
    "anulação! \rA Operação será cancelada.\r\r Checagem:");
const QString kDeadlockText = QStringLiteral(
    "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em "
    "contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do "
    "problema: \r");
const QString kGenericText = QStringLiteral("Ocorreram Problemas...\r");

Message error(const QString& text) {
    return {QStringLiteral("Erro"), text, MessageIcon::Error};
}

DatabaseLockReader lockReader(const QString& bloqBanco, int* calls = nullptr) {
    return [=] {
        if (calls)
            ++*calls;
        return DatabaseLockRecord{bloqBanco, QStringLiteral("MARIA"),
                                  QStringLiteral("Fechamento do bimestre")};
    };
}

DatabaseLockReader failingLockReader() {
    return []() -> DatabaseLockRecord { throw Error(QStringLiteral("unavailable database")); };
}

TEST(DatabaseErrorMessagesTest, EngineErrorsBecomeTheirMessages) {
    struct Case {
        const char* label;
        QString errorText;
        QList<Message> messages;
        bool endProgram;
    };
    const QList<Case> cases{
        {"foreign key on insert", kForeignKeyInsert, {error(kForeignKeyText + "\nFK_FILHO_PAI\"")}, false},
        {"foreign key on delete", kForeignKeyDelete, {error(kForeignKeyText + "\nFK_RECDIS_FICHA\"")}, false},
        {"foreign key named in lower case",
         kForeignKeyLowerCase,
         {error(kForeignKeyText + "\nfk_neto_pai\"")},
         false},
        {"foreign key without a closing quote",
         QStringLiteral("violation of constraint FK_X on table T"),
         {error(kForeignKeyText + "\nFK_X on table T")},
         false},
        {"primary key",
         kPrimaryKey,
         {error(kPrimaryKeyText +
                "VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_PAI\" ON TABLE \"PAI\"\n"
                "-PROBLEMATIC KEY VALUE IS (\"ID\" = 1)")},
         false},
        {"unique index", kUniqueIndex, {error(kPrimaryKeyText + kUniqueIndex.toUpper())}, false},
        {"key named with both prefixes",
         kBothPrefixes,
         {error(kForeignKeyText + "\nFK_PK_DUO\""), error(kPrimaryKeyText + kBothPrefixes.toUpper())},
         false},
        {"required field left empty in a dataset", kRequiredField, {error(kRequiredText)}, false},
        {"column unknown", kColumnUnknown, {error(kColumnText + kColumnUnknown.toUpper())}, false},
        {"annulment rule",
         kAnnulment,
         {error(kAnnulmentText +
                "\nVALOR_MENOR_ANULADO\n-Valor menor que o anulado\n-At trigger 'TG_DESPES_BU' "
                "line: 9, col: 5")},
         false},
        {"deadlock",
         kDeadlock,
         {Message{QStringLiteral("Atenção"), kDeadlockText + kDeadlock, MessageIcon::Warning}},
         true},
        // Texts with no keyword of their own fall to the generic message, the engine's NOT NULL
        // wording and an unnamed primary key included.
        {"network failure", kNetwork, {error(kGenericText + kNetwork)}, false},
        {"engine's not-null wording", kNotNull, {error(kGenericText + kNotNull)}, false},
        {"unnamed primary key", kUnnamedPrimaryKey, {error(kGenericText + kUnnamedPrimaryKey)}, false},
        {"empty text", QString(), {error(kGenericText)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int lockReads = 0;
        const DatabaseErrorOutcome outcome = translateDatabaseError(c.errorText, lockReader("S", &lockReads));
        ASSERT_EQ(outcome.messages.size(), c.messages.size());
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(outcome.messages[i].caption, c.messages[i].caption) << i;
            EXPECT_EQ(outcome.messages[i].text.toStdString(), c.messages[i].text.toStdString()) << i;
            EXPECT_EQ(outcome.messages[i].icon, c.messages[i].icon) << i;
            EXPECT_EQ(outcome.messages[i].buttons, MessageButtons::Ok);
        }
        EXPECT_EQ(outcome.handled, !c.messages.first().text.startsWith(kGenericText));
        EXPECT_EQ(outcome.endProgram, c.endProgram);
        EXPECT_EQ(lockReads, 0);  // the lock is read only when the text speaks of it
    }
}

TEST(DatabaseErrorMessagesTest, LockCheckOutcomes) {
    const QString lockedText = QStringLiteral(
        "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será "
        "cancelada.\r\rUsuário responsável pelo bloqueio: MARIA\rMensagem do usuário: Fechamento do "
        "bimestre\r\r"
        "Erro:");
    const QString catastrophic = QStringLiteral("Falha catastrófica");
    struct Case {
        const char* label;
        QString errorText;
        DatabaseLockReader reader;
        QList<Message> messages;
        bool handled;
    };
    const QList<Case> cases{
        {"database locked", kLocked, lockReader("S"), {error(lockedText + kLocked)}, true},
        {"lock lifted meanwhile", kLocked, lockReader("N"), {error(kLocked)}, true},
        {"lock flag in lower case", kLocked, lockReader("s"), {error(kLocked)}, true},
        {"lock flag empty", kLocked, lockReader(""), {error(kLocked)}, true},
        {"catastrophic failure", catastrophic, lockReader("S"), {error(lockedText + catastrophic)}, true},
        {"lock cannot be read", kLocked, failingLockReader(), {error(kGenericText + kLocked)}, false},
        {"lock reader throws a standard exception",
         kLocked,
         []() -> DatabaseLockRecord { throw std::runtime_error("no client library"); },
         {error(kGenericText + kLocked)},
         false},
        {"no lock reader", kLocked, DatabaseLockReader(), {error(kGenericText + kLocked)}, false},
        // A failing lock check leaves the error unexplained even after another message.
        {"foreign key, then a lock that cannot be read",
         kForeignKeyInsert + "\n" + kLocked,
         failingLockReader(),
         {error(kForeignKeyText + "\nFK_FILHO_PAI\""),
          error(kGenericText + kForeignKeyInsert + "\n" + kLocked)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DatabaseErrorOutcome outcome = translateDatabaseError(c.errorText, c.reader);
        ASSERT_EQ(outcome.messages.size(), c.messages.size());
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(outcome.messages[i].text.toStdString(), c.messages[i].text.toStdString()) << i;
            EXPECT_EQ(outcome.messages[i].caption, QStringLiteral("Erro"));
            EXPECT_EQ(outcome.messages[i].icon, MessageIcon::Error);
        }
        EXPECT_EQ(outcome.handled, c.handled);
        EXPECT_FALSE(outcome.endProgram);
    }
}

TEST(DatabaseErrorMessagesTest, OnlyAsciiLettersAreUpperCasedForTheKeywords) {
    EXPECT_EQ(upperCaseAscii(QStringLiteral("açúcar fk_x Ñ é")), QStringLiteral("AçúCAR FK_X Ñ é"));
    // The lock text written entirely in capitals no longer matches the keyword with its
    // lower-case accented letters, so no lock check runs.
    int lockReads = 0;
    const QString shouted = QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!");
    const DatabaseErrorOutcome outcome = translateDatabaseError(shouted, lockReader("S", &lockReads));
    EXPECT_EQ(lockReads, 0);
    ASSERT_EQ(outcome.messages.size(), 1);
    EXPECT_EQ(outcome.messages[0].text, kGenericText + shouted);
}

TEST(DatabaseErrorMessagesTest, DeadlockEndsTheProgramAfterTheOtherCasesHaveSpoken) {
    const QString text = kDeadlock + QStringLiteral("\n-table \"FK_LOG\"");
    RecordingMessageSink sink;
    const DatabaseErrorOutcome outcome = showDatabaseError(text, lockReader("S"), sink);
    EXPECT_TRUE(outcome.endProgram);
    EXPECT_TRUE(outcome.handled);
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(sink.shown[0].text, kDeadlockText + text);
    EXPECT_EQ(sink.shown[1].text, kForeignKeyText + "\nFK_LOG\"");
}

// A required field left empty fails the post with the wording the database error messages
// turn into "Campo de Preencimento Obrigatório".
TEST(DatasetRequiredField, PostErrorIsRecognisedByTheDatabaseErrorMessages) {
    dataset::Dataset dataset({dataset::FieldDef::text(QStringLiteral("CODTIPO"), 5, true),
                              dataset::FieldDef::text(QStringLiteral("TIPO"), 1)});
    dataset.createDataset();
    ASSERT_TRUE(dataset.append());
    dataset.setValue(QStringLiteral("TIPO"), QStringLiteral("R"));
    try {
        dataset.post();
        FAIL() << "posted without a required field";
    } catch (const dataset::DataError& error) {
        const DatabaseErrorOutcome outcome = translateDatabaseError(error.message(), {});
        ASSERT_EQ(outcome.messages.size(), 1);
        EXPECT_TRUE(outcome.messages[0].text.contains(QStringLiteral("Campo de Preencimento Obrigatório")));
    }
}

}  // namespace
}  // namespace lrf
