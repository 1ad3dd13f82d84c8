/*
 * Classifies allocation rows against the court's chart of accounts inside one transaction. run
 * loads the chart and lets classifyAll walk every record, tallying each entity and reporting
 * progress, while the changes go through an update resolver after each row or once at the end,
 * depending on the run style. It commits only when no allocation was refused and the run is not a
 * dry run; otherwise it rolls back and reloads the rows, so nothing of the run stays.
 * alreadyClassified and automaticRunQuestion build the question shown before a run.
 */
#include "classify/AutomaticClassification.h"

#include <algorithm>
#include <map>

#include "classify/Classification.h"
#include "classify/CourtChart.h"
#include "dataset/Dataset.h"
#include "dataset/UpdateResolver.h"
#include "db/Database.h"

namespace lrf::classify {

AutomaticClassification::AutomaticClassification(db::Connection& connection, MessageSink& messages,
                                                 RunObserver& observer)
    : connection_(connection), messages_(messages), observer_(observer) {}

void classifyAll(const Classification& classification, dataset::Dataset& rows, const CourtChart& chart,
                 RunObserver& observer, ClassificationReport& report,
                 const std::function<void()>& afterEach) {
    // std::map keeps entities in ascending order, so the report lists them by entity number.
    std::map<int, EntityTally> tallies;
    const int total = rows.recordCount();
    int done = 0;
    observer.setProgress(0, done, total);
    // By record number: whatever moves the current record while the interface is kept alive (a
    // grid painting its rows) cannot make the pass skip or repeat an allocation.
    for (int record = 1; record <= total; ++record) {
        rows.setRecNo(record);
        const int entity = int(rows.asInteger(QStringLiteral("EMPRESA")));
        EntityTally& tally = tallies[entity];
        tally.entity = entity;
        // Any outcome other than Classified counts as left, whatever its reason.
        if (classification.classifyCurrent(rows, chart) == RowOutcome::Classified)
            ++tally.classified;
        else
            ++tally.left;
        // Called after the row is classified and before progress moves, so per-row writing sends
        // each allocation before the next one is classified.
        if (afterEach)
            afterEach();
        observer.setProgress(0, ++done, total);
        observer.keepAlive();
        // Checked once per record, after that record has been counted and written.
        observer.cancelCheck();
    }
    // Totals are summed from the tallies: entity 1 with two classified and entity 2 with one left
    // give classified 2 and left 1.
    for (const auto& [entity, tally] : tallies) {
        report.entities.append(tally);
        report.classified += tally.classified;
        report.left += tally.left;
    }
}

namespace {

// The values of the modified allocations that differ from what was loaded, the allocation named
// by its key columns.
QList<FieldChange> pendingFieldChanges(const dataset::Dataset& rows, const QStringList& keyColumns) {
    QList<FieldChange> changes;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.rowChange(row) != dataset::RowChange::Modified)
            continue;
        const QList<QVariant>& values = rows.rowValues(row);
        const QList<QVariant>& original = rows.rowOriginalValues(row);
        QStringList key;
        for (const QString& column : keyColumns)
            key.append(column + QLatin1Char('=') + dataset::valueAsText(values.at(rows.fieldIndex(column))));
        // Each differing field makes one entry, so a row with two changed fields gives two entries
        // under the same name, such as "A=1 B=2" for key columns A and B.
        for (qsizetype field = 0; field < values.size(); ++field)
            if (values.at(field) != original.at(field))
                changes.append({key.join(QLatin1Char(' ')), rows.fields().at(field).name,
                                dataset::valueAsText(original.at(field)),
                                dataset::valueAsText(values.at(field))});
    }
    return changes;
}

}  // namespace

int alreadyClassified(const dataset::Dataset& rows) {
    QList<int> courtFields;
    // Only the court columns the dataset has are checked; with none of them, no record counts as
    // classified.
    for (const QString& field : {kCourtAccount, kCourtGroup, kCourtCode})
        if (rows.hasField(field))
            courtFields.append(rows.fieldIndex(field));
    int classified = 0;
    for (int record = 1; record <= rows.recordCount(); ++record)
        if (std::any_of(courtFields.begin(), courtFields.end(), [&](int field) {
                // One non-blank court column is enough; a value that is blank after trimming does
                // not count.
                return !dataset::valueAsText(rows.valueAt(record, field)).trimmed().isEmpty();
            }))
            ++classified;
    return classified;
}

QString automaticRunQuestion(const AutomaticRunStyle& style, int inView, int classified) {
    // With 120 rows in view and 30 classified, the text reads "...classificar as 120 <rowsNoun> em
    // tela. 30 delas já estão classificadas...".
    return QStringLiteral(
               "A Classificação Automática vai classificar as %1 %2 em tela. %3 delas já estão classificadas "
               "e serão classificadas novamente: as classificações feitas à mão serão substituídas.\r\r"
               "Deseja efetuar a Classificação Automática?")
        .arg(inView)
        .arg(style.rowsNoun)
        .arg(classified);
}

ClassificationReport AutomaticClassification::run(const Classification& classification,
                                                  dataset::Dataset& rows, ClassificationMode mode) {
    const bool dryRun = mode == ClassificationMode::DryRun;
    ClassificationReport report;
    const AllocationTable& table = classification.table();
    const AutomaticRunStyle style = classification.automaticRunStyle();
    dataset::UpdateResolver resolver(table.table, table.keyColumns);
    const auto write = [&] {
        // In a dry run the differing values are recorded before the resolver sends them, since
        // afterwards they are no longer pending.
        if (dryRun)
            report.changes += pendingFieldChanges(rows, table.keyColumns);
        // Counted before apply, so it includes changes that the resolver then refuses.
        report.written += rows.pendingChanges();
        const int refused = resolver.apply(rows, connection_, -1);
        report.refused += refused;
        report.errors += resolver.errors();
        // The run will be rolled back: a refused allocation is not written again with the next.
        if (refused > 0)
            rows.mergeChangeLog();
    };
    try {
        // Joins a transaction already open instead of starting another; the commit or rollback
        // below then ends that one too.
        if (!connection_.inTransaction())
            connection_.startTransaction();
        // The chart is loaded inside the try, so a failed load lands in the catch like any other
        // error.
        classifyAll(classification, rows, CourtChart::load(connection_), observer_, report,
                    style.writeEachRow ? std::function<void()>(write) : std::function<void()>());
        if (!style.writeEachRow)
            write();
        // A dry run never commits, so its writes can still be rolled back.
        if (report.refused == 0 && !dryRun) {
            connection_.commit();
            report.applied = true;
        }
    } catch (const Error& error) {
        report.errors.append(error.message());
    }
    // A clean dry run rolls back and reloads the rows as they were, keeps the recorded changes in
    // the report and shows no message.
    if (dryRun && report.refused == 0 && report.errors.isEmpty()) {
        connection_.rollback();
        table.load(rows, connection_);
        rows.first();
        return report;
    }
    if (!report.applied) {
        // Nothing of the run stays: neither in the database nor on the screen.
        report.written = 0;
        // The rollback and reload have their own catch, so a failure there joins the errors
        // instead of escaping before the message.
        try {
            connection_.rollback();
            table.load(rows, connection_);
        } catch (const Error& error) {
            report.errors.append(error.message());
        }
        // The engine's or the dataset's reason, as the command line prints it.
        messages_.inform(QStringLiteral("Erro"), style.failureText, MessageIcon::Error,
                         report.errors.join(QLatin1Char('\n')));
    } else {
        // Success shows two messages in turn: the style's title with the success text, then the
        // notice.
        messages_.inform(style.successTitle, kClassificationSucceeded, MessageIcon::Information);
        messages_.inform(QStringLiteral("OK"), kClassificationNotice, MessageIcon::Information);
    }
    // Every path leaves the dataset on its first record.
    rows.first();
    return report;
}

}  // namespace lrf::classify
