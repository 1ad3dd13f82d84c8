/*
 * Turns a failed database operation into the Portuguese messages the user sees, and a failed open
 * into one line naming the file and its cause. databaseErrorKinds classifies an error by its C++
 * type, the engine's status codes, or a trigger exception's name and message.
 * translateDatabaseError turns each kind, in that order, into a message and adds a generic one
 * when nothing was explained; showDatabaseError only passes those messages to a sink.
 * databaseOpenFailureLine goes through openFailureCause, which reads the engine's codes and, for a
 * file opened in this process, the file system and the current account.
 */
#include "exercise/DatabaseErrorMessages.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <initializer_list>

#include "dataset/DataError.h"
#include "db/Database.h"
#include "db/DatabaseFileUsers.h"
#include "db/DbError.h"

namespace lrf {

namespace {

namespace isc = db::isc;

// Raised by a trigger of the host database that protects the annulments of a commitment.
const QString kAnnulledValueException = QStringLiteral("VALOR_MENOR_ANULADO");

// Every message built here except the conflict one uses this: the "Erro" caption, the error icon
// and a single Ok button that answers Ok.
Message errorMessage(const QString& text) {
    return {QStringLiteral("Erro"), text, MessageIcon::Error, MessageButtons::Ok, Answer::Ok};
}

// True as soon as one listed code is in the error's status; an empty list gives false.
bool hasAnyCode(const db::DbError& error, std::initializer_list<qint64> codes) {
    for (const qint64 code : codes)
        if (error.hasCode(code))
            return true;
    return false;
}

// The messages of the host database's maintenance lock, matched after ASCII upper-casing, which
// leaves accented letters in lower case.
bool mentionsMaintenanceLock(const QString& upperText) {
    return upperText.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
           upperText.contains(QStringLiteral("FALHA CATASTRóFICA"));
}

// A line feed and the part of the error text from a name up to and including the next double
// quote, or to the end of the text.
QString detailFrom(const QString& errorText, const QString& name) {
    // Both texts go through upperCaseAscii, which keeps every character in place, so the name
    // matches in any letter case and the position found is valid in the original text. When the
    // name is absent, only the name itself follows the line feed.
    const qsizetype start = upperCaseAscii(errorText).indexOf(upperCaseAscii(name));
    if (start < 0)
        return QLatin1Char('\n') + name;
    // The quote is searched for after the name. Example: text `abc NAME x"y` and name "name" give
    // start 4, quote 10, end 11, and the detail is a line feed plus `NAME x"`.
    const qsizetype quote = errorText.indexOf(QLatin1Char('"'), start + name.size());
    const qsizetype end = quote < 0 ? errorText.size() : quote + 1;
    return QLatin1Char('\n') + errorText.mid(start, end - start);
}

QString accountName() {
    const struct passwd* entry = ::getpwuid(::geteuid());
    // An account with no password-database entry is shown by its numeric user id.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

// The first folder on the way to a file that this account cannot enter; empty when there is none.
QString closedFolder(const QString& file) {
    // Reaching a name needs the right to enter the folder that holds it.
    const QStringList names = QFileInfo(file).absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Walks the path one folder at a time from the root, each prefix ending in a slash so that
    // stat must enter it. When stat of the next prefix fails with EACCES, the folder already
    // reached is the one that cannot be entered; other failures are passed over. Example: for
    // /srv/db/a.fdb with /srv closed, stat("/srv/db/") fails and "/srv" is returned; the root
    // itself is returned as "/".
    QString reached = QStringLiteral("/");
    for (const QString& name : names) {
        const QString next = reached + name + QLatin1Char('/');
        struct stat status {};
        if (::stat(QFile::encodeName(next).constData(), &status) != 0 && errno == EACCES)
            return reached.size() > 1 ? reached.chopped(1) : reached;
        reached = next;
    }
    return {};
}

// The operating system's error behind the engine's failure to open or create the file: its
// number from an embedded engine; from a server, which sends the system's own text instead (in
// the C locale a service runs under), the number whose text that is.
int systemError(const db::DbError& error) {
    const QList<db::EngineCondition>& conditions = error.conditions();
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        const qint64 code = conditions.at(i).code;
        if (code != db::isc::ioOpenError && code != db::isc::ioCreateError)
            continue;
        bool ok = false;
        // An embedded engine gives the system error number as the condition's first argument.
        const int number = conditions.at(i).arguments.value(0).toInt(&ok);
        if (ok)
            return number;
        // Otherwise a server's system text is expected in the next condition, one with code 0. It
        // is compared with the C-locale texts of ENOENT, EACCES and EPERM; the last match wins, or
        // 0 when none matches.
        if (i + 1 < conditions.size() && conditions.at(i + 1).code == 0) {
            // A separate C locale keeps the comparison independent of this process's own locale;
            // it is freed before returning.
            const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
            int found = 0;
            for (const int candidate : {ENOENT, EACCES, EPERM})
                if (conditions.at(i + 1).arguments.value(0) ==
                    QString::fromLocal8Bit(::strerror_l(candidate, c)))
                    found = candidate;
            ::freelocale(c);
            return found;
        }
    }
    // No open or create failure with a recognisable cause gives 0, which openFailureCause treats
    // as an unknown cause.
    return 0;
}

QString inUseCause(const QStringList& programs) {
    // With no known programs the text names no program; otherwise it lists them, separated by
    // commas.
    const QString who = programs.isEmpty()
                            ? QStringLiteral("outro programa")
                            : QStringLiteral("outro programa: %1").arg(programs.join(QStringLiteral(", ")));
    return QStringLiteral(
               "o banco de dados está em uso por %1. Feche-o e tente de novo; para que vários programas e "
               "usuários trabalhem ao mesmo tempo na mesma base, use uma instalação em servidor")
        .arg(who);
}

QString permissionCause(const QString& database, bool creating) {
    // When the file was not opened by this process, the server's account is blamed. Otherwise the
    // path is first checked for a folder this account cannot enter, and only then is the file or
    // its folder blamed.
    if (!db::openedInProcess(database))
        return creating
                   ? QStringLiteral(
                         "a conta do servidor do banco de dados não tem permissão para criar o arquivo nesta "
                         "pasta ou para entrar nela")
                   : QStringLiteral(
                         "a conta do servidor do banco de dados não tem permissão para abrir o arquivo ou "
                         "para entrar na sua pasta");
    const QString folder = closedFolder(database);
    if (!folder.isEmpty())
        return QStringLiteral("esta conta (%1) não tem permissão para entrar na pasta \"%2\"")
            .arg(accountName(), folder);
    return creating
               ? QStringLiteral("esta conta (%1) não tem permissão para criar o arquivo nesta pasta")
                     .arg(accountName())
               : QStringLiteral("esta conta (%1) não tem permissão para abrir o arquivo").arg(accountName());
}

QString openFailureCause(const Error& error, const QString& database) {
    // The checks run in order and the first match gives the cause: a DatabaseInUse error, then a
    // non-engine error (its own message), then the engine's codes, and last the operating system's
    // error number.
    if (const auto* inUse = dynamic_cast<const db::DatabaseInUse*>(&error))
        return inUseCause(inUse->programs());
    const auto* engine = dynamic_cast<const db::DbError*>(&error);
    if (!engine)
        return error.message();
    if (engine->hasCode(db::isc::alreadyOpened))
        return inUseCause(db::openedInProcess(database) ? db::programsUsingFile(database) : QStringList());
    if (engine->hasCode(db::isc::badDatabaseFormat))
        return QStringLiteral("o arquivo não é um banco de dados do Firebird");
    // A file shorter than a database's first page: the engine could not even read its header.
    if (engine->hasCode(db::isc::ioError) &&
        engine->argumentsOf(db::isc::ioError).value(0) == QStringLiteral("read"))
        return QStringLiteral("o arquivo não é um banco de dados do Firebird");
    // Whether the engine failed to create rather than open the file chooses between folder and
    // file wording below, both for a missing path and for a refused permission.
    const bool creating = engine->hasCode(db::isc::ioCreateError);
    switch (systemError(*engine)) {
        case ENOENT:
            return creating ? QStringLiteral("a pasta do arquivo não existe")
                            : QStringLiteral("o arquivo não existe");
        case EACCES:
        case EPERM:
            return permissionCause(database, creating);
        // Any other system error, or none found, leaves the error's own message.
        default:
            return error.message();
    }
}

}  // namespace

QString databaseOpenFailureLine(const Error& error, const QString& database) {
    // Example: a missing file "/d/x.fdb" gives: Banco de dados "/d/x.fdb": o arquivo não existe.
    return QStringLiteral("Banco de dados \"%1\": %2.").arg(database, openFailureCause(error, database));
}

QString upperCaseAscii(const QString& text) {
    // Only a to z are shifted by the code-point distance to A to Z, so the length never changes:
    // "ação" becomes "AçãO".
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return result;
}

QList<DatabaseErrorKind> databaseErrorKinds(const Error& error) {
    QList<DatabaseErrorKind> kinds;
    // A dataset's required-field error comes from the dataset, not the engine, so it is the only
    // kind reported and no codes are read.
    if (dynamic_cast<const dataset::RequiredFieldMissing*>(&error)) {
        kinds.append(DatabaseErrorKind::RequiredField);
        return kinds;
    }
    const auto* engine = dynamic_cast<const db::DbError*>(&error);
    if (!engine)
        return kinds;
    // Every situation is tested on its own: one status vector can hold several.
    if (hasAnyCode(*engine, {isc::deadlock, isc::updateConflict, isc::lockConflict, isc::lockTimeout}))
        kinds.append(DatabaseErrorKind::Conflict);
    // The trigger exception's name is compared after upper-casing, so a lower-case name still
    // matches.
    if (upperCaseAscii(engine->exceptionName()) == kAnnulledValueException)
        kinds.append(DatabaseErrorKind::AnnulledValue);
    if (engine->hasCode(isc::foreignKey))
        kinds.append(DatabaseErrorKind::ForeignKey);
    if (hasAnyCode(*engine, {isc::uniqueKeyViolation, isc::noDuplicate}))
        kinds.append(DatabaseErrorKind::DuplicateKey);
    if (engine->hasCode(isc::columnUnknown))
        kinds.append(DatabaseErrorKind::UnknownColumn);
    // A user exception counts as the maintenance lock only when its message carries one of the
    // lock texts; other user exceptions give no kind here.
    if (engine->hasCode(isc::userException) &&
        mentionsMaintenanceLock(upperCaseAscii(engine->exceptionMessage())))
        kinds.append(DatabaseErrorKind::MaintenanceLock);
    return kinds;
}

DatabaseErrorOutcome translateDatabaseError(const Error& error, const DatabaseLockReader& readLock) {
    // handled and endProgram start false. Every recognised kind sets handled, except a maintenance
    // lock that cannot be read, and only Conflict sets endProgram.
    DatabaseErrorOutcome outcome;
    const QString& errorText = error.message();
    const auto* engine = dynamic_cast<const db::DbError*>(&error);

    // One message is added per kind, in the order databaseErrorKinds gives, so an error that is
    // both a foreign key and a duplicate key shows two messages.
    for (const DatabaseErrorKind kind : databaseErrorKinds(error)) {
        switch (kind) {
            case DatabaseErrorKind::Conflict:
                outcome.messages.append(
                    {QStringLiteral("Atenção"),
                     QStringLiteral(
                         "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir "
                         "o "
                         "problema entre em contato com seu representante ou suporte técnico, informando o "
                         "problema abaixo.\r\rDescrição do problema: \r") +
                         errorText,
                     MessageIcon::Warning, MessageButtons::Ok, Answer::Ok});
                outcome.handled = true;
                outcome.endProgram = true;
                break;
            case DatabaseErrorKind::AnnulledValue:
                // engine is not null here: this kind is only produced for engine errors.
                outcome.messages.append(errorMessage(
                    QStringLiteral(
                        "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
                        "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:") +
                    detailFrom(errorText, engine->exceptionName())));
                outcome.handled = true;
                break;
            case DatabaseErrorKind::ForeignKey:
                // The constraint's name, closed by the quote that ends it in the engine's wording.
                outcome.messages.append(errorMessage(
                    QStringLiteral(
                        "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                        "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave "
                        "estrangeira:\n") +
                    engine->argumentsOf(isc::foreignKey).value(0) + QLatin1Char('"')));
                outcome.handled = true;
                break;
            case DatabaseErrorKind::DuplicateKey:
                outcome.messages.append(errorMessage(
                    QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA "
                                   "Operação será cancelada.\r") +
                    upperCaseAscii(errorText)));
                outcome.handled = true;
                break;
            case DatabaseErrorKind::RequiredField:
                outcome.messages.append(errorMessage(QStringLiteral(
                    "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor")));
                outcome.handled = true;
                break;
            case DatabaseErrorKind::UnknownColumn:
                outcome.messages.append(errorMessage(
                    QStringLiteral(
                        "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                        "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
                        "Anterior\r\rErro Campo Não Encontrado:") +
                    upperCaseAscii(errorText)));
                outcome.handled = true;
                break;
            case DatabaseErrorKind::MaintenanceLock:
                // A lock that cannot be confirmed leaves the error unexplained, whatever was said before.
                if (!readLock) {
                    outcome.handled = false;
                    break;
                }
                try {
                    // The reader opens its own connection; anything it throws is caught below.
                    const DatabaseLockRecord lock = readLock();
                    // Only the exact value "S" counts as locked; any other value, including the
                    // empty texts of an empty CADCLI, shows the engine's text alone.
                    if (lock.bloqBanco == QStringLiteral("S")) {
                        outcome.messages.append(errorMessage(
                            QStringLiteral(
                                "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                                "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                                "bloqueio: ") +
                            lock.bloqNome + QStringLiteral("\rMensagem do usuário: ") + lock.bloqMsg +
                            QStringLiteral("\r\rErro:") + errorText));
                    } else {
                        outcome.messages.append(errorMessage(errorText));
                    }
                    outcome.handled = true;
                } catch (...) {
                    // Catching everything keeps translateDatabaseError from throwing, whatever the
                    // reader raises.
                    outcome.handled = false;
                }
                break;
        }
    }
    // An unhandled outcome still gets a generic message, appended after any explained ones, so the
    // returned list is never empty.
    if (!outcome.handled)
        outcome.messages.append(errorMessage(QStringLiteral("Ocorreram Problemas...\r") + errorText));
    return outcome;
}

DatabaseErrorOutcome showDatabaseError(const Error& error, const DatabaseLockReader& readLock,
                                       MessageSink& messages) {
    // All messages are shown in order before the outcome is returned, so a caller that ends the
    // program on endProgram does so after the user has seen them.
    DatabaseErrorOutcome outcome = translateDatabaseError(error, readLock);
    for (const Message& message : outcome.messages)
        messages.show(message);
    return outcome;
}

}  // namespace lrf
