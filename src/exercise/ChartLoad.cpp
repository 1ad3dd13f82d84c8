#include "exercise/ChartLoad.h"

#include <QFileInfo>
#include <exception>

#include "common/Windows1252.h"
#include "config/InstallationFiles.h"
#include "config/ProgramFiles.h"
#include "config/Settings.h"
#include "dataset/DataPacket.h"
#include "dataset/Dataset.h"
#include "dataset/UpdateResolver.h"
#include "db/Database.h"
#include "exercise/ChartVersionFile.h"
#include "exercise/DataModule.h"

namespace lrf::exercise {

using dataset::CommandDataset;
using dataset::Dataset;
using dataset::FieldDef;
using dataset::loadDataPacket;
using dataset::UpdateResolver;

namespace {

const QString kCodTipo = QStringLiteral("CODTIPO");
constexpr int kDescriptionWidth = 150;
const QString kNumContabil = QStringLiteral("NUM_CONTABIL");

// `CdsTipo` and `CdsConpla`: the columns of the chart tables as the classification windows declare them.
QList<FieldDef> groupFields() {
    return {FieldDef::text(kCodTipo, 5, true), FieldDef::text(QStringLiteral("DESC_TIPO"), kDescriptionWidth),
            FieldDef::text(QStringLiteral("TIPO"), 1, true)};
}

QList<FieldDef> accountFields() {
    return {FieldDef::text(kCodTipo, 5, true), FieldDef::text(kNumContabil, 18, true),
            FieldDef::text(QStringLiteral("DESC_CONTABIL"), kDescriptionWidth)};
}

// A field of the chart file read as text; an absent value stays absent, so that a group or
// account without its code is refused as incomplete instead of being stored with an empty one.
QVariant textOf(const Dataset& file, const QString& field) {
    file.requireField(field);
    return file.isNull(field) ? QVariant() : QVariant(file.asText(field));
}

QVariant trimmed(const QVariant& text) {
    return text.isValid() ? QVariant(text.toString().trimmed()) : QVariant();
}

Dataset chartFile(const QString& path) {
    Dataset file = loadDataPacket(path);
    file.setName(QFileInfo(path).fileName());
    return file;
}

}  // namespace

ChartLoad::ChartLoad(DataModule& dataModule, MessageSink& messages, RunObserver& observer)
    : dataModule_(dataModule), messages_(messages), observer_(observer) {}

QString ChartLoad::tableDefinitionFile(const QString& name) const {
    return config::tableDefinitionFile(dataModule_.settings(), name);
}

ChartLoadReport ChartLoad::run() {
    ChartLoadReport report;
    checkVersion(report);
    if (offerLoad(report))
        load(report);
    return report;
}

void ChartLoad::emptyTables() {
    // Inside the caller's transaction: the tables are only empty once it commits.
    db::Connection& connection = dataModule_.connection();
    connection.execute(QStringLiteral("DELETE FROM KARVO_CONPLA"));
    connection.execute(QStringLiteral("DELETE FROM KARVO_TIPO"));
}

void ChartLoad::rollbackQuietly() {
    try {
        dataModule_.connection().rollback();
    } catch (const std::exception&) {
        // The connection is gone: so is its transaction.
    }
}

qint64 ChartLoad::checkVersion(ChartLoadReport& report) {
    const QString versionFile = tableDefinitionFile(kChartVersionFileName);
    qint64 edition = 0;
    if (QFileInfo::exists(versionFile))
        edition = readChartEdition(versionFile);
    else
        writeChartEdition(versionFile, 0);
    report.editionFound = edition;
    if (edition != kExpectedChartEdition) {
        // Accounts of another edition would mislead the classification: out with them, but
        // only together with the record of the new edition. Were the version file not writable
        // (a read-only folder), emptying the tables would repeat at every start.
        db::Connection& connection = dataModule_.connection();
        if (!connection.inTransaction())
            connection.startTransaction();
        try {
            emptyTables();
            writeChartEdition(versionFile, kExpectedChartEdition);
        } catch (...) {
            rollbackQuietly();
            throw;
        }
        try {
            connection.commit();
        } catch (...) {
            rollbackQuietly();
            writeChartEdition(versionFile, edition);  // the tables still hold that edition
            throw;
        }
        report.tablesEmptied = true;
    }
    return edition;
}

bool ChartLoad::offerLoad(ChartLoadReport& report) {
    CommandDataset& aux = dataModule_.auxiliaryQuery();
    aux.openQuery(QStringLiteral("SELECT * FROM KARVO_TIPO"));
    if (!aux.isEmpty()) {
        report.outcome = ChartLoadReport::Outcome::AlreadyLoaded;
        return false;
    }
    if (!messages_.askYesNo(QStringLiteral("Atenção"), kChartLoadQuestion, MessageIcon::None)) {
        report.outcome = ChartLoadReport::Outcome::Declined;
        return false;
    }
    return true;
}

void ChartLoad::load(ChartLoadReport& report) {
    observer_.setProgress(0, 0, 0);  // the wait window with its gauge
    db::Connection& connection = dataModule_.connection();
    try {
        // The emptying and the load are one piece of work: a failure leaves the chart as it was.
        if (!connection.inTransaction())
            connection.startTransaction();
        emptyTables();
        loadRows(report);
        if (report.refusedRows == 0) {
            connection.commit();
            report.outcome = ChartLoadReport::Outcome::Loaded;
            messages_.inform(QStringLiteral("OK"), kChartLoadSucceeded, MessageIcon::Information);
            if (!report.alteredTexts.isEmpty())
                messages_.inform(
                    QStringLiteral("Atenção"),
                    kChartTextsAltered + QLatin1Char('\r') + report.alteredTexts.join(QLatin1Char('\r')),
                    MessageIcon::Warning);
            return;
        }
    } catch (const Error& e) {
        report.error = e.message();
    } catch (const std::exception& e) {
        report.error = QString::fromLocal8Bit(e.what());
    }
    // Half a chart is worse than the chart as it was: whatever was written goes, also after an
    // error, so that no later commit on this connection can keep it.
    rollbackQuietly();
    report.outcome = ChartLoadReport::Outcome::Failed;
    messages_.inform(QStringLiteral("Erro"), kChartLoadFailed, MessageIcon::Error);
}

QVariant ChartLoad::storedText(const QVariant& text, int width, const QString& file, int record,
                               ChartLoadReport& report) {
    if (!text.isValid())
        return text;
    const QString value = text.toString();
    QStringList changes;
    if (!fitsWindows1252(value))
        changes.append(QStringLiteral("caracteres fora do Windows-1252"));
    if (value.size() > width)
        changes.append(
            QStringLiteral("descrição de %1 caracteres cortada em %2").arg(value.size()).arg(width));
    if (!changes.isEmpty())
        report.alteredTexts.append(QStringLiteral("%1, registro %2: %3")
                                       .arg(file)
                                       .arg(record)
                                       .arg(changes.join(QStringLiteral("; "))));
    return value.left(width);
}

void ChartLoad::loadRows(ChartLoadReport& report) {
    db::Connection& connection = dataModule_.connection();
    Dataset groups(groupFields());
    groups.setName(QStringLiteral("CdsTipo"));
    Dataset accounts(accountFields());
    accounts.setName(QStringLiteral("CdsConpla"));
    groups.loadResult(connection.query(QStringLiteral("SELECT * FROM KARVO_TIPO")));
    accounts.loadResult(connection.query(QStringLiteral("SELECT * FROM KARVO_CONPLA")));

    Dataset groupFile = chartFile(tableDefinitionFile(kChartGroupsFileName));
    Dataset accountFile = chartFile(tableDefinitionFile(kChartAccountsFileName));
    const int total = groupFile.recordCount() + accountFile.recordCount();
    int done = 0;
    observer_.setProgress(0, done, total);
    const auto advance = [&] {
        observer_.setProgress(0, ++done, total);
        observer_.keepAlive();
        observer_.cancelCheck();
    };

    // Groups: all posted first, then written together.
    for (groupFile.first(); !groupFile.eof(); groupFile.next()) {
        groups.append();
        groups.setValue(kCodTipo, trimmed(textOf(groupFile, kCodTipo)));
        groups.setValue(QStringLiteral("DESC_TIPO"),
                        storedText(textOf(groupFile, QStringLiteral("DESCRICAO")), kDescriptionWidth,
                                   kChartGroupsFileName, groupFile.recNo(), report));
        groups.setValue(QStringLiteral("TIPO"), textOf(groupFile, QStringLiteral("TIPO")));
        groups.post();
        ++report.groupsWritten;
        advance();
    }
    if (groups.pendingChanges() > 0)
        report.refusedRows +=
            UpdateResolver(QStringLiteral("KARVO_TIPO"), {kCodTipo}).apply(groups, connection, -1);

    // Accounts: each written at once; a group and number already loaded is a repetition.
    UpdateResolver accountWriter(QStringLiteral("KARVO_CONPLA"), {kCodTipo, kNumContabil});
    for (accountFile.first(); !accountFile.eof(); accountFile.next()) {
        const QVariant code = trimmed(textOf(accountFile, kCodTipo));
        const QVariant number = textOf(accountFile, kNumContabil);
        // Compared as stored: a repetition that differs only by blanks around its group code
        // is still the same account, and writing it again would fail the whole load.
        if (accounts.locate({kCodTipo, kNumContabil}, {code, number})) {
            ++report.repeatsSkipped;
            continue;
        }
        accounts.append();
        accounts.setValue(kCodTipo, code);
        accounts.setValue(kNumContabil, number);
        accounts.setValue(QStringLiteral("DESC_CONTABIL"),
                          storedText(textOf(accountFile, QStringLiteral("DESC_CONTABIL")), kDescriptionWidth,
                                     kChartAccountsFileName, accountFile.recNo(), report));
        accounts.post();
        ++report.accountsWritten;
        const int refused = accountWriter.apply(accounts, connection, -1);
        if (refused > 0) {
            // Counted once; the load is lost anyway, and a refused row must not be retried by
            // every later write.
            report.refusedRows += refused;
            accounts.cancelUpdates();
        }
        advance();
    }
}

}  // namespace lrf::exercise
