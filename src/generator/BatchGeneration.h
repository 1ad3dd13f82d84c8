#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "generator/Generation.h"

namespace lrf::generator {

// One document of a batch.
struct BatchDocument {
    int entityCode = 0;
    int bimester = 1;

    bool operator==(const BatchDocument&) const = default;
};

// Where a batch writes a document: <folder>/entidade-N/bimestre-B/ (with the separator).
QString batchDocumentFolder(const QString& folder, const BatchDocument& document);

// How one document of a batch ended.
struct BatchResult {
    BatchDocument document;
    GenerationOutcome outcome = GenerationOutcome::NotWritten;
    QString path;   // the file written
    QString error;  // why it was not written: the refusal or the error as the run told it
};

struct BatchChoice {
    QList<BatchDocument> documents;
    QString outputFolder;
    bool keepGoing = false;  // after a document that was not written, go on with the next
    bool statementsOneByOne = false;
    bool secondAttachment = true;
};

struct BatchSummary {
    QList<BatchResult> results;  // of the documents run, in order
    bool interrupted = false;    // a cancel stopped the batch
    bool refused = false;        // the output folder does not exist: nothing was run

    int written() const;
    int failed() const;
};

// Many documents in one run, into an output folder that exists (as a single run refuses another): every
// document read in one read-only snapshot (the batch's moment) on the same attachments, and what a document
// fetched (procedure rows, statement families) answering the documents after it. Each document goes to its
// batch folder, made for it and removed again when nothing was written there. The first document that is not
// written stops the batch unless keepGoing; a cancel stops it at once (a document is written whole or not at
// all). A message the batch has already shown is not shown again; the success messages are the
// caller's to give, once. onDocument hears of each document as it ends.
BatchSummary generateBatch(exercise::DataModule& dataModule, GenerationObserver& observer,
                           MessageSink& messages, const BatchChoice& choice,
                           const std::function<void(const BatchResult&)>& onDocument);

}  // namespace lrf::generator
