#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "db/DbError.h"

namespace lrf::db {

enum class ColumnType {
    Integer,
    BigInt,
    Double,
    Numeric,
    Text,
    Date,
    Time,
    Timestamp,
    Blob,
    TextBlob,
    Boolean
};

// A result column. Text widths are in characters; numerics keep their scale but are read as
// double, as the figure blocks and the data files expect.
struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0;  // text only: the declared length in bytes, one byte per character
    int scale = 0;  // numerics only: digits after the decimal point
    bool nullable = true;
};

// A fetched value: qint32/qint64 for integers, double for floating point and numerics,
// QString for text (CHAR keeps its trailing blanks), QDate/QTime/QDateTime, QByteArray for
// binary blobs (QString for text blobs), bool; a null is an invalid QVariant. A timestamp holds
// the stored wall-clock value in a UTC QDateTime, so that no daylight-saving gap can move it.
using Row = QList<QVariant>;

// A whole fetched result.
struct Result {
    QList<Column> columns;
    QList<Row> rows;

    // Index of a column by name without regard to case; -1 when absent.
    int columnIndex(const QString& name) const;
};

// Time spent and statements sent, for `lrf generate --stats`.
struct Statistics {
    int statements = 0;
    qint64 nanoseconds = 0;
};

class ClientLibrary;

// Whether the engine inside this process opens the database file itself: no "server:" before
// the path ("C:\\…" is a drive, not a server).
bool openedInProcess(const QString& database);

// How an explicit transaction sees the database. ReadWrite: read committed, waiting on locks,
// for work that edits. ReadOnlySnapshot: one moment for every statement, and nothing to write
// back at its end, for a job that only reads.
enum class TransactionMode { ReadWrite, ReadOnlySnapshot };

// Called after every statement sent by query() and execute(), with the time it took.
using StatementTrace = std::function<void(const QString& sql, qint64 nanoseconds)>;

// Runs a statement's work somewhere and returns when it is done (rethrowing what it threw); by
// default the work runs on the calling thread.
using StatementExecutor = std::function<void(const std::function<void()>& work)>;

// Everything needed to attach. A local path opens through the embedded engine; "server:path"
// goes through the network.
struct ConnectionSettings {
    QString database;
    QString user;
    QString password;
    QString role;
    int dialect = 3;
};

// One attachment. Read-committed transactions that wait on locks; no connection character
// set: text crosses this boundary as Windows-1252 bytes both ways. Outside an explicit
// transaction every statement runs in a transaction of its own that commits at once.
class Connection {
public:
    // Loads (once per process and name) the client library by file name or path.
    // Throws ClientLibraryMissing when it cannot be loaded.
    explicit Connection(const QString& clientLibrary);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionSettings& settings);
    void close();
    bool isOpen() const;

    // Creates a new database file and leaves this connection attached to it.
    void createDatabase(const ConnectionSettings& settings);

    // Starting while a transaction is active and committing without one throw DbError; a
    // rollback without one does nothing. Closing rolls back an open transaction.
    void startTransaction(TransactionMode mode = TransactionMode::ReadWrite);
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs a SELECT (or a selectable procedure) and fetches every row; EXECUTE PROCEDURE
    // gives its single row. Parameters bind to "?" markers in order: integers, double, QString,
    // QDate, QTime, QDateTime, QByteArray, bool; an invalid QVariant is NULL.
    Result query(const QString& sql, const QVariantList& parameters = {});
    // Runs a statement without a result set; returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& parameters = {});
    // Runs a script of statements separated by ";" (or the terminator set by SET TERM),
    // committing at the end; comments and blank statements are skipped. Each definition (DDL)
    // is committed before the next statement; COMMIT and ROLLBACK act on the script's work.
    // Inside an explicit transaction the script joins it (definitions commit-retaining). A
    // failure names the failing statement; a script in transactions of its own rolls back
    // its work since the last commit.
    void executeScript(const QString& script);

    // Statements sent by query(), execute() and scripts, and the time spent in the database.
    const Statistics& statistics() const;
    void setStatementTrace(StatementTrace trace);
    // Where query() and execute() do their work (a window keeps its events going meanwhile).
    void setStatementExecutor(StatementExecutor executor);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lrf::db
