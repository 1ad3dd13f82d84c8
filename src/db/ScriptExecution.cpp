/*
 * Runs a multi-statement SQL script on an open connection. The script is split into statements;
 * isql tool settings are skipped, and COMMIT and ROLLBACK are carried out on the transaction in
 * use instead of being sent. Every other statement is run, and a commit follows each one the
 * engine reports as a definition. On an engine failure, the script's own transaction is rolled
 * back and the error is rethrown as DbError with an excerpt of the failing statement.
 */
#include <QRegularExpression>

#include "db/ConnectionImpl.h"
#include "db/ScriptSplitter.h"

namespace lrf::db {

using detail::Ref;
using detail::StatementTimer;
using Firebird::ITransaction;

namespace {

// The whole statement must be the verb, optionally followed by WORK: "commit work" matches COMMIT,
// but "COMMIT RETAIN" does not and goes to the engine.
bool isTransactionEnd(const QString& statement, const QString& verb) {
    static const QRegularExpression pattern(QStringLiteral("^(COMMIT|ROLLBACK)(\\s+WORK)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(statement);
    return match.hasMatch() && match.captured(1).compare(verb, Qt::CaseInsensitive) == 0;
}

// Settings of the isql tool itself, which scripts written for it carry and the engine rejects.
bool isToolSetting(const QString& statement) {
    // Built once per process; \b keeps "SET BLOBDISPLAY" from being cut short at BLOB while still
    // letting arguments follow.
    static const QRegularExpression pattern(
        QStringLiteral("^SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|ECHO|BAIL|LIST|HEADING|STATS|COUNT|PLAN|"
                       "PLANONLY|WARNINGS|WNG|BLOBDISPLAY|BLOB|TIME|WIDTH|ROWCOUNT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(statement).hasMatch();
}

// Keeps error messages bounded: a statement longer than 300 characters shows its first 300, then
// an ellipsis.
QString excerpt(const QString& statement) {
    constexpr qsizetype kLength = 300;
    return statement.size() <= kLength ? statement : statement.left(kLength) + QStringLiteral("…");
}

}  // namespace

void Connection::executeScript(const QString& script) {
    impl_->requireOpen();
    Impl& impl = *impl_;
    // Inside an explicit transaction the script joins it; otherwise it runs in transactions of
    // its own. Either way each definition is committed before the next statement, so that
    // later statements can use the new objects.
    const bool joined = static_cast<bool>(impl.transaction);
    // Begun lazily by current(), so a script of settings and transaction verbs alone begins no
    // transaction.
    Ref<ITransaction> own;
    const auto current = [&]() -> ITransaction* {
        if (joined)
            return impl.transaction.get();
        if (!own)
            own = impl.begin();
        return own.get();
    };
    // In a joined transaction commitRetaining keeps the caller's transaction open; an own
    // transaction is committed, and the next statement begins a new one through current().
    const auto commitWork = [&] {
        if (joined)
            impl.transaction->commitRetaining(impl.st());
        else if (own)
            impl.commit(own);
    };

    QString statement;
    try {
        for (const QString& each : splitSqlScript(script)) {
            statement = each;
            if (isToolSetting(statement))
                continue;
            if (isTransactionEnd(statement, QStringLiteral("COMMIT"))) {
                const StatementTimer timer(impl.statistics, false);
                commitWork();
                continue;
            }
            if (isTransactionEnd(statement, QStringLiteral("ROLLBACK"))) {
                const StatementTimer timer(impl.statistics, false);
                if (joined)
                    impl.transaction->rollbackRetaining(impl.st());
                else
                    impl.rollbackQuietly(own);
                continue;
            }
            const StatementTimer timer(impl.statistics);
            if (impl.run(current(), statement, {}, false).definition)
                commitWork();
        }
        // Cleared, so a failure in the final commit carries no statement excerpt.
        statement.clear();
        const StatementTimer timer(impl.statistics, false);
        if (own)
            impl.commit(own);
    } catch (const Firebird::FbException& error) {
        impl.rollbackQuietly(own);
        throw detail::engineError(
            impl.library, error.getStatus(),
            statement.isEmpty() ? QString() : QStringLiteral("\nComando: ") + excerpt(statement));
    } catch (...) {
        impl.rollbackQuietly(own);
        throw;
    }
}

}  // namespace lrf::db
