#include "generator/Generation.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "common/Messages.h"
#include "common/ScopeExit.h"
#include "config/InstallationFiles.h"
#include "config/PathResolver.h"
#include "config/ProgramFiles.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"
#include "exercise/ExerciseStartup.h"
#include "generator/GenerationRun.h"
#include "generator/SiblingFiles.h"
#include "model/AccountModel.h"

namespace lrf::generator {
namespace {

const QString kAttention = QStringLiteral("Atenção");

// Allocations or commitments whose court group or court code is blank (a null does not count).
const QString kUnclassifiedCommitments = QStringLiteral(
    "SELECT DESPES.* FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA WHERE "
    "SUBSTRING(DESDIS.BALCO FROM 1 FOR 4) = '3211' AND (SUBSTRING(DESPES.GRUPO_TCE FROM 1 FOR 1) = '' OR "
    "SUBSTRING(DESPES.COD_TCE FROM 1 FOR 1) = '') AND DESDIS.EXTRA = 'S' ");
QString unclassifiedAllocations(int function) {
    return QStringLiteral(
               "SELECT * FROM DESDIS WHERE FUNCAO = %1 AND (SUBSTRING(GRUPO_TCE FROM 1 FOR 1) = '' OR "
               "SUBSTRING(COD_TCE FROM 1 FOR 1) = '') ")
        .arg(function);
}

bool refuse(MessageSink& messages, const QString& text) {
    messages.inform(kAttention, text, MessageIcon::Warning);
    return false;
}

// Another attachment to the exercise databases the module has open, for the second core of a run;
// none where the run must stay on one attachment or the module already works inside a transaction
// (its figures could not be read at the moment of that transaction).
std::unique_ptr<exercise::DataModule> openSecondAttachment(exercise::DataModule& dataModule,
                                                           const GenerationChoice& choice) {
    if (!choice.secondAttachment || choice.statementsOneByOne || !dataModule.isCurrentOpen() ||
        dataModule.connection().inTransaction())
        return nullptr;
    auto second = std::make_unique<exercise::DataModule>(dataModule.settings());
    second->openCurrent();
    if (dataModule.isPreviousOpen())
        second->openPrevious();
    return second;
}

bool hasRows(exercise::DataModule& dataModule, const QString& sql) {
    dataset::CommandDataset& aux = dataModule.auxiliaryQuery();
    aux.openQuery(sql);
    return !aux.isEmpty();
}

}  // namespace

std::optional<RunParameters> prepareRun(exercise::DataModule& dataModule, MessageSink& messages,
                                        const GenerationChoice& choice, RunFiles& files) {
    const config::Settings& settings = dataModule.settings();
    if (choice.outputFolder.isEmpty() || !QFileInfo(choice.outputFolder).isDir()) {
        refuse(messages, kNoOutputFolderMessage);
        return std::nullopt;
    }
    if (hasRows(dataModule, kUnclassifiedCommitments)) {
        refuse(messages,
               QStringLiteral("Existem Empenhos de Restos à Pagar sem o Grupo e a Fonte do TCE/RV!!!"));
        return std::nullopt;
    }
    if (hasRows(dataModule, unclassifiedAllocations(10))) {
        refuse(messages,
               QStringLiteral("Existem Fichas de Despesa da Saúde sem o Grupo e a Fonte do TCE/RV!!!"));
        return std::nullopt;
    }
    if (hasRows(dataModule, unclassifiedAllocations(12))) {
        refuse(messages,
               QStringLiteral("Existem Fichas de Despesa da Educação sem o Grupo e a Fonte do TCE/RV!!!"));
        return std::nullopt;
    }

    if (!QFileInfo::exists(config::dataFile(settings, kActuarialProjectionFile)))
        messages.inform(
            kAttention,
            QStringLiteral("Digitação da Projeção Atuarial não Encontrada!!!\rEntre no Módulo STN > "
                           "Anexos 633(RREO) > Anexo XIII e digite as informações necessárias!!!"),
            MessageIcon::Warning);
    if (!QFileInfo::exists(config::dataFile(settings, kBudgetGuidelinesComparisonFile)))
        messages.inform(
            kAttention,
            QStringLiteral("Digitação da Meta Fiscal da LDO não Encontrada!!!\rEntre no Módulo PPA/LDO > "
                           "Menu LDO > Digitação da LDO e digite as informações necessárias!!!"),
            MessageIcon::Warning);

    const model::AccountModel model = files.accountModel(config::accountModelFile(settings));
    if (model.version != model::kLayoutVersion) {
        refuse(messages, QStringLiteral("Layout do LRF não atualizado!!!\rEfetue a atualização dos Arquivos "
                                        "Auxiliares do TABDEF!!!"));
        return std::nullopt;
    }

    RunParameters parameters;
    parameters.bimester = choice.bimester;
    parameters.firstMonth = RunParameters::firstMonthOf(parameters.bimester);
    parameters.secondMonth = RunParameters::secondMonthOf(parameters.bimester);
    // The client record is read afresh for every run: its year is the exercise of the database.
    dataset::CommandDataset& client = dataModule.clientRecord();
    client.close();
    client.open();
    client.first();
    parameters.exerciseYear = client.asText(QStringLiteral("MEXER"));
    if (!exercise::isExerciseYear(parameters.exerciseYear)) {
        refuse(messages, exercise::invalidExerciseYearMessage(parameters.exerciseYear));
        return std::nullopt;
    }
    parameters.entityCode = choice.entityCode;
    parameters.outputFolder = choice.outputFolder;
    return parameters;
}

GenerationSnapshot::GenerationSnapshot(exercise::DataModule& dataModule, const GenerationChoice& choice)
    : dataModule_(dataModule),
      second_(openSecondAttachment(dataModule, choice)),
      files_(std::make_unique<RunFiles>()) {
    // Every figure is read at one moment, and the job writes nothing. The second attachment's
    // snapshot starts right after the first one's: a moment later, as near as two transactions
    // can start.
    snapshot_.emplace(dataModule);
    if (second_)
        secondSnapshot_.emplace(*second_);
}

GenerationSnapshot::~GenerationSnapshot() {
    if (second_)
        dataModule_.addStatistics(second_->statistics());
}

DocumentRun runDocument(exercise::DataModule& dataModule, GenerationObserver& observer, MessageSink& messages,
                        const GenerationChoice& choice, const GenerationSnapshot& snapshot,
                        const std::function<void(const QString&)>& statementRecorder, SharedReuse reuse) {
    std::optional<RunParameters> parameters;
    try {
        parameters = prepareRun(dataModule, messages, choice, snapshot.files());
    } catch (const Cancelled&) {
        return {GenerationOutcome::NotWritten, true, {}};  // stopped while reading the account model
    } catch (const Error& error) {
        // A damaged account model or a failed check query is a run error like any other.
        messages.inform(QStringLiteral("Atenção"), QStringLiteral("ERRO: ") + error.message(),
                        MessageIcon::Error);
        return {};
    }
    if (!parameters)
        return {GenerationOutcome::Refused, false, {}};

    observer.lockControls();
    DocumentAssembly assembly(dataModule, observer, messages);
    assembly.setStatementRecorder(statementRecorder);
    assembly.setStatementReuse(!choice.statementsOneByOne);
    assembly.setSecondAttachment(snapshot.secondAttachment());
    assembly.setSharedReuse(reuse.first, reuse.second);
    assembly.setRunFiles(&snapshot.files());
    if (!assembly.run(*parameters))
        return {GenerationOutcome::NotWritten, assembly.cancelled(), {}};
    return {GenerationOutcome::Written, false, assembly.writtenFile()};
}

GenerationOutcome generate(exercise::DataModule& dataModule, GenerationObserver& observer,
                           MessageSink& messages, const GenerationChoice& choice,
                           std::function<void(const QString&)> statementRecorder, QString* writtenFile) {
    observer.takeCancelRequest();
    // However the run ends (refusal, cancel, error), no cancel request outlives it and the
    // auxiliary dataset is left without a filter.
    const dataset::FilterReset auxiliaryFilter(dataModule.auxiliaryQuery());
    const ScopeExit clearCancel([&observer] { observer.takeCancelRequest(); });

    std::optional<GenerationSnapshot> snapshot;
    try {
        snapshot.emplace(dataModule, choice);
    } catch (const Cancelled&) {
        return GenerationOutcome::NotWritten;
    } catch (const Error& error) {
        messages.inform(QStringLiteral("Atenção"), QStringLiteral("ERRO: ") + error.message(),
                        MessageIcon::Error);
        return GenerationOutcome::NotWritten;
    }
    const DocumentRun run = runDocument(dataModule, observer, messages, choice, *snapshot, statementRecorder);
    snapshot.reset();
    if (run.outcome == GenerationOutcome::Written) {
        if (writtenFile)
            *writtenFile = run.writtenFile;
        // Where the document went, for the user to find it and send it to the court.
        messages.inform(QStringLiteral("OK"), kGeneratedMessage, MessageIcon::Information,
                        QStringLiteral("Arquivo gerado: ") + QDir::toNativeSeparators(run.writtenFile));
        messages.inform(QStringLiteral("OK"), kCheckBeforeImportMessage, MessageIcon::Information);
    }
    return run.outcome;
}

}  // namespace lrf::generator
