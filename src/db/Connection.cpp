/*
 * Opens or creates a Firebird database through the client library's object interface, runs one
 * transaction at a time and executes statements with parameters, counting and timing each.
 * Connection forwards to Impl, which holds the attachment, the current transaction, the
 * statistics, the trace and the failure that ended the attachment, if any. Once noteLoss records
 * such a failure, requireOpen and commit rethrow it and closing abandons the handles instead of
 * calling the engine. A database opened in the process also gets a shared-access mark held from
 * attach to close and a small lock table.
 */
#include <vector>

#include "common/ScopeExit.h"
#include "common/TerminationSignals.h"
#include "common/Windows1252.h"
#include "db/ConnectionImpl.h"
#include "db/EmbeddedEngine.h"
#include "db/MessageCodec.h"

namespace lrf::db {

using detail::Disposable;
using detail::Field;
using detail::InputMessage;
using detail::MessageBuffer;
using detail::MessageCodec;
using detail::Ref;
using Firebird::IMessageMetadata;
using Firebird::IProvider;
using Firebird::IResultSet;
using Firebird::IStatement;
using Firebird::IStatus;
using Firebird::ITransaction;
using Firebird::IXpbBuilder;

namespace {

// The engine sets up the lock table of a database at its first attachment in the process, in a
// shared file it maps; all its hash slots are written then, 8 191 by default, which for a run
// that only reads outweighs everything else it writes but the document. A process with a few
// attachments needs few slots.
constexpr const char* kInProcessLockTable = "LockHashSlots = 101";

// Read committed seeing the latest committed version, waiting for locks, read-write.
const unsigned char kTransactionParameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                                isc_tpb_rec_version, isc_tpb_wait};
// Snapshot (concurrency), read-only: every statement of the transaction sees the same moment.
const unsigned char kReadOnlySnapshotParameters[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency,
                                                     isc_tpb_wait};
// The page size is given only when a database is created.
constexpr int kPageSize = 8192;

// Statements with a cursor are fetched row by row; the others run once through execute.
bool hasCursor(IStatement* statement, Firebird::ThrowStatusWrapper* status) {
    return (statement->getFlags(status) & IStatement::FLAG_HAS_CURSOR) != 0;
}

// A statement of query() or execute(): counted, timed, and handed to the trace when one is set
// (failed statements too: they were sent).
class TracedStatement {
public:
    // The statement is counted on construction and its time added in the destructor, so a
    // statement that throws is counted and timed too. trace_ and sql_ are references, so the
    // object must not outlive the caller's trace and text.
    TracedStatement(Statistics& statistics, const StatementTrace& trace, const QString& sql)
        : statistics_(statistics), trace_(trace), sql_(sql) {
        ++statistics_.statements;
        timer_.start();
    }
    ~TracedStatement() {
        const qint64 elapsed = timer_.nsecsElapsed();
        statistics_.nanoseconds += elapsed;
        if (trace_)
            trace_(sql_, elapsed);
    }
    TracedStatement(const TracedStatement&) = delete;
    TracedStatement& operator=(const TracedStatement&) = delete;

private:
    Statistics& statistics_;
    const StatementTrace& trace_;
    const QString& sql_;
    QElapsedTimer timer_;
};

}  // namespace

// No colon, or a colon only after a single leading letter, means a local path: "/data/x.fdb" and
// "C:\data\x.fdb" open in the process, "server:/data/x.fdb" does not.
bool openedInProcess(const QString& database) {
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    return colon < 0 || (colon == 1 && database.at(0).isLetter());
}

int Result::columnIndex(const QString& name) const {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// ---- Connection::Impl

void Connection::Impl::noteLoss(const DbError& failure) {
    // Only the first failure that ends the attachment is kept; later ones leave it as it is.
    if (!lost && detail::endsAttachment(failure))
        lost = failure;
}

// Drops the transaction and attachment handles with forget, as is done after a finished commit or
// detach, with no rollback or detach call, and releases the shared-access mark.
void Connection::Impl::abandon() {
    transaction.forget();
    attachment.forget();
    sharedAccess.release();
}

IProvider* Connection::Impl::dispatcher() {
    if (!provider)
        provider.reset(library.master()->getDispatcher());
    return provider.get();
}

// A closed connection reports that it is not open before any recorded loss is rethrown.
void Connection::Impl::requireOpen() const {
    if (!attachment)
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta"));
    if (lost)
        throw *lost;
}

// Names and password go in as Windows-1252. The role is given only when opening an existing
// database, the page size only when creating one, and the lock table setting only for a database
// opened in the process.
QByteArray Connection::Impl::parameterBlock(const ConnectionSettings& settings, bool creating) {
    Disposable<IXpbBuilder> dpb(library.util()->getXpbBuilder(st(), IXpbBuilder::DPB, nullptr, 0));
    if (!settings.user.isEmpty())
        dpb->insertString(st(), isc_dpb_user_name, encodeWindows1252(settings.user).constData());
    if (!settings.password.isEmpty())
        dpb->insertString(st(), isc_dpb_password, encodeWindows1252(settings.password).constData());
    if (!creating && !settings.role.isEmpty())
        dpb->insertString(st(), isc_dpb_sql_role_name, encodeWindows1252(settings.role).constData());
    dpb->insertInt(st(), isc_dpb_sql_dialect, settings.dialect);
    dpb->insertTag(st(), isc_dpb_utf8_filename);
    if (openedInProcess(settings.database))
        dpb->insertString(st(), isc_dpb_config, kInProcessLockTable);
    if (creating)
        dpb->insertInt(st(), isc_dpb_page_size, kPageSize);
    const unsigned length = dpb->getBufferLength(st());
    return QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(st())), static_cast<qsizetype>(length));
}

void Connection::Impl::attach(const ConnectionSettings& settings, bool creating) {
    const QByteArray dpb = parameterBlock(settings, creating);
    // With isc_dpb_utf8_filename the engine takes the path as UTF-8 whatever the locale.
    const QByteArray path = settings.database.toUtf8();
    const auto* block = reinterpret_cast<const unsigned char*>(dpb.constData());
    const auto length = static_cast<unsigned>(dpb.size());
    // The client library takes SIGINT and SIGTERM for itself when it attaches; they go
    // back to the program however the attach ends.
    const ScopeExit takeSignalsBack([] { termination::reassert(); });
    // The mark taken for an existing database is released if the attach throws, so a failed open
    // leaves the file unmarked.
    const bool inProcess = openedInProcess(settings.database);
    // A new file is nobody else's yet: it is marked once it exists.
    if (inProcess && !creating)
        sharedAccess.take(settings.database, detail::embeddedLockFolder());
    try {
        attachment.reset(creating ? dispatcher()->createDatabase(st(), path.constData(), length, block)
                                  : dispatcher()->attachDatabase(st(), path.constData(), length, block));
    } catch (...) {
        sharedAccess.release();
        throw;
    }
    if (inProcess && creating)
        sharedAccess.take(settings.database, detail::embeddedLockFolder());
    dialect = static_cast<unsigned>(settings.dialect);
}

// ReadOnlySnapshot gets the read-only concurrency parameters; any other mode gets the
// read-committed read-write ones.
Ref<ITransaction> Connection::Impl::begin(TransactionMode mode) {
    requireOpen();
    if (mode == TransactionMode::ReadOnlySnapshot)
        return Ref<ITransaction>(attachment->startTransaction(st(), sizeof kReadOnlySnapshotParameters,
                                                              kReadOnlySnapshotParameters));
    return Ref<ITransaction>(
        attachment->startTransaction(st(), sizeof kTransactionParameters, kTransactionParameters));
}

// The handle is forgotten only after the commit succeeds; when the commit throws, the transaction
// is still held.
void Connection::Impl::commit(Ref<ITransaction>& tx) {
    tx->commit(st());
    tx.forget();
}

// Never throws: with a lost attachment the handle is only forgotten, and a rollback that fails
// resets it.
void Connection::Impl::rollbackQuietly(Ref<ITransaction>& tx) noexcept {
    if (!tx)
        return;
    if (lost) {
        tx.forget();
        return;
    }
    try {
        tx->rollback(st());
        tx.forget();
    } catch (...) {
        tx.reset();
    }
}

// Prepares the text in Windows-1252 with the connection's dialect, binds the parameters and
// describes the output. With keepRows false the columns and rows are not kept, though a cursor is
// still read to its end. A SELECT opens a cursor while an UPDATE runs through execute with no
// output metadata; affected comes from the statement either way.
Connection::Impl::Outcome Connection::Impl::run(ITransaction* tx, const QString& sql,
                                                const QVariantList& parameters, bool keepRows) {
    const QByteArray text = encodeWindows1252(sql);
    Ref<IStatement> statement(attachment->prepare(st(), tx, static_cast<unsigned>(text.size()),
                                                  text.constData(), dialect,
                                                  IStatement::PREPARE_PREFETCH_METADATA));
    MessageCodec codec(attachment.get(), tx, st());
    InputMessage input = codec.bindParameters(statement.get(), parameters);

    Outcome outcome;
    outcome.definition = statement->getType(st()) == isc_info_sql_stmt_ddl;
    Ref<IMessageMetadata> output(statement->getOutputMetadata(st()));
    const std::vector<Field> fields = detail::describe(output.get(), st());
    if (keepRows)
        outcome.result.columns = codec.columnsOf(output.get(), fields);
    MessageBuffer row(fields.empty() ? 0 : output->getMessageLength(st()));

    if (hasCursor(statement.get(), st())) {
        Ref<IResultSet> cursor(
            statement->openCursor(st(), tx, input.metadata.get(), input.buffer.data(), output.get(), 0));
        while (cursor->fetchNext(st(), row.data()) == IStatus::RESULT_OK)
            if (keepRows)
                outcome.result.rows.append(codec.readRow(fields, row.data()));
        cursor->close(st());
        cursor.forget();
    } else {
        // Statements such as EXECUTE PROCEDURE or INSERT ... RETURNING give at most one row.
        IMessageMetadata* outputMetadata = fields.empty() ? nullptr : output.get();
        statement->execute(st(), tx, input.metadata.get(), input.buffer.data(), outputMetadata, row.data());
        if (keepRows && !fields.empty())
            outcome.result.rows.append(codec.readRow(fields, row.data()));
    }
    outcome.affected = static_cast<int>(statement->getAffectedRecords(st()));
    return outcome;
}

// For the destructor: no exception leaves it. A lost attachment is abandoned; otherwise an open
// transaction is rolled back, the attachment detached or reset if detach throws, and the mark
// released.
void Connection::Impl::closeQuietly() noexcept {
    if (lost)
        return abandon();
    rollbackQuietly(transaction);
    if (!attachment)
        return;
    try {
        attachment->detach(st());
        attachment.forget();
    } catch (...) {
        attachment.reset();
    }
    sharedAccess.release();
}

// ---- Connection

Connection::Connection(const QString& clientLibrary)
    : impl_(std::make_unique<Impl>(ClientLibrary::load(clientLibrary))) {}

// Destroying the connection rolls back its transaction and detaches without throwing.
Connection::~Connection() {
    impl_->closeQuietly();
}

// Any current attachment is closed first; if that close throws, no new attach is made.
void Connection::open(const ConnectionSettings& settings) {
    close();
    impl_->guarded([&] { impl_->attach(settings, false); });
}

void Connection::createDatabase(const ConnectionSettings& settings) {
    close();
    impl_->guarded([&] { impl_->attach(settings, true); });
}

// A lost attachment is abandoned and the loss cleared, so the connection can be opened again. The
// open transaction is rolled back before detaching, and the shared-access mark is released however
// the detach ends.
void Connection::close() {
    if (impl_->lost) {
        impl_->abandon();
        impl_->lost.reset();
    }
    if (!impl_->attachment)
        return;
    impl_->rollbackQuietly(impl_->transaction);
    const ScopeExit releaseFile([this] { impl_->sharedAccess.release(); });
    impl_->guarded([&] {
        try {
            impl_->attachment->detach(impl_->st());
            impl_->attachment.forget();
        } catch (...) {
            impl_->attachment.reset();  // the connection counts as closed either way
            throw;
        }
    });
}

bool Connection::isOpen() const {
    return static_cast<bool>(impl_->attachment);
}

// Only one transaction at a time; a second start throws while one is active.
void Connection::startTransaction(TransactionMode mode) {
    impl_->requireOpen();
    if (impl_->transaction)
        throw DbError(QStringLiteral("Já há uma transação ativa"));
    const detail::StatementTimer timer(impl_->statistics, false);
    impl_->transaction = impl_->guarded([&] { return impl_->begin(mode); });
}

// With a lost attachment the transaction is forgotten and the loss rethrown, so the caller learns
// why the commit failed.
void Connection::commit() {
    if (!impl_->transaction)
        throw DbError(QStringLiteral("Não há transação ativa"));
    if (impl_->lost) {
        impl_->transaction.forget();
        throw *impl_->lost;
    }
    const detail::StatementTimer timer(impl_->statistics, false);
    impl_->guarded([&] { impl_->commit(impl_->transaction); });
}

// Without a transaction it does nothing, and with a lost attachment it only forgets the
// transaction.
void Connection::rollback() {
    if (!impl_->transaction)
        return;
    if (impl_->lost) {
        impl_->transaction.forget();
        return;
    }
    const detail::StatementTimer timer(impl_->statistics, false);
    impl_->guarded([&] {
        try {
            impl_->transaction->rollback(impl_->st());
            impl_->transaction.forget();
        } catch (...) {
            impl_->transaction.reset();  // a transaction that cannot roll back is gone all the same
            throw;
        }
    });
}

bool Connection::inTransaction() const {
    return static_cast<bool>(impl_->transaction);
}

// The trace object is made inside executed, so its time covers the guarded run and its transaction
// handling; the rows are kept.
Result Connection::query(const QString& sql, const QVariantList& parameters) {
    return impl_->executed([&] {
        const TracedStatement traced(impl_->statistics, impl_->trace, sql);
        return impl_->guarded([&] {
            return impl_->withTransaction(
                [&](ITransaction* tx) { return impl_->run(tx, sql, parameters, true).result; });
        });
    });
}

// Same path as query, but the rows are dropped and the affected record count returned.
int Connection::execute(const QString& sql, const QVariantList& parameters) {
    return impl_->executed([&] {
        const TracedStatement traced(impl_->statistics, impl_->trace, sql);
        return impl_->guarded([&] {
            return impl_->withTransaction(
                [&](ITransaction* tx) { return impl_->run(tx, sql, parameters, false).affected; });
        });
    });
}

const Statistics& Connection::statistics() const {
    return impl_->statistics;
}

void Connection::setStatementTrace(StatementTrace trace) {
    impl_->trace = std::move(trace);
}

void Connection::setStatementExecutor(StatementExecutor executor) {
    impl_->executor = std::move(executor);
}

}  // namespace lrf::db
