#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/Error.h"

namespace lrf::db {

// Codes of the engine's status vector that the program tells apart: Firebird's ISC error codes
// (iberror.h, whose values the db layer checks these against when it is built).
namespace isc {
inline constexpr qint64 deadlock = 335544336;            // deadlock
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
inline constexpr qint64 attachmentShutdown = 335544856;  // the server ended the connection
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

}  // namespace lrf::db
