/*
 * Owns the connections to the current and the previous exercise databases, which the open calls
 * create from the settings. Three command datasets reach them through Conexao() and Conexao_Ant().
 * These are called again at each use, so a dataset built before a connection opens still finds it
 * later. Both accessors throw while their connection does not exist, and statistics() adds up the
 * counters of whichever connections exist.
 */
#include "data/DataModule.h"

#include "config/DatabaseLocations.h"

namespace lrf::data {

const QString kMissingClientLibraryMessage = QStringLiteral(
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (DBEXPIDA30.dll) "
    "!!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
    "\"Biblioteca para Conexão (III)\" .\r\rO Sistema será finalizado.");
const QString kMissingClientLibraryCaption = QStringLiteral("Erro na Base de Dados");

namespace {

const QString kRoleName = QStringLiteral("RoleName");

}  // namespace

// The datasets keep no connection of their own: each one calls back into this module for the
// connection at the moment it runs a query.
DataModule::DataModule(config::Settings settings)
    : settings_(std::move(settings)),
      cdsAux_(QStringLiteral("CdsAux"), [this]() -> db::Connection& { return Conexao(); }),
      cdsGeral_(QStringLiteral("CdsGeral"), [this]() -> db::Connection& { return Conexao(); }),
      cdsAnt_(QStringLiteral("CdsAnt"), [this]() -> db::Connection& { return Conexao_Ant(); }) {}

DataModule::~DataModule() = default;

// The target gives the database and the client library for the chosen exercise, and the user and
// password come from the settings. If open() throws, the new connection is destroyed during
// unwinding and nothing is returned.
std::unique_ptr<db::Connection> DataModule::attach(config::ExerciseDatabase which) {
    const config::DatabaseTarget target = config::databaseTarget(settings_, which);
    auto connection = std::make_unique<db::Connection>(target.clientLibrary);
    db::ConnectionSettings parameters;
    parameters.database = target.database;
    parameters.user = settings_.databaseUser();
    parameters.password = settings_.databasePassword();
    parameters.role = kRoleName;
    connection->open(parameters);
    return connection;
}

void DataModule::openCurrent() {
    // The old connection is destroyed before the new one is attached. If attach throws, current_
    // stays empty and Conexao() then throws, so the previous connection is never handed out.
    current_.reset();
    current_ = attach(config::ExerciseDatabase::Current);
}

void DataModule::openPrevious() {
    // Same order as openCurrent: after a failed reopen, previous_ is left empty rather than still
    // holding the old connection.
    previous_.reset();
    previous_ = attach(config::ExerciseDatabase::Previous);
}

// A connection counts as open only when it exists and also reports itself open.
bool DataModule::isCurrentOpen() const { return current_ && current_->isOpen(); }

bool DataModule::isPreviousOpen() const { return previous_ && previous_->isOpen(); }

db::Connection& DataModule::Conexao() {
    // This throws only when no connection object exists; one that exists but has since closed is
    // still returned.
    if (!current_) throw Error(QStringLiteral("Conexão com a base de dados do exercício não está aberta."));
    return *current_;
}

db::Connection& DataModule::Conexao_Ant() {
    if (!previous_)
        throw Error(QStringLiteral("Conexão com a base de dados do exercício anterior não está aberta."));
    return *previous_;
}

db::Statistics DataModule::statistics() const {
    db::Statistics total;
    // Only the connections that exist are summed; with neither open, the totals are those of a
    // default-constructed Statistics.
    for (const auto* connection : {current_.get(), previous_.get()}) {
        if (!connection) continue;
        total.statements += connection->statistics().statements;
        total.nanoseconds += connection->statistics().nanoseconds;
    }
    return total;
}

}  // namespace lrf::data
