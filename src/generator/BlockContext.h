#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "dataset/Dataset.h"
#include "generator/RunFiles.h"
#include "generator/RunParameters.h"
#include "manual/ManualFiles.h"
#include "model/AccountModel.h"
#include "model/DocumentElements.h"

namespace lrf {
class RunObserver;
}  // namespace lrf

namespace lrf::dataset {
class CommandDataset;
}  // namespace lrf::dataset
namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::generator {

class StatementReuse;

// Where a figure block stands during a run and the primitives it builds its figures with:
// the run parameters, the current model records and document elements, queries on the
// exercise databases, the manual-entry data files, and the periodicidade and dados elements.
class BlockContext {
public:
    // files: what the run has read of its data files, shared with its other core.
    BlockContext(const RunParameters& parameters, exercise::DataModule& dataModule, RunObserver& observer,
                 QString dataDirectory, RunFiles& files);

    // ---- run parameters
    const RunParameters& parameters() const { return parameters_; }
    const QString& exerciseYear() const { return parameters_.exerciseYear; }
    int entityCode() const { return parameters_.entityCode; }
    // The bimester digit "1" to "6" as the bimester list shows it.
    QString bimesterDigit() const { return QString::number(parameters_.bimester); }
    // The months of the month pass: first month, then second month.
    QStringList months() const { return {parameters_.firstMonth, parameters_.secondMonth}; }

    // ---- where the walk stands (set by the frame)
    void enter(model::CadastroElement& cadastro, model::OpcaoElement& opcao, model::TipoElement& tipo,
               model::ContaElement& conta, const model::ModelConta& modelConta);
    model::CadastroElement& cadastro() const { return *cadastro_; }
    model::OpcaoElement& opcao() const { return *opcao_; }
    model::TipoElement& tipo() const { return *tipo_; }
    model::ContaElement& conta() const { return *conta_; }
    // For blocks that write elements the model does not list: appends a tipo to the current
    // opcao, or a conta to the current tipo, and makes it the current one.
    model::TipoElement& addTipo();
    model::ContaElement& addConta();
    // The model conta's value without surrounding blanks: the code the figure queries look for.
    QString contaCode() const { return modelConta_->value.trimmed(); }
    // The tipo and conta values without surrounding blanks, read as court group and court code.
    QString courtGroup() const { return tipo_->value().trimmed(); }
    QString courtCode() const { return conta_->value().trimmed(); }

    // ---- texts for SQL
    // Empty for entity 0; otherwise prefix + code + "'".
    QString entityFilter(const QString& prefix) const;
    // "01." + month + "." + exercise year.
    QString firstDay(const QString& month) const;
    // Rebuilds the run-wide month end date for the month and returns it ("28.02.2009").
    QString rebuildMonthEndDate(const QString& month);
    const QString& monthEndDate() const { return monthEndDate_; }

    // ---- queries (close, set the text, open; every statement is recorded for the trace)
    dataset::CommandDataset& query(const QString& sql);           // general query dataset
    dataset::CommandDataset& queryAuxiliary(const QString& sql);  // auxiliary query dataset
    dataset::CommandDataset& queryPrevious(const QString& sql);   // previous exercise
    bool previousExerciseOpen() const;
    // Runs sql on the general query dataset and reads column of its first row as a number
    // (a null, or no row, reads as 0).
    double figure(const QString& sql, const QString& column);

    // ---- manual-entry data files in the exercise data directory: the run entity's records that
    // meet condition (for entity 0 as consolidated says); none when the file does not exist. A
    // file that cannot be read ends the run.
    std::optional<dataset::Dataset> dataFileRecords(
        const manual::ManualFile& file, const QString& condition = {},
        manual::ConsolidatedRecords consolidated = manual::ConsolidatedRecords::EveryEntity) const;
    const QString& dataDirectory() const { return dataDirectory_; }
    // Any data file's records, read once for the run (none when it does not exist).
    std::optional<dataset::Dataset> dataFile(const QString& path) const { return files_.dataFile(path); }

    // ---- output
    // Appends a periodicidade to the current conta with the model conta's first periodicidade
    // value (0 when it has none) and makes it the one dados go to.
    model::PeriodicidadeElement& openPeriodicidade();
    // Appends a dados element to the periodicidade opened last.
    void appendDados(const QString& name, double figure);

    // ---- user interface
    void cancelCheck();
    void keepAlive();
    // Progress and status lines, for blocks that walk lists of their own.
    RunObserver& observer() const { return observer_; }

    // Every statement sent, in order, when a recorder is set (tests, --stats).
    void setStatementRecorder(std::function<void(const QString&)> recorder);
    // Statements of the general and auxiliary query datasets that the reuse can answer are
    // answered from rows fetched earlier in the run; without it every statement goes to the
    // engine as written.
    void setStatementReuse(StatementReuse* reuse) { reuse_ = reuse; }

private:
    dataset::CommandDataset& run(dataset::CommandDataset& dataset, const QString& sql);
    dataset::CommandDataset& reusedOrRun(dataset::CommandDataset& dataset, const QString& sql);

    const RunParameters& parameters_;
    exercise::DataModule& dataModule_;
    RunObserver& observer_;
    QString dataDirectory_;
    QString monthEndDate_;
    model::CadastroElement* cadastro_ = nullptr;
    model::OpcaoElement* opcao_ = nullptr;
    model::TipoElement* tipo_ = nullptr;
    model::ContaElement* conta_ = nullptr;
    const model::ModelConta* modelConta_ = nullptr;
    model::PeriodicidadeElement* periodicidade_ = nullptr;
    std::function<void(const QString&)> recorder_;
    StatementReuse* reuse_ = nullptr;
    RunFiles& files_;
};

}  // namespace lrf::generator
