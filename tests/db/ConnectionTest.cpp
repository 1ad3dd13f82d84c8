/*
 * Runs Connection against real Firebird databases made by TestDatabase. It checks how each column
 * type is read and each parameter type bound, that text is stored one Latin-1 byte per character,
 * and how explicit transactions differ from the autocommit each statement otherwise gets. It also
 * checks what DbError carries for engine failures and for the layer's own refusals. Further tests
 * cover scripts with SET TERM and procedures, the statement counter, and loading a missing client
 * library. isqlOutput runs an outside client on the same file, which needs the test's own
 * attachment closed first.
 */
#include <gtest/gtest.h>

#include <ibase.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <functional>

#include "TempDir.h"
#include "TestDatabase.h"
#include "db/Database.h"

namespace lrf::db {
namespace {

using test::TestDatabase;

// One column of each kind the layer maps; ID is the only NOT NULL column, which the nullable
// checks of the first test rely on.
const char* const kTypesSchema = R"sql(
CREATE TABLE SAMPLE_TYPES (
    ID INTEGER NOT NULL PRIMARY KEY,
    SMALL_N SMALLINT,
    BIG_N BIGINT,
    REAL_N DOUBLE PRECISION,
    MONEY NUMERIC(15,2),
    RATE NUMERIC(4,1),
    CODE CHAR(6),
    NAME VARCHAR(30),
    ENTRY_DATE DATE,
    ENTRY_STAMP TIMESTAMP,
    ENTRY_TIME TIME,
    NOTES BLOB SUB_TYPE 1,
    PICTURE BLOB SUB_TYPE 0,
    FLAG BOOLEAN
);
)sql";

// One column of the first test. width is non-zero only for CHAR and VARCHAR and scale only for
// NUMERIC; value is the first row's reading with its exact Qt type.
struct ExpectedColumn {
    const char* name;
    ColumnType type;
    int width;
    int scale;
    QVariant value;
};

// Each value is compared with its type: an INTEGER must come back as qint32, not qint64.
void expectValue(const QVariant& actual, const QVariant& expected, const char* column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(actual.metaType(), expected.metaType());
    EXPECT_EQ(actual, expected);
}

// Runs the isql-fb client on the test database file with the script as its standard input, encoded
// as Latin-1. Closing the write channel ends that input so isql finishes, within a two-minute
// limit. Standard output and error are returned together, so a failure shows both.
QString isqlOutput(const TestDatabase& database, const QString& input) {
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("QTRVORN8"),
                QStringLiteral("-password"), QStringLiteral("mlqz"), database.path()});
    EXPECT_TRUE(isql.waitForStarted());
    isql.write(input.toLatin1());
    isql.closeWriteChannel();
    EXPECT_TRUE(isql.waitForFinished(120000));
    return QString::fromLatin1(isql.readAllStandardOutput() + isql.readAllStandardError());
}

// table is pasted after FROM, so callers may add a WHERE clause to it. The single COUNT(*) value
// is read as a 64-bit integer and narrowed to int.
int countRows(Connection& connection, const QString& table) {
    const Result result = connection.query(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return static_cast<int>(result.rows.at(0).at(0).toLongLong());
}

TEST(ConnectionTest, ReadsEveryColumnTypeAndNull) {
    TestDatabase database(QString::fromUtf8(kTypesSchema) + QStringLiteral(R"sql(
INSERT INTO SAMPLE_TYPES VALUES (1, -7, 9000000000, 2.5, 1234567.89, 12.5, 'AB', 'Ação', '2009-02-28',
    '2009-10-18 00:30:15', '13:45:01.250', 'Relatório' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'final',
    x'00FF10', TRUE);
INSERT INTO SAMPLE_TYPES (ID) VALUES (2);
)sql"));

    const Result result = database.connection().query(QStringLiteral(
        "SELECT SMALL_N, BIG_N, REAL_N, MONEY, RATE, CODE, NAME, ENTRY_DATE, ENTRY_STAMP, ENTRY_TIME, NOTES,"
        " PICTURE, FLAG, ID AS KEY_ALIAS FROM SAMPLE_TYPES ORDER BY ID"));

    // In SELECT order. SMALLINT reads as Integer/qint32 and BIGINT as BigInt/qint64, and both
    // NUMERIC columns read as doubles with their scale kept on the column. CHAR(6) comes back
    // padded with spaces to its width, while VARCHAR does not. TIMESTAMP is a UTC QDateTime, TIME
    // keeps its milliseconds and the text blob keeps its CR LF.
    const ExpectedColumn expected[] = {
        {"SMALL_N", ColumnType::Integer, 0, 0, QVariant::fromValue<qint32>(-7)},
        {"BIG_N", ColumnType::BigInt, 0, 0, QVariant::fromValue<qint64>(9000000000LL)},
        {"REAL_N", ColumnType::Double, 0, 0, 2.5},
        {"MONEY", ColumnType::Numeric, 0, 2, 1234567.89},
        {"RATE", ColumnType::Numeric, 0, 1, 12.5},
        {"CODE", ColumnType::Text, 6, 0, QStringLiteral("AB    ")},
        {"NAME", ColumnType::Text, 30, 0, QStringLiteral("Ação")},
        {"ENTRY_DATE", ColumnType::Date, 0, 0, QDate(2009, 2, 28)},
        {"ENTRY_STAMP", ColumnType::Timestamp, 0, 0,
         QDateTime(QDate(2009, 10, 18), QTime(0, 30, 15), Qt::UTC)},
        {"ENTRY_TIME", ColumnType::Time, 0, 0, QTime(13, 45, 1, 250)},
        {"NOTES", ColumnType::TextBlob, 0, 0, QStringLiteral("Relatório\r\nfinal")},
        {"PICTURE", ColumnType::Blob, 0, 0, QByteArray("\x00\xff\x10", 3)},
        {"FLAG", ColumnType::Boolean, 0, 0, true},
        {"KEY_ALIAS", ColumnType::Integer, 0, 0, QVariant::fromValue<qint32>(1)},
    };
    ASSERT_EQ(result.columns.size(), std::size(expected));
    ASSERT_EQ(result.rows.size(), 2);
    for (qsizetype i = 0; i < result.columns.size(); ++i) {
        const Column& column = result.columns.at(i);
        const ExpectedColumn& want = expected[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(column.name, QString::fromLatin1(want.name));
        EXPECT_EQ(column.type, want.type);
        EXPECT_EQ(column.width, want.width);
        EXPECT_EQ(column.scale, want.scale);
        expectValue(result.rows.at(0).at(i), want.value, want.name);
        // The second row holds only its key: every other column reads as null.
        if (want.name != std::string("KEY_ALIAS")) {
            EXPECT_FALSE(result.rows.at(1).at(i).isValid());
        }
    }
    EXPECT_FALSE(result.columns.last().nullable);
    EXPECT_TRUE(result.columns.first().nullable);
    // "money" finds MONEY at position 3, so the lookup ignores case.
    EXPECT_EQ(result.columnIndex(QStringLiteral("money")), 3);
    EXPECT_EQ(result.columnIndex(QStringLiteral("ID")), -1);  // the alias names the column
}

TEST(ConnectionTest, BindsParametersOfEveryKindAndReadsThemBack) {
    TestDatabase database(QString::fromUtf8(kTypesSchema));
    Connection& connection = database.connection();
    // 100000 bytes filled from i*7 truncated to char, a varying pattern, so every segment carries
    // different bytes.
    QByteArray picture(100000, '\0');  // larger than one blob segment
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 7);
    // 4000 copies of an 11-character accented phrase, 44000 characters in all, sent as a text
    // blob.
    const QString notes = QStringLiteral("Observação ").repeated(4000);

    // One value per SAMPLE_TYPES column, in table order, each with the Qt type the layer has to
    // bind.
    const QVariantList values = {QVariant::fromValue<qint32>(1),
                                 QVariant::fromValue<qint32>(-300),
                                 QVariant::fromValue<qint64>(-9000000000LL),
                                 0.125,
                                 1234567.89,
                                 QVariant::fromValue<qint32>(3),  // an integer into NUMERIC(4,1)
                                 QStringLiteral("AB"),
                                 QStringLiteral("Conceição d'Ajuda"),
                                 QDate(2009, 12, 31),
                                 QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5, 678)),
                                 QTime(23, 59, 58, 100),
                                 notes,
                                 picture,
                                 false};
    const QString insert =
        QStringLiteral("INSERT INTO SAMPLE_TYPES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    EXPECT_EQ(connection.execute(insert, values), 1);
    // values.size() default QVariants, all invalid, which bind as NULL; only ID gets 2, so the row
    // still has a key.
    QVariantList nulls(values.size());
    nulls[0] = 2;
    EXPECT_EQ(connection.execute(insert, nulls), 1);

    // Each condition picks one row, the first by the accented name, so the reading covers both the
    // full row and the all-null one.
    const Result result =
        connection.query(QStringLiteral("SELECT * FROM SAMPLE_TYPES WHERE NAME = ? OR ID = ? ORDER BY ID"),
                         {QStringLiteral("Conceição d'Ajuda"), 2});
    ASSERT_EQ(result.rows.size(), 2);
    const Row& row = result.rows.at(0);
    expectValue(row.at(1), QVariant::fromValue<qint32>(-300), "SMALL_N");
    expectValue(row.at(2), QVariant::fromValue<qint64>(-9000000000LL), "BIG_N");
    expectValue(row.at(3), 0.125, "REAL_N");
    expectValue(row.at(4), 1234567.89, "MONEY");
    // The integer 3 bound into NUMERIC(4,1) reads back as the double 3.0.
    expectValue(row.at(5), 3.0, "RATE");
    expectValue(row.at(6), QStringLiteral("AB    "), "CODE");
    expectValue(row.at(7), QStringLiteral("Conceição d'Ajuda"), "NAME");
    expectValue(row.at(8), QDate(2009, 12, 31), "ENTRY_DATE");
    // Only the date and time parts are compared, because readings come back in UTC, as the first
    // test shows, while the bound value was built in local time.
    EXPECT_EQ(row.at(9).toDateTime().date(), QDate(2009, 1, 2));
    EXPECT_EQ(row.at(9).toDateTime().time(), QTime(3, 4, 5, 678));
    expectValue(row.at(10), QTime(23, 59, 58, 100), "ENTRY_TIME");
    expectValue(row.at(11), notes, "NOTES");
    expectValue(row.at(12), picture, "PICTURE");
    expectValue(row.at(13), false, "FLAG");
    // Starts at 1 to skip ID, the only column given a value in the second row.
    for (qsizetype i = 1; i < result.rows.at(1).size(); ++i)
        EXPECT_FALSE(result.rows.at(1).at(i).isValid()) << i;
}

TEST(ConnectionTest, StoresLatin1BytesForTextThroughParametersAndLiterals) {
    TestDatabase database(QStringLiteral("CREATE TABLE PLACES (ID INTEGER, NAME VARCHAR(20));"));
    Connection& connection = database.connection();
    const QString name = QStringLiteral("São João");
    // The same name goes in once as a bound parameter and once as a SQL literal, so both paths
    // must store the same bytes.
    connection.execute(QStringLiteral("INSERT INTO PLACES VALUES (1, ?)"), {name});
    connection.execute(QStringLiteral("INSERT INTO PLACES VALUES (2, 'São João')"));
    connection.execute(QStringLiteral("INSERT INTO PLACES VALUES (3, ?)"), {QStringLiteral("€ 5")});

    // OCTET_LENGTH counts stored bytes and ASCII_VAL of the second character gives its byte, so
    // the storage encoding shows directly.
    const Result result = connection.query(QStringLiteral(
        "SELECT NAME, OCTET_LENGTH(NAME), ASCII_VAL(SUBSTRING(NAME FROM 2 FOR 1)) FROM PLACES ORDER BY ID"));
    ASSERT_EQ(result.rows.size(), 3);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.rows.at(i).at(0).toString(), name);
        EXPECT_EQ(result.rows.at(i).at(1).toInt(), 8);     // one byte per character
        EXPECT_EQ(result.rows.at(i).at(2).toInt(), 0xE3);  // "ã" in Latin-1
    }
    // The Windows code page's euro sign is byte 0x80.
    EXPECT_EQ(result.rows.at(2).at(0).toString(), QStringLiteral("€ 5"));
    EXPECT_EQ(connection.query(QStringLiteral("SELECT ASCII_VAL(NAME) FROM PLACES WHERE ID = 3"))
                  .rows.at(0)
                  .at(0)
                  .toInt(),
              0x80);
    // The literal in the WHERE is encoded the same way, so it matches both rows.
    EXPECT_EQ(countRows(connection, QStringLiteral("PLACES WHERE NAME = 'São João'")), 2);

    // The same bytes as another client sees them.
    if (!QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty()) {
        connection.close();  // the embedded engine lets one process at a time open the file
        const QString output =
            isqlOutput(database, QStringLiteral("SET LIST ON;\nSELECT ID, OCTET_LENGTH(NAME) AS BYTES_USED, "
                                                "ASCII_VAL(SUBSTRING(NAME FROM 2 FOR 1)) "
                                                "AS SECOND_BYTE FROM PLACES WHERE ID < 3 ORDER BY ID;\n"));
        // SET LIST ON prints each column as its name followed by its value. So the pattern matches
        // once per row: 8 bytes and 227, the decimal form of 0xE3, for rows 1 and 2.
        const QRegularExpression bytes(QStringLiteral("BYTES_USED\\s+8\\s+SECOND_BYTE\\s+227"));
        EXPECT_EQ(output.count(bytes), 2) << output.toStdString();
        connection.open(database.settings());
        EXPECT_EQ(countRows(connection, QStringLiteral("PLACES")), 3);
    }
}

TEST(ConnectionTest, ExplicitTransactionsCommitOrRollBackAndOthersAutocommit) {
    TestDatabase database(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY);"));
    Connection& connection = database.connection();
    // A second attachment sees only committed work.
    Connection observer(test::testClientLibrary());
    observer.open(database.settings());

    // Without startTransaction the statement commits on its own: inTransaction stays false and the
    // observer already counts the row.
    connection.execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(countRows(observer, QStringLiteral("T")), 1);

    connection.startTransaction();
    EXPECT_TRUE(connection.inTransaction());
    connection.execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    EXPECT_EQ(countRows(connection, QStringLiteral("T")), 2);
    EXPECT_EQ(countRows(observer, QStringLiteral("T")), 1);  // read committed, no wait on the new version
    connection.rollback();
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(countRows(connection, QStringLiteral("T")), 1);

    connection.startTransaction();
    // A second startTransaction throws DbError and leaves the first one running, as the insert and
    // the commit that follow show.
    EXPECT_THROW(connection.startTransaction(), DbError);
    connection.execute(QStringLiteral("INSERT INTO T VALUES (3)"));
    // A failing statement undoes only itself; the transaction goes on.
    EXPECT_THROW(connection.execute(QStringLiteral("INSERT INTO T VALUES (1)")), DbError);
    EXPECT_TRUE(connection.inTransaction());
    // Rows 1 and 3 are in the table, so the update returns 2 and turns them into 11 and 13, which
    // the observer counts after commit.
    EXPECT_EQ(connection.execute(QStringLiteral("UPDATE T SET ID = ID + 10")), 2);
    connection.commit();
    EXPECT_EQ(countRows(observer, QStringLiteral("T WHERE ID IN (11, 13)")), 2);

    // commit without an open transaction throws, while rollback does not.
    EXPECT_THROW(connection.commit(), DbError);
    EXPECT_NO_THROW(connection.rollback());  // nothing to undo

    // Closing with an open transaction rolls it back.
    connection.startTransaction();
    connection.execute(QStringLiteral("DELETE FROM T"));
    // After close the observer still counts 2 rows, because the DELETE was rolled back.
    connection.close();
    EXPECT_FALSE(connection.isOpen());
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(countRows(observer, QStringLiteral("T")), 2);
    EXPECT_THROW(connection.query(QStringLiteral("SELECT * FROM T")), DbError);
}

// One failing statement and what its DbError must carry. That is the engine text to find in the
// message, every status-vector code in order with the first as the primary code, the first
// condition's arguments, and the SQLSTATE.
struct FailureCase {
    const char* name;
    const char* statement;
    const char* engineText;
    QList<qint64> codes;  // the conditions of the status vector, in order
    QStringList primaryArguments;
    const char* sqlState;
};

// gtest calls this to print a parameter, so failure reports show only the case name.
void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class ConnectionFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ConnectionFailureTest, ReportsTheEnginesOwnTextAndCodesAndKeepsNothing) {
    // PARENT starts with ID 1. CHILD's foreign key needs an existing parent, and the trigger
    // raises E_NEGATIVE for a negative ID.
    TestDatabase database(QStringLiteral(R"sql(
CREATE TABLE PARENT (ID INTEGER NOT NULL PRIMARY KEY);
CREATE TABLE CHILD (ID INTEGER NOT NULL, PARENT_ID INTEGER,
    CONSTRAINT FK_CHILD_PARENT FOREIGN KEY (PARENT_ID) REFERENCES PARENT (ID));
CREATE EXCEPTION E_NEGATIVE 'Código negativo não é aceito';
SET TERM ^ ;
CREATE TRIGGER TG_PARENT_BI FOR PARENT BEFORE INSERT AS
BEGIN
  IF (NEW.ID < 0) THEN EXCEPTION E_NEGATIVE;
END^
SET TERM ; ^
INSERT INTO PARENT VALUES (1);
)sql"));
    const FailureCase& failure = GetParam();
    try {
        // Run without an explicit transaction, so the statement commits or fails on its own.
        database.connection().execute(QString::fromUtf8(failure.statement));
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(failure.engineText)))
            << error.message().toStdString();
        EXPECT_EQ(error.codes(), failure.codes);
        EXPECT_EQ(error.primaryCode(), failure.codes.first());
        ASSERT_FALSE(error.conditions().isEmpty());
        EXPECT_EQ(error.conditions().first().arguments, failure.primaryArguments);
        EXPECT_EQ(error.sqlState(), QString::fromLatin1(failure.sqlState));
        // Only an exception of the database's own has a name and a message.
        const bool raised = failure.codes.first() == isc_except;
        EXPECT_EQ(error.exceptionName(), raised ? QStringLiteral("E_NEGATIVE") : QString());
        EXPECT_EQ(error.exceptionMessage(),
                  raised ? QStringLiteral("Código negativo não é aceito") : QString());
    }
    // Whatever failed, PARENT still holds only ID 1 and CHILD stays empty. The failing statement
    // left no change, even in the conflict case, whose first update had already changed that row.
    EXPECT_EQ(countRows(database.connection(), QStringLiteral("PARENT WHERE ID = 1")), 1);
    EXPECT_EQ(countRows(database.connection(), QStringLiteral("PARENT")), 1);
    EXPECT_EQ(countRows(database.connection(), QStringLiteral("CHILD")), 0);
}

// The primary key of PARENT is the second constraint the engine names for itself: INTEG_1 is
// the NOT NULL of its ID.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionFailureTest,
    ::testing::Values(
        FailureCase{"PrimaryKey",
                    "INSERT INTO PARENT VALUES (1)",
                    "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_2\" on table \"PARENT\"",
                    {isc_unique_key_violation, isc_idx_key_value},
                    {QStringLiteral("INTEG_2"), QStringLiteral("PARENT")},
                    "23000"},
        FailureCase{"ForeignKey",
                    "INSERT INTO CHILD VALUES (1, 99)",
                    "violation of FOREIGN KEY constraint \"FK_CHILD_PARENT\" on table \"CHILD\"",
                    {isc_foreign_key, isc_foreign_key_target_doesnt_exist, isc_idx_key_value},
                    {QStringLiteral("FK_CHILD_PARENT"), QStringLiteral("CHILD")},
                    "23000"},
        FailureCase{"UnknownColumn",
                    "UPDATE PARENT SET NOPE = 1",
                    "Column unknown\n-NOPE",
                    {isc_dsql_error, isc_sqlerr, isc_dsql_field_err, isc_random, isc_dsql_line_col_error},
                    {},
                    "42S22"},
        FailureCase{"NotNull",
                    "INSERT INTO CHILD (PARENT_ID) VALUES (1)",
                    "validation error for column \"CHILD\".\"ID\", value \"*** null ***\"",
                    {isc_not_valid},
                    {QStringLiteral("\"CHILD\".\"ID\""), QStringLiteral("*** null ***")},
                    "23000"},
        // The statement changes a row and then, in a transaction of its own, the same row.
        FailureCase{"UpdateConflict",
                    "EXECUTE BLOCK AS BEGIN UPDATE PARENT SET ID = 2 WHERE ID = 1; "
                    "IN AUTONOMOUS TRANSACTION DO UPDATE PARENT SET ID = 3 WHERE ID = 1; END",
                    "deadlock\n-update conflicts with concurrent update",
                    {isc_deadlock, isc_update_conflict, isc_concurrent_transaction, isc_stack_trace},
                    {},
                    "40001"},
        FailureCase{"RaisedException",
                    "INSERT INTO PARENT VALUES (-1)",
                    "exception 1\n-E_NEGATIVE\n-Código negativo não é aceito\n-At trigger 'TG_PARENT_BI'",
                    {isc_except, isc_random, isc_random, isc_stack_trace},
                    {QStringLiteral("1")},
                    "HY000"}),
    [](const ::testing::TestParamInfo<FailureCase>& failure) { return std::string(failure.param.name); });

// Errors the db layer raises itself reach the user in Portuguese, without engine codes.
TEST(ConnectionTest, RefusesWhatItCannotSendOrReadInItsOwnWords) {
    // V is an array column, a type the layer refuses to read.
    TestDatabase database(QStringLiteral("CREATE TABLE T (ID INTEGER, V INTEGER[3]);"));
    struct Case {
        const char* label;
        std::function<void(Connection&)> action;
        QString text;
    };
    const QString insert = QStringLiteral("INSERT INTO T (ID) VALUES (?)");
    // Only the three cases that use insert capture it by reference; the others need nothing from
    // the test.
    const QList<Case> cases{
        {"too few values", [&](Connection& c) { c.execute(insert); },
         QStringLiteral("O comando tem 1 marcadores de parâmetro, mas recebeu 0 valores")},
        {"too many values",
         [&](Connection& c) {
             c.execute(insert, {1, 2});
         },
         QStringLiteral("O comando tem 1 marcadores de parâmetro, mas recebeu 2 valores")},
        {"a value of no database type", [&](Connection& c) { c.execute(insert, {QSize(1, 2)}); },
         QStringLiteral("Um parâmetro do tipo QSize não pode ser enviado ao banco de dados")},
        {"an array column", [](Connection& c) { c.query(QStringLiteral("SELECT V FROM T")); },
         QStringLiteral("A coluna V tem um tipo que o programa não sabe ler (540)")},
        {"a second transaction",
         [](Connection& c) {
             c.startTransaction();
             c.startTransaction();
         },
         QStringLiteral("Já há uma transação ativa")},
        {"a commit without a transaction", [](Connection& c) { c.commit(); },
         QStringLiteral("Não há transação ativa")},
        {"a closed connection",
         [](Connection& c) {
             c.close();
             c.query(QStringLiteral("SELECT ID FROM T"));
         },
         QStringLiteral("A conexão com o banco de dados não está aberta")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh connection, so a closed connection or an open transaction does
        // not carry into later cases.
        Connection connection(test::testClientLibrary());
        connection.open(database.settings());
        try {
            c.action(connection);
            ADD_FAILURE() << "no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), c.text);
            // These errors come from the layer, not the engine, so they have no conditions, a
            // primary code of 0 and no SQLSTATE, unlike those in ConnectionFailureTest.
            EXPECT_TRUE(error.conditions().isEmpty());
            EXPECT_EQ(error.primaryCode(), 0);
            EXPECT_EQ(error.sqlState(), QString());
        }
    }
    // None of the refused inserts left a row in T.
    EXPECT_EQ(countRows(database.connection(), QStringLiteral("T")), 0);
}

TEST(ConnectionTest, RejectsMissingDatabases) {
    // Built without a schema and used only for its directory.
    TestDatabase database;
    Connection connection(test::testClientLibrary());
    const QString missing = database.dir().file(QStringLiteral("missing.fdb"));
    try {
        connection.open(test::testConnectionSettings(missing));
        FAIL() << "opened a missing database";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(missing)) << error.message().toStdString();
    }
    EXPECT_FALSE(connection.isOpen());
}

// A path with accents (a folder "Saída") was once shown garbled in the engine's messages; it now
// travels as UTF-8 both ways, and a database there is created and opened again.
TEST(ConnectionTest, PathsWithAccentsReachTheEngineAndItsMessagesAsWritten) {
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("Saída Ação"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missing = folder + QStringLiteral("/não-existe.fdb");
    Connection connection(test::testClientLibrary());
    try {
        connection.open(test::testConnectionSettings(missing));
        FAIL() << "opened a missing database";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(missing)) << error.message().toStdString();
    }

    const QString path = folder + QStringLiteral("/exercício.fdb");
    // createDatabase leaves the new database open, hence the close before checking for the file.
    connection.createDatabase(test::testConnectionSettings(path));
    connection.close();
    EXPECT_TRUE(QFileInfo::exists(path)) << "created under its own name";
    connection.open(test::testConnectionSettings(path));
    EXPECT_TRUE(connection.isOpen());
    connection.close();
}

TEST(ConnectionTest, RunsScriptsWithSetTermAndSelectableProcedures) {
    // The script mixes the forms the runner has to split correctly: a dialect setting, block and
    // line comments, a ";" inside a string, an explicit COMMIT, DDL followed by DML on the new
    // column, and procedure bodies between SET TERM ^ and its reset.
    TestDatabase database(QStringLiteral(R"sql(
SET SQL DIALECT 3;
/* accounts and their yearly figures */
CREATE TABLE ACCOUNTS (CODE VARCHAR(10) NOT NULL PRIMARY KEY, TITLE VARCHAR(40));
INSERT INTO ACCOUNTS VALUES ('1.1', 'Receita; corrente');  -- a ";" inside a string
INSERT INTO ACCOUNTS VALUES ('1.2', 'Receita de capital');
COMMIT;
ALTER TABLE ACCOUNTS ADD AMOUNT NUMERIC(15,2) DEFAULT 0;
UPDATE ACCOUNTS SET AMOUNT = 100.25 WHERE CODE = '1.1';
SET TERM ^ ;
CREATE PROCEDURE ACCOUNT_LEVEL (PREFIX VARCHAR(10))
RETURNS (CODE VARCHAR(10), TITLE VARCHAR(40), DOUBLED NUMERIC(15,2))
AS
BEGIN
  FOR SELECT CODE, TITLE, AMOUNT FROM ACCOUNTS WHERE CODE STARTING WITH :PREFIX ORDER BY CODE
      INTO :CODE, :TITLE, :DOUBLED DO
  BEGIN
    DOUBLED = DOUBLED * 2;
    SUSPEND;
  END
END^
CREATE PROCEDURE ACCOUNT_COUNT RETURNS (TOTAL INTEGER) AS
BEGIN
  SELECT COUNT(*) FROM ACCOUNTS INTO :TOTAL;
END^
SET TERM ; ^
)sql"));
    Connection& connection = database.connection();
    const Result levels =
        connection.query(QStringLiteral("SELECT * FROM ACCOUNT_LEVEL(?)"), {QStringLiteral("1.")});
    ASSERT_EQ(levels.rows.size(), 2);
    // ACCOUNT_LEVEL returns one row per matching account with AMOUNT doubled: 100.25 becomes 200.5
    // for 1.1.
    EXPECT_EQ(levels.rows.at(0), (Row{QStringLiteral("1.1"), QStringLiteral("Receita; corrente"), 200.5}));
    // A column added later is null in the rows that existed before it.
    EXPECT_EQ(levels.rows.at(1),
              (Row{QStringLiteral("1.2"), QStringLiteral("Receita de capital"), QVariant()}));
    // An executable procedure answers through query() with its single row.
    const Result count = connection.query(QStringLiteral("EXECUTE PROCEDURE ACCOUNT_COUNT"));
    ASSERT_EQ(count.rows.size(), 1);
    // The count of the two accounts arrives through an INTEGER output, so it reads as qint32.
    EXPECT_EQ(count.rows.at(0).at(0), QVariant::fromValue<qint32>(2));

    // A failing script names the statement and keeps what came before its last commit.
    try {
        connection.executeScript(QStringLiteral(
            "CREATE TABLE LOG (N INTEGER);\nINSERT INTO LOG VALUES (1);\nINSERT INTO LOG VALUES ('x');"));
        FAIL() << "no error";
    } catch (const DbError& error) {
        // The engine's own text comes first; the failing statement follows it after "\nComando: ",
        // without its ";".
        EXPECT_TRUE(error.message().contains(QStringLiteral("conversion error from string \"x\"")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("\nComando: INSERT INTO LOG VALUES ('x')")))
            << error.message().toStdString();
        EXPECT_EQ(error.primaryCode(), isc_convert_error);  // the statement's text adds to the engine's
        EXPECT_EQ(error.sqlState(), QStringLiteral("22018"));
    }
    // Counting LOG does not throw, so the table remains, yet the row inserted before the failing
    // statement is gone.
    EXPECT_EQ(countRows(connection, QStringLiteral("LOG")), 0);
}

TEST(ConnectionTest, ScriptInsideAnExplicitTransactionJoinsIt) {
    TestDatabase database;
    Connection& connection = database.connection();
    connection.startTransaction();
    // executeScript joins the open transaction rather than committing. The rollback then removes
    // the insert, while T itself still answers the count.
    connection.executeScript(QStringLiteral("CREATE TABLE T (ID INTEGER);\nINSERT INTO T VALUES (1);"));
    EXPECT_TRUE(connection.inTransaction());
    connection.rollback();
    EXPECT_EQ(countRows(connection, QStringLiteral("T")), 0);
}

TEST(ConnectionTest, CountsStatementsAndTheirTime) {
    TestDatabase database(QStringLiteral("CREATE TABLE T (ID INTEGER);"));
    Connection& connection = database.connection();
    const Statistics before = connection.statistics();
    connection.execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    connection.query(QStringLiteral("SELECT * FROM T"));
    EXPECT_THROW(connection.query(QStringLiteral("SELECT NOPE FROM T")), DbError);
    connection.startTransaction();  // not a statement
    connection.commit();
    // Three statements count: the insert, the select and the failing select, which counts although
    // it threw. Starting and committing the transaction add nothing.
    EXPECT_EQ(connection.statistics().statements, before.statements + 3);
    EXPECT_GT(connection.statistics().nanoseconds, before.nanoseconds);
}

TEST(ConnectionTest, MissingClientLibraryIsReportedByName) {
    // A file that does not exist, a library that is not a Firebird client, and no name at all.
    for (const QString& name :
         {QStringLiteral("libfbclient-missing.so.9"), QStringLiteral("libm.so.6"), QStringLiteral(" ")}) {
        try {
            // Each name makes the constructor throw ClientLibraryMissing. Its message starts with
            // the quoted name, followed after the colon by the loader's reason.
            Connection connection(name);
            ADD_FAILURE() << "loaded " << name.toStdString();
        } catch (const ClientLibraryMissing& error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird \"%1\": ")
                    .arg(name)))
                << error.message().toStdString();
        }
    }
}

}  // namespace
}  // namespace lrf::db
