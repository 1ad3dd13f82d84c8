#include <gtest/gtest.h>

#include <csignal>

#include "TestDatabase.h"
#include "common/TerminationSignals.h"
#include "db/Database.h"

namespace lrf::db {
namespace {

void (*currentHandler(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// The client library installs SIGINT and SIGTERM handlers of its own when it attaches; with them
// a SIGTERM shut every connection down ("connection shutdown") instead of cancelling the work.
TEST(TerminationSignals, TheProgramKeepsSigintAndSigtermAfterEveryAttach) {
    {
        // Not taken by the program: after an attach the signals keep their default action.
        test::TestDatabase database;
        EXPECT_EQ(currentHandler(SIGTERM), SIG_DFL);
        EXPECT_EQ(currentHandler(SIGINT), SIG_DFL);
    }

    termination::clear();
    termination::own();
    test::TestDatabase first;
    test::TestDatabase second;  // a later attach takes them back again
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        std::raise(signal);
        EXPECT_EQ(termination::receivedSignal(), signal);
        EXPECT_TRUE(termination::takeRequest());
        EXPECT_FALSE(termination::takeRequest()) << "taken once";
    }
    EXPECT_EQ(termination::exitStatusFor(SIGINT), 130);
    EXPECT_EQ(termination::exitStatusFor(SIGTERM), 143);
    // Both connections still work.
    for (test::TestDatabase* database : {&first, &second})
        EXPECT_EQ(database->connection().query(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).rows.size(), 1);

    termination::release();
    termination::clear();
    EXPECT_EQ(currentHandler(SIGTERM), SIG_DFL);
}

}  // namespace
}  // namespace lrf::db
