#pragma once

#include <QList>
#include <QString>
#include <functional>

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

// What the user is told about one database error, in showing order.
struct DatabaseErrorOutcome {
    QList<Message> messages;
    bool handled = false;     // a known situation was explained (callers may ignore it)
    bool endProgram = false;  // a deadlock: the program ends once the messages have been shown
};

// Turns the engine's error text into the Portuguese messages for the user. The lock reader is
// called only when the text says the database is locked for maintenance. Never throws.
DatabaseErrorOutcome translateDatabaseError(const QString& errorText, const DatabaseLockReader& readLock);

// Shows the messages of translateDatabaseError through the sink and returns the outcome; the
// caller ends the program when endProgram is set.
DatabaseErrorOutcome showDatabaseError(const QString& errorText, const DatabaseLockReader& readLock,
                                       MessageSink& messages);

// Upper-cases the letters a to z only; accented letters and everything else stay as they are,
// so keyword positions in the result are positions in the original text.
QString upperCaseAscii(const QString& text);

}  // namespace lrf
