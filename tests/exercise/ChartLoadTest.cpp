/*
 * Runs ChartLoad against a fresh test installation and checks its report, the messages it shows,
 * the gauge it drives and the rows another connection sees committed in KARVO_TIPO (groups) and
 * KARVO_CONPLA (accounts). The fixture's install() builds the installation and its DataModule. The
 * chart and version files are then placed in the table-definition folder, and the sink gets its
 * scripted answers. runLoad() builds a ChartLoad over the DataModule, the RecordingMessageSink and
 * the GaugeRecorder, and returns its ChartLoadReport. Committed rows are always read through a
 * separate Connection, so uncommitted work of the load never counts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "TestDatabase.h"
#include "TestInstallation.h"
#include "UnwritableFolder.h"
#include "common/Messages.h"
#include "common/RunObserver.h"
#include "dataset/DataError.h"
#include "db/Database.h"
#include "exercise/ChartLoad.h"
#include "exercise/ChartVersionFile.h"
#include "exercise/DataModule.h"

namespace lrf {
namespace {

using exercise::ChartLoad;
using exercise::ChartLoadReport;
using Outcome = ChartLoadReport::Outcome;

// Stands for a chart loaded earlier: one group '999' and one account under it. A count of 1
// afterwards shows the old contents survived, and 0 shows they were emptied. The sample-chart test
// expects no '999' group after the load.
const QString kOneGroupAndAccount = QStringLiteral(
    "INSERT INTO KARVO_TIPO (CODTIPO, DESC_TIPO, TIPO) VALUES ('999', 'Grupo antigo', 'R');\n"
    "INSERT INTO KARVO_CONPLA (CODTIPO, NUM_CONTABIL, DESC_CONTABIL) VALUES ('999', '9.9', 'Conta "
    "antiga');\n");

// The gauge as the user would see it move, and how often the interface was kept alive.
class GaugeRecorder : public RunObserver {
public:
    // Only level 0 is recorded. A value lower than the previous one counts as a backward step
    // unless the maximum is 0. lastValue starts at -1, so the first update can never count as one.
    void setProgress(int level, int value, int maximum) override {
        if (level != 0)
            return;
        if (value < lastValue && maximum != 0)
            ++backwardSteps;
        lastValue = value;
        lastMaximum = maximum;
        ++updates;
    }
    void setStatus(int, const QString&) override {}
    void addLogRow(const QStringList&) override {}
    // Each call is counted. With the sample chart, the load is expected to make one call per row
    // written, 318 in all.
    void keepAlive() override { ++keepAlives; }
    // With cancelAfter at -1 this never asks to stop. With 40 it answers true from the 41st
    // keepAlive on, because the test is keepAlives > cancelAfter.
    bool takeCancelRequest() override { return cancelAfter >= 0 && keepAlives > cancelAfter; }

    // -1 means no update has arrived yet; the tests read these fields after the run.
    int lastValue = -1;
    int lastMaximum = -1;
    int updates = 0;
    int backwardSteps = 0;
    int keepAlives = 0;
    int cancelAfter = -1;  // ask to stop once this many rows went by
};

// A chart file in the data-packet form of the suite; an attribute left out is an absent value.
QByteArray chartPacket(const QStringList& fields, const QList<QStringList>& rows) {
    // Every field is declared as a string of width 150. Row cells match fields by position, so a
    // row must not be longer than the field list.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    for (const QString& field : fields)
        xml += QStringLiteral("<FIELD attrname=\"%1\" fieldtype=\"string\" WIDTH=\"150\"/>").arg(field);
    xml += QStringLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    for (const QStringList& row : rows) {
        xml += QStringLiteral("<ROW");
        // A cell holding "<null>" writes no attribute at all, which the reader takes as an absent
        // value. It is not an empty string.
        for (qsizetype i = 0; i < row.size(); ++i)
            if (row[i] != QLatin1String("<null>"))
                xml += QStringLiteral(" %1=\"%2\"").arg(fields[i], row[i]);
        // Each row is a self-closing ROW element, so a row whose cells are all "<null>" still
        // counts as a record.
        xml += QStringLiteral("/>");
    }
    xml += QStringLiteral("</ROWDATA></DATAPACKET>\n");
    return xml.toUtf8();
}

// Group rows are given as code, description, kind.
QByteArray groupFile(const QList<QStringList>& rows) {
    return chartPacket({QStringLiteral("CODTIPO"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")},
                       rows);
}

// Account rows are given as group code, account number, description.
QByteArray accountFile(const QList<QStringList>& rows) {
    return chartPacket(
        {QStringLiteral("CODTIPO"), QStringLiteral("NUM_CONTABIL"), QStringLiteral("DESC_CONTABIL")}, rows);
}

class ChartLoadTest : public ::testing::Test {
protected:
    // Every call builds a new installation and database, so looping tests start each case from the
    // rows given here. An empty string leaves both tables empty.
    void install(const QString& rows = {}) {
        dataModule.reset();  // its connection goes before the database it is attached to
        installation = std::make_unique<test::TestInstallation>(rows);
        dataModule = installation->openDataModule();
    }
    // Copies the two sample chart files into the table-definition folder, where the load looks for
    // them.
    void installSampleChart() {
        installation->installSampleFile(QStringLiteral("tabdef/KARVOTIPO2009.XML"),
                                        installation->tableDefinitions());
        installation->installSampleFile(QStringLiteral("tabdef/KARVOCONPLA2009.XML"),
                                        installation->tableDefinitions());
    }
    // Writes under the names the load reads, replacing any sample files already there.
    void writeChart(const QByteArray& groups, const QByteArray& accounts) {
        installation->writeFile(installation->tableDefinitions() + exercise::kChartGroupsFileName, groups);
        installation->writeFile(installation->tableDefinitions() + exercise::kChartAccountsFileName,
                                accounts);
    }
    // The canonical path of the version file. Some tests write other editions, or another letter
    // case, there before running.
    QString versionFile() const { return installation->tableDefinitions() + exercise::kChartVersionFileName; }

    // A new ChartLoad is built each call, but the sink and gauge are fixture members. Their
    // recordings therefore add up across runs unless cleared; the loop tests clear sink.shown but
    // leave the gauge.
    ChartLoadReport runLoad() {
        ChartLoad load(*dataModule, sink, gauge);
        return load.run();
    }

    // What another program reading the database now sees: only committed rows.
    QStringList committed(const QString& sql) const {
        // A connection of its own on the current database, opened per call, so it sees only what
        // the load committed.
        db::Connection reader(test::testClientLibrary());
        reader.open(test::testConnectionSettings(installation->currentDatabase()));
        QStringList rows;
        for (const db::Row& row : reader.query(sql).rows) {
            QStringList values;
            for (const QVariant& value : row)
                values.append(value.toString());
            // The values of a row are joined with '|', e.g. "001|Deduções da Receita Corrente|R".
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    }
    // Committed rows of a table, or of "TABLE WHERE condition".
    int committedCount(const QString& from) const {
        // The argument is pasted after "SELECT COUNT(*) FROM ", so a WHERE clause may follow the
        // table name. The single row's first value is the count.
        return committed(QStringLiteral("SELECT COUNT(*) FROM ") + from).first().toInt();
    }

    // The texts as the users read them, written out rather than taken from the code under test.
    static Message question() {
        // The fields are caption, text, icon, buttons and the preselected answer. The sink answers
        // No when no scripted answer is left.
        return {QStringLiteral("Atenção"), QStringLiteral("Deseja atualizar o Plano de Contas do TCE/RV?"),
                MessageIcon::None, MessageButtons::YesNo, Answer::No};
    }
    // The success notice the load must show after committing.
    static Message succeeded() {
        return {QStringLiteral("OK"), QStringLiteral("Importação Efetuada com Sucesso!!!"),
                MessageIcon::Information, MessageButtons::Ok, Answer::Ok};
    }
    // The failure notice. Every refused row, error or cancel case expects exactly this after the
    // question.
    static Message failed() {
        return {QStringLiteral("Erro"), QStringLiteral("Erro ao Importar o Plano de Contas!!!"),
                MessageIcon::Error, MessageButtons::Ok, Answer::Ok};
    }

    // Declared before dataModule, so on destruction the DataModule and its connection go first,
    // the same order install() keeps.
    std::unique_ptr<test::TestInstallation> installation;
    std::unique_ptr<exercise::DataModule> dataModule;
    RecordingMessageSink sink;
    GaugeRecorder gauge;
};

// Only the expected edition with a filled group table skips the question. Every other case asks,
// and with No taken it ends Declined. Tables are emptied when the version file is absent or holds
// another edition. In every case the version file ends up holding the expected edition.
TEST_F(ChartLoadTest, VersionCheckEmptiesOtherEditionsAndOffersTheLoadOnlyForAnEmptyGroupTable) {
    struct Case {
        const char* what;
        int edition;  // -1: no version file
        bool tableFilled;
        bool asked;
        bool emptied;
        Outcome outcome;
    };
    // Traced for "older edition, filled tables": edition 4 differs, so both tables are emptied
    // (rowsLeft 0). The question is still asked, No gives Declined, and editionFound reports 4.
    const Case cases[] = {
        {"no version file, filled tables", -1, true, true, true, Outcome::Declined},
        {"no version file, empty tables", -1, false, true, true, Outcome::Declined},
        {"expected edition, filled tables", exercise::kExpectedChartEdition, true, false, false,
         Outcome::AlreadyLoaded},
        {"expected edition, empty tables", exercise::kExpectedChartEdition, false, true, false,
         Outcome::Declined},
        {"older edition, filled tables", 4, true, true, true, Outcome::Declined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh installation per case, so no case sees the rows or files of the one before.
        install(c.tableFilled ? kOneGroupAndAccount : QString());
        installSampleChart();
        if (c.edition >= 0)
            exercise::writeChartEdition(versionFile(), c.edition);
        // Only the sink is reset. The gauge keeps its counts, which stay 0 because no case loads
        // anything.
        sink.shown.clear();

        const ChartLoadReport report = runLoad();  // the question takes its preselected No

        EXPECT_EQ(report.outcome, c.outcome);
        // An absent version file is reported as edition 0.
        EXPECT_EQ(report.editionFound, c.edition < 0 ? 0 : c.edition);
        EXPECT_EQ(report.tablesEmptied, c.emptied);
        EXPECT_EQ(sink.shown, c.asked ? QList<Message>{question()} : QList<Message>{});
        EXPECT_EQ(exercise::readChartEdition(versionFile()), exercise::kExpectedChartEdition);
        // One row survives only in the expected-edition case with filled tables, the one case
        // where nothing is emptied.
        const int rowsLeft = c.tableFilled && !c.emptied ? 1 : 0;
        EXPECT_EQ(committedCount(QStringLiteral("KARVO_TIPO")), rowsLeft);
        EXPECT_EQ(committedCount(QStringLiteral("KARVO_CONPLA")), rowsLeft);
        EXPECT_EQ(gauge.updates, 0) << "no load, no wait window";
    }
}

TEST_F(ChartLoadTest, YesLoadsTheSampleChartAndCommitsIt) {
    install(kOneGroupAndAccount);
    installSampleChart();
    // The single Yes is consumed by the question; the success notice needs no answer.
    sink.scriptedAnswers = {Answer::Yes};

    const ChartLoadReport report = runLoad();

    EXPECT_EQ(sink.shown, (QList<Message>{question(), succeeded()}));
    EXPECT_EQ(report.outcome, Outcome::Loaded);
    // The sample chart: 32 groups, 287 account records of which one repeats a pair.
    EXPECT_EQ(report.groupsWritten, 32);
    // 287 account records less the one repeated pair gives 286 written.
    EXPECT_EQ(report.accountsWritten, 286);
    EXPECT_EQ(report.repeatsSkipped, 1);
    EXPECT_EQ(committedCount(QStringLiteral("KARVO_TIPO")), 32);
    EXPECT_EQ(committedCount(QStringLiteral("KARVO_CONPLA")), 286);
    // The load must end its transaction rather than leave it open on the DataModule's connection.
    EXPECT_FALSE(dataModule->connection().inTransaction());
    EXPECT_EQ(
        committed(QStringLiteral("SELECT CODTIPO, DESC_TIPO, TIPO FROM KARVO_TIPO WHERE CODTIPO = '001'")),
        QStringList{QStringLiteral("001|Deduções da Receita Corrente|R")});
    // The group written "211  " in the file is stored as 211, and its accounts with it.
    EXPECT_EQ(committed(QStringLiteral("SELECT CODTIPO FROM KARVO_TIPO WHERE CODTIPO STARTING WITH '211'")),
              QStringList{QStringLiteral("211")});
    // Accounts of that group are matched under the trimmed code '211', so they were stored trimmed
    // as well.
    EXPECT_GT(committedCount(QStringLiteral("KARVO_CONPLA WHERE CODTIPO = '211'")), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM KARVO_CONPLA WHERE CODTIPO = '101' AND "
                                       "NUM_CONTABIL = '1.1.13.05.00'")),
              QStringList{QStringLiteral("1")});
    // The old group from kOneGroupAndAccount is gone, because the tables were emptied before the
    // load.
    EXPECT_EQ(committedCount(QStringLiteral("KARVO_TIPO WHERE CODTIPO = '999'")), 0);

    // The gauge counts both files' records; the skipped repetition does not move it.
    EXPECT_EQ(gauge.lastMaximum, 32 + 287);
    // The skipped repetition does not advance the gauge, so it stops at 318 of a maximum of 319
    // and never reaches the end.
    EXPECT_EQ(gauge.lastValue, 32 + 286);
    EXPECT_EQ(gauge.backwardSteps, 0);
    // One keepAlive per written row, the count that cancelAfter is measured against.
    EXPECT_EQ(gauge.keepAlives, 32 + 286);
}

// Codes are trimmed at both ends: "10  " and " 20" are stored as "10" and "20". After trimming,
// ("10  ", "1.1") repeats ("10", "1.1"), and the second ("20", "2.1") repeats the first, giving 2
// skipped rows.
TEST_F(ChartLoadTest, RepetitionsAreSkippedAndCodesStoredWithoutSurroundingBlanks) {
    install();
    writeChart(groupFile({{QStringLiteral("10  "), QStringLiteral("Dez"), QStringLiteral("R")},
                          {QStringLiteral(" 20"), QStringLiteral("Vinte"), QStringLiteral("D")}}),
               accountFile({{QStringLiteral("10"), QStringLiteral("1.1"), QStringLiteral("Primeira")},
                            {QStringLiteral("10  "), QStringLiteral("1.1"),
                             QStringLiteral("Mesma conta, com brancos")},
                            {QStringLiteral("20"), QStringLiteral("2.1"), QStringLiteral("Segunda")},
                            {QStringLiteral("20"), QStringLiteral("2.1"), QStringLiteral("Repetida")},
                            {QStringLiteral("20"), QStringLiteral("2.2"), QStringLiteral("Terceira")}}));
    // Without this Yes the question would take No and nothing would load.
    sink.scriptedAnswers = {Answer::Yes};

    const ChartLoadReport report = runLoad();

    EXPECT_EQ(sink.shown, (QList<Message>{question(), succeeded()}));
    // Both repetitions are counted, the one that differs only by blanks and the exact one.
    EXPECT_EQ(report.repeatsSkipped, 2);
    EXPECT_EQ(committed(QStringLiteral("SELECT CODTIPO, DESC_TIPO, TIPO FROM KARVO_TIPO ORDER BY 1")),
              (QStringList{QStringLiteral("10|Dez|R"), QStringLiteral("20|Vinte|D")}));
    // The first of a repeated pair wins.
    EXPECT_EQ(committed(QStringLiteral(
                  "SELECT CODTIPO, NUM_CONTABIL, DESC_CONTABIL FROM KARVO_CONPLA ORDER BY 1, 2")),
              (QStringList{QStringLiteral("10|1.1|Primeira"), QStringLiteral("20|2.1|Segunda"),
                           QStringLiteral("20|2.2|Terceira")}));
}

// Texts the table cannot hold were once changed without a word: "?" for characters outside
// Windows-1252, descriptions cut at 150 characters.
TEST_F(ChartLoadTest, TextsChangedOrCutAreReportedByRow) {
    install();
    // 160 characters, which is 10 over the 150 the test expects to be kept.
    const QString longDescription = QString(160, QLatin1Char('d'));
    // Expected results: "Dez €" is stored as is and not reported, because € is a Windows-1252
    // character. The 160-character description is cut to 150. In "Ômega Ω", only Ω is replaced by
    // "?".
    writeChart(groupFile({{QStringLiteral("10"), QStringLiteral("Dez €"), QStringLiteral("R")},
                          {QStringLiteral("20"), longDescription, QStringLiteral("D")}}),
               accountFile({{QStringLiteral("10"), QStringLiteral("1.1"), QStringLiteral("Ômega Ω")},
                            {QStringLiteral("20"), QStringLiteral("2.1"), QStringLiteral("Segunda")}}));
    sink.scriptedAnswers = {Answer::Yes};

    const ChartLoadReport report = runLoad();

    EXPECT_EQ(report.outcome, Outcome::Loaded);
    // Each line names the file and the 1-based record number within it, and says whether the text
    // was cut or had characters replaced.
    const QStringList altered = {
        QStringLiteral("KARVOTIPO2009.XML, registro 2: descrição de 160 caracteres cortada em 150"),
        QStringLiteral("KARVOCONPLA2009.XML, registro 1: caracteres fora do Windows-1252")};
    EXPECT_EQ(report.alteredTexts, altered);
    // Three messages: the question, the success notice, then a warning listing the altered texts.
    ASSERT_EQ(sink.shown.size(), 3);
    EXPECT_EQ(sink.shown[1], succeeded());
    EXPECT_EQ(sink.shown[2],
              (Message{QStringLiteral("Atenção"),
                       QStringLiteral(
                           "Textos alterados ao gravar o Plano de Contas (caracteres fora do Windows-1252 "
                           "gravados como \"?\" ou descrições cortadas):\r") +
                           altered.join(QLatin1Char('\r')),
                       MessageIcon::Warning, MessageButtons::Ok, Answer::Ok}));
    EXPECT_EQ(committed(QStringLiteral("SELECT DESC_TIPO FROM KARVO_TIPO ORDER BY CODTIPO")),
              (QStringList{QStringLiteral("Dez €"), longDescription.left(150)}));
    EXPECT_EQ(committed(QStringLiteral("SELECT DESC_CONTABIL FROM KARVO_CONPLA WHERE CODTIPO = '10'")),
              QStringList{QStringLiteral("Ômega ?")});
}

// A row the database refuses (a foreign or primary key) counts in refusedRows and leaves error
// empty. A missing required column, a missing file or a file that is no data packet sets error and
// refuses nothing. Every case shows the question, then the failure notice.
TEST_F(ChartLoadTest, ARefusedRowOrAnErrorRollsTheWholeLoadBack) {
    const QStringList good = {QStringLiteral("10"), QStringLiteral("Dez"), QStringLiteral("R")};
    const QStringList goodAccount = {QStringLiteral("10"), QStringLiteral("1.1"), QStringLiteral("Conta")};
    struct Case {
        const char* what;
        QByteArray groups;
        QByteArray accounts;  // empty: no accounts file
        int refused;
        bool error;
    };
    // Every case starts from kOneGroupAndAccount with no version file, so the check empties the
    // tables before the question is asked.
    const QList<Case> cases = {
        {"account of a group the chart lacks (foreign key)", groupFile({good}),
         accountFile({goodAccount, {QStringLiteral("77"), QStringLiteral("7.7"), QStringLiteral("Órfã")}}), 1,
         false},
        {"group code given twice (primary key)",
         groupFile({good, {QStringLiteral("10"), QStringLiteral("Outra vez"), QStringLiteral("D")}}),
         accountFile({goodAccount}), 1, false},
        {"group without its kind (required column)",
         groupFile({good, {QStringLiteral("20"), QStringLiteral("Sem tipo"), QStringLiteral("<null>")}}),
         accountFile({goodAccount}), 0, true},
        {"accounts file missing", groupFile({good}), QByteArray(), 0, true},
        {"accounts file that is no data packet", groupFile({good}), QByteArrayLiteral("<ROWDATA>"), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        install(kOneGroupAndAccount);
        installation->writeFile(installation->tableDefinitions() + exercise::kChartGroupsFileName, c.groups);
        // The installation is fresh and holds no sample files, so an empty accounts value leaves
        // that file absent.
        if (!c.accounts.isEmpty())
            installation->writeFile(installation->tableDefinitions() + exercise::kChartAccountsFileName,
                                    c.accounts);
        sink.shown.clear();
        // Scripted answers are replaced each case, since the previous case consumed its Yes.
        sink.scriptedAnswers = {Answer::Yes};

        const ChartLoadReport report = runLoad();

        EXPECT_EQ(sink.shown, (QList<Message>{question(), failed()}));
        EXPECT_EQ(report.outcome, Outcome::Failed);
        EXPECT_EQ(report.refusedRows, c.refused);
        // The error text is streamed on failure so the cause can be seen.
        EXPECT_EQ(report.error.isEmpty(), !c.error) << report.error.toStdString();
        EXPECT_FALSE(dataModule->connection().inTransaction());
        // Nothing of the load stays, and the tables were emptied before it began.
        EXPECT_EQ(committedCount(QStringLiteral("KARVO_TIPO")), 0);
        EXPECT_EQ(committedCount(QStringLiteral("KARVO_CONPLA")), 0);
        // The connection is still good for the next piece of work.
        EXPECT_EQ(dataModule->connection()
                      .query(QStringLiteral("SELECT COUNT(*) FROM KARVO_TIPO"))
                      .rows.first()
                      .first(),
                  QVariant(0));
    }
}

TEST_F(ChartLoadTest, ACancelRequestEndsTheLoadLikeAnError) {
    install();
    installSampleChart();
    sink.scriptedAnswers = {Answer::Yes};
    // Stops after 40 rows, well before the 318 rows of the sample chart are all written.
    gauge.cancelAfter = 40;

    const ChartLoadReport report = runLoad();

    // A cancel is reported as Failed with the failure notice, and its work is rolled back like an
    // error.
    EXPECT_EQ(report.outcome, Outcome::Failed);
    EXPECT_EQ(sink.shown, (QList<Message>{question(), failed()}));
    EXPECT_EQ(committedCount(QStringLiteral("KARVO_TIPO")), 0);
    EXPECT_FALSE(dataModule->connection().inTransaction());
}

// An unreadable version file is thrown out of run() as a PacketError instead of becoming a
// message. Nothing is shown or emptied, and the file stays byte for byte as it was.
TEST_F(ChartLoadTest, AnUnreadableVersionFileStopsBeforeAnythingChanges) {
    install(kOneGroupAndAccount);
    installSampleChart();
    installation->writeFile(versionFile(), QByteArrayLiteral("not a data packet"));

    EXPECT_THROW(runLoad(), dataset::PacketError);

    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(committedCount(QStringLiteral("KARVO_TIPO")), 1);
    EXPECT_EQ(test::readFile(versionFile()), QByteArrayLiteral("not a data packet"));
}

// Only a file named in another letter case exists. It is read as the expected edition, and no file
// of the canonical name is created beside it.
TEST_F(ChartLoadTest, TheVersionFileIsFoundWhateverTheCaseOfItsName) {
    install(kOneGroupAndAccount);
    const QString otherCase = installation->tableDefinitions() + QStringLiteral("VRS_PLANO_KARVO.XML");
    exercise::writeChartEdition(otherCase, exercise::kExpectedChartEdition);

    const ChartLoadReport report = runLoad();

    EXPECT_EQ(report.outcome, Outcome::AlreadyLoaded);
    EXPECT_EQ(report.editionFound, exercise::kExpectedChartEdition);
    EXPECT_FALSE(QFile::exists(versionFile()));
}

// The version file of another edition that cannot be rewritten (a read-only table-definition
// folder) once cost the whole chart at every start: the tables were emptied first.
TEST_F(ChartLoadTest, AnUnwritableVersionFileLeavesTheChartAsItWas) {
    // The version file holds edition 4 and the folder cannot be written. The load throws
    // PacketError before it shows anything or empties a table, so both rows and edition 4 stay.
    // The version file is therefore written before the tables are emptied.
    install(kOneGroupAndAccount);
    installSampleChart();
    exercise::writeChartEdition(versionFile(), 4);
    {
        const test::UnwritableFolder locked(installation->tableDefinitions());

        EXPECT_THROW(runLoad(), dataset::PacketError);

        EXPECT_TRUE(sink.shown.isEmpty());
        EXPECT_FALSE(dataModule->connection().inTransaction());
        EXPECT_EQ(committedCount(QStringLiteral("KARVO_TIPO")), 1);
        EXPECT_EQ(committedCount(QStringLiteral("KARVO_CONPLA")), 1);
        EXPECT_EQ(exercise::readChartEdition(versionFile()), 4);
        // The two sample chart files plus the version file, with nothing else beside them.
        EXPECT_EQ(QDir(installation->tableDefinitions()).entryList(QDir::Files | QDir::Hidden).size(), 3)
            << "no temporary file left beside the version file";
    }
    // Writable again: the next start does the check.
    const ChartLoadReport report = runLoad();
    EXPECT_TRUE(report.tablesEmptied);
    EXPECT_EQ(committedCount(QStringLiteral("KARVO_TIPO")), 0);
    EXPECT_EQ(exercise::readChartEdition(versionFile()), exercise::kExpectedChartEdition);
}

// 4294967301 is 5 in its low 32 bits: another edition all the same.
TEST_F(ChartLoadTest, AnEditionBeyondThirtyTwoBitsIsAnotherEdition) {
    // The version file declares the field as i8, and editionFound reports the full 64-bit value.
    // Because the value is compared whole, it counts as another edition: the tables are emptied
    // and the expected edition is written.
    install(kOneGroupAndAccount);
    installSampleChart();
    installation->writeFile(versionFile(),
                            "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"versao\" "
                            "fieldtype=\"i8\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW "
                            "versao=\"4294967301\"/></ROWDATA></DATAPACKET>");

    const ChartLoadReport report = runLoad();

    EXPECT_EQ(report.editionFound, Q_INT64_C(4294967301));
    EXPECT_TRUE(report.tablesEmptied);
    EXPECT_EQ(committedCount(QStringLiteral("KARVO_TIPO")), 0);
    EXPECT_EQ(exercise::readChartEdition(versionFile()), exercise::kExpectedChartEdition);
}

}  // namespace
}  // namespace lrf
