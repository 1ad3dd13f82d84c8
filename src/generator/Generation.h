#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "generator/DocumentAssembly.h"
#include "generator/RunParameters.h"

namespace lrf {
class MessageSink;
}  // namespace lrf

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::generator {

// What the user picked for a run.
struct GenerationChoice {
    int entityCode = 0;  // 0: every entity
    int bimester = 1;    // 1 to 6
    QString outputFolder{};
    // For comparisons and benchmarks: every figure statement sent to the engine as written,
    // without reusing within the run what earlier statements fetched.
    bool statementsOneByOne = false;
    // Both cores: a second attachment computes part of the figures at the same time (not with
    // statements one by one, which keep a single attachment and the order as written).
    bool secondAttachment = true;
};

// The checks before a run and the run parameters: output folder, unclassified commitments and
// health and education allocations (refusals), the sibling modules' files (warnings), the
// layout version of the account model (refusal), the months, the exercise year and the entity.
// Messages go to messages; none when the run may start. The account model is read through the
// run's files.
std::optional<RunParameters> prepareRun(exercise::DataModule& dataModule, MessageSink& messages,
                                        const GenerationChoice& choice, RunFiles& files);

enum class GenerationOutcome { Refused, Written, NotWritten };

// The refusal of a run whose output folder does not exist.
inline const QString kNoOutputFolderMessage = QStringLiteral("Local onde o Arquivo será gerado Inexistente!");

// What a run that wrote its document says, in this order.
inline const QString kGeneratedMessage = QStringLiteral("Arquivo XML Gerado com Sucesso!!!");
inline const QString kCheckBeforeImportMessage =
    QStringLiteral("Antes da importação efetue a conferência das informações!!!");

// The whole "Gerar XML" procedure: clears the cancel flag, checks, locks the controls, runs the
// document assembly, reports success.
GenerationOutcome generate(exercise::DataModule& dataModule, GenerationObserver& observer,
                           MessageSink& messages, const GenerationChoice& choice,
                           std::function<void(const QString&)> statementRecorder = {},
                           QString* writtenFile = nullptr);

}  // namespace lrf::generator
