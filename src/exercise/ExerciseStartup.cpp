/*
 * Opens the exercise databases at program start, then checks the account model file and the
 * exercise year stored in CADCLI. ExerciseStartup::run reports each problem through the message
 * sink and records it in an ExerciseStartupResult. Only an unopened current database or a missing
 * account model stops it early.
 */
#include "exercise/ExerciseStartup.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <exception>

#include "common/Error.h"
#include "common/Messages.h"
#include "config/DatabaseLocations.h"
#include "config/InstallationFiles.h"
#include "db/Database.h"
#include "exercise/DataModule.h"
#include "exercise/DatabaseErrorMessages.h"

namespace lrf::exercise {

using dataset::CommandDataset;

bool isExerciseYear(const QString& stored) {
    // Four digits with no leading zero: "2024" passes; "0999", "24" and " 2024" do not.
    static const QRegularExpression fourDigits(QStringLiteral("^[1-9][0-9]{3}$"));
    return fourDigits.match(stored).hasMatch();
}

QString invalidExerciseYearMessage(const QString& stored) {
    return QStringLiteral(
               "O ano do exercício (CADCLI.MEXER) está vazio ou inválido: \"%1\".\r"
               "Informe o ano com quatro dígitos no cadastro do cliente; nenhum XML será gerado.")
        .arg(stored);
}

ExerciseStartup::ExerciseStartup(DataModule& dataModule, MessageSink& messages)
    : dataModule_(dataModule), messages_(messages) {}

ExerciseStartupResult ExerciseStartup::run() {
    using Status = ExerciseStartupResult::Status;
    ExerciseStartupResult result;
    try {
        dataModule_.openCurrent();
    } catch (const db::ClientLibraryMissing& error) {
        // The missing client library gets its own message. Its handler comes before the general
        // Error one, so this case is not reported as a failed connection.
        messages_.inform(kMissingClientLibraryCaption, kMissingClientLibraryMessage, MessageIcon::Error);
        result.status = Status::ClientLibraryMissing;
        result.failure = error.message();
        return result;
    } catch (const Error& error) {
        const QString database =
            config::databaseTarget(dataModule_.settings(), config::ExerciseDatabase::Current).database;
        messages_.inform(
            QStringLiteral("Erro"),
            kConnectionFailedMessage + QLatin1Char('\r') + databaseOpenFailureLine(error, database),
            MessageIcon::Error);
        result.status = Status::CurrentUnavailable;
        result.failure = error.message();
        return result;
    }

    // A previous exercise that cannot be opened is reported but does not stop startup: status is
    // left unchanged, and only previousOpen and failure tell the caller.
    try {
        dataModule_.openPrevious();
        result.previousOpen = true;
    } catch (const Error& error) {
        messages_.inform(QStringLiteral("Erro"), kPreviousConnectionFailedMessage, MessageIcon::Error);
        result.failure = error.message();
    }

    // Without the account model file, the exercise year is never read.
    if (!QFileInfo::exists(config::accountModelFile(dataModule_.settings()))) {
        messages_.inform(QStringLiteral("Atenção"), kAccountModelMissingMessage, MessageIcon::Warning);
        result.status = Status::AccountModelMissing;
        return result;
    }

    CommandDataset& aux = dataModule_.auxiliaryQuery();
    // The year is read as text from the current row of the shared auxiliary dataset. An invalid
    // year only gets a warning; the caller decides from exerciseYearValid.
    aux.openQuery(QStringLiteral("select mexer from cadcli"));
    result.exerciseYear = aux.asText(QStringLiteral("MEXER"));
    result.exerciseYearValid = isExerciseYear(result.exerciseYear);
    if (!result.exerciseYearValid)
        messages_.inform(QStringLiteral("Atenção"), invalidExerciseYearMessage(result.exerciseYear),
                         MessageIcon::Warning);
    return result;
}

}  // namespace lrf::exercise
