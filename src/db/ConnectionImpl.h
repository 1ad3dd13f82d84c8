#pragma once

// Internal to lrf_db: the attachment behind db::Connection, shared by the connection's own
// file and the script runner.

#include <QElapsedTimer>
#include <optional>

#include "db/ClientLibrary.h"
#include "db/Database.h"
#include "db/EngineError.h"
#include "db/FirebirdHandles.h"
#include "db/SharedAccessGuard.h"

namespace lrf::db {

namespace detail {

// Counts one statement and adds the time until the end of the scope.
class StatementTimer {
public:
    explicit StatementTimer(Statistics& statistics, bool countsStatement = true) : statistics_(statistics) {
        if (countsStatement)
            ++statistics_.statements;
        timer_.start();
    }
    ~StatementTimer() { statistics_.nanoseconds += timer_.nsecsElapsed(); }
    StatementTimer(const StatementTimer&) = delete;
    StatementTimer& operator=(const StatementTimer&) = delete;

private:
    Statistics& statistics_;
    QElapsedTimer timer_;
};

}  // namespace detail

struct Connection::Impl {
    explicit Impl(ClientLibrary& clientLibrary) : library(clientLibrary), status(clientLibrary.master()) {}

    struct Outcome {
        Result result;
        int affected = 0;
        bool definition = false;  // DDL, which later statements only see once committed
    };

    ClientLibrary& library;
    detail::Status status;
    detail::Ref<Firebird::IProvider> provider;
    detail::Ref<Firebird::IAttachment> attachment;
    detail::Ref<Firebird::ITransaction> transaction;  // the explicit one, when started
    detail::SharedAccessGuard sharedAccess;           // for a database this process opens itself
    unsigned dialect = 3;
    Statistics statistics;
    StatementTrace trace;
    StatementExecutor executor;

    // The server ended this attachment (an administrator's disconnect, a shutdown): its error.
    // Nothing more is sent on it, not even the end of its transaction or the detach, because a
    // server may keep such a connection open without ever answering again, and the program
    // would wait for ever. The client's objects of that attachment are left behind.
    std::optional<DbError> lost;

    Firebird::ThrowStatusWrapper* st() { return status.get(); }

    template <class Work>
    auto executed(Work&& work) -> decltype(work()) {
        if (!executor)
            return work();
        decltype(work()) result{};
        executor([&] { result = work(); });
        return result;
    }

    // Runs work, turning the engine's errors into DbError with the engine's own text and codes.
    template <class Work>
    auto guarded(Work&& work) -> decltype(work()) {
        try {
            return work();
        } catch (const Firebird::FbException& error) {
            DbError failure = detail::engineError(library, error.getStatus());
            noteLoss(failure);
            throw failure;
        }
    }

    // Runs work in the explicit transaction, or in one of its own that commits at once.
    template <class Work>
    auto withTransaction(Work&& work) -> decltype(work(nullptr)) {
        requireOpen();
        if (transaction)
            return work(transaction.get());
        detail::Ref<Firebird::ITransaction> own = begin();
        try {
            auto result = work(own.get());
            commit(own);
            return result;
        } catch (const Firebird::FbException& error) {
            noteLoss(detail::engineError(library, error.getStatus()));
            rollbackQuietly(own);
            throw;
        } catch (...) {
            rollbackQuietly(own);
            throw;
        }
    }

    void noteLoss(const DbError& failure);
    // Drops what belongs to a lost attachment without a word to the server.
    void abandon();
    Firebird::IProvider* dispatcher();
    void requireOpen() const;
    QByteArray parameterBlock(const ConnectionSettings& settings, bool creating);
    void attach(const ConnectionSettings& settings, bool creating);

    detail::Ref<Firebird::ITransaction> begin(TransactionMode mode = TransactionMode::ReadWrite);
    void commit(detail::Ref<Firebird::ITransaction>& tx);
    void rollbackQuietly(detail::Ref<Firebird::ITransaction>& tx) noexcept;

    // Prepares and runs one statement in tx; the rows are fetched and kept when keepRows is set.
    Outcome run(Firebird::ITransaction* tx, const QString& sql, const QVariantList& parameters,
                bool keepRows);

    void closeQuietly() noexcept;
};

}  // namespace lrf::db
