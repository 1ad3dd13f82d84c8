/*
 * Checks how database errors become user messages. databaseErrorKinds classifies an Error into
 * DatabaseErrorKind values. translateDatabaseError turns it into a DatabaseErrorOutcome of
 * messages plus handled and endProgram flags, and showDatabaseError hands those messages to a
 * sink. Errors are either built as db::DbError from engine text, Firebird status conditions and an
 * SQLSTATE, or raised for real against a test database. The expected texts are written out in
 * full. A DatabaseLockReader callback supplies the lock record, which is read only for the host
 * database's lock exception; the tests count its calls, make it throw or leave it empty.
 */
#include <gtest/gtest.h>
#include <ibase.h>
#include <memory>
#include <stdexcept>

#include "TestDatabase.h"
#include "common/Error.h"
#include "dataset/DataError.h"
#include "dataset/Dataset.h"
#include "db/Database.h"
#include "exercise/DatabaseErrorMessages.h"

namespace lrf {
namespace {

using db::EngineCondition;
using Kind = DatabaseErrorKind;

// Errors as the Firebird 3 engine reports them: the lines of its text and the conditions of its
// status vector (code and arguments), as the embedded engine gives them in the tests below.
const QString kForeignKeyInsert = QStringLiteral(
    "violation of FOREIGN KEY constraint \"FK_FILHO_PAI\" on table \"FILHO\"\n"
    "-Foreign key reference target does not exist\n-Problematic key value is (\"PAI\" = 2)");
// Each EngineCondition is a status code with its string arguments in order. For isc_foreign_key
// these are the constraint, then the table.
const QList<EngineCondition> kForeignKeyInsertStatus{
    {isc_foreign_key, {QStringLiteral("FK_FILHO_PAI"), QStringLiteral("FILHO")}},
    {isc_foreign_key_target_doesnt_exist, {}},
    {isc_idx_key_value, {QStringLiteral("(\"PAI\" = 2)")}}};
const QString kForeignKeyDelete = QStringLiteral(
    "violation of FOREIGN KEY constraint \"FK_RECDIS_FICHA\" on table \"RECDIS\"\n"
    "-Foreign key references are present for the record\n-Problematic key value is (\"FICHA\" = 12)");
const QString kForeignKeyLowerCase = QStringLiteral(
    "violation of FOREIGN KEY constraint \"fk_neto_pai\" on table \"NETO\"\n"
    "-Foreign key reference target does not exist\n-Problematic key value is (\"PAI\" = 7)");
const QString kUnnamedForeignKey = QStringLiteral(
    "violation of FOREIGN KEY constraint \"INTEG_7\" on table \"NETO\"\n"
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
const QString kForeignKeyLikeName = QStringLiteral(
    "violation of PRIMARY or UNIQUE KEY constraint \"FK_PK_DUO\" on table \"DUO\"\n"
    "-Problematic key value is (\"ID\" = 1)");
const QString kNotNull =
    QStringLiteral("validation error for column \"FILHO\".\"NOME\", value \"*** null ***\"");
const QString kColumnUnknown = QStringLiteral(
    "Dynamic SQL Error\n-SQL error code = -206\n-Column unknown\n-NAOEXISTE\n-At line 1, column 8");
// The unknown column's name arrives as the isc_random argument after isc_dsql_field_err, and line
// and column come as two arguments.
const QList<EngineCondition> kColumnUnknownStatus{
    {isc_dsql_error, {}},
    {isc_sqlerr, {QStringLiteral("-206")}},
    {isc_dsql_field_err, {}},
    {isc_random, {QStringLiteral("NAOEXISTE")}},
    {isc_dsql_line_col_error, {QStringLiteral("1"), QStringLiteral("8")}}};
const QString kDeadlock = QStringLiteral(
    "deadlock\n-update conflicts with concurrent update\n-concurrent transaction number is 19\n"
    "-At block line: 1, col: 53");
// The number of the concurrent transaction is an argument of isc_concurrent_transaction; the
// real-engine test reads it from there.
const QList<EngineCondition> kDeadlockStatus{
    {isc_deadlock, {}},
    {isc_update_conflict, {}},
    {isc_concurrent_transaction, {QStringLiteral("19")}},
    {isc_stack_trace, {QStringLiteral("At block line: 1, col: 53")}}};
const QString kLockConflict = QStringLiteral("lock conflict on no wait transaction");
const QString kNetwork =
    QStringLiteral("Unable to complete network request to host \"srv\".\n-Failed to establish a connection.");
// An exception that a trigger or procedure of the host database raises, with its message.
QList<EngineCondition> raisedStatus(int number, const QString& name, const QString& message,
                                    const QString& place) {
    // Builds the four conditions of a raised exception: its number under isc_except, its name and
    // message as isc_random arguments, and its location under isc_stack_trace. An empty place
    // still adds that last condition.
    return {{isc_except, {QString::number(number)}},
            {isc_random, {name}},
            {isc_random, {message}},
            {isc_stack_trace, {place}}};
}
const QString kLocked = QStringLiteral(
    "exception 1\n-E_BLOQ\n-Operação não permitida, banco de dados bloqueado!\n-At block line: 1, col: 24");
const QList<EngineCondition> kLockedStatus = raisedStatus(
    1, QStringLiteral("E_BLOQ"), QStringLiteral("Operação não permitida, banco de dados bloqueado!"),
    QStringLiteral("At block line: 1, col: 24"));
// Raised by a trigger of the host database that protects annulled commitments.
const QString kAnnulment = QStringLiteral(
    "exception 7\n-VALOR_MENOR_ANULADO\n-Valor menor que o anulado\n-At trigger 'TG_DESPES_BU' line: 9, col: "
    "5");
// Same shape as the lock exception, but with the exception named VALOR_MENOR_ANULADO, which the
// cases expect to be classed as AnnulledValue.
const QList<EngineCondition> kAnnulmentStatus =
    raisedStatus(7, QStringLiteral("VALOR_MENOR_ANULADO"), QStringLiteral("Valor menor que o anulado"),
                 QStringLiteral("At trigger 'TG_DESPES_BU' line: 9, col: 5"));

std::shared_ptr<const Error> engineError(const QString& text, const QList<EngineCondition>& status,
                                         const char* sqlState) {
    // The SQLSTATE is passed as a Latin-1 string, e.g. "23000" for key violations.
    return std::make_shared<db::DbError>(text, status, QString::fromLatin1(sqlState));
}

// A key violation of the engine's wording: the constraint, its table and the key value.
std::shared_ptr<const Error> keyError(const QString& text, qint64 code, const QStringList& names,
                                      const QString& keyValue) {
    // A key violation has two conditions: the violation code with its names, then
    // isc_idx_key_value with the key value.
    return engineError(text, {{code, names}, {isc_idx_key_value, {keyValue}}}, "23000");
}

std::shared_ptr<const Error> ownError(const QString& text) {
    // A plain Error has only its text, without conditions. The cases expect such errors to fall to
    // the generic message even when the text reads like an engine error.
    return std::make_shared<Error>(text);
}

// The foreign-key message ends with this heading; the translation then appends "\n", the
// constraint name and a double quote, e.g. "\nFK_FILHO_PAI\"".
const QString kForeignKeyText = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
    "A Operação será cancelada.\r\r Erro de chave estrangeira:");
const QString kPrimaryKeyText = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
// Compared exactly, spelling included, so a change of wording breaks the tests.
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
// The prefix that marks an unhandled error. The first test derives the expected handled flag from
// whether a message starts with it.
const QString kGenericText = QStringLiteral("Ocorreram Problemas...\r");

Message error(const QString& text) {
    // Caption and icon only; buttons are checked apart, and are always Ok.
    return {QStringLiteral("Erro"), text, MessageIcon::Error};
}

// The record carries the lock flag given here plus a fixed user and message. calls is captured as
// a pointer and incremented on each read, so a test can check whether the lock was read at all.
DatabaseLockReader lockReader(const QString& bloqBanco, int* calls = nullptr) {
    return [=] {
        if (calls)
            ++*calls;
        return DatabaseLockRecord{bloqBanco, QStringLiteral("MARIA"),
                                  QStringLiteral("Fechamento do bimestre")};
    };
}

DatabaseLockReader failingLockReader() {
    // Throws the program's own Error type, as a lock read that fails would.
    return []() -> DatabaseLockRecord { throw Error(QStringLiteral("unavailable database")); };
}

TEST(DatabaseErrorMessagesTest, ErrorsBecomeTheMessagesOfTheirKind) {
    struct Case {
        const char* label;
        std::shared_ptr<const Error> error;
        QList<Kind> kinds;
        QList<Message> messages;
        bool endProgram;
    };
    // Traced outcomes: a foreign key appends only the constraint name, in its original case
    // (fk_neto_pai). Duplicate keys and unknown columns append the whole engine text upper-cased.
    // Deadlock and lock conflict alone use caption Atenção, the Warning icon and endProgram. The
    // engine's NOT NULL refusal, an unknown exception name and any plain Error get the generic
    // prefix.
    const QList<Case> cases{
        {"foreign key on insert",
         engineError(kForeignKeyInsert, kForeignKeyInsertStatus, "23000"),
         {Kind::ForeignKey},
         {error(kForeignKeyText + "\nFK_FILHO_PAI\"")},
         false},
        {"foreign key on delete",
         engineError(kForeignKeyDelete,
                     {{isc_foreign_key, {QStringLiteral("FK_RECDIS_FICHA"), QStringLiteral("RECDIS")}},
                      {isc_foreign_key_references_present, {}},
                      {isc_idx_key_value, {QStringLiteral("(\"FICHA\" = 12)")}}},
                     "23000"),
         {Kind::ForeignKey},
         {error(kForeignKeyText + "\nFK_RECDIS_FICHA\"")},
         false},
        {"foreign key named in lower case",
         engineError(kForeignKeyLowerCase,
                     {{isc_foreign_key, {QStringLiteral("fk_neto_pai"), QStringLiteral("NETO")}},
                      {isc_foreign_key_target_doesnt_exist, {}},
                      {isc_idx_key_value, {QStringLiteral("(\"PAI\" = 7)")}}},
                     "23000"),
         {Kind::ForeignKey},
         {error(kForeignKeyText + "\nfk_neto_pai\"")},
         false},
        // The code tells the situation, whatever the constraint is called.
        {"foreign key the engine named itself",
         engineError(kUnnamedForeignKey,
                     {{isc_foreign_key, {QStringLiteral("INTEG_7"), QStringLiteral("NETO")}},
                      {isc_foreign_key_target_doesnt_exist, {}},
                      {isc_idx_key_value, {QStringLiteral("(\"PAI\" = 7)")}}},
                     "23000"),
         {Kind::ForeignKey},
         {error(kForeignKeyText + "\nINTEG_7\"")},
         false},
        {"primary key",
         keyError(kPrimaryKey, isc_unique_key_violation, {QStringLiteral("PK_PAI"), QStringLiteral("PAI")},
                  QStringLiteral("(\"ID\" = 1)")),
         {Kind::DuplicateKey},
         {error(kPrimaryKeyText +
                "VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_PAI\" ON TABLE \"PAI\"\n"
                "-PROBLEMATIC KEY VALUE IS (\"ID\" = 1)")},
         false},
        {"primary key the engine named itself",
         keyError(kUnnamedPrimaryKey, isc_unique_key_violation,
                  {QStringLiteral("INTEG_3"), QStringLiteral("FILHO")}, QStringLiteral("(\"ID\" = 1)")),
         {Kind::DuplicateKey},
         {error(kPrimaryKeyText + kUnnamedPrimaryKey.toUpper())},
         false},
        {"unique index",
         keyError(kUniqueIndex, isc_no_dup, {QStringLiteral("IDX_U")}, QStringLiteral("(\"C\" = 'X')")),
         {Kind::DuplicateKey},
         {error(kPrimaryKeyText + kUniqueIndex.toUpper())},
         false},
        // A name that looks like a foreign key's does not make the error one.
        {"key named like a foreign key",
         keyError(kForeignKeyLikeName, isc_unique_key_violation,
                  {QStringLiteral("FK_PK_DUO"), QStringLiteral("DUO")}, QStringLiteral("(\"ID\" = 1)")),
         {Kind::DuplicateKey},
         {error(kPrimaryKeyText + kForeignKeyLikeName.toUpper())},
         false},
        {"required field left empty in a dataset",
         std::make_shared<dataset::RequiredFieldMissing>(QStringLiteral("CODTIPO")),
         {Kind::RequiredField},
         {error(kRequiredText)},
         false},
        {"column unknown",
         engineError(kColumnUnknown, kColumnUnknownStatus, "42S22"),
         {Kind::UnknownColumn},
         {error(kColumnText + kColumnUnknown.toUpper())},
         false},
        {"annulment rule",
         engineError(kAnnulment, kAnnulmentStatus, "HY000"),
         {Kind::AnnulledValue},
         {error(kAnnulmentText +
                "\nVALOR_MENOR_ANULADO\n-Valor menor que o anulado\n-At trigger 'TG_DESPES_BU' "
                "line: 9, col: 5")},
         false},
        {"deadlock",
         engineError(kDeadlock, kDeadlockStatus, "40001"),
         {Kind::Conflict},
         {Message{QStringLiteral("Atenção"), kDeadlockText + kDeadlock, MessageIcon::Warning}},
         true},
        {"lock conflict",
         engineError(kLockConflict, {{isc_lock_conflict, {}}}, "40001"),
         {Kind::Conflict},
         {Message{QStringLiteral("Atenção"), kDeadlockText + kLockConflict, MessageIcon::Warning}},
         true},
        // Errors of no situation of their own fall to the generic message, the engine's NOT NULL
        // refusal included (its words name the column).
        {"network failure",
         engineError(kNetwork, {{isc_network_error, {QStringLiteral("srv")}}, {isc_net_connect_err, {}}},
                     "08006"),
         {},
         {error(kGenericText + kNetwork)},
         false},
        {"engine's not-null refusal",
         engineError(
             kNotNull,
             {{isc_not_valid, {QStringLiteral("\"FILHO\".\"NOME\""), QStringLiteral("*** null ***")}}},
             "23000"),
         {},
         {error(kGenericText + kNotNull)},
         false},
        {"an exception of another name",
         engineError(
             QStringLiteral("exception 2\n-E_OUTRA\n-Valor menor que o anulado"),
             raisedStatus(2, QStringLiteral("E_OUTRA"), QStringLiteral("Valor menor que o anulado"), {}),
             "HY000"),
         {},
         {error(kGenericText + "exception 2\n-E_OUTRA\n-Valor menor que o anulado")},
         false},
        // The text alone says nothing: these are the program's own errors, not the engine's.
        {"engine's words in the program's own error",
         ownError(kForeignKeyInsert),
         {},
         {error(kGenericText + kForeignKeyInsert)},
         false},
        {"a required field's words in the program's own error",
         ownError(QStringLiteral("O campo 'CODTIPO' deve ser preenchido.")),
         {},
         {error(kGenericText + "O campo 'CODTIPO' deve ser preenchido.")},
         false},
        {"the database layer's own error",
         std::make_shared<db::DbError>(QStringLiteral("Não há transação ativa")),
         {},
         {error(kGenericText + "Não há transação ativa")},
         false},
        {"empty text", ownError(QString()), {}, {error(kGenericText)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(databaseErrorKinds(*c.error), c.kinds);
        int lockReads = 0;
        // A reader with flag "S" is passed everywhere so that a lock check, if one ran, would
        // change the message; lockReads shows that none ran.
        const DatabaseErrorOutcome outcome = translateDatabaseError(*c.error, lockReader("S", &lockReads));
        ASSERT_EQ(outcome.messages.size(), c.messages.size());
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(outcome.messages[i].caption, c.messages[i].caption) << i;
            EXPECT_EQ(outcome.messages[i].text.toStdString(), c.messages[i].text.toStdString()) << i;
            EXPECT_EQ(outcome.messages[i].icon, c.messages[i].icon) << i;
            EXPECT_EQ(outcome.messages[i].buttons, MessageButtons::Ok);
        }
        // handled is false exactly when the first message carries the generic prefix.
        EXPECT_EQ(outcome.handled, !c.messages.first().text.startsWith(kGenericText));
        EXPECT_EQ(outcome.endProgram, c.endProgram);
        EXPECT_EQ(lockReads, 0);  // the lock is read only for the host database's lock exception
    }
}

TEST(DatabaseErrorMessagesTest, LockCheckOutcomes) {
    // The locked message quotes the user and message from the lock record, then ends with "Erro:",
    // after which the engine text follows.
    const QString lockedText = QStringLiteral(
        "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será "
        "cancelada.\r\rUsuário responsável pelo bloqueio: MARIA\rMensagem do usuário: Fechamento do "
        "bimestre\r\r"
        "Erro:");
    const auto locked = engineError(kLocked, kLockedStatus, "HY000");
    const QString catastrophic = QStringLiteral("exception 2\n-E_FALHA\n-Falha catastrófica");
    struct Case {
        const char* label;
        std::shared_ptr<const Error> error;
        DatabaseLockReader reader;
        QList<Message> messages;
        bool handled;
    };
    // Only the exact flag "S" produces the locked message. "N", "s" and "" give the bare engine
    // text and still count as handled. A reader that throws, whether Error or std::exception, or
    // no reader at all, gives the generic message with handled false. E_FALHA is expected to get
    // the locked message as well.
    const QList<Case> cases{
        {"database locked", locked, lockReader("S"), {error(lockedText + kLocked)}, true},
        {"lock lifted meanwhile", locked, lockReader("N"), {error(kLocked)}, true},
        {"lock flag in lower case", locked, lockReader("s"), {error(kLocked)}, true},
        {"lock flag empty", locked, lockReader(""), {error(kLocked)}, true},
        {"catastrophic failure",
         engineError(catastrophic,
                     raisedStatus(2, QStringLiteral("E_FALHA"), QStringLiteral("Falha catastrófica"), {}),
                     "HY000"),
         lockReader("S"),
         {error(lockedText + catastrophic)},
         true},
        {"lock cannot be read", locked, failingLockReader(), {error(kGenericText + kLocked)}, false},
        {"lock reader throws a standard exception",
         locked,
         []() -> DatabaseLockRecord { throw std::runtime_error("no client library"); },
         {error(kGenericText + kLocked)},
         false},
        {"no lock reader", locked, DatabaseLockReader(), {error(kGenericText + kLocked)}, false},
        // A failing lock check leaves the error unexplained even after another message.
        {"foreign key, then a lock that cannot be read",
         engineError(kForeignKeyInsert + "\n" + kLocked, kForeignKeyInsertStatus + kLockedStatus, "23000"),
         failingLockReader(),
         {error(kForeignKeyText + "\nFK_FILHO_PAI\""),
          error(kGenericText + kForeignKeyInsert + "\n" + kLocked)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DatabaseErrorOutcome outcome = translateDatabaseError(*c.error, c.reader);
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

// upperCaseAscii changes only a–z, so "açúcar" becomes "AçúCAR" and "Ñ" and "é" stay.
TEST(DatabaseErrorMessagesTest, OnlyAsciiLettersAreUpperCasedForTheKeywords) {
    EXPECT_EQ(upperCaseAscii(QStringLiteral("açúcar fk_x Ñ é")), QStringLiteral("AçúCAR FK_X Ñ é"));
    // The lock message written entirely in capitals no longer matches the words with their
    // lower-case accented letters, so no lock check runs.
    int lockReads = 0;
    // Fully upper-cased, the accented letters differ from the lower-case ones of the expected
    // wording, so the text no longer matches.
    const QString shouted = QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!");
    const QString text = QStringLiteral("exception 1\n-E_BLOQ\n-") + shouted;
    // Same exception name as the lock exception; only the message differs.
    const auto raised = engineError(text, raisedStatus(1, QStringLiteral("E_BLOQ"), shouted, {}), "HY000");
    const DatabaseErrorOutcome outcome = translateDatabaseError(*raised, lockReader("S", &lockReads));
    EXPECT_EQ(lockReads, 0);
    ASSERT_EQ(outcome.messages.size(), 1);
    EXPECT_EQ(outcome.messages[0].text, kGenericText + text);
}

TEST(DatabaseErrorMessagesTest, DeadlockEndsTheProgramAfterTheOtherCasesHaveSpoken) {
    // A deadlock whose text and status also carry a foreign-key violation.
    const QString text =
        kDeadlock + QStringLiteral("\n-violation of FOREIGN KEY constraint \"FK_LOG\" on table \"LOG\"");
    const auto both = engineError(
        text,
        kDeadlockStatus +
            QList<EngineCondition>{{isc_foreign_key, {QStringLiteral("FK_LOG"), QStringLiteral("LOG")}}},
        "40001");
    RecordingMessageSink sink;
    // Unlike translateDatabaseError, this also hands the messages to the sink, and it returns the
    // same outcome flags.
    const DatabaseErrorOutcome outcome = showDatabaseError(*both, lockReader("S"), sink);
    EXPECT_TRUE(outcome.endProgram);
    EXPECT_TRUE(outcome.handled);
    // Two messages reach the sink: first the deadlock warning with the full text, then the
    // foreign-key message. endProgram stays set.
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(sink.shown[0].text, kDeadlockText + text);
    EXPECT_EQ(sink.shown[1].text, kForeignKeyText + "\nFK_LOG\"");
}

// The situations the engine itself reports, raised against a real database: each is recognised by
// its code (or the exception by its name) and shown with the same words as the synthetic cases.
TEST(DatabaseErrorMessagesTest, RealEngineErrorsAreRecognisedByTheirCodes) {
    // The script's SET TERM lines let the trigger body keep its own semicolons.
    test::TestDatabase database(QStringLiteral(R"sql(
CREATE TABLE PAI (ID INTEGER NOT NULL, NOME VARCHAR(20) NOT NULL, VALOR DOUBLE PRECISION,
    CONSTRAINT PK_PAI PRIMARY KEY (ID));
CREATE TABLE FILHO (ID INTEGER NOT NULL, PAI INTEGER,
    CONSTRAINT PK_FILHO PRIMARY KEY (ID),
    CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) REFERENCES PAI (ID));
CREATE EXCEPTION VALOR_MENOR_ANULADO 'Valor menor que o anulado';
SET TERM ^ ;
CREATE TRIGGER TG_PAI_BU FOR PAI BEFORE UPDATE AS
BEGIN
  IF (NEW.VALOR < 0) THEN EXCEPTION VALOR_MENOR_ANULADO;
END^
SET TERM ; ^
INSERT INTO PAI VALUES (1, 'Receita', 10);
)sql"));
    struct Case {
        const char* label;
        const char* statement;
        // The first status code of the real error, checked before the translation so that a change
        // in the engine's reporting shows here.
        qint64 primaryCode;
        QList<Kind> kinds;
        QString message;  // "{N}" stands for the number of the transaction in the way
        MessageIcon icon;
    };
    const QList<Case> cases{
        {"foreign key",
         "INSERT INTO FILHO VALUES (1, 2)",
         isc_foreign_key,
         {Kind::ForeignKey},
         kForeignKeyText + "\nFK_FILHO_PAI\"",
         MessageIcon::Error},
        {"primary key",
         "INSERT INTO PAI VALUES (1, 'Outra', 0)",
         isc_unique_key_violation,
         {Kind::DuplicateKey},
         kPrimaryKeyText + "VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_PAI\" ON TABLE \"PAI\"\n"
                           "-PROBLEMATIC KEY VALUE IS (\"ID\" = 1)",
         MessageIcon::Error},
        {"not null",
         "INSERT INTO PAI (ID) VALUES (2)",
         isc_not_valid,
         {},
         kGenericText + "validation error for column \"PAI\".\"NOME\", value \"*** null ***\"",
         MessageIcon::Error},
        {"exception of a trigger",
         "UPDATE PAI SET VALOR = -1 WHERE ID = 1",
         isc_except,
         {Kind::AnnulledValue},
         kAnnulmentText +
             "\nVALOR_MENOR_ANULADO\n-Valor menor que o anulado\n-At trigger 'TG_PAI_BU' line: 3, "
             "col: 27",
         MessageIcon::Error},
        {"column unknown",
         "SELECT NAOEXISTE FROM PAI",
         isc_dsql_error,
         {Kind::UnknownColumn},
         kColumnText + "DYNAMIC SQL ERROR\n-SQL ERROR CODE = -206\n-COLUMN UNKNOWN\n-NAOEXISTE\n-AT LINE 1, "
                       "COLUMN 8",
         MessageIcon::Error},
        // The block changes the row, then changes it again in a transaction of its own, which
        // conflicts with the block's.
        {"update conflict",
         "EXECUTE BLOCK AS BEGIN UPDATE PAI SET NOME = 'A' WHERE ID = 1; "
         "IN AUTONOMOUS TRANSACTION DO UPDATE PAI SET NOME = 'B' WHERE ID = 1; END",
         isc_deadlock,
         {Kind::Conflict},
         kDeadlockText +
             "deadlock\n-update conflicts with concurrent update\n-concurrent transaction number is "
             "{N}\n-At block line: 1, col: 93",
         MessageIcon::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            // Every statement must throw a db::DbError; reaching the next line fails the case.
            database.connection().query(QString::fromLatin1(c.statement));
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& failure) {
            EXPECT_EQ(failure.primaryCode(), c.primaryCode);
            EXPECT_EQ(databaseErrorKinds(failure), c.kinds);
            const DatabaseErrorOutcome outcome = translateDatabaseError(failure, lockReader("S"));
            ASSERT_EQ(outcome.messages.size(), 1);
            QString expected = c.message;
            // Only the update-conflict message holds {N}. Elsewhere the replacement finds nothing,
            // and value(0) gives an empty string when the condition is absent.
            expected.replace(QStringLiteral("{N}"), failure.argumentsOf(isc_concurrent_transaction).value(0));
            EXPECT_EQ(outcome.messages[0].text.toStdString(), expected.toStdString());
            EXPECT_EQ(outcome.messages[0].icon, c.icon);
            // Only a Conflict ends the program.
            EXPECT_EQ(outcome.endProgram, c.kinds == QList<Kind>{Kind::Conflict});
        }
    }
}

// A required field left empty fails the post with an error of its own kind, which names the
// field and which the database error messages turn into "Campo de Preencimento Obrigatório".
TEST(DatasetRequiredField, PostErrorIsRecognisedByTheDatabaseErrorMessages) {
    // CODTIPO is declared with a third argument of true and TIPO without one. Only TIPO is set
    // below, and the post fails naming CODTIPO.
    dataset::Dataset dataset({dataset::FieldDef::text(QStringLiteral("CODTIPO"), 5, true),
                              dataset::FieldDef::text(QStringLiteral("TIPO"), 1)});
    dataset.createDataset();
    ASSERT_TRUE(dataset.append());
    dataset.setValue(QStringLiteral("TIPO"), QStringLiteral("R"));
    try {
        // The post must throw RequiredFieldMissing, not a database error, since this dataset has
        // no connection behind it.
        dataset.post();
        FAIL() << "posted without a required field";
    } catch (const dataset::RequiredFieldMissing& error) {
        EXPECT_EQ(error.field(), QStringLiteral("CODTIPO"));
        EXPECT_EQ(error.message(), QStringLiteral("O campo 'CODTIPO' deve ser preenchido."));
        EXPECT_EQ(databaseErrorKinds(error), QList<DatabaseErrorKind>{DatabaseErrorKind::RequiredField});
        // An empty reader is enough here, because a required field never leads to a lock check.
        const DatabaseErrorOutcome outcome = translateDatabaseError(error, {});
        ASSERT_EQ(outcome.messages.size(), 1);
        EXPECT_EQ(
            outcome.messages[0].text,
            QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor"));
        // This error is handled, so it does not get the generic prefix.
        EXPECT_TRUE(outcome.handled);
    }
    EXPECT_EQ(dataset.state(), dataset::Dataset::State::Insert);  // the record stays for the user to correct
}

}  // namespace
}  // namespace lrf
