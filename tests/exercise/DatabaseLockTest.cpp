/*
 * Checks how an error raised by the database's maintenance-lock exception is explained to the
 * user. Each case builds a fresh installation whose database defines the exception and holds at
 * most one CADCLI row. It opens a data module and provokes the exception through it. Then it reads
 * the lock with readDatabaseLock and translates the captured error with databaseLockReader. Only a
 * BLOQBANCO of exactly "S" puts the holder's name and message before the engine's text; any other
 * value, or no row, shows the engine's text alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestInstallation.h"
#include "config/Settings.h"
#include "db/Database.h"
#include "exercise/DataModule.h"
#include "exercise/DatabaseErrorMessages.h"
#include "exercise/DatabaseLock.h"

namespace lrf {
namespace {

// The host database stops a statement during maintenance with an exception of its own, whose
// message says so.
const QString kLockException =
    QStringLiteral("CREATE EXCEPTION E_BLOQUEIO 'Operação não permitida, banco de dados bloqueado!';\n");
// Column 24 is where EXCEPTION starts in the block that lockedError runs: "EXECUTE " takes 8
// characters, "BLOCK " 6, "AS " 3 and "BEGIN " 6, so 23 in all.
const QString kLockedError = QStringLiteral(
    "exception 1\n-E_BLOQUEIO\n-Operação não permitida, banco de dados bloqueado!\n-At block line: 1, col: "
    "24");

// The error the engine reports when the exception stops a statement of the data module.
db::DbError lockedError(exercise::DataModule& dataModule) {
    try {
        dataModule.connection().execute(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_BLOQUEIO; END"));
    } catch (const db::DbError& error) {
        return error;
    }
    // Reached only if the statement succeeded, so a missing exception fails the test instead of
    // returning some unrelated error.
    throw std::logic_error("the lock exception was not raised");
}

// Fixed CGC and MEXER; the three-argument arg fills %1 to %3 in one pass, so a percent sign inside
// a value is not expanded again.
QString clientRecord(const QString& bloqBanco, const QString& bloqNome, const QString& bloqMsg) {
    return QStringLiteral(
               "INSERT INTO CADCLI (CGC, MEXER, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES "
               "('12.345.678/0001-90', '2009', '%1', '%2', '%3');\n")
        .arg(bloqBanco, bloqNome, bloqMsg);
}

TEST(DatabaseLockTest, ReadsTheLockOfTheClientRecordOverItsOwnConnection) {
    struct Case {
        const char* what;
        QString rows;
        DatabaseLockRecord expected;
        QString shown;
    };
    const QList<Case> cases = {
        {"locked",
         clientRecord(QStringLiteral("S"), QStringLiteral("Ana Luísa"),
                      QStringLiteral("Cópia de segurança até 14h")),
         {QStringLiteral("S"), QStringLiteral("Ana Luísa"), QStringLiteral("Cópia de segurança até 14h")},
         QStringLiteral(
             "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
             "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: Ana Luísa\rMensagem do "
             "usuário: Cópia de segurança até 14h\r\rErro:") +
             kLockedError},
        {"not locked",
         clientRecord(QStringLiteral("N"), QStringLiteral("Ana"), QStringLiteral("Liberado")),
         {QStringLiteral("N"), QStringLiteral("Ana"), QStringLiteral("Liberado")},
         kLockedError},
        {"lowercase s is no lock",
         clientRecord(QStringLiteral("s"), QStringLiteral("Ana"), QString()),
         {QStringLiteral("s"), QStringLiteral("Ana"), QString()},
         kLockedError},
        {"no client record", QString(), {}, kLockedError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate installation per case keeps one case's client row out of the next.
        const test::TestInstallation installation(kLockException + c.rows);
        // The data module keeps its own attachment open meanwhile, as it does while a window works.
        const auto dataModule = installation.openDataModule();
        const db::DbError locked = lockedError(*dataModule);
        // Stops the case when the captured error differs, since every expected text below ends
        // with this message.
        ASSERT_EQ(locked.message(), kLockedError);

        // The data module's attachment is still open here, so this shows the reader works over its
        // own connection.
        const DatabaseLockRecord lock = exercise::readDatabaseLock(installation.settings());
        EXPECT_EQ(lock.bloqBanco, c.expected.bloqBanco);
        EXPECT_EQ(lock.bloqNome, c.expected.bloqNome);
        EXPECT_EQ(lock.bloqMsg, c.expected.bloqMsg);

        const DatabaseErrorOutcome outcome =
            translateDatabaseError(locked, exercise::databaseLockReader(installation.settings()));
        ASSERT_EQ(outcome.messages.size(), 1);
        EXPECT_EQ(outcome.messages.first(), (Message{QStringLiteral("Erro"), c.shown, MessageIcon::Error,
                                                     MessageButtons::Ok, Answer::Ok}));
        // Counted as handled even when nothing is locked; the data module stays open and without a
        // pending transaction.
        EXPECT_TRUE(outcome.handled);
        EXPECT_TRUE(dataModule->isCurrentOpen());
        EXPECT_FALSE(dataModule->connection().inTransaction());
    }
}

TEST(DatabaseLockTest, ALockCheckThatCannotConnectLeavesTheErrorUnexplained) {
    const test::TestInstallation installation(
        kLockException + clientRecord(QStringLiteral("S"), QStringLiteral("Ana"), QString()));
    // The data module returned here is destroyed at the end of this statement; only the captured
    // error is kept.
    const db::DbError locked = lockedError(*installation.openDataModule());
    // The configuration now names an exercise whose database does not exist.
    installation.writeFile(installation.iniPath(),
                           QStringLiteral("[VORN]\r\nAno=2031\r\nCaminho_Base_Dados=%1\r\n")
                               .arg(installation.directory())
                               .toUtf8());

    // The reader's Error does not escape translateDatabaseError, which instead leaves the outcome
    // unhandled with the generic "Ocorreram Problemas..." prefix.
    EXPECT_THROW(exercise::readDatabaseLock(installation.settings()), Error);
    const DatabaseErrorOutcome outcome =
        translateDatabaseError(locked, exercise::databaseLockReader(installation.settings()));
    EXPECT_FALSE(outcome.handled);
    EXPECT_EQ(outcome.messages, (QList<Message>{{QStringLiteral("Erro"),
                                                 QStringLiteral("Ocorreram Problemas...\r") + kLockedError,
                                                 MessageIcon::Error, MessageButtons::Ok, Answer::Ok}}));
}

}  // namespace
}  // namespace lrf
