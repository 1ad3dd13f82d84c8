/*
 * Runs `lrf generate` as a child process on a sample installation shared by the suite, and checks
 * each batch document against a reference made by a single in-process run of the same verb. The
 * tests cover a full batch over every entity and bimester, a failing document with and without
 * --keep-going, and a missing output folder. They also cover an interruption by SIGINT or SIGTERM,
 * and the compare verb, whose differences are checked against an independent XML reading.
 * References live in the suite's temporary folder and are made on first use.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QXmlStreamReader>
#include <csignal>

#include "ChildProcess.h"
#include "SampleSuite.h"
#include "TempDir.h"
#include "cli/Commands.h"
#include "cli/SampleInstallation.h"
#include "compare/DocumentComparison.h"

namespace lrf::cli {
namespace {

constexpr int kEntities = 4;  // 0 and the sample's three
// Bimesters 1 to 6; with four entities a full batch writes 24 documents.
constexpr int kBimesters = 6;

// One sample installation for the suite, and its documents made one run each, as users made
// them before batches: the reference every batch document must equal byte for byte.
class BatchGenerate : public test::SampleSuite<> {
protected:
    // Makes the reference document for one entity and bimester with runCommand in this process,
    // under single/<entity>-<bimester>. When that file already exists it is reused, so each pair
    // is generated once across the suite's tests. EXPECT is used, not ASSERT, because the helper
    // returns a value.
    static QString singleRun(int entity, int bimester) {
        const QString folder = temp->file(QStringLiteral("single/%1-%2").arg(entity).arg(bimester));
        const QString path = folder + QStringLiteral("/lrfcapturacontas.xml");
        if (!QFileInfo::exists(path)) {
            QDir().mkpath(folder);
            EXPECT_EQ(
                runCommand({QStringLiteral("generate"), QStringLiteral("--ini"), installation->iniFile,
                            QStringLiteral("--entity"), QString::number(entity), QStringLiteral("--bimester"),
                            QString::number(bimester), QStringLiteral("--out"), folder}),
                kSuccess);
        }
        return path;
    }

    // `lrf generate` on the sample, started; the caller waits.
    static void startBatch(QProcess& lrf, const QStringList& options) {
        // An ASSERT here ends only this helper; a process that did not start then fails the
        // caller's waitForFinished.
        lrf.start(test::builtProgram(QStringLiteral("lrf")),
                  QStringList{QStringLiteral("generate"), QStringLiteral("--ini"), installation->iniFile} +
                      options);
        ASSERT_TRUE(lrf.waitForStarted());
    }

    // Every file below folder, relative to it.
    static QStringList filesBelow(const QString& folder) {
        // Hidden files are listed too, so a leftover temporary file would show up; the list is
        // sorted so tests can compare it with a sorted expectation.
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
    // Full paths of the folders with no entries at all, hidden ones counted, so an interrupted
    // document that left only its folder is caught.
    static QStringList emptyFoldersBelow(const QString& folder) {
        QStringList empty;
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                empty.append(path);
        }
        return empty;
    }
    // Relative path of one document in a batch's output folder.
    static QString batchDocument(int entity, int bimester) {
        return QStringLiteral("entidade-%1/bimestre-%2/lrfcapturacontas.xml").arg(entity).arg(bimester);
    }
};

// A full batch (--entity all, bimesters 1-6) must write exactly the 4 × 6 = 24 documents, with one
// stdout line each carrying its full path. Its stderr must report 24 of 24 and show the
// check-before-import warning once for the whole batch. Each document must equal its single run.
TEST_F(BatchGenerate, EveryEntityAndBimesterIsTheSingleRunsDocumentByteForByte) {
    const QString out = temp->file(QStringLiteral("all"));
    ASSERT_TRUE(QDir().mkpath(out));
    QProcess lrf;
    startBatch(lrf, {QStringLiteral("--entity"), QStringLiteral("all"), QStringLiteral("--bimester"),
                     QStringLiteral("1-6"), QStringLiteral("--out"), out});
    // 600 000 ms, ten minutes, for the whole batch.
    ASSERT_TRUE(lrf.waitForFinished(600'000));
    const QString errors = QString::fromUtf8(lrf.readAllStandardError());
    ASSERT_EQ(lrf.exitCode(), kSuccess) << errors.toStdString();

    QStringList expectedFiles;
    QStringList expectedLines;
    for (int entity = 0; entity < kEntities; ++entity)
        for (int bimester = 1; bimester <= kBimesters; ++bimester) {
            expectedFiles.append(batchDocument(entity, bimester));
            expectedLines.append(QDir(out).filePath(batchDocument(entity, bimester)));
        }
    // A line per document with its path, in entity then bimester order.
    EXPECT_EQ(QString::fromUtf8(lrf.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              expectedLines);
    EXPECT_TRUE(errors.contains(QStringLiteral("Documentos gerados: 24 de 24"))) << errors.toStdString();
    EXPECT_EQ(errors.count(QStringLiteral("Antes da importação efetue a conferência das informações!!!")), 1);
    // filesBelow returns a sorted list, while expectedFiles was built in entity then bimester
    // order.
    expectedFiles.sort();
    ASSERT_EQ(filesBelow(out), expectedFiles);
    for (int entity = 0; entity < kEntities; ++entity)
        for (int bimester = 1; bimester <= kBimesters; ++bimester)
            EXPECT_EQ(test::readFile(QDir(out).filePath(batchDocument(entity, bimester))),
                      test::readFile(singleRun(entity, bimester)))
                << "entity " << entity << ", bimester " << bimester;
}

// A document that cannot be written (its folder's name is taken by a file) fails; the batch
// stops there, or goes on with --keep-going; either way the summary names it and the exit is 1.
class BatchFailure : public BatchGenerate, public ::testing::WithParamInterface<bool> {};

// A file named entidade-2/bimestre-2 blocks the second of three documents for entity 2, so
// stopping leaves 1 of 3 and going on leaves 2 of 3. Either way the exit is kFailure, and the
// failure is named with its cause and again in the closing list. The blocking file is the only
// extra entry, and the first document equals its single run.
TEST_P(BatchFailure, StopsAtTheFirstFailureUnlessToldToGoOn) {
    const bool keepGoing = GetParam();
    const QString name = keepGoing ? QStringLiteral("going") : QStringLiteral("stopping");
    const QString out = temp->file(name);
    ASSERT_TRUE(QDir().mkpath(out));
    temp->write(name + QStringLiteral("/entidade-2/bimestre-2"), "not a folder");
    QStringList options = {QStringLiteral("--entity"), QStringLiteral("2"),     QStringLiteral("--bimester"),
                           QStringLiteral("1-3"),      QStringLiteral("--out"), out};
    if (keepGoing)
        options.append(QStringLiteral("--keep-going"));
    QProcess lrf;
    startBatch(lrf, options);
    ASSERT_TRUE(lrf.waitForFinished(600'000));
    const QString errors = QString::fromUtf8(lrf.readAllStandardError());

    EXPECT_EQ(lrf.exitCode(), kFailure) << errors.toStdString();
    EXPECT_TRUE(errors.contains(
        QStringLiteral("Não gerado (entidade 2, bimestre 2): Não foi possível criar a pasta")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(keepGoing ? QStringLiteral("Documentos gerados: 2 de 3")
                                          : QStringLiteral("Documentos gerados: 1 de 3")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Com falha: entidade 2, bimestre 2\n")))
        << errors.toStdString();
    QStringList expected = {batchDocument(2, 1), QStringLiteral("entidade-2/bimestre-2")};
    if (keepGoing)
        expected.append(batchDocument(2, 3));
    expected.sort();
    EXPECT_EQ(filesBelow(out), expected);
    EXPECT_EQ(test::readFile(QDir(out).filePath(batchDocument(2, 1))), test::readFile(singleRun(2, 1)));
}

// Runs the failure test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(KeepGoing, BatchFailure, ::testing::Bool());

// As a single run, a batch does not make up an output folder that is not there.
TEST_F(BatchGenerate, RefusesAnOutputFolderThatDoesNotExist) {
    // None of the three levels of this path exists; the batch is refused with kRefused, and not
    // even the first level, no, is created.
    const QString out = temp->file(QStringLiteral("no/such/folder"));
    QProcess lrf;
    startBatch(lrf, {QStringLiteral("--entity"), QStringLiteral("0-1"), QStringLiteral("--bimester"),
                     QStringLiteral("1"), QStringLiteral("--out"), out});
    ASSERT_TRUE(lrf.waitForFinished(600'000));
    const QString errors = QString::fromUtf8(lrf.readAllStandardError());
    EXPECT_EQ(lrf.exitCode(), kRefused) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("A pasta de saída \"%1\" não existe.").arg(out)))
        << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temp->file(QStringLiteral("no"))));
}

// Ctrl-C or a service manager's SIGTERM while the batch runs: the documents already written
// stay, each whole; the one being made leaves nothing, not even its folder.
class BatchInterrupted : public BatchGenerate, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Each signal's expected exit status is 128 plus its number: SIGINT 2 gives 130 and SIGTERM 15
// gives 143.
TEST_P(BatchInterrupted, LeavesOnlyCompleteDocuments) {
    const auto [signal, status] = GetParam();
    const QString out = temp->file(QStringLiteral("interrupted%1").arg(signal));
    ASSERT_TRUE(QDir().mkpath(out));
    QProcess lrf;
    startBatch(lrf, {QStringLiteral("--entity"), QStringLiteral("all"), QStringLiteral("--bimester"),
                     QStringLiteral("all"), QStringLiteral("--out"), out});
    // The first document is written: the batch is well into the second.
    QElapsedTimer waited;
    waited.start();
    // The first stdout line comes once the first document is written. Waiting up to 300 s for it,
    // in one-second reads, means the signal lands while later documents are being made.
    while (!lrf.canReadLine() && waited.elapsed() < 300'000)
        lrf.waitForReadyRead(1000);
    ASSERT_TRUE(lrf.canReadLine()) << lrf.readAllStandardError().toStdString();
    // A negative result means the process was still running 120 s after the signal.
    ASSERT_GE(test::signalAndWait(lrf, signal, 120'000), 0) << "still running after the signal";
    const QString errors = QString::fromUtf8(lrf.readAllStandardError());
    EXPECT_EQ(lrf.exitCode(), status) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Geração do XML Cancelada!!!"))) << errors.toStdString();

    const QStringList files = filesBelow(out);
    ASSERT_FALSE(files.isEmpty());
    // Fewer than 24 files shows that the batch really was cut short.
    EXPECT_LT(files.size(), kEntities * kBimesters) << "the signal came before the end";
    // Every file left must sit at entidade-N/bimestre-M/lrfcapturacontas.xml and equal the single
    // run for that N and M, which are parsed back from the folder names.
    for (const QString& file : files) {
        const QStringList parts = file.split(QLatin1Char('/'));
        ASSERT_EQ(parts.size(), 3) << file.toStdString();
        ASSERT_EQ(parts[2], QStringLiteral("lrfcapturacontas.xml")) << file.toStdString();
        const int entity = parts[0].mid(QStringLiteral("entidade-").size()).toInt();
        const int bimester = parts[1].mid(QStringLiteral("bimestre-").size()).toInt();
        EXPECT_EQ(test::readFile(QDir(out).filePath(file)), test::readFile(singleRun(entity, bimester)))
            << file.toStdString();
    }
    // No folder may be left empty, the interrupted document's folder included.
    EXPECT_EQ(emptyFoldersBelow(out), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchInterrupted,
                         ::testing::Values(std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}));

// Every dados of a document by where it lies: the names of its ancestors and its own, each
// with its turn among siblings of the same names, read here with a plain XML reader.
QHash<QString, QString> figuresOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QHash<QString, QString> figures;
    QStringList where;
    // One counter map per open element, starting with one for the document level; an element's
    // turn is taken from its parent's map, and a new map is pushed for its own children.
    QList<QHash<QString, int>> turns{{}};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            QStringList naming{reader.name().toString()};
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                if (!(reader.name() == QStringLiteral("dados") &&
                      attribute.name() == QStringLiteral("value")))
                    naming.append(attribute.name().toString() + QLatin1Char('=') +
                                  attribute.value().toString());
            // Only the attributes are sorted; the element name stays first.
            std::sort(naming.begin() + 1, naming.end());
            const QString name = naming.join(QLatin1Char(','));
            where.append(name + QLatin1Char('#') + QString::number(turns.last()[name]++));
            turns.append(QHash<QString, int>());
            // Only dados carry a figure; mid(1) drops the root's step from the key.
            if (reader.name() == QStringLiteral("dados"))
                figures.insert(where.mid(1).join(QLatin1Char('/')),
                               reader.attributes().value(QStringLiteral("value")).toString());
        } else if (reader.isEndElement()) {
            where.removeLast();
            turns.removeLast();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return figures;
}

// Builds a figuresOf-style key from a comparison path: the element, then id, name, properties and
// value in that order, each only when not empty, then # and the step's repeat count. That
// attribute order is alphabetical, matching the sort in figuresOf, so both keys come out the same
// for one element.
QString keyOf(const QList<compare::PathStep>& path) {
    QStringList parts;
    for (const compare::PathStep& step : path) {
        QStringList naming{step.element};
        if (!step.id.isEmpty())
            naming.append(QStringLiteral("id=") + step.id);
        if (!step.name.isEmpty())
            naming.append(QStringLiteral("name=") + step.name);
        if (!step.properties.isEmpty())
            naming.append(QStringLiteral("properties=") + step.properties);
        if (!step.value.isEmpty())
            naming.append(QStringLiteral("value=") + step.value);
        parts.append(naming.join(QLatin1Char(',')) + QLatin1Char('#') + QString::number(step.repeat));
    }
    return parts.join(QLatin1Char('/'));
}

// Two bimesters of entity 0 are compared twice: once independently, by reading both documents'
// figures as numbers, and once by compare::compareDocuments. Every difference it lists must match
// a changed or one-sided figure, and together the differences must cover all such figures.
TEST_F(BatchGenerate, CompareListsTheFiguresThatDifferBetweenTwoBimestersOfTheSample) {
    const QString first = singleRun(0, 1);
    const QString second = singleRun(0, 2);
    const QHash<QString, QString> figuresA = figuresOf(first);
    const QHash<QString, QString> figuresB = figuresOf(second);
    QSet<QString> changed;
    QSet<QString> onlyA;
    QSet<QString> onlyB;
    // Values are compared as doubles, so two spellings of one number do not count as changed; a
    // figure missing from B goes to onlyA.
    for (auto it = figuresA.cbegin(); it != figuresA.cend(); ++it) {
        if (!figuresB.contains(it.key()))
            onlyA.insert(it.key());
        else if (it.value().toDouble() != figuresB.value(it.key()).toDouble())
            changed.insert(it.key());
    }
    for (auto it = figuresB.cbegin(); it != figuresB.cend(); ++it)
        if (!figuresA.contains(it.key()))
            onlyB.insert(it.key());
    // With ten or fewer changed figures the comparison below would prove little.
    ASSERT_GT(changed.size(), 10) << "two bimesters of the sample differ in many figures";

    const compare::Comparison comparison = compare::compareDocuments(first, second);
    QSet<QString> listed;
    for (const compare::Difference& difference : comparison.differences) {
        const QString key = keyOf(difference.path);
        // A difference present in both documents must be a changed figure, carrying the raw values
        // of each side.
        if (difference.presence == compare::Presence::Both) {
            EXPECT_TRUE(changed.contains(key)) << key.toStdString();
            EXPECT_EQ(difference.valueA, figuresA.value(key));
            EXPECT_EQ(difference.valueB, figuresB.value(key));
            listed.insert(key);
            continue;
        }
        // An element one document has stands for every dados below it.
        const QSet<QString>& only = difference.presence == compare::Presence::OnlyInA ? onlyA : onlyB;
        // Counts the one-sided figures at or below the listed element; a listed element that
        // covers none is an error.
        int covered = 0;
        for (const QString& figure : only)
            if (figure == key || figure.startsWith(key + QLatin1Char('/'))) {
                listed.insert(figure);
                ++covered;
            }
        EXPECT_GT(covered, 0) << key.toStdString();
    }
    // Equality means nothing is listed outside the union and nothing in it is left unlisted.
    EXPECT_EQ(listed, changed + onlyA + onlyB);

    // The verb's exit codes: kFailure when the documents differ; kSuccess when the folder of the
    // first document is given with that document and --tsv; kRefused for a missing second file or
    // a lone argument.
    EXPECT_EQ(runCommand({QStringLiteral("compare"), first, second}), kFailure);
    EXPECT_EQ(
        runCommand({QStringLiteral("compare"), QFileInfo(first).path(), first, QStringLiteral("--tsv")}),
        kSuccess);
    EXPECT_EQ(runCommand({QStringLiteral("compare"), first, temp->file(QStringLiteral("none.xml"))}),
              kRefused);
    EXPECT_EQ(runCommand({QStringLiteral("compare"), first}), kRefused);
}

}  // namespace
}  // namespace lrf::cli
