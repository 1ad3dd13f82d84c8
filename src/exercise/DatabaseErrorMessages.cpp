#include "exercise/DatabaseErrorMessages.h"

namespace lrf {

namespace {

Message errorMessage(const QString& text) {
    return {QStringLiteral("Erro"), text, MessageIcon::Error, MessageButtons::Ok, Answer::Ok};
}

// A line feed and the part of the error text from the keyword up to and including the next
// double quote (the end of a constraint name such as FK_X"), or to the end of the text.
QString keywordDetail(const QString& errorText, const QString& upperText, const QString& keyword) {
    const qsizetype start = upperText.indexOf(keyword);
    const qsizetype quote = errorText.indexOf(QLatin1Char('"'), start + keyword.size());
    const qsizetype end = quote < 0 ? errorText.size() : quote + 1;
    return QLatin1Char('\n') + errorText.mid(start, end - start);
}

// The lock texts are matched after ASCII upper-casing, which leaves accented letters in lower case.
bool mentionsMaintenanceLock(const QString& upperText) {
    return upperText.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
           upperText.contains(QStringLiteral("FALHA CATASTRóFICA"));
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

DatabaseErrorOutcome translateDatabaseError(const QString& errorText, const DatabaseLockReader& readLock) {
    DatabaseErrorOutcome outcome;
    const QString upper = upperCaseAscii(errorText);

    // Every situation is tested on its own: one error can explain itself in several ways.
    if (upper.contains(QStringLiteral("DEADLOCK"))) {
        outcome.messages.append(
            {QStringLiteral("Atenção"),
             QStringLiteral(
                 "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
                 "problema entre em contato com seu representante ou suporte técnico, informando o "
                 "problema abaixo.\r\rDescrição do problema: \r") +
                 errorText,
             MessageIcon::Warning, MessageButtons::Ok, Answer::Ok});
        outcome.handled = true;
        outcome.endProgram = true;
    }
    if (upper.contains(QStringLiteral("VALOR_MENOR_ANULADO"))) {
        outcome.messages.append(errorMessage(
            QStringLiteral(
                "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
                "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:") +
            keywordDetail(errorText, upper, QStringLiteral("VALOR_MENOR_ANULADO"))));
        outcome.handled = true;
    }
    if (upper.contains(QStringLiteral("FK_"))) {
        outcome.messages.append(errorMessage(
            QStringLiteral(
                "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:") +
            keywordDetail(errorText, upper, QStringLiteral("FK_"))));
        outcome.handled = true;
    }
    if (upper.contains(QStringLiteral("UNIQUE INDEX")) || upper.contains(QStringLiteral("PK_"))) {
        outcome.messages.append(errorMessage(
            QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA "
                           "Operação será cancelada.\r") +
            upper));
        outcome.handled = true;
    }
    if (upper.contains(QStringLiteral("MUST HAVE A VALUE"))) {
        outcome.messages.append(errorMessage(QStringLiteral(
            "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor")));
        outcome.handled = true;
    }
    if (upper.contains(QStringLiteral("COLUMN UNKNOWN"))) {
        outcome.messages.append(errorMessage(
            QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                           "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
                           "Anterior\r\rErro Campo Não Encontrado:") +
            upper));
        outcome.handled = true;
    }
    if (mentionsMaintenanceLock(upper)) {
        // A lock that cannot be confirmed leaves the error unexplained, whatever was said before.
        try {
            if (!readLock)
                throw std::bad_function_call();
            const DatabaseLockRecord lock = readLock();
            if (lock.bloqBanco == QStringLiteral("S")) {
                outcome.messages.append(errorMessage(
                    QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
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
    }
    if (!outcome.handled)
        outcome.messages.append(errorMessage(QStringLiteral("Ocorreram Problemas...\r") + errorText));
    return outcome;
}

DatabaseErrorOutcome showDatabaseError(const QString& errorText, const DatabaseLockReader& readLock,
                                       MessageSink& messages) {
    DatabaseErrorOutcome outcome = translateDatabaseError(errorText, readLock);
    for (const Message& message : outcome.messages)
        messages.show(message);
    return outcome;
}

}  // namespace lrf
