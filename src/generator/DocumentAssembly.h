#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "common/RunObserver.h"
#include "generator/RunParameters.h"

namespace lrf {
class MessageSink;
}  // namespace lrf

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::generator {

class FigureFamily;
class StatementReuse;
class RunFiles;

// What the generator window (or the command line) sees of a run besides its progress.
// The progress level of the whole run: reported once, at the start of the walk, as 0 of the
// model's contas; each conta written is then told by its log row (addLogRow), on whichever core
// computed it.
inline constexpr int kOverallProgressLevel = 4;

class GenerationObserver : public RunObserver {
public:
    // A run starts: the window locks everything that could start another run or close it.
    virtual void lockControls() {}
    // The walk is complete and the file is about to be written: the window unlocks its controls.
    virtual void restoreControls() {}
    // The output folder at the moment the file is written (the folder button stays usable
    // during a run); by default the one the run started with.
    virtual QString outputFolder(const QString& chosen) { return chosen; }
    // Whether a cancel is requested, without taking it. Safe from any thread: the second core's
    // thread stops on it while the run's thread is busy in a statement or held by the cancel
    // question. False for observers that never cancel.
    virtual bool cancelPending() const { return false; }
};

// Builds the whole document for one entity and bimester: loads the account model, walks its
// cadastros, opcoes, tipos and contas in file order, copies each into the document, lets the
// figure blocks add their periodicidades, and writes "lrfcapturacontas.xml".
class DocumentAssembly {
public:
    DocumentAssembly(exercise::DataModule& dataModule, GenerationObserver& observer, MessageSink& messages);
    ~DocumentAssembly();

    // The figure families the cadastros dispatch to; by default every family of the program.
    void setFamilies(std::vector<std::unique_ptr<FigureFamily>> families);

    // Every statement the figure blocks send, in order.
    void setStatementRecorder(std::function<void(const QString&)> recorder);

    // Whether statements are answered from rows fetched earlier in the run (the procedures' rows
    // once per period, one statement per family of statements that differ only in their values;
    // the default); off, every figure statement goes to the engine as written.
    void setStatementReuse(bool on) { reuseStatements_ = on; }

    // A second attachment, inside its own read-only snapshot, whose thread computes opcoes while
    // this one computes the others (null: every figure through the data module's attachment).
    void setSecondAttachment(exercise::DataModule* dataModule) { secondAttachment_ = dataModule; }

    // Reuse kept by the caller for this attachment and the second one over several runs inside one
    // snapshot (a batch); null: each run keeps its own.
    void setSharedReuse(StatementReuse* first, StatementReuse* second) {
        sharedReuse_ = first;
        sharedSecondReuse_ = second;
    }

    // The files kept for several runs at one moment (a batch); null: each run reads its own.
    void setRunFiles(RunFiles* files) { sharedFiles_ = files; }

    // Returns whether the file was written. A cancel ends the run silently; any error shows
    // "ERRO: " and its text; neither writes anything.
    bool run(const RunParameters& parameters);

    // Path of the file written by the last successful run.
    const QString& writtenFile() const { return writtenFile_; }
    // Whether the last run ended on a cancel.
    bool cancelled() const { return cancelled_; }

private:
    void assemble(const RunParameters& parameters);

    exercise::DataModule& dataModule_;
    GenerationObserver& observer_;
    MessageSink& messages_;
    std::vector<std::unique_ptr<FigureFamily>> families_;
    std::function<void(const QString&)> recorder_;
    bool reuseStatements_ = true;
    exercise::DataModule* secondAttachment_ = nullptr;
    StatementReuse* sharedReuse_ = nullptr;
    StatementReuse* sharedSecondReuse_ = nullptr;
    RunFiles* sharedFiles_ = nullptr;
    QString writtenFile_;
    bool cancelled_ = false;
};

}  // namespace lrf::generator
