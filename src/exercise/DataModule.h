#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "config/DatabaseLocations.h"
#include "config/Settings.h"
#include "dataset/CommandDataset.h"
#include "db/Database.h"

namespace lrf::exercise {

// The message shown when the database client library is missing; the program then ends.
extern const QString kMissingClientLibraryMessage;
extern const QString kMissingClientLibraryCaption;
// The current exercise's database cannot be opened; the program then ends.
inline const QString kConnectionFailedMessage =
    QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!");

// `TDM`: the one place that talks to the exercise databases. It owns the connection to the
// current exercise (`Conexao`) and to the previous one (`Conexao_Ant`), and the command-text
// datasets every window uses for one-off queries: `CdsAux` and `CdsGeral` on the current
// exercise, `CdsAnt` on the previous one.
class DataModule {
public:
    explicit DataModule(config::Settings settings);
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    const config::Settings& settings() const { return settings_; }

    // Attach the exercise databases, with the paths and client library the configuration
    // gives at this moment. Throw db::ClientLibraryMissing or db::DbError (or lrf::Error for a
    // year that is not a number).
    void openCurrent();
    void openPrevious();
    bool isCurrentOpen() const;
    bool isPreviousOpen() const;

    // Throw lrf::Error when the connection was never opened.
    db::Connection& connection();
    db::Connection& previousConnection();

    dataset::CommandDataset& auxiliaryQuery() { return auxiliaryQuery_; }
    dataset::CommandDataset& generalQuery() { return generalQuery_; }
    dataset::CommandDataset& previousQuery() { return previousQuery_; }
    // The client record (one row of CADCLI: exercise year, name, address, tax number) and the
    // logo printed on reports; reopened by whoever needs them current.
    dataset::CommandDataset& clientRecord() { return clientRecord_; }
    dataset::CommandDataset& logoQuery() { return logoQuery_; }

    // Statements sent and time spent in the database by both connections, and by the attachments
    // that worked for this module (a second attachment of a generation run).
    db::Statistics statistics() const;
    void addStatistics(const db::Statistics& statistics);

    // Every statement either connection sends from now on (and after a reopen), with its
    // database and its time; an empty trace stops it.
    using StatementTrace =
        std::function<void(config::ExerciseDatabase database, const QString& sql, qint64 nanoseconds)>;
    void setStatementTrace(StatementTrace trace);
    const StatementTrace& statementTrace() const { return trace_; }
    // Where both connections' statements run from now on (and after a reopen).
    void setStatementExecutor(db::StatementExecutor executor);

private:
    std::unique_ptr<db::Connection> attach(config::ExerciseDatabase which);
    void installTrace(db::Connection* connection, config::ExerciseDatabase which);

    config::Settings settings_;
    std::unique_ptr<db::Connection> current_;
    std::unique_ptr<db::Connection> previous_;
    dataset::CommandDataset auxiliaryQuery_;
    dataset::CommandDataset generalQuery_;
    dataset::CommandDataset previousQuery_;
    dataset::CommandDataset clientRecord_;
    dataset::CommandDataset logoQuery_;
    StatementTrace trace_;
    db::StatementExecutor executor_;
    db::Statistics others_;
};

// The moment a read-only job reads: from construction to destruction every statement of the
// open exercise connections runs in one read-only snapshot transaction, so that every figure of
// a document is taken at the same moment and nothing is committed to the database. A connection
// already inside a transaction keeps it.
class ReadOnlySnapshot {
public:
    explicit ReadOnlySnapshot(DataModule& dataModule);
    ~ReadOnlySnapshot();
    ReadOnlySnapshot(const ReadOnlySnapshot&) = delete;
    ReadOnlySnapshot& operator=(const ReadOnlySnapshot&) = delete;

private:
    QList<db::Connection*> started_;
};

}  // namespace lrf::exercise
