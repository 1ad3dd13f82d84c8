#pragma once

#include <QString>
#include <QStringList>

#include "common/Messages.h"
#include "common/RunObserver.h"

namespace lrf::exercise {

class DataModule;

// The edition of the court's chart of accounts that this program expects in the database.
inline constexpr int kExpectedChartEdition = 5;

// Files of the table-definition directory (path code "TD"), found without regard to case.
inline const QString kChartVersionFileName = QStringLiteral("Vrs_plano_karvo.xml");
inline const QString kChartGroupsFileName = QStringLiteral("KARVOTIPO2009.XML");
inline const QString kChartAccountsFileName = QStringLiteral("KARVOCONPLA2009.XML");

// Texts of the load.
inline const QString kChartLoadQuestion = QStringLiteral("Deseja atualizar o Plano de Contas do TCE/RV?");
inline const QString kChartLoadSucceeded = QStringLiteral("Importação Efetuada com Sucesso!!!");
inline const QString kChartLoadFailed = QStringLiteral("Erro ao Importar o Plano de Contas!!!");

// What came of one version check and load.
struct ChartLoadReport {
    enum class Outcome {
        AlreadyLoaded,  // the group table holds rows: nothing asked, nothing changed
        Declined,       // the group table is empty and the user answered No
        Loaded,         // both files loaded and committed
        Failed,         // refused rows or an error: rolled back, "Erro ao Importar..." shown
    };
    Outcome outcome = Outcome::AlreadyLoaded;
    qint64 editionFound = 0;     // the edition the version file recorded (0 without a file)
    bool tablesEmptied = false;  // the recorded edition was not the expected one
    int groupsWritten = 0;       // rows posted to KARVO_TIPO (before a rollback)
    int accountsWritten = 0;     // rows posted to KARVO_CONPLA (before a rollback)
    int repeatsSkipped = 0;      // account records whose group and number were already loaded
    int refusedRows = 0;         // rows the database refused
    QString error;               // the error that stopped the load, if any
    // Rows whose text the table cannot hold as read: characters outside Windows-1252 (stored as
    // "?") or a description longer than its column (cut). One line per row, naming file and row.
    QStringList alteredTexts;
};

// Shown after the success message when some text was changed or cut.
inline const QString kChartTextsAltered = QStringLiteral(
    "Textos alterados ao gravar o Plano de Contas (caracteres fora do Windows-1252 gravados como "
    "\"?\" ou descrições cortadas):");

// Brings the court's chart of accounts in the exercise database (`KARVO_TIPO` groups,
// `KARVO_CONPLA` accounts) up to the expected edition: the desktop runs it at its first showing,
// `lrf chart-load` on its own.
//
// The observer's level-0 progress is the load's gauge: setProgress(0, 0, 0) when the load starts
// (the desktop then shows its wait window with the gauge), then the number of rows written out of
// the records of both files; keepAlive() after every row. A cancel request (Ctrl-C on the
// console) ends the load like any other error: nothing of it stays in the database.
class ChartLoad {
public:
    ChartLoad(DataModule& dataModule, MessageSink& messages, RunObserver& observer);

    // Version check, offer and load. Errors of the version check and of the offer (an
    // unreadable version file, a failing DELETE) are thrown for the caller's default error
    // report; everything that goes wrong during the load itself is reported here.
    ChartLoadReport run();

    // The version check alone: reads (or creates with 0) the version file and, when its edition
    // is not the expected one, empties both tables and records the expected edition in one
    // transaction, committed only once the version file is written. Returns the edition found.
    qint64 checkVersion(ChartLoadReport& report);
    // Asks the question when the group table is empty; true on Yes. Otherwise sets the report's
    // outcome (AlreadyLoaded or Declined).
    bool offerLoad(ChartLoadReport& report);
    // Empties both tables and loads them from the two files inside one transaction: committed
    // when every row was accepted, rolled back otherwise. Shows the closing message.
    void load(ChartLoadReport& report);

    // The directory of path code "TD" and the files in it.
    QString tableDefinitionFile(const QString& name) const;

private:
    void emptyTables();
    void rollbackQuietly();
    void loadRows(ChartLoadReport& report);
    // The text as the column stores it; notes in the report what was changed or cut.
    QVariant storedText(const QVariant& text, int width, const QString& file, int record,
                        ChartLoadReport& report);

    DataModule& dataModule_;
    MessageSink& messages_;
    RunObserver& observer_;
};

}  // namespace lrf::exercise
