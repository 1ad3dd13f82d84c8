/*
 * Owns the program's settings, the connections to the current and previous exercise databases, and
 * the named command datasets the windows share. Each dataset gets a lambda that fetches its
 * connection at the moment of use, so the datasets exist before any database is opened and follow
 * a connection replaced by openCurrent or openPrevious. The statement executor and trace are kept
 * here and pushed onto each connection both when they are set and when attach opens a new one.
 * ReadOnlySnapshot wraps both open connections in read-only snapshot transactions for its
 * lifetime.
 */
#include "exercise/DataModule.h"

#include "config/DatabaseLocations.h"

namespace lrf::exercise {

using dataset::FieldDef;
using dataset::FieldType;

const QString kMissingClientLibraryMessage = QStringLiteral(
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (DBEXPIDA30.dll) "
    "!!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
    "\"Biblioteca para Conexão (III)\" .\r\rO Sistema será finalizado.");
const QString kMissingClientLibraryCaption = QStringLiteral("Erro na Base de Dados");

namespace {

// Passed as the role of every connection that attach opens.
const QString kRoleName = QStringLiteral("RoleName");

// The columns of CADCLI that the client record declares; the host table must have them all.
QList<FieldDef> clientRecordFields() {
    QList<FieldDef> fields = {
        FieldDef::text(QStringLiteral("CGC"), 18, true), FieldDef::text(QStringLiteral("CLNT1"), 35),
        FieldDef::text(QStringLiteral("CLNT2"), 70),     FieldDef::text(QStringLiteral("CLNT3"), 30),
        FieldDef::text(QStringLiteral("CID"), 30),       FieldDef::text(QStringLiteral("ENDERE"), 30),
        FieldDef::text(QStringLiteral("MEXER"), 4)};
    // Appends one field per name with a shared type and width, in the order given; the non-text
    // types pass width 0.
    const auto add = [&fields](FieldType type, int width, std::initializer_list<const char*> names) {
        for (const char* name : names)
            fields.append({QString::fromLatin1(name), type, width, false, false, true, {}});
    };
    add(FieldType::Text, 1, {"CADAUT", "EMPREQ"});
    add(FieldType::Text, 30,
        {"PRE", "PREN", "DFI", "DFIN", "TES", "TESN", "CON", "CONN", "ODE", "ODEN", "ALM", "ALMN", "SEC",
         "SECN", "PES", "PESN", "LAN", "LANN"});
    add(FieldType::Text, 1, {"TIMB"});
    add(FieldType::SmallInt, 0, {"VIEM"});
    add(FieldType::Text, 2, {"TIPIMP"});
    add(FieldType::SmallInt, 0, {"TAFO", "MFIO"});
    add(FieldType::Double, 0, {"MVM"});
    add(FieldType::Text, 3, {"SEN"});
    add(FieldType::DateTime, 0, {"DTMOE"});
    add(FieldType::Text, 1, {"CORZER"});
    add(FieldType::SmallInt, 0, {"NOVVEL"});
    add(FieldType::Text, 30, {"AUTORIZN", "AUTORIZC", "CONTABN", "CONTABC"});
    add(FieldType::Double, 0, {"DEPEDU"});
    add(FieldType::Text, 10, {"VALIDO"});
    add(FieldType::Text, 1, {"PRINTEMP", "RECMAT", "FORNEC", "PROC", "ALTANTER"});
    add(FieldType::Text, 2, {"EST"});
    add(FieldType::Text, 15, {"ESTADO"});
    add(FieldType::Text, 30, {"CHAVE"});
    add(FieldType::Text, 1, {"ALMOXARIFE"});
    add(FieldType::Text, 10, {"ORCAMENTO"});
    add(FieldType::Text, 30, {"EMPPADRAO", "SUBPADRAO"});
    add(FieldType::FixedText, 1, {"SEN0", "ALMOLIC", "ALMOEMP", "SEN2", "RESTO"});
    add(FieldType::Text, 160, {"RODAPE"});
    add(FieldType::Integer, 0, {"ULTEMPGERLICIT"});
    add(FieldType::Text, 25, {"CPFPRE", "CPFCON"});
    add(FieldType::Date, 0, {"BLOQUEIO"});
    add(FieldType::Text, 1, {"ANULAREPNUM", "RESERVA", "CONTROLE_RESERVA", "DOTACAO_RESERVA"});
    add(FieldType::FixedText, 1, {"ALMOLICBLOQ"});
    add(FieldType::Text, 1, {"ALMOFICEMP", "ALMODESDOBRO"});
    add(FieldType::Integer, 0, {"EMPRESA"});
    add(FieldType::Text, 1, {"BAIXA", "ESTOQUE_SETOR", "LIQUIDACAO"});
    add(FieldType::Date, 0, {"BLOQUEIOC", "BLOQUEIOP"});
    add(FieldType::Text, 1, {"ORDIMP", "ORDCRE", "ATU_CHAVE"});
    return fields;
}

}  // namespace

// The lambdas reach the connection through connection() or previousConnection(), which throw Error
// while it is not there. previousQuery_ is the only dataset bound to the previous exercise.
DataModule::DataModule(config::Settings settings)
    : settings_(std::move(settings)),
      auxiliaryQuery_(QStringLiteral("CdsAux"), [this]() -> db::Connection& { return connection(); }),
      generalQuery_(QStringLiteral("CdsGeral"), [this]() -> db::Connection& { return connection(); }),
      previousQuery_(QStringLiteral("CdsAnt"), [this]() -> db::Connection& { return previousConnection(); }),
      clientRecord_(QStringLiteral("CdsCliente"), [this]() -> db::Connection& { return connection(); }),
      logoQuery_(QStringLiteral("CdsLogo"), [this]() -> db::Connection& { return connection(); }) {
    clientRecord_.declareFields(clientRecordFields());
    clientRecord_.setCommandText(QStringLiteral("SELECT * FROM CADCLI"));
    logoQuery_.declareFields({FieldDef::of(QStringLiteral("LOGO"), FieldType::Blob)});
    logoQuery_.setCommandText(QStringLiteral("SELECT * FROM LOGO"));
}

DataModule::~DataModule() = default;

// Builds a connection to the database and client library that the settings name for this exercise
// and opens it with the configured user and password. Only after that does it hand over the
// current trace and executor. If open throws, the unique_ptr frees the connection and nothing is
// installed.
std::unique_ptr<db::Connection> DataModule::attach(config::ExerciseDatabase which) {
    const config::DatabaseTarget target = config::databaseTarget(settings_, which);
    auto connection = std::make_unique<db::Connection>(target.clientLibrary);
    db::ConnectionSettings parameters;
    parameters.database = target.database;
    parameters.user = settings_.databaseUser();
    parameters.password = settings_.databasePassword();
    parameters.role = kRoleName;
    connection->open(parameters);
    // Tagged with which, so one trace function can tell the two databases apart.
    installTrace(connection.get(), which);
    connection->setStatementExecutor(executor_);
    return connection;
}

void DataModule::installTrace(db::Connection* connection, config::ExerciseDatabase which) {
    if (!connection)
        return;
    // Without a trace the connection gets an empty one, which also removes a trace installed
    // earlier.
    if (!trace_) {
        connection->setStatementTrace({});
        return;
    }
    // The init-capture copies trace_, so each connection keeps the function it was given until
    // setStatementTrace installs the new one on both.
    connection->setStatementTrace(
        [trace = trace_, which](const QString& sql, qint64 nanoseconds) { trace(which, sql, nanoseconds); });
}

void DataModule::setStatementExecutor(db::StatementExecutor executor) {
    executor_ = std::move(executor);
    // Connections opened later get the executor in attach.
    for (db::Connection* connection : {current_.get(), previous_.get()})
        if (connection)
            connection->setStatementExecutor(executor_);
}

void DataModule::setStatementTrace(StatementTrace trace) {
    trace_ = std::move(trace);
    // Applies the new trace, or its removal, to whichever connections exist.
    installTrace(current_.get(), config::ExerciseDatabase::Current);
    installTrace(previous_.get(), config::ExerciseDatabase::Previous);
}

void DataModule::openCurrent() {
    // The old connection is destroyed before the new one opens. If attach throws, current_ stays
    // null and connection() throws from then on.
    current_.reset();
    current_ = attach(config::ExerciseDatabase::Current);
}

void DataModule::openPrevious() {
    previous_.reset();
    previous_ = attach(config::ExerciseDatabase::Previous);
}

bool DataModule::isCurrentOpen() const {
    return current_ && current_->isOpen();
}

bool DataModule::isPreviousOpen() const {
    return previous_ && previous_->isOpen();
}

db::Connection& DataModule::connection() {
    // Only a missing connection throws; one that exists but has closed is still returned, which is
    // why the snapshot asks isCurrentOpen and isOpen first.
    if (!current_)
        throw Error(QStringLiteral("Conexão com a base de dados do exercício não está aberta."));
    return *current_;
}

db::Connection& DataModule::previousConnection() {
    if (!previous_)
        throw Error(QStringLiteral("Conexão com a base de dados do exercício anterior não está aberta."));
    return *previous_;
}

db::Statistics DataModule::statistics() const {
    // Counts of a connection replaced by openCurrent or openPrevious are no longer in the total
    // unless they were handed to addStatistics.
    db::Statistics total = others_;
    for (const auto* connection : {current_.get(), previous_.get()}) {
        if (!connection)
            continue;
        total.statements += connection->statistics().statements;
        total.nanoseconds += connection->statistics().nanoseconds;
    }
    return total;
}

void DataModule::addStatistics(const db::Statistics& statistics) {
    others_.statements += statistics.statements;
    others_.nanoseconds += statistics.nanoseconds;
}

ReadOnlySnapshot::ReadOnlySnapshot(DataModule& dataModule) {
    // Connections that are closed or already inside a transaction are left alone. So started_
    // holds only the transactions this snapshot owns, and the destructor ends nothing it did not
    // begin.
    const auto begin = [this](db::Connection& connection) {
        if (!connection.isOpen() || connection.inTransaction())
            return;
        connection.startTransaction(db::TransactionMode::ReadOnlySnapshot);
        started_.append(&connection);
    };
    try {
        if (dataModule.isCurrentOpen())
            begin(dataModule.connection());
        if (dataModule.isPreviousOpen())
            begin(dataModule.previousConnection());
    } catch (...) {
        for (db::Connection* connection : std::as_const(started_))
            connection->rollback();
        throw;
    }
}

ReadOnlySnapshot::~ReadOnlySnapshot() {
    // Nothing was written; a commit ends the snapshot without leaving a rolled-back transaction
    // for the engine to keep track of.
    for (db::Connection* connection : std::as_const(started_)) {
        try {
            connection->commit();
        } catch (const Error&) {
            // A connection lost during the run has no transaction left to end.
        }
    }
}

}  // namespace lrf::exercise
