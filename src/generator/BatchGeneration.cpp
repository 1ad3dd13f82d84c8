/*
 * Runs a list of documents one after another on a single snapshot of the exercise. generateBatch
 * checks the output folder, builds the GenerationSnapshot and one StatementReuse per attachment,
 * then, for each document, makes its entidade-N/bimestre-B folder, calls runDocument with a
 * per-document choice, and records a BatchResult. BatchMessages stands between the runs and the
 * caller's sink: it drops repeated Ok messages and keeps the last text, so a failed document
 * carries its reason. A cancel request is taken on entry, before each document and on exit.
 */
#include "generator/BatchGeneration.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <optional>

#include "common/Messages.h"
#include "common/ScopeExit.h"
#include "exercise/DataModule.h"
#include "generator/GenerationRun.h"
#include "generator/reuse/StatementReuse.h"

namespace lrf::generator {

namespace {

// Passes each message on once per batch (the checks before every document ask the same
// questions of the same snapshot) and keeps the last one of the document being run: the reason
// it was refused or failed.
class BatchMessages : public MessageSink {
public:
    explicit BatchMessages(MessageSink& shown) : shown_(shown) {}

    // last_ is set before the repeat check, so even a message that is not shown again becomes the
    // document's reason. The key joins caption, text and detail with the 0x1f separator, so
    // different splits of the same characters give different keys. Only Ok-only messages are
    // dropped: a message with other buttons always reaches the user, and its answer is passed
    // back.
    Answer show(const Message& message) override {
        last_ = message.text;
        // Carriage returns, used as line breaks in the message texts, become spaces, so the reason
        // reads as one line.
        last_.replace(QLatin1Char('\r'), QLatin1Char(' '));
        const QString key = message.caption + QChar(0x1f) + message.text + QChar(0x1f) + message.detail;
        if (message.buttons == MessageButtons::Ok && shownTexts_.contains(key))
            return Answer::Ok;
        shownTexts_.insert(key);
        return shown_.show(message);
    }

    // Cleared per document, so a result's error never carries the text of an earlier document.
    void startDocument() { last_.clear(); }
    const QString& last() const { return last_; }

private:
    MessageSink& shown_;
    QSet<QString> shownTexts_;
    QString last_;
};

// Removes the document's folder, and its entity's folder, when the run left them empty.
void removeEmptyFolders(const QString& folder, const BatchDocument& document) {
    QDir root(folder);
    const QString entity = QStringLiteral("entidade-%1").arg(document.entityCode);
    // rmdir removes only an empty directory, so a folder holding a written file stays. The
    // bimester folder goes first, because the entity folder cannot be removed while it holds it;
    // another bimester of the same entity keeps the entity folder.
    root.rmdir(entity + QStringLiteral("/bimestre-%1").arg(document.bimester));
    root.rmdir(entity);
}

}  // namespace

QString batchDocumentFolder(const QString& folder, const BatchDocument& document) {
    return QDir(folder).filePath(
        QStringLiteral("entidade-%1/bimestre-%2/").arg(document.entityCode).arg(document.bimester));
}

// Counts Written outcomes only; failed() is every other result, including documents whose folder
// could not be made.
int BatchSummary::written() const {
    int count = 0;
    for (const BatchResult& result : results)
        count += result.outcome == GenerationOutcome::Written ? 1 : 0;
    return count;
}

int BatchSummary::failed() const {
    return int(results.size()) - written();
}

BatchSummary generateBatch(exercise::DataModule& dataModule, GenerationObserver& observer,
                           MessageSink& messages, const BatchChoice& choice,
                           const std::function<void(const BatchResult&)>& onDocument) {
    // The result is dropped, so a request pending from before the batch does not stop the first
    // document.
    observer.takeCancelRequest();
    const dataset::FilterReset auxiliaryFilter(dataModule.auxiliaryQuery());
    // Runs on every return path, including the early ones below.
    const ScopeExit clearCancel([&observer] { observer.takeCancelRequest(); });
    BatchMessages batchMessages(messages);
    BatchSummary summary;
    // The only place where refused is set; nothing has run and results stay empty.
    if (choice.outputFolder.isEmpty() || !QFileInfo(choice.outputFolder).isDir()) {
        batchMessages.inform(QStringLiteral("Atenção"), kNoOutputFolderMessage, MessageIcon::Warning);
        summary.refused = true;
        return summary;
    }

    // Holds the batch-wide options; entity, bimester and folder are overwritten for each document
    // in the loop.
    GenerationChoice documentChoice{.statementsOneByOne = choice.statementsOneByOne,
                                    .secondAttachment = choice.secondAttachment};
    std::optional<GenerationSnapshot> snapshot;
    // A cancel while the snapshot is built ends the batch as interrupted with no results; an Error
    // is shown and returns with neither flag set.
    try {
        snapshot.emplace(dataModule, documentChoice);
    } catch (const Cancelled&) {
        summary.interrupted = true;
        return summary;
    } catch (const Error& error) {
        batchMessages.inform(QStringLiteral("Atenção"), QStringLiteral("ERRO: ") + error.message(),
                             MessageIcon::Error);
        return summary;
    }
    // Each reuse fetches through the module's connection directly, not through its query datasets.
    const auto fetchOn = [](exercise::DataModule* module) {
        return [module](const QString& sql) { return module->connection().query(sql); };
    };
    StatementReuse firstReuse(fetchOn(&dataModule));
    firstReuse.keepRepeats();
    std::optional<StatementReuse> secondReuse;
    // The second reuse exists only when the snapshot has a second attachment; SharedReuse then
    // gets nullptr for it.
    if (exercise::DataModule* second = snapshot->secondAttachment()) {
        secondReuse.emplace(fetchOn(second));
        secondReuse->keepRepeats();
    }
    const SharedReuse reuse{&firstReuse, secondReuse ? &*secondReuse : nullptr};

    for (const BatchDocument& document : choice.documents) {
        if (observer.takeCancelRequest()) {
            summary.interrupted = true;
            break;
        }
        BatchResult result;
        result.document = document;
        const QString folder = batchDocumentFolder(choice.outputFolder, document);
        batchMessages.startDocument();
        // On failure the outcome stays NotWritten, so the keepGoing check below still applies.
        if (!QDir().mkpath(folder)) {
            result.error = QStringLiteral("Não foi possível criar a pasta \"%1\".")
                               .arg(QDir::toNativeSeparators(folder));
        } else {
            documentChoice.entityCode = document.entityCode;
            documentChoice.bimester = document.bimester;
            documentChoice.outputFolder = folder;
            const DocumentRun run =
                runDocument(dataModule, observer, batchMessages, documentChoice, *snapshot, {}, reuse);
            result.outcome = run.outcome;
            result.path = run.writtenFile;
            if (run.outcome != GenerationOutcome::Written) {
                // The document's last message is its reason; it stays empty when the run showed
                // nothing.
                result.error = batchMessages.last();
                removeEmptyFolders(choice.outputFolder, document);
            }
            // The break comes before the append, so a cancelled document is neither in results nor
            // reported to onDocument.
            if (run.cancelled) {
                summary.interrupted = true;
                break;
            }
        }
        summary.results.append(result);
        if (onDocument)
            onDocument(result);
        // The document that was not written is already in results and was reported before the
        // batch stops.
        if (result.outcome != GenerationOutcome::Written && !choice.keepGoing)
            break;
    }
    return summary;
}

}  // namespace lrf::generator
