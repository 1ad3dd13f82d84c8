#include "exercise/DatabaseErrorMessages.h"

#include <initializer_list>

#include "dataset/DataError.h"
#include "db/DbError.h"

namespace lrf {

namespace {

namespace isc = db::isc;

// Raised by a trigger of the host database that protects the annulments of a commitment.
const QString kAnnulledValueException = QStringLiteral("VALOR_MENOR_ANULADO");

Message errorMessage(const QString& text) {
    return {QStringLiteral("Erro"), text, MessageIcon::Error, MessageButtons::Ok, Answer::Ok};
}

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
    const qsizetype start = upperCaseAscii(errorText).indexOf(upperCaseAscii(name));
    if (start < 0)
        return QLatin1Char('\n') + name;
    const qsizetype quote = errorText.indexOf(QLatin1Char('"'), start + name.size());
    const qsizetype end = quote < 0 ? errorText.size() : quote + 1;
    return QLatin1Char('\n') + errorText.mid(start, end - start);
}

}  // namespace

QString upperCaseAscii(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return result;
}

QList<DatabaseErrorKind> databaseErrorKinds(const Error& error) {
    QList<DatabaseErrorKind> kinds;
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
    if (upperCaseAscii(engine->exceptionName()) == kAnnulledValueException)
        kinds.append(DatabaseErrorKind::AnnulledValue);
    if (engine->hasCode(isc::foreignKey))
        kinds.append(DatabaseErrorKind::ForeignKey);
    if (hasAnyCode(*engine, {isc::uniqueKeyViolation, isc::noDuplicate}))
        kinds.append(DatabaseErrorKind::DuplicateKey);
    if (engine->hasCode(isc::columnUnknown))
        kinds.append(DatabaseErrorKind::UnknownColumn);
    if (engine->hasCode(isc::userException) &&
        mentionsMaintenanceLock(upperCaseAscii(engine->exceptionMessage())))
        kinds.append(DatabaseErrorKind::MaintenanceLock);
    return kinds;
}

DatabaseErrorOutcome translateDatabaseError(const Error& error, const DatabaseLockReader& readLock) {
    DatabaseErrorOutcome outcome;
    const QString& errorText = error.message();
    const auto* engine = dynamic_cast<const db::DbError*>(&error);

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
                    const DatabaseLockRecord lock = readLock();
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
                    outcome.handled = false;
                }
                break;
        }
    }
    if (!outcome.handled)
        outcome.messages.append(errorMessage(QStringLiteral("Ocorreram Problemas...\r") + errorText));
    return outcome;
}

DatabaseErrorOutcome showDatabaseError(const Error& error, const DatabaseLockReader& readLock,
                                       MessageSink& messages) {
    DatabaseErrorOutcome outcome = translateDatabaseError(error, readLock);
    for (const Message& message : outcome.messages)
        messages.show(message);
    return outcome;
}

}  // namespace lrf
