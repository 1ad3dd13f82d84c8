#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>

#include "ChildProcess.h"
#include "TempDir.h"
#include "cli/SampleInstallation.h"
#include "config/Settings.h"
#include "db/Database.h"
#include "exercise/DataModule.h"

namespace lrf::cli {
namespace {

// The Firebird server that scripts/server starts: Debian's, on loopback.
const QString kServer = QStringLiteral("127.0.0.1");
constexpr quint16 kServerPort = 3050;

bool serverAnswers() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kServerPort);
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

// A temporary directory that the server's own account can reach (a temporary directory is
// its owner's alone).
class ServerReachableDir : public test::TempDir {
public:
    ServerReachableDir() {
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
    }
};

struct GenerateRun {
    int exitCode = -1;
    QString errors;
    QByteArray document;  // empty when no document was written
};

QStringList generateArguments(const SampleInstallation& installation, int entity, int bimester,
                              const QString& out) {
    return {QStringLiteral("generate"), QStringLiteral("--ini"), installation.iniFile,
            QStringLiteral("--entity"), QString::number(entity), QStringLiteral("--bimester"),
            QString::number(bimester),  QStringLiteral("--out"), out};
}

// Waits for `lrf generate` to end and collects what it left in out.
GenerateRun finished(QProcess& lrf, const QString& out) {
    GenerateRun run;
    const bool ended = lrf.waitForFinished(60'000);
    if (!ended) {
        lrf.kill();
        lrf.waitForFinished();
    }
    run.exitCode = ended && lrf.exitStatus() == QProcess::NormalExit ? lrf.exitCode() : -1;
    run.errors = QString::fromUtf8(lrf.readAllStandardError());
    if (!ended)
        run.errors += QStringLiteral("\n(still running after a minute: killed)");
    QFile document(QDir(out).filePath(QStringLiteral("lrfcapturacontas.xml")));
    if (document.open(QIODevice::ReadOnly))
        run.document = document.readAll();
    return run;
}

void startGenerate(QProcess& lrf, const SampleInstallation& installation, int entity, int bimester,
                   const QString& out) {
    QDir().mkpath(out);
    lrf.start(test::builtProgram(QStringLiteral("lrf")),
              generateArguments(installation, entity, bimester, out));
}

GenerateRun generate(const SampleInstallation& installation, int entity, int bimester, const QString& out) {
    QProcess lrf;
    startGenerate(lrf, installation, entity, bimester, out);
    return finished(lrf, out);
}

// Waits until the process is attached to the connection's database (the monitoring tables show
// the user's own attachments), at most 30 seconds.
bool waitForAttachment(db::Connection& connection, qint64 pid) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30'000) {
        const db::Result result = connection.query(
            QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = ?"), {pid});
        if (result.rows.at(0).at(0).toInt() > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Sample installations whose databases live on the server. Developers without a server skip
// these tests; CI (scripts/test sets LRF_REQUIRE_SERVER=1) starts one and fails without it.
class ServerInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        if (serverAnswers())
            return;
        if (qEnvironmentVariable("LRF_REQUIRE_SERVER") == QStringLiteral("1"))
            FAIL() << "no Firebird server answers on 127.0.0.1:3050 (scripts/server start)";
        GTEST_SKIP() << "no Firebird server answers on 127.0.0.1:3050; start one with scripts/server start";
    }

    SampleInstallation sample(const QString& name, const QString& server, int scale = 1) const {
        return createSampleInstallation({temp_.file(name), 2009, scale, server});
    }
    QString folder(const QString& name) const { return temp_.file(name); }

private:
    ServerReachableDir temp_;
};

TEST_F(ServerInstallation, SampleNamesTheServerAndItsDatabasesOpenThroughIt) {
    const SampleInstallation installation = sample(QStringLiteral("vorn"), kServer);
    const QString base = folder(QStringLiteral("vorn"));

    const config::Settings settings(installation.iniFile);
    EXPECT_EQ(settings.server(), kServer);
    EXPECT_EQ(settings.serverSystem(), QStringLiteral("LINUX"));
    EXPECT_EQ(installation.currentDatabase, kServer + u':' + base + QStringLiteral("/ARQ2009/VORN2009.FDB"));
    EXPECT_EQ(installation.previousDatabase, kServer + u':' + base + QStringLiteral("/ARQ2008/VORN2008.FDB"));
    EXPECT_EQ(installation.dataDirectory, base + QStringLiteral("/ARQ2009/"));
    EXPECT_EQ(installation.tableDefinitions, base + QStringLiteral("/TABDEF/"));
    EXPECT_TRUE(QFile::exists(installation.tableDefinitions + QStringLiteral("ID_KARVO2009.XML")));

    exercise::DataModule dataModule(settings);
    dataModule.openCurrent();
    dataModule.openPrevious();
    const QString protocol = QStringLiteral(
        "select mon$remote_protocol as protocol, (select mexer from cadcli) as mexer from mon$attachments "
        "where mon$attachment_id = current_connection");
    for (auto* dataset : {&dataModule.auxiliaryQuery(), &dataModule.previousQuery()}) {
        dataset->openQuery(protocol);
        EXPECT_EQ(dataset->asText(QStringLiteral("PROTOCOL")).trimmed(), QStringLiteral("TCPv4"))
            << dataset->name().toStdString();
    }
    EXPECT_EQ(dataModule.previousQuery().asText(QStringLiteral("MEXER")), QStringLiteral("2008"));
}

// A folder that only its owner may enter: the server's account cannot create the databases
// there, and the failed attempt leaves nothing behind for a second one to stumble on.
TEST_F(ServerInstallation, FolderTheServerCannotReachIsRefusedAndLeavesNothing) {
    const QString closed = folder(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(closed));
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    try {
        createSampleInstallation({closed + QStringLiteral("/vorn"), 2009, 1, kServer});
        ADD_FAILURE() << "created in a folder the server cannot enter";
    } catch (const Error& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Não foi possível criar a base de dados.\nBanco de dados \"%1:%2/vorn/ARQ2009/"
                           "VORN2009.FDB\": a conta do servidor do banco de dados não tem permissão para "
                           "criar o arquivo nesta pasta ou para entrar nela.")
                .arg(kServer, closed));
    }
    EXPECT_EQ(QDir(closed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// The same figures, whichever engine serves them.
TEST_F(ServerInstallation, DocumentIsByteForByteTheEmbeddedOne) {
    const SampleInstallation local = sample(QStringLiteral("local"), {});
    const SampleInstallation server = sample(QStringLiteral("server"), kServer);
    for (const auto& [entity, bimester] : {std::pair{1, 2}, std::pair{0, 6}}) {
        SCOPED_TRACE(testing::Message() << "entity " << entity << ", bimester " << bimester);
        const QString suffix = QStringLiteral("-%1-%2").arg(entity).arg(bimester);
        const GenerateRun embedded =
            generate(local, entity, bimester, folder(QStringLiteral("embedded") + suffix));
        const GenerateRun served =
            generate(server, entity, bimester, folder(QStringLiteral("served") + suffix));
        ASSERT_EQ(embedded.exitCode, 0) << embedded.errors.toStdString();
        ASSERT_EQ(served.exitCode, 0) << served.errors.toStdString();
        EXPECT_GT(served.document.size(), 10'000);
        EXPECT_TRUE(served.document == embedded.document);
    }
}

// Several workstations on one exercise database: what the server installation is for.
TEST_F(ServerInstallation, TwoRunsAtOnceOnOneDatabaseBothWriteTheSameDocument) {
    const SampleInstallation local = sample(QStringLiteral("local"), {});
    const SampleInstallation server = sample(QStringLiteral("server"), kServer);
    QProcess first;
    QProcess second;
    startGenerate(first, server, 1, 2, folder(QStringLiteral("first")));
    startGenerate(second, server, 1, 2, folder(QStringLiteral("second")));
    const GenerateRun one = finished(first, folder(QStringLiteral("first")));
    const GenerateRun other = finished(second, folder(QStringLiteral("second")));
    const GenerateRun embedded = generate(local, 1, 2, folder(QStringLiteral("embedded")));

    ASSERT_EQ(one.exitCode, 0) << one.errors.toStdString();
    ASSERT_EQ(other.exitCode, 0) << other.errors.toStdString();
    EXPECT_FALSE(one.document.isEmpty());
    EXPECT_TRUE(one.document == other.document);
    EXPECT_TRUE(one.document == embedded.document);
}

// The server drops the run's attachments while the run reads figures (an administrator's
// disconnect, a server restart): the run ends with "ERRO: " and leaves no document behind. Only
// the attachments of that run's process are cut, so other tests on the server go on.
TEST_F(ServerInstallation, ServerGoingAwayMidRunGivesErroAndNoFile) {
    const SampleInstallation server = sample(QStringLiteral("server"), kServer, 20);
    db::Connection administration(QStringLiteral("libfbclient.so.2"));
    db::ConnectionSettings parameters;
    parameters.database = server.currentDatabase;
    const config::Settings settings(server.iniFile);
    parameters.user = settings.databaseUser();
    parameters.password = settings.databasePassword();
    administration.open(parameters);

    const QString out = folder(QStringLiteral("out"));
    QProcess lrf;
    startGenerate(lrf, server, 0, 6, out);
    ASSERT_TRUE(lrf.waitForStarted());
    // The exercise attached (the monitoring tables show this database's attachments), then the
    // run owns the termination signals from its start to its end (the client library holds them
    // for a moment while it attaches).
    ASSERT_TRUE(waitForAttachment(administration, lrf.processId()))
        << lrf.readAllStandardError().toStdString();
    ASSERT_TRUE(test::waitUntilCatching(lrf.processId(), SIGTERM))
        << lrf.readAllStandardError().toStdString();
    const int cut =
        administration.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = ? "
                                              "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                               {lrf.processId()});
    const GenerateRun run = finished(lrf, out);

    EXPECT_GE(cut, 1) << "the run's attachment was there to cut";
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("ERRO: "))) << run.errors.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "no document, no temporary file";
}

}  // namespace
}  // namespace lrf::cli
