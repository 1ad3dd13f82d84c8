#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/Error.h"

namespace lrf::db {

// Codes of the engine's status vector that the program tells apart: Firebird's ISC error codes
// (iberror.h, whose values the db layer checks these against when it is built).
namespace isc {
inline constexpr qint64 badDatabaseFormat = 335544323;   // file is not a valid database
inline constexpr qint64 deadlock = 335544336;            // deadlock
inline constexpr qint64 ioError = 335544344;             // I/O error during an operation on a file
inline constexpr qint64 lockConflict = 335544345;        // lock conflict on no wait transaction
inline constexpr qint64 notValid = 335544347;            // validation error for column (a NOT NULL)
inline constexpr qint64 noDuplicate = 335544349;         // duplicate value in a unique index
inline constexpr qint64 random = 335544382;              // a condition that is only its text
inline constexpr qint64 updateConflict = 335544451;      // update conflicts with concurrent update
inline constexpr qint64 foreignKey = 335544466;          // violation of a FOREIGN KEY constraint
inline constexpr qint64 lockTimeout = 335544510;         // lock time-out on wait transaction
inline constexpr qint64 userException = 335544517;       // an exception raised by a trigger or procedure
inline constexpr qint64 columnUnknown = 335544578;       // Column unknown
inline constexpr qint64 uniqueKeyViolation = 335544665;  // violation of a PRIMARY or UNIQUE KEY constraint
inline constexpr qint64 ioCreateError = 335544733;       // error while trying to create file (+ errno)
inline constexpr qint64 ioOpenError = 335544734;         // error while trying to open file (+ errno)
inline constexpr qint64 attachmentShutdown = 335544856;  // the server ended the connection
inline constexpr qint64 alreadyOpened = 335545107;       // opened by an engine in an incompatible mode
}  // namespace isc

// One condition of the engine's status vector: its code and the arguments that fill its
// message, in order (names and texts as they are, numbers in decimal).
struct EngineCondition {
    qint64 code = 0;
    QStringList arguments;

    bool operator==(const EngineCondition&) const = default;
};

// An error of the database. For an error the engine reported, the text is the engine's own
// (for example `violation of FOREIGN KEY constraint "FK_X" on table "Y"`) and the conditions
// are its status vector, the primary one first, with the SQLSTATE; errors the db layer raises
// itself have neither. Callers tell errors apart by their codes, never by their text.
class DbError : public Error {
public:
    explicit DbError(const QString& message, QList<EngineCondition> conditions = {}, QString sqlState = {})
        : Error(message), conditions_(std::move(conditions)), sqlState_(std::move(sqlState)) {}

    const QList<EngineCondition>& conditions() const { return conditions_; }
    // The first condition's code; 0 for an error of the db layer itself.
    qint64 primaryCode() const { return conditions_.isEmpty() ? 0 : conditions_.first().code; }
    QList<qint64> codes() const;
    bool hasCode(qint64 code) const;
    // Five characters such as "23000" (integrity) or "40001" (conflict); empty when unknown.
    const QString& sqlState() const { return sqlState_; }
    // The arguments of the first condition with this code; empty when there is none.
    QStringList argumentsOf(qint64 code) const;
    // For an exception raised by a trigger or procedure (isc::userException): its name as
    // declared in the database, and the message it carried. Empty for every other error.
    QString exceptionName() const;
    QString exceptionMessage() const;

private:
    QList<EngineCondition> conditions_;
    QString sqlState_;
};

// The configured client library could not be loaded.
class ClientLibraryMissing : public DbError {
public:
    using DbError::DbError;
};

// A database file that another program has open in a way that excludes this one: the engine's
// exclusive opening (a server, a tool in the default mode) or programs of another account,
// whose engines keep their locks elsewhere. The programs are described when the system tells.
class DatabaseInUse : public DbError {
public:
    DatabaseInUse(const QString& message, QStringList programs)
        : DbError(message), programs_(std::move(programs)) {}
    const QStringList& programs() const { return programs_; }

private:
    QStringList programs_;
};

}  // namespace lrf::db
