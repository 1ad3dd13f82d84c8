#pragma once

#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "generator/reuse/StatementText.h"

namespace lrf::test {

// The reuse is compared with the engine inside one read-only snapshot, as a run uses it.
class EngineSnapshotTest : public ::testing::Test {
protected:
    explicit EngineSnapshotTest(const QString& schema) : database(schema) {}
    void SetUp() override { database.connection().startTransaction(db::TransactionMode::ReadOnlySnapshot); }
    void TearDown() override { database.connection().commit(); }

    db::Result engine(const QString& sql) { return database.connection().query(sql); }

    // The same rows, described alike.
    static bool sameResults(const db::Result& a, const db::Result& b) {
        if (a.columns.size() != b.columns.size() || a.rows != b.rows)
            return false;
        for (qsizetype i = 0; i < a.columns.size(); ++i)
            if (!generator::sameColumn(a.columns.at(i), b.columns.at(i)))
                return false;
        return true;
    }

    TestDatabase database;
};

}  // namespace lrf::test
