#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "common/Error.h"
#include "common/Messages.h"

namespace lrf {

// The maintenance lock that another program of the suite leaves in the client record (CADCLI)
// while it works on the database.
struct DatabaseLockRecord {
    QString bloqBanco;  // "S" while the database is locked
    QString bloqNome;   // the user who locked it
    QString bloqMsg;    // what that user wrote for the others
};

// Reads BLOQBANCO, BLOQNOME and BLOQMSG from the first row of CADCLI, over a connection of its
// own to the current exercise's database, and closes that connection again. It reports any
// failure (configuration, connection, query) by throwing; an empty table gives empty texts.
using DatabaseLockReader = std::function<DatabaseLockRecord()>;

// The situations the database error messages explain. Each is recognised by the error's type
// (a dataset's own check) or by the engine's status codes; only exceptions that the host
// database raises from its triggers are recognised by their name or, for the maintenance lock,
// by the message they carry. Listed in the order their messages are shown.
enum class DatabaseErrorKind {
    Conflict,         // deadlock, update or lock conflict with another transaction: the program ends
    AnnulledValue,    // exception VALOR_MENOR_ANULADO: the change would take a value below its annulments
    ForeignKey,       // records depend on the one changed, or the one referred to does not exist
    DuplicateKey,     // a primary or unique key, or a unique index, already holds the value
    RequiredField,    // a required field of a dataset left empty (dataset::RequiredFieldMissing)
    UnknownColumn,    // the database lacks a column that the statement names (an outdated TABDEF)
    MaintenanceLock,  // an exception of the host database saying that it is locked for maintenance
};

// The situations one error shows, in showing order; empty when none applies. The engine's own
// refusal of a null in a NOT NULL column is none of them: the user gets its words, which name
// the column.
QList<DatabaseErrorKind> databaseErrorKinds(const Error& error);

// What the user is told about one database error, in showing order.
struct DatabaseErrorOutcome {
    QList<Message> messages;
    bool handled = false;     // a known situation was explained (callers may ignore it)
    bool endProgram = false;  // a deadlock: the program ends once the messages have been shown
};

// Turns an error into the Portuguese messages for the user. The lock reader is called only when
// the error is the host database's maintenance lock. Never throws.
DatabaseErrorOutcome translateDatabaseError(const Error& error, const DatabaseLockReader& readLock);

// Shows the messages of translateDatabaseError through the sink and returns the outcome; the
// caller ends the program when endProgram is set.
DatabaseErrorOutcome showDatabaseError(const Error& error, const DatabaseLockReader& readLock,
                                       MessageSink& messages);

// Why a database could not be opened, as the line that follows the message of a failed
// connection: the file, then the cause in the user's words (missing, not readable for this
// account, a folder on the way it cannot enter, in use by another program, not a database; for a
// database on a server, what the server's account may not do), or the engine's own text when the
// cause is none of these. Looks at the file system for a local database.
QString databaseOpenFailureLine(const Error& error, const QString& database);

// Upper-cases the letters a to z only; accented letters and everything else stay as they are,
// so positions in the result are positions in the original text.
QString upperCaseAscii(const QString& text);

}  // namespace lrf
