#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "db/DbError.h"

namespace lrf::db {
class Connection;
}

namespace lrf::dataset {

class Dataset;

// Writes a dataset's pending changes to one table: a modified record becomes
// "UPDATE table SET changed columns = ? WHERE key = ?" (the key from the record's original
// values), an inserted one "INSERT INTO table (columns) VALUES (?)". Only fields marked
// writeBack are written; statements run on the connection, inside its transaction when one is
// active. A record the database refuses (an error, or an update that finds no record) is
// counted and keeps its edited values and its pending state, so that the user can correct it
// and confirm again; the others become unchanged.
class UpdateResolver {
public:
    UpdateResolver(QString table, QStringList keyColumns);

    // Returns the number of records that failed. With maxErrors >= 0 it stops after more than
    // maxErrors failures, leaving the remaining records pending; -1 means no limit.
    int apply(Dataset& dataset, db::Connection& connection, int maxErrors = -1);

    // For a save that is all or nothing inside the caller's transaction: writes every pending
    // record but marks none of them stored, and returns the number that failed. After its commit
    // the caller calls acceptAll(); after a rollback every record stays pending with its edited
    // values, so that a second attempt writes all of them again.
    int write(Dataset& dataset, db::Connection& connection);
    static void acceptAll(Dataset& dataset);

    // The engine's messages for the records that failed in the last apply() or write().
    const QStringList& errors() const { return errors_; }
    // The engine's first refusal in the last apply() or write(), for the caller to explain it as
    // every database error is explained (a conflict with another user's transaction above all).
    const std::optional<db::DbError>& firstEngineError() const { return firstEngineError_; }

    // The statement for one pending record and its parameters (empty text when nothing of it
    // is to be written).
    QString statementFor(const Dataset& dataset, int row, QVariantList& parameters) const;

private:
    int writeRecords(Dataset& dataset, db::Connection& connection, int maxErrors, bool accept);

    QString table_;
    QStringList keyColumns_;
    QStringList errors_;
    std::optional<db::DbError> firstEngineError_;
};

}  // namespace lrf::dataset
