#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <optional>

#include "TempDir.h"
#include "TestDatabase.h"
#include "Unprivileged.h"
#include "common/Error.h"
#include "db/Database.h"
#include "db/SharedAccessGuard.h"
#include "exercise/DatabaseErrorMessages.h"

namespace lrf {
namespace {

// The line a user reads under "Erro ao Conectar com a Base de Dados!" for the file, from the
// engine's own failure to open it.
QString failureLine(const QString& path) {
    db::Connection connection(test::testClientLibrary());
    try {
        connection.open(test::testConnectionSettings(path));
    } catch (const Error& error) {
        return databaseOpenFailureLine(error, path);
    }
    ADD_FAILURE() << "opened " << path.toStdString();
    return {};
}

QString line(const QString& path, const QString& cause) {
    return QStringLiteral("Banco de dados \"%1\": %2.").arg(path, cause);
}

// This process's account as the system names it.
QString accountName() {
    return QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
}

const QString kNotADatabase = QStringLiteral("o arquivo não é um banco de dados do Firebird");

TEST(DatabaseOpenFailureTest, NamesTheFileAndWhyTheEngineCouldNotOpenIt) {
    test::TempDir dir;
    struct Case {
        const char* what;
        QString name;
        std::optional<QByteArray> bytes;  // none: no file at all
        QString cause;
    };
    const QList<Case> cases = {
        {"missing", QStringLiteral("VORN2009.FDB"), std::nullopt, QStringLiteral("o arquivo não existe")},
        {"in a missing folder", QStringLiteral("ARQ2031/VORN2031.FDB"), std::nullopt,
         QStringLiteral("o arquivo não existe")},
        {"a text, not a database", QStringLiteral("texto.fdb"), QByteArray(20000, 'x'), kNotADatabase},
        {"empty", QStringLiteral("vazio.fdb"), QByteArray(), kNotADatabase},
        {"shorter than a page", QStringLiteral("curto.fdb"), QByteArray(100, '\0'), kNotADatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.bytes ? dir.write(c.name, *c.bytes) : dir.file(c.name);
        EXPECT_EQ(failureLine(path), line(path, c.cause));
    }
}

const QString kInUse = QStringLiteral(
    "o banco de dados está em uso por %1. Feche-o e tente de novo; para que vários programas e usuários "
    "trabalhem ao mesmo tempo na mesma base, use uma instalação em servidor");

// A program of another account keeps its locks in another folder: the two may not share the file,
// and the second is told so, whichever comes first.
TEST(DatabaseOpenFailureTest, AProgramOfAnotherAccountOnTheFileRefusesTheSecond) {
    test::TestDatabase database;
    const QString path = database.path();
    database.connection().close();
    {
        db::detail::SharedAccessGuard otherAccount;
        otherAccount.take(path, QStringLiteral("/tmp/lrf-firebird-4242/lock"));
        EXPECT_EQ(failureLine(path), line(path, kInUse.arg(QStringLiteral("outro programa"))));
    }
    // Gone the other, the file opens; and then the other is the one refused.
    database.connection().open(database.settings());
    db::detail::SharedAccessGuard otherAccount;
    EXPECT_THROW(otherAccount.take(path, QStringLiteral("/tmp/lrf-firebird-4242/lock")), db::DatabaseInUse);
}

// A tool that keeps the engine's defaults opens the file exclusively: the engine refuses the
// program, and the line names the tool from the lock the system shows on the file.
TEST(DatabaseOpenFailureTest, AToolHoldingTheFileExclusivelyIsNamed) {
    test::TestDatabase database;
    const QString path = database.path();
    database.connection().close();
    QProcessEnvironment defaults = QProcessEnvironment::systemEnvironment();
    defaults.remove(QStringLiteral("FIREBIRD"));
    defaults.remove(QStringLiteral("FIREBIRD_LOCK"));
    QProcess isql;
    isql.setProcessEnvironment(defaults);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    ASSERT_TRUE(isql.waitForStarted());
    isql.write("SELECT 'ABERTO' FROM RDB$DATABASE;\n");
    QByteArray said;
    while (!said.contains("ABERTO") && isql.waitForReadyRead(60000))
        said += isql.readAll();
    ASSERT_TRUE(said.contains("ABERTO")) << said.toStdString();

    const QString who = QStringLiteral("outro programa: isql-fb (processo %1, conta %2)")
                            .arg(isql.processId())
                            .arg(accountName());
    EXPECT_EQ(failureLine(path), line(path, kInUse.arg(who)));
    isql.closeWriteChannel();
    EXPECT_TRUE(isql.waitForFinished(60000));
}

// What this account may not open (tried without root, which may open anything).
TEST(DatabaseOpenFailureTest, AFileOrFolderClosedToThisAccountIsSaidSo) {
    if (test::reranUnprivileged())
        return;
    test::TestDatabase database;
    const QString path = database.path();
    database.connection().close();
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(database.dir().path());

    ASSERT_EQ(::chmod(file.constData(), 0), 0);
    EXPECT_EQ(
        failureLine(path),
        line(path,
             QStringLiteral("esta conta (%1) não tem permissão para abrir o arquivo").arg(accountName())));
    ASSERT_EQ(::chmod(file.constData(), 0600), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0), 0);
    EXPECT_EQ(failureLine(path),
              line(path, QStringLiteral("esta conta (%1) não tem permissão para entrar na pasta \"%2\"")
                             .arg(accountName(), database.dir().path())));
    ::chmod(folder.constData(), 0700);
}

}  // namespace
}  // namespace lrf
