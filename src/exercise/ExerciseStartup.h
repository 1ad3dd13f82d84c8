#pragma once

#include <QString>

namespace lrf {
class MessageSink;
}  // namespace lrf

namespace lrf::exercise {

class DataModule;

inline const QString kPreviousConnectionFailedMessage = QStringLiteral(
    "Erro ao Conectar com a Base de Dados do Exercício Anterior!\rA Dívida Consolidada Previdenciária do "
    "Exercício Anterior deve ser digitada manualmente!!");
inline const QString kAccountModelMissingMessage = QStringLiteral(
    "O Arquivo \"ID_KARVO2009.XML\" não foi Encontrado, atualize o Definição de Tabelas!!!\r\rO Aplicativo "
    "será Finalizado...");

// Every date of a run is built from the exercise year of the client record: anything but a
// four-digit year (an empty `MEXER`, no client record) would give dates such as "01.03." that
// the engine completes with the current year, and figures silently wrong.
bool isExerciseYear(const QString& stored);
QString invalidExerciseYearMessage(const QString& stored);

// What opening an exercise came to.
struct ExerciseStartupResult {
    enum class Status {
        Ready,                 // the current exercise is open and the account model is there
        ClientLibraryMissing,  // fatal
        CurrentUnavailable,    // fatal
        AccountModelMissing,   // fatal
    };
    Status status = Status::Ready;
    bool previousOpen = false;       // without it the previous exercise's pension debt is typed in by hand
    QString exerciseYear;            // `MEXER` of the client record, as stored
    bool exerciseYearValid = false;  // a four-digit year: without one no run may start
    QString failure;                 // the engine's own text for a failed attach

    bool ready() const { return status == Status::Ready; }
};

// The rules that every way into the program applies before it works on an exercise, in this
// order: the current exercise's database must open (the program cannot go on without it), the
// previous exercise's is tried (it only feeds the previous exercise's debt), the account model
// must be in the table-definition directory, and the exercise year is read from the client
// record (a warning when it is not a four-digit year: the program goes on, runs are refused).
// Each failure is reported through the message sink with the user's texts.
class ExerciseStartup {
public:
    ExerciseStartup(DataModule& dataModule, MessageSink& messages);
    ExerciseStartupResult run();

private:
    DataModule& dataModule_;
    MessageSink& messages_;
};

}  // namespace lrf::exercise
