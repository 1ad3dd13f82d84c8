#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/Messages.h"
#include "common/RunObserver.h"

namespace lrf::dataset {
class Dataset;
}  // namespace lrf::dataset
namespace lrf::db {
class Connection;
}

namespace lrf::classify {

class Classification;
class CourtChart;

// Texts of the automatic classification.
inline const QString kClassificationFailed = QStringLiteral("Erro ao Efetuar a Classificação!!!");
inline const QString kClassificationSucceeded = QStringLiteral("Classificação efetuada com Sucesso!!!");
inline const QString kClassificationNotice = QStringLiteral(
    "A Classificação Automática é apenas auxiliar, sendo assim, o responsável DEVERÁ conferir todas as "
    "classificações efetuadas, bem como as classificações que o sistema não efetuou automáticamente!!!");

// The commitment windows' wording of the failure.
inline const QString kCommitmentClassificationFailed = QStringLiteral("Erro ao efetuar a Classificação!!!");

// How a classification's automatic run writes and speaks: all changes in one apply at the end,
// or each allocation written as soon as it is classified (one exchange per allocation, inside
// the run's one transaction); the failure's text and the title of the success message.
struct AutomaticRunStyle {
    bool writeEachRow = false;
    QString failureText = kClassificationFailed;
    QString successTitle = QStringLiteral("Atenção");
    QString rowsNoun = QStringLiteral("fichas");  // what the user calls the allocations, plural
};

// How many allocations the dataset's filter lets through already have a court account, group or
// code: the automatic run classifies them again, replacing what was given by hand.
int alreadyClassified(const dataset::Dataset& rows);

// The question asked before an automatic run, saying what it will classify again.
QString automaticRunQuestion(const AutomaticRunStyle& style, int inView, int classified);

// What one run did, per entity and in all.
struct EntityTally {
    int entity = 0;
    int classified = 0;  // allocations the rules gave a court account or code
    int left = 0;        // allocations passed over or for which nothing was found

    bool operator==(const EntityTally&) const = default;
};

// One stored value a run changes: the allocation by its key ("FICHA=30"), the column, and the
// value before and after (as text; empty for a null).
struct FieldChange {
    QString row;
    QString column;
    QString before;
    QString after;

    bool operator==(const FieldChange&) const = default;
};

struct ClassificationReport {
    bool applied = false;  // committed; otherwise nothing of the run is in the database
    int classified = 0;
    int left = 0;
    int written = 0;              // allocations whose stored values changed
    int refused = 0;              // allocations the database refused
    QStringList errors;           // the engine's messages for them, or the error that stopped the run
    QList<EntityTally> entities;  // ascending by entity
    QList<FieldChange> changes;   // on a dry run: every value the run would change, in order
};

// Apply commits the run; a dry run does all of it in the same transaction (the writes included,
// so that a refusal shows), lists the changes and rolls it back, without the closing messages.
enum class ClassificationMode { Apply, DryRun };

// The pass over the allocations without the database: classifies every allocation the
// dataset's filter lets through against the chart and tallies them in the report. Level-0
// progress counts the allocations; keepAlive() and a cancel check after each one. `afterEach`,
// when given, runs after each allocation with it still current.
void classifyAll(const Classification& classification, dataset::Dataset& rows, const CourtChart& chart,
                 RunObserver& observer, ClassificationReport& report,
                 const std::function<void()>& afterEach = {});

// The "C&lassif. Automático" button and `lrf classify --auto`: classifies every allocation the
// dataset's filter lets through and writes the changes inside one transaction, as the
// classification's run style says. The court chart is read once per run into memory; the
// classification's other references are the caller's to load. Any refused allocation rolls the
// whole run back (the style's failure text) and the dataset is read again, so that it shows
// what the database holds; success commits and shows the two closing messages. The observer's
// level-0 progress counts the allocations; keepAlive() after each one.
class AutomaticClassification {
public:
    AutomaticClassification(db::Connection& connection, MessageSink& messages, RunObserver& observer);

    // `rows` is the classification's dataset, loaded and filtered by entity.
    ClassificationReport run(const Classification& classification, dataset::Dataset& rows,
                             ClassificationMode mode = ClassificationMode::Apply);

private:
    void classifyRows(const Classification& classification, dataset::Dataset& rows,
                      ClassificationReport& report);

    db::Connection& connection_;
    MessageSink& messages_;
    RunObserver& observer_;
};

}  // namespace lrf::classify
