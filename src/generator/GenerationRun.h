#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "exercise/DataModule.h"
#include "generator/Generation.h"
#include "generator/RunFiles.h"

namespace lrf::generator {

class StatementReuse;

// The attachments and the moment a generation reads: one read-only snapshot on the data module's
// attachment and, for a second core, another attachment whose snapshot starts right after it.
// One run holds it for its document, a batch for all of its documents. On its end the second
// attachment's statistics are added to the data module's.
class GenerationSnapshot {
public:
    // Throws lrf::Error when an attachment or a transaction cannot be had.
    GenerationSnapshot(exercise::DataModule& dataModule, const GenerationChoice& choice);
    ~GenerationSnapshot();
    GenerationSnapshot(const GenerationSnapshot&) = delete;
    GenerationSnapshot& operator=(const GenerationSnapshot&) = delete;

    exercise::DataModule* secondAttachment() const { return second_.get(); }
    // The files read at the snapshot's moment, each once.
    RunFiles& files() const { return *files_; }

private:
    exercise::DataModule& dataModule_;
    std::unique_ptr<exercise::DataModule> second_;
    std::optional<exercise::ReadOnlySnapshot> snapshot_;
    std::optional<exercise::ReadOnlySnapshot> secondSnapshot_;
    std::unique_ptr<RunFiles> files_;
};

// Statement reuse that outlives one document: kept for both attachments over every document of
// a batch, inside its one snapshot, so that what one document fetched answers the next ones.
struct SharedReuse {
    StatementReuse* first = nullptr;
    StatementReuse* second = nullptr;
};

struct DocumentRun {
    GenerationOutcome outcome = GenerationOutcome::NotWritten;
    bool cancelled = false;
    QString writtenFile;
};

// One document inside a snapshot: the checks before the run, the assembly and the file. The
// checks' messages and the run's errors go to messages; the success messages are the caller's.
DocumentRun runDocument(exercise::DataModule& dataModule, GenerationObserver& observer, MessageSink& messages,
                        const GenerationChoice& choice, const GenerationSnapshot& snapshot,
                        const std::function<void(const QString&)>& statementRecorder, SharedReuse reuse = {});

}  // namespace lrf::generator
