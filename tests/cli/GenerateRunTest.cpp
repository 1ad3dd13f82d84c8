/*
 * Integration tests of the generate command and of generator::generate on sample installations.
 * They cover the statement trace, database writes, scaled figures, statement reuse, the second
 * attachment, cancellation and the answers of ProcedureRowReuse. The fixture takes its base
 * installation from SampleSuite and builds on demand a copy with the ledger tripled, which the
 * whole suite shares and TearDownTestSuite frees. QuietObserver stands in for the interface so
 * runs produce no output, and CancellingObserver builds on it to ask for a cancel at a chosen log
 * row. Helpers read engine counters, count table rows and collect the dados elements of a
 * document, so that runs can be compared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

#include "SampleSuite.h"
#include "TempDir.h"
#include "cli/Commands.h"
#include "cli/SampleInstallation.h"
#include "common/Messages.h"
#include "config/DatabaseLocations.h"
#include "config/Settings.h"
#include "db/Database.h"
#include "exercise/DataModule.h"
#include "generator/Generation.h"
#include "generator/reuse/ProcedureRowReuse.h"

using namespace lrf;

namespace {

class GenerateRunTest : public test::SampleSuite<> {
protected:
    // scaled() creates the scaled installation the first time it is needed. It is freed here and
    // the pointer reset before the base suite's own teardown runs.
    static void TearDownTestSuite() {
        delete scaledInstallation;
        scaledInstallation = nullptr;
        SampleSuite::TearDownTestSuite();
    }
    // The folder is created inside the suite's temporary folder. The returned path ends in a
    // slash, so callers can append a file name such as lrfcapturacontas.xml directly.
    static QString folder(const QString& name) {
        const QString path = temp->file(name);
        QDir().mkpath(path);
        return path + QLatin1Char('/');
    }
    // Runs the generate command the way a user would, for entity 0 and bimester 2 of the base
    // installation. Any extra arguments are appended after --out.
    static int generate(const QString& out, const QStringList& more = {}) {
        return cli::runCommand(QStringList{QStringLiteral("generate"), QStringLiteral("--ini"),
                                           installation->iniFile, QStringLiteral("--entity"),
                                           QStringLiteral("0"), QStringLiteral("--bimester"),
                                           QStringLiteral("2"), QStringLiteral("--out"), out} +
                               more);
    }

    // The sample with its ledger three times over, made once for the tests that need it.
    static constexpr int kScale = 3;
    // The first call creates the copy in the "scaled" folder for 2009 at scale kScale; later calls
    // return that same object.
    static const cli::SampleInstallation& scaled() {
        if (!scaledInstallation)
            scaledInstallation = new cli::SampleInstallation(
                cli::createSampleInstallation({temp->file(QStringLiteral("scaled")), 2009, kScale}));
        return *scaledInstallation;
    }

    // Owned by the suite; null until scaled() first runs and again after TearDownTestSuite.
    static inline cli::SampleInstallation* scaledInstallation = nullptr;
};

// Ignores every callback and never asks to cancel, so a run always goes to the end.
class QuietObserver : public generator::GenerationObserver {
public:
    void setProgress(int, int, int) override {}
    void setStatus(int, const QString&) override {}
    void addLogRow(const QStringList&) override {}
    void keepAlive() override {}
    bool takeCancelRequest() override { return false; }
};

// What the engine has done to a database file so far, read from its monitoring tables.
struct EngineCounters {
    // Number the engine will give the next transaction; the difference between two readings counts
    // the transactions started in between.
    qint64 nextTransaction = 0;
    qint64 pageWrites = 0;
};

// Reads one row from the join of the database and I/O statistics tables and returns its two
// figures. The query must return a row, or at(0) fails.
EngineCounters countersOf(db::Connection& watcher) {
    // A transaction of its own per reading: the monitoring tables are a snapshot per transaction.
    watcher.startTransaction(db::TransactionMode::ReadOnlySnapshot);
    const db::Result result =
        watcher.query(QStringLiteral("SELECT D.MON$NEXT_TRANSACTION, I.MON$PAGE_WRITES FROM MON$DATABASE D "
                                     "JOIN MON$IO_STATS I ON I.MON$STAT_ID = D.MON$STAT_ID"));
    // Committing ends the snapshot, so the next reading sees fresh figures.
    watcher.commit();
    return {result.rows.at(0).at(0).toLongLong(), result.rows.at(0).at(1).toLongLong()};
}

// --trace-sql writes each statement after a header naming its database (atual or anterior) and its
// time in milliseconds with three decimals. The loop checks that the entries follow one another
// with nothing between them and cover the whole file.
TEST_F(GenerateRunTest, TraceListsEveryStatementInOrderWithItsDatabaseAndTime) {
    const QString trace = temp->file(QStringLiteral("trace.sql"));
    ASSERT_EQ(generate(folder(QStringLiteral("traced")),
                       {QStringLiteral("--trace-sql"), trace, QStringLiteral("--stats")}),
              cli::kSuccess);
    const QString text = QString::fromUtf8(test::readFile(trace));
    static const QRegularExpression entry(
        QStringLiteral("-- (atual|anterior) (\\d+\\.\\d{3}) ms\\n([^;]*);\\n"));
    QStringList statements;
    qsizetype covered = 0;
    for (const QRegularExpressionMatch& match : entry.globalMatch(text)) {
        // covered is the end of the previous entry, or 0 at first; a later start means stray text.
        EXPECT_EQ(match.capturedStart(), covered) << "text between entries";
        covered = match.capturedEnd();
        statements.append(match.captured(3));
    }
    EXPECT_EQ(covered, text.size());
    // The run's checks come first, in the order the window makes them; the figures follow.
    qsizetype commitments = 0;
    // Finds the first statement that reads DESPES rows. Everything before it counts as the run's
    // checks, and the next two statements must select FUNCAO 10 and then FUNCAO 12.
    while (commitments < statements.size() &&
           !statements.at(commitments).startsWith(QStringLiteral("SELECT DESPES.* FROM DESPES")))
        ++commitments;
    // Makes sure the two statements after the one found exist before they are indexed.
    ASSERT_LT(commitments + 2, statements.size());
    EXPECT_TRUE(statements.at(commitments + 1).contains(QStringLiteral("FUNCAO = 10")));
    EXPECT_TRUE(statements.at(commitments + 2).contains(QStringLiteral("FUNCAO = 12")));
    EXPECT_GT(statements.size(), 100);
}

// A separate watcher connection to the current database reads the engine counters before and after
// a quiet run of generator::generate.
TEST_F(GenerateRunTest, RunWritesNothingBeyondTheAttachmentsBookkeeping) {
    const config::Settings settings(installation->iniFile);
    exercise::DataModule dataModule(settings);
    dataModule.openCurrent();
    dataModule.openPrevious();
    db::Connection watcher(config::databaseTarget(settings, config::ExerciseDatabase::Current).clientLibrary);
    db::ConnectionSettings target;
    target.database = installation->currentDatabase;
    target.user = settings.databaseUser();
    target.password = settings.databasePassword();
    watcher.open(target);

    RecordingMessageSink messages;
    QuietObserver observer;
    const EngineCounters before = countersOf(watcher);
    ASSERT_EQ(generator::generate(dataModule, observer, messages, {0, 2, folder(QStringLiteral("quiet"))}),
              generator::GenerationOutcome::Written);
    const EngineCounters after = countersOf(watcher);

    EXPECT_GT(dataModule.statistics().statements, 100);
    // One transaction for the run (and the watcher's own reading), not one per statement.
    EXPECT_LE(after.nextTransaction - before.nextTransaction, 3);
    // A run of more than a hundred statements may write at most four pages in all.
    EXPECT_LE(after.pageWrites - before.pageWrites, 4);
}

// The dados of a document in order, as (name, figure).
QList<std::pair<QString, double>> dadosOf(const QString& file) {
    QList<std::pair<QString, double>> dados;
    QXmlStreamReader reader(test::readFile(file));
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QStringLiteral("dados"))
            dados.append({reader.attributes().value(QStringLiteral("properties")).toString(),
                          reader.attributes().value(QStringLiteral("value")).toDouble()});
    return dados;
}

// Opens its own connection to the sample's current database on each call and returns COUNT(*) of
// the named table.
qint64 rowCount(const cli::SampleInstallation& sample, const QString& table) {
    const config::Settings settings(sample.iniFile);
    db::Connection connection(
        config::databaseTarget(settings, config::ExerciseDatabase::Current).clientLibrary);
    db::ConnectionSettings target;
    target.database = sample.currentDatabase;
    target.user = settings.databaseUser();
    target.password = settings.databasePassword();
    connection.open(target);
    return connection.query(QStringLiteral("SELECT COUNT(*) FROM ") + table).rows.at(0).at(0).toLongLong();
}

// First it checks the scaled copy itself: every table except DESDIS and DESORC has kScale times
// the rows of the base sample, and those two keep their count. Then both installations generate
// the same document, and the dados are compared pair by pair.
TEST_F(GenerateRunTest, ScaledSampleMultipliesEveryRealisedFigureAndKeepsTheBudgets) {
    for (const QString& table :
         {QStringLiteral("DESPES"), QStringLiteral("DESPAG"), QStringLiteral("RECEIT"),
          QStringLiteral("CADDECRETO"), QStringLiteral("DESDIS"), QStringLiteral("DESORC")}) {
        const bool ledger = table != QStringLiteral("DESDIS") && table != QStringLiteral("DESORC");
        EXPECT_EQ(rowCount(scaled(), table), (ledger ? kScale : 1) * rowCount(*installation, table))
            << table.toStdString();
    }

    // Both runs use entity 0 and bimester 2, so only the data differs between them.
    const QString plain = folder(QStringLiteral("plain"));
    const QString multiplied = folder(QStringLiteral("multiplied"));
    ASSERT_EQ(generate(plain), cli::kSuccess);
    ASSERT_EQ(cli::runCommand({QStringLiteral("generate"), QStringLiteral("--ini"), scaled().iniFile,
                               QStringLiteral("--entity"), QStringLiteral("0"), QStringLiteral("--bimester"),
                               QStringLiteral("2"), QStringLiteral("--out"), multiplied}),
              cli::kSuccess);
    const auto before = dadosOf(plain + QStringLiteral("lrfcapturacontas.xml"));
    const auto after = dadosOf(multiplied + QStringLiteral("lrfcapturacontas.xml"));
    ASSERT_EQ(before.size(), after.size());
    int multipliedFigures = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto& [name, figure] = before.at(i);
        const double scaledFigure = after.at(i).second;
        ASSERT_EQ(after.at(i).first, name);
        // Budgets (and the annex files) stay; movements count kScale times.
        if (name == QStringLiteral("valor_orcado"))
            EXPECT_DOUBLE_EQ(scaledFigure, figure) << i;
        else if (name == QStringLiteral("valor_empenhado") || name == QStringLiteral("valor_liquidado"))
            EXPECT_NEAR(scaledFigure, kScale * figure, 0.001) << i;
        // The updated budget adds the decrees' alterations, which are ledger rows repeated too.
        else if (name == QStringLiteral("valor_atualizado"))
            EXPECT_GE(scaledFigure, figure) << i;
        else
            EXPECT_TRUE(std::abs(scaledFigure - figure) < 0.001 ||
                        std::abs(scaledFigure - kScale * figure) < 0.001)
                << name.toStdString() << ' ' << figure << ' ' << scaledFigure;
        // Counts figures that are non-zero and exactly tripled. A zero would match both cases, so
        // zeros are not counted. More than 40 such figures shows that the scaling reached the
        // document.
        if (figure != 0 && std::abs(scaledFigure - kScale * figure) < 0.001)
            ++multipliedFigures;
    }
    EXPECT_GT(multipliedFigures, 40);
}

// The caller owns the returned module; the tests hold it in a unique_ptr.
exercise::DataModule* openedModule(const cli::SampleInstallation& sample) {
    auto* dataModule = new exercise::DataModule(config::Settings(sample.iniFile));
    dataModule->openCurrent();
    dataModule->openPrevious();
    return dataModule;
}

// A whole run that reuses what it fetched (procedure rows, statement families) and one with every
// statement sent as written give the same bytes, on the sample, its scaled copy and a copy a
// hundred times over; the reuse sends fewer statements and fewer procedure calls.
TEST_F(GenerateRunTest, ReuseGivesTheSameDocumentByteForByte) {
    // Built for this test alone and not kept in the fixture.
    const cli::SampleInstallation hundredfold =
        cli::createSampleInstallation({temp->file(QStringLiteral("hundredfold")), 2009, 100});
    for (const cli::SampleInstallation* sample :
         {static_cast<const cli::SampleInstallation*>(installation), &scaled(), &hundredfold}) {
        SCOPED_TRACE(sample->iniFile.toStdString());
        QByteArray documents[2];
        int statements[2] = {0, 0};
        int procedureCalls[2] = {0, 0};
        // Index 0 holds the run with reuse and index 1 the run that sends every statement as
        // written.
        for (const bool oneByOne : {false, true}) {
            const std::unique_ptr<exercise::DataModule> dataModule(openedModule(*sample));
            dataModule->setStatementTrace(
                [&, oneByOne](config::ExerciseDatabase, const QString& sql, qint64) {
                    ++statements[oneByOne];
                    if (sql.contains(QStringLiteral("_NIVEL"), Qt::CaseInsensitive))
                        ++procedureCalls[oneByOne];
                });
            RecordingMessageSink messages;
            QuietObserver observer;
            const QString out = folder(
                QStringLiteral("reuse-%1-%2").arg(QFileInfo(sample->iniFile).dir().dirName()).arg(oneByOne));
            // Bimester 3 here, unlike the command runs, which use bimester 2.
            const generator::GenerationChoice choice{
                .entityCode = 0, .bimester = 3, .outputFolder = out, .statementsOneByOne = oneByOne};
            ASSERT_EQ(generator::generate(*dataModule, observer, messages, choice),
                      generator::GenerationOutcome::Written);
            documents[oneByOne] = test::readFile(out + QStringLiteral("lrfcapturacontas.xml"));
        }
        EXPECT_FALSE(documents[0].isEmpty());
        EXPECT_EQ(documents[0], documents[1]);
        // With reuse, fewer than half as many statements must reach the engine. Procedure calls
        // must drop below two thirds, e.g. 59 against 90 passes, since 177 < 180.
        EXPECT_LT(statements[0] * 2, statements[1]) << statements[0] << " / " << statements[1];
        // Statements of other forms (with subqueries, the first of a family) still call the
        // procedures themselves.
        EXPECT_LT(procedureCalls[0] * 3, procedureCalls[1] * 2)
            << procedureCalls[0] << " / " << procedureCalls[1];
    }
}

// Both cores give the bytes of a run whose statements go one by one through one attachment, on the
// sample and on its scaled copy, for every entity and for one; the figure statements reach the
// recorder in the order of a single core, and the second attachment sends part of them.
TEST_F(GenerateRunTest, BothCoresGiveTheDocumentOfStatementsOneByOne) {
    for (const cli::SampleInstallation* sample :
         {static_cast<const cli::SampleInstallation*>(installation), &scaled()}) {
        for (const int entity : {0, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 entity %2").arg(sample->iniFile).arg(entity).toStdString());
            struct Mode {
                bool oneByOne;
                bool secondAttachment;
            };
            // Mode 0 is the reference: every statement sent one by one through one attachment.
            // Mode 1 uses reuse on one attachment, and mode 2 adds the second attachment.
            const Mode modes[] = {{true, false}, {false, false}, {false, true}};
            QByteArray documents[3];
            QStringList statements[3];
            for (int m = 0; m < 3; ++m) {
                const std::unique_ptr<exercise::DataModule> dataModule(openedModule(*sample));
                RecordingMessageSink messages;
                QuietObserver observer;
                const QString out =
                    folder(QStringLiteral("cores%1-%2-%3").arg(sample == installation).arg(entity).arg(m));
                const generator::GenerationChoice choice{.entityCode = entity,
                                                         .bimester = 4,
                                                         .outputFolder = out,
                                                         .statementsOneByOne = modes[m].oneByOne,
                                                         .secondAttachment = modes[m].secondAttachment};
                QStringList& sent = statements[m];
                // The callback records each figure statement in the order it reaches the recorder;
                // modes 1 and 2 must record the same list.
                ASSERT_EQ(generator::generate(*dataModule, observer, messages, choice,
                                              [&sent](const QString& sql) { sent.append(sql); }),
                          generator::GenerationOutcome::Written);
                documents[m] = test::readFile(out + QStringLiteral("lrfcapturacontas.xml"));
                // When a second attachment is used, the module's total counts statements that
                // neither of these two connections sent, so their sum falls below it. Otherwise
                // the sum equals the total.
                const int ownStatements = dataModule->connection().statistics().statements +
                                          dataModule->previousConnection().statistics().statements;
                if (modes[m].secondAttachment)
                    EXPECT_LT(ownStatements, dataModule->statistics().statements);
                else
                    EXPECT_EQ(ownStatements, dataModule->statistics().statements);
            }
            // Guards against two empty documents comparing equal.
            EXPECT_GT(documents[0].size(), 10000);
            EXPECT_EQ(documents[2], documents[0]);
            EXPECT_EQ(documents[1], documents[0]);
            EXPECT_EQ(statements[2], statements[1]);
        }
    }
}

// Asks to cancel once the log has the chosen number of rows.
class CancellingObserver : public QuietObserver {
public:
    explicit CancellingObserver(int atRow) : atRow_(atRow) {}
    // cancel_ is set only on the row whose count equals atRow_; with -1 no row matches, so the run
    // completes and rows ends at the total.
    void addLogRow(const QStringList&) override { cancel_ = ++rows == atRow_; }
    // Returns the flag and clears it, so each request is taken only once.
    bool takeCancelRequest() override { return std::exchange(cancel_, false); }
    int rows = 0;

private:
    int atRow_;
    bool cancel_ = false;
};

// A cancel while both cores work (early, while the first core computes its first contas beside
// the second; late, while the walk shows what the second core computed) ends the run without a file.
TEST_F(GenerateRunTest, CancelWithBothCoresWritesNoFile) {
    // A run without a cancel gives the number of log rows of a whole run.
    const int totalRows = [this] {
        const std::unique_ptr<exercise::DataModule> dataModule(openedModule(*installation));
        RecordingMessageSink messages;
        CancellingObserver observer(-1);
        EXPECT_EQ(
            generator::generate(*dataModule, observer, messages, {0, 2, folder(QStringLiteral("counted"))}),
            generator::GenerationOutcome::Written);
        return observer.rows;
    }();
    // Row 1 cancels early and the row before the last cancels late. rows equal to atRow afterwards
    // shows that no row was logged after the request.
    for (const int atRow : {1, totalRows - 1}) {
        SCOPED_TRACE(atRow);
        const std::unique_ptr<exercise::DataModule> dataModule(openedModule(*installation));
        RecordingMessageSink messages;
        CancellingObserver observer(atRow);
        const QString out = folder(QStringLiteral("cancelled%1").arg(atRow));
        EXPECT_EQ(generator::generate(*dataModule, observer, messages, {0, 2, out}),
                  generator::GenerationOutcome::NotWritten);
        EXPECT_EQ(observer.rows, atRow);
        EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("lrfcapturacontas.xml")));
        // A cancelled run leaves no file and shows no message to the user.
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

// Each statement answered from reused rows gives what the engine gives (the figure and its
// null); statements the reuse cannot answer exactly are left to the engine.
TEST_F(GenerateRunTest, ReuseAnswersAsTheEngineOrLeavesTheStatementToIt) {
    const std::unique_ptr<exercise::DataModule> dataModule(openedModule(*installation));
    db::Connection& connection = dataModule->connection();
    // All the reuse's fetches and the direct queries run in one read-only snapshot, so both see
    // the same data.
    connection.startTransaction(db::TransactionMode::ReadOnlySnapshot);
    // The reuse fetches procedure rows through this connection by sending SQL to it.
    generator::ProcedureRowReuse reuse([&connection](const QString& sql) { return connection.query(sql); });
    const QString expense = QStringLiteral(
        "SELECT COALESCE(SUM(A.DOTAC),0) + COALESCE(SUM(A.ALTDO),0) AS ATUALIZADO, SUM(A.EMPMES) AS "
        "EMPENHADO "
        "FROM DESPESA_NIVEL('01.01.2009','31.03.2009') A INNER JOIN DESDIS B ON B.FICHA = A.FICHA ");
    const QString pairGroup = QStringLiteral(
        "SELECT B.FUNCAO,B.SUBFUNCAO, COALESCE(SUM(A.DOTAC) + SUM(A.ALTDO),0) AS DOTACAO "
        "FROM DESPESA_NIVEL('01.01.2009','31.03.2009') A INNER JOIN DESDIS B ON B.FICHA = A.FICHA ");
    struct Case {
        const char* name;
        QString sql;
        bool answered;
    };
    // The first group must be answered; the cases from "grouped by a column no condition fixes" on
    // must be left to the engine. Trailing blanks, a quoted entity number and a doubled quote in a
    // value still count as answerable.
    const Case cases[] = {
        {"every allocation", expense, true},
        {"court code in the join", expense + QStringLiteral("AND B.BALCO_TCE = '3.3.90.30.00'"), true},
        {"trailing blanks do not count", expense + QStringLiteral("WHERE B.BALCO_TCE = '3.3.90.30.00   '"),
         true},
        {"entity as a quoted number", expense + QStringLiteral("WHERE B.EMPRESA = '2' AND B.EXTRA = 'N'"),
         true},
        {"no allocation: a null sum", expense + QStringLiteral("WHERE B.BALCO_TCE = 'nenhuma'"), true},
        {"quote inside the value", expense + QStringLiteral("WHERE B.BALCO_TCE = 'd''agua'"), true},
        {"revenue, parenthesised",
         QStringLiteral(
             "select (coalesce(sum(a.orcada_atual),0)) as atualizada from receita_nivel ('01.01.2009',"
             "'28.02.2009') a inner join recdis b on b.ficha = a.ficha where b.empresa = '1'"),
         true},
        {"one pair's group, without the intra-budgetary allocation",
         pairGroup + QStringLiteral("WHERE B.FUNCAO = '04' AND B.SUBFUNCAO = '122' AND B.MODALIDADE <> '91' "
                                    "AND B.EMPRESA = '1' GROUP BY B.FUNCAO, B.SUBFUNCAO"),
         true},
        {"a pair without allocations: no group, no row",
         pairGroup + QStringLiteral("WHERE B.FUNCAO = '04' AND B.SUBFUNCAO = '122' AND B.EMPRESA = '2' "
                                    "GROUP BY B.FUNCAO, B.SUBFUNCAO"),
         true},
        {"grouped by a column no condition fixes",
         pairGroup + QStringLiteral("WHERE B.FUNCAO = '04' GROUP BY B.FUNCAO, B.SUBFUNCAO"), false},
        {"a column without grouping",
         pairGroup + QStringLiteral("WHERE B.FUNCAO = '04' AND B.SUBFUNCAO = '122'"), false},
        {"an OR", expense + QStringLiteral("WHERE B.EMPRESA = '1' OR B.EMPRESA = '2'"), false},
        {"a value the engine converts", expense + QStringLiteral("WHERE B.EMPRESA = 'x'"), false},
        {"another aggregate",
         QStringLiteral("SELECT MAX(A.DOTAC) AS M FROM DESPESA_NIVEL('01.01.2009','31.01.2009') "
                        "A INNER JOIN DESDIS B ON B.FICHA = A.FICHA"),
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::optional<db::Result> answer = reuse.answer(each.sql);
        // Whether an answer is given must match the case exactly; an unanswered case has nothing
        // to compare.
        ASSERT_EQ(answer.has_value(), each.answered);
        if (!answer)
            continue;
        // The engine's own result for the same SQL; the columns must match by name and the rows
        // must be equal.
        const db::Result engine = connection.query(each.sql);
        ASSERT_EQ(answer->columns.size(), engine.columns.size());
        for (qsizetype column = 0; column < engine.columns.size(); ++column)
            EXPECT_EQ(answer->columns.at(column).name, engine.columns.at(column).name);
        EXPECT_EQ(answer->rows, engine.rows);
    }
    // Ends the read-only snapshot opened for the comparisons.
    connection.commit();
}

}  // namespace
