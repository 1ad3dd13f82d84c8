/*
 * Implements the per-run context that figure blocks work through. The frame calls enter for each
 * conta, pointing the context at the current document elements and clearing the open
 * periodicidade. Blocks query through query and queryAuxiliary, which try the statement reuse
 * before the engine, or queryPrevious, which always reaches the engine; each statement is passed
 * to the recorder when one is set. Output goes through openPeriodicidade and then appendDados, in
 * that order for each conta.
 */
#include "generator/BlockContext.h"

#include <QFileInfo>

#include "common/RunObserver.h"
#include "config/PathResolver.h"
#include "config/ProgramFiles.h"
#include "dataset/DataPacket.h"
#include "exercise/DataModule.h"
#include "generator/Primitives.h"
#include "generator/reuse/StatementReuse.h"
#include "manual/ManualFiles.h"

namespace lrf::generator {

BlockContext::BlockContext(const RunParameters& parameters, exercise::DataModule& dataModule,
                           RunObserver& observer, QString dataDirectory, RunFiles& files)
    : parameters_(parameters),
      dataModule_(dataModule),
      observer_(observer),
      dataDirectory_(std::move(dataDirectory)),
      files_(files) {}

void BlockContext::enter(model::CadastroElement& cadastro, model::OpcaoElement& opcao,
                         model::TipoElement& tipo, model::ContaElement& conta,
                         const model::ModelConta& modelConta) {
    cadastro_ = &cadastro;
    opcao_ = &opcao;
    tipo_ = &tipo;
    conta_ = &conta;
    modelConta_ = &modelConta;
    // Clearing it stops dados of the new conta from landing in the previous conta's periodicidade;
    // appendDados throws until openPeriodicidade is called.
    periodicidade_ = nullptr;
}

model::TipoElement& BlockContext::addTipo() {
    tipo_ = &opcao_->add();
    return *tipo_;
}

model::ContaElement& BlockContext::addConta() {
    conta_ = &tipo_->add();
    // A conta added by a block also starts without a periodicidade.
    periodicidade_ = nullptr;
    return *conta_;
}

QString BlockContext::entityFilter(const QString& prefix) const {
    return generator::entityFilter(prefix, parameters_.entityCode);
}

QString BlockContext::firstDay(const QString& month) const {
    return firstDayDate(month, parameters_.exerciseYear);
}

// Stored so monthEndDate() returns the last rebuilt value; before the first call it is empty.
QString BlockContext::rebuildMonthEndDate(const QString& month) {
    monthEndDate_ = generator::monthEndDate(month, parameters_.exerciseYear);
    return monthEndDate_;
}

dataset::CommandDataset& BlockContext::run(dataset::CommandDataset& dataset, const QString& sql) {
    if (recorder_)
        recorder_(sql);
    dataset.openQuery(sql);
    return dataset;
}

// A reused statement is still passed to the recorder, so the trace lists the same statements
// whether or not the engine answered them. openFetched fills the dataset from rows fetched earlier
// in the run.
dataset::CommandDataset& BlockContext::reusedOrRun(dataset::CommandDataset& dataset, const QString& sql) {
    if (reuse_) {
        if (const std::optional<db::Result> answer = reuse_->answer(sql)) {
            if (recorder_)
                recorder_(sql);
            dataset.openFetched(sql, *answer);
            return dataset;
        }
    }
    return run(dataset, sql);
}

dataset::CommandDataset& BlockContext::query(const QString& sql) {
    return reusedOrRun(dataModule_.generalQuery(), sql);
}

dataset::CommandDataset& BlockContext::queryAuxiliary(const QString& sql) {
    return reusedOrRun(dataModule_.auxiliaryQuery(), sql);
}

// Never goes through the reuse: every statement reaches the previous exercise's database.
dataset::CommandDataset& BlockContext::queryPrevious(const QString& sql) {
    return run(dataModule_.previousQuery(), sql);
}

bool BlockContext::previousExerciseOpen() const {
    return dataModule_.isPreviousOpen();
}

// Only the first row is read; the query dataset is the general one, so its earlier contents are
// replaced.
double BlockContext::figure(const QString& sql, const QString& column) {
    dataset::CommandDataset& result = query(sql);
    result.first();
    return result.asDouble(column);
}

std::optional<dataset::Dataset> BlockContext::dataFileRecords(
    const manual::ManualFile& file, const QString& condition,
    manual::ConsolidatedRecords consolidated) const {
    return manual::entityRecordsOf(files_.dataFile(manual::manualFilePath(file, dataDirectory_)), file,
                                   parameters_.entityCode, condition, consolidated);
}

model::PeriodicidadeElement& BlockContext::openPeriodicidade() {
    // Each call appends a new periodicidade; calling it twice for one conta gives two
    // periodicidades, and dados go to the second.
    const int properties =
        modelConta_->periodicidade ? config::integerFromText(*modelConta_->periodicidade) : 0;
    periodicidade_ = &conta_->add();
    periodicidade_->setProperties(properties);
    return *periodicidade_;
}

void BlockContext::appendDados(const QString& name, double figure) {
    // Throws an Error naming the dados when it is called before openPeriodicidade.
    if (!periodicidade_)
        throw Error(QStringLiteral("Nenhuma periodicidade aberta para \"%1\".").arg(name));
    model::DadosElement& dados = periodicidade_->add();
    dados.setProperties(name);
    // The figure is stored as text through formatFigure.
    dados.setValue(formatFigure(figure));
}

void BlockContext::cancelCheck() {
    observer_.cancelCheck();
}

void BlockContext::keepAlive() {
    observer_.keepAlive();
}

void BlockContext::setStatementRecorder(std::function<void(const QString&)> recorder) {
    recorder_ = std::move(recorder);
}

}  // namespace lrf::generator
