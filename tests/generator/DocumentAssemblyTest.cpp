/*
 * Drives DocumentAssembly end to end on a TestInstallation. Each test writes an account model
 * packet and runs the assembly with one test family. It then checks the document written as
 * lrfcapturacontas.xml, the messages shown and what a scripted observer recorded. The observer can
 * ask to cancel at a chosen keep-alive, and families can throw or wait at a gate. The tests cover
 * a full run against a golden file, cancels and errors that leave an earlier file in place, and
 * damaged models. They also cover runs with a second DataModule attachment, where some opcoes are
 * computed on another thread and the document, status lines and log must match a one-core run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ModelPackets.h"
#include "TestInstallation.h"
#include "common/Messages.h"
#include "exercise/DataModule.h"
#include "generator/BlockContext.h"
#include "generator/DocumentAssembly.h"
#include "generator/FigureFamily.h"

using namespace lrf;
using namespace lrf::model;
using namespace lrf::generator;
using lrf::test::accountModelPacket;
using lrf::test::standardRoot;

namespace {

// The folder is fixed at build time by LRF_GENERATOR_GOLDEN_DIR, and its files are compared byte
// for byte with the output.
QByteArray golden(const QString& name) {
    return test::readFile(QStringLiteral(LRF_GENERATOR_GOLDEN_DIR "/") + name);
}

// Opens one periodicidade on every conta it gets and writes one figure; throws on a conta
// whose name asks for it, saying on which thread.
class TestFamily : public FigureFamily {
public:
    // failedOn is the fixture's member, held by reference, so after the run a test can see which
    // thread threw.
    explicit TestFamily(std::thread::id& failedOn) : failedOn_(failedOn) {}
    // Only the cadastro with this title gets blocks; any other cadastro in a model, such as
    // "Receita", has no family here.
    QStringList cadastroTitles() const override { return {QStringLiteral("Receitas & Outras")}; }
    void computeConta(BlockContext& context) override {
        // The throw comes before openPeriodicidade, so the failing conta adds nothing to the
        // document. Its text is later expected verbatim behind 'ERRO: ' in the shown message.
        if (context.conta().name() == QStringLiteral("Falha")) {
            failedOn_ = std::this_thread::get_id();
            throw Error(QStringLiteral("Column unknown\nVALOR_X"));
        }
        context.openPeriodicidade();
        // The conta '1.2' gives 1234.5 and every other conta gives -0.5, so the output holds both
        // a positive figure and a negative fraction.
        context.appendDados(QStringLiteral("valor_teste"),
                            context.conta().value() == QStringLiteral("1.2") ? 1234.5 : -0.5);
    }

private:
    std::thread::id& failedOn_;
};

// Counts keep-alive calls and asks to cancel at the chosen one.
class ScriptedObserver : public GenerationObserver {
public:
    // -1 never equals the count, which is already 1 at the first call, so by default no cancel is
    // ever asked.
    int cancelAtKeepAlive = -1;
    int keepAlives = 0;
    int restored = 0;
    QList<QStringList> logRows;
    QStringList statuses;

    void setProgress(int, int, int) override {}
    // The level's digits are put before the text, so comparing two runs' status lists compares
    // their levels as well.
    void setStatus(int level, const QString& text) override {
        statuses.append(QString::number(level) + text);
    }
    void addLogRow(const QStringList& columns) override { logRows.append(columns); }
    void keepAlive() override {
        // Counts from 1: with cancelAtKeepAlive 5, the flag is set during the fifth call.
        if (++keepAlives == cancelAtKeepAlive)
            cancelRequested_ = true;
    }
    // Returns the flag and clears it in one step, so one request is reported only once.
    bool takeCancelRequest() override { return std::exchange(cancelRequested_, false); }
    void restoreControls() override { ++restored; }

private:
    bool cancelRequested_ = false;
};

// Three contas in all. 'Opção A' has one conta with two periodicidades and one with an empty list,
// and the 'Receita' cadastro has one conta that no family handles; 'Vazia' has no tipo at all.
// Names carry escaped &, < and >, and the value ' 1.1 ' carries blanks.
const QString kSmallModel = QStringLiteral(
    R"(<ROWcadastro name="Receitas &amp; Outras"><opcao>)"
    R"(<ROWopcao name="Opção A" id="7"><tipo><ROWtipo name="Tipo &lt;1&gt;" value="101" id="81"><conta>)"
    R"(<ROWconta name="Conta sem periodicidade" value=" 1.1 "><periodicidade/></ROWconta>)"
    R"(<ROWconta name="Conta com periodicidade" value="1.2" id="1002"><periodicidade>)"
    R"(<ROWperiodicidade properties="2"/><ROWperiodicidade properties="9"/></periodicidade></ROWconta>)"
    R"(</conta></ROWtipo></tipo></ROWopcao>)"
    R"(<ROWopcao name="Vazia" id="8"/>)"
    R"(</opcao></ROWcadastro>)"
    R"(<ROWcadastro name="Receita"><opcao><ROWopcao name="Sem bloco" id="9"><tipo><ROWtipo name="T" value="1" id="1">)"
    R"(<conta><ROWconta name="C" value="2" id="3"/></conta></ROWtipo></tipo></ROWopcao></opcao></ROWcadastro>)");

class DocumentAssemblyTest : public ::testing::Test {
protected:
    // The packet is written under the installation's table-definition folder with a fixed file
    // name; the damaged-model test overwrites and removes that same file.
    void installModel(const QString& cadastroRows, const QString& root = standardRoot()) {
        installation.writeFile(installation.tableDefinitions() + QStringLiteral("ID_KARVO2009.XML"),
                               accountModelPacket(root, cadastroRows));
    }
    // Only the bimester varies. RunParameters derives the two months from it, and the year and
    // output folder are fixed for every run.
    RunParameters parameters(int bimester) const {
        RunParameters p;
        p.bimester = bimester;
        p.firstMonth = RunParameters::firstMonthOf(bimester);
        p.secondMonth = RunParameters::secondMonthOf(bimester);
        p.exerciseYear = QStringLiteral("2009");
        p.outputFolder = installation.directory();
        return p;
    }
    // Each call builds a fresh assembly with one new TestFamily, and a null second attachment
    // makes a one-core run. The result is what assembly.run returns; the tests expect true exactly
    // when a new document was written.
    bool run(int bimester, exercise::DataModule* secondAttachment = nullptr) {
        DocumentAssembly assembly(*dataModule, observer, messages);
        std::vector<std::unique_ptr<FigureFamily>> families;
        families.push_back(std::make_unique<TestFamily>(failedOn));
        assembly.setFamilies(std::move(families));
        assembly.setSecondAttachment(secondAttachment);
        return assembly.run(parameters(bimester));
    }
    QString outputFile() const { return installation.directory() + QStringLiteral("lrfcapturacontas.xml"); }

    // Must stay declared before dataModule, which is opened from it, because members are
    // initialised in declaration order.
    test::TestInstallation installation;
    std::unique_ptr<exercise::DataModule> dataModule = installation.openDataModule();
    ScriptedObserver observer;
    RecordingMessageSink messages;
    // Stays the default id until a conta named "Falha" throws.
    std::thread::id failedOn;
};

const QString kThreeOpcoes = QStringLiteral(
    R"(<ROWcadastro name="Receitas &amp; Outras"><opcao>)"
    R"(<ROWopcao name="A" id="1"><tipo><ROWtipo name="T" value="1" id="1"><conta>)"
    R"(<ROWconta name="A1" value="1.2"/><ROWconta name="A2" value="2"/></conta></ROWtipo></tipo></ROWopcao>)"
    R"(<ROWopcao name="B" id="2"><tipo><ROWtipo name="T" value="1" id="1"><conta>)"
    R"(<ROWconta name="B1" value="1.2"/></conta></ROWtipo><ROWtipo name="U" value="2" id="2"><conta>)"
    R"(<ROWconta name="B2" value="3"/></conta></ROWtipo></tipo></ROWopcao>)"
    R"(<ROWopcao name="C" id="3"><tipo><ROWtipo name="T" value="1" id="1"><conta>)"
    R"(<ROWconta name="C1" value="4"/><ROWconta name="%1" value="1.2"/></conta></ROWtipo></tipo></ROWopcao>)"
    R"(</opcao></ROWcadastro>)");

TEST_F(DocumentAssemblyTest, SmallModelGivesTheGoldenDocument) {
    installModel(kSmallModel);
    ASSERT_TRUE(run(2)) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(test::readFile(outputFile()), golden(QStringLiteral("small-run.xml")));
    EXPECT_TRUE(messages.shown.isEmpty());
    // restoreControls is called once after a successful run; the cancel and error tests expect it
    // not to be called.
    EXPECT_EQ(observer.restored, 1);
    // One log row per conta, with the four names of where it sits.
    ASSERT_EQ(observer.logRows.size(), 3);
    // Index 1 is the second conta of 'Opção A'. The names come out unescaped, with '&' and '<1>'
    // as plain text.
    EXPECT_EQ(observer.logRows[1],
              (QStringList{QStringLiteral("Receitas & Outras"), QStringLiteral("Opção A"),
                           QStringLiteral("Tipo <1>"), QStringLiteral("Conta com periodicidade")}));
}

TEST_F(DocumentAssemblyTest, ModelWithoutCadastroGivesTheRootAlone) {
    // An empty cadastro list still ends in a written document, compared with its own golden file.
    installModel(QString());
    ASSERT_TRUE(run(6));
    EXPECT_EQ(test::readFile(outputFile()), golden(QStringLiteral("no-cadastro-run.xml")));
}

TEST_F(DocumentAssemblyTest, CancelAtAKeepAliveWritesNothingAndKeepsThePreviousFile) {
    installModel(kSmallModel);
    // The planted file lets the test tell a cancelled run, which leaves it as it was, from one
    // that rewrites it.
    installation.writeFile(outputFile(), "previous");
    for (int point : {1, 5, 9}) {
        // A fresh observer per point resets the keep-alive count and the restored tally. The
        // fixture's messages are never cleared here, so each empty check also covers every earlier
        // point.
        observer = ScriptedObserver();
        observer.cancelAtKeepAlive = point;
        EXPECT_FALSE(run(1)) << point;
        EXPECT_EQ(test::readFile(outputFile()), QByteArray("previous"));
        EXPECT_TRUE(messages.shown.isEmpty()) << "a cancel shows no error";
        EXPECT_EQ(observer.restored, 0);
    }
    // Cancelled after the first conta's keep-alive: that conta was logged, the next never ran.
    observer = ScriptedObserver();
    observer.cancelAtKeepAlive = 5;
    run(1);
    EXPECT_EQ(observer.logRows.size(), 1);
}

TEST_F(DocumentAssemblyTest, ErrorInTheLastBlockEndsTheRunWithoutAFile) {
    installModel(QStringLiteral(
        R"(<ROWcadastro name="Receitas &amp; Outras"><opcao><ROWopcao name="O" id="1"><tipo><ROWtipo name="T" value="1" id="1">)"
        R"(<conta><ROWconta name="Boa" value="1"/><ROWconta name="Falha" value="2"/></conta>)"
        R"(</ROWtipo></tipo></ROWopcao></opcao></ROWcadastro>)"));
    installation.writeFile(outputFile(), "previous");
    EXPECT_FALSE(run(1));
    ASSERT_EQ(messages.shown.size(), 1);
    // Exactly one message: the title, the error text behind 'ERRO: ', an error icon and a single
    // Ok button answered Ok.
    EXPECT_EQ(messages.shown[0],
              (Message{QStringLiteral("Atenção"), QStringLiteral("ERRO: Column unknown\nVALOR_X"),
                       MessageIcon::Error, MessageButtons::Ok, Answer::Ok}));
    EXPECT_EQ(test::readFile(outputFile()), QByteArray("previous"));
    EXPECT_EQ(observer.restored, 0) << "the controls stay locked after an error";
}

TEST_F(DocumentAssemblyTest, DamagedModelsEndTheRunWithAnErrorNamingTheProblem) {
    struct Case {
        QByteArray packet;
        QString expected;
    };
    // The first packet is cut off after its opening tags. The second is a valid empty model whose
    // xsi attribute is renamed. Each error must start with 'ERRO: ' and name the file or the
    // attribute.
    const QList<Case> cases = {
        {"<DATAPACKET><METADATA>", QStringLiteral("ID_KARVO2009.XML")},
        {accountModelPacket(QStringLiteral(R"(name="LRF")"), QString())
             .replace("attrname=\"xsi\"", "attrname=\"xsx\""),
         QStringLiteral("xsi")},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        installation.writeFile(installation.tableDefinitions() + QStringLiteral("ID_KARVO2009.XML"),
                               c.packet);
        EXPECT_FALSE(run(1));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("ERRO: ")))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(c.expected)) << messages.shown[0].text.toStdString();
    }
    // With the model file removed the run still fails with one error. No output file exists
    // afterwards, since this test never planted one.
    QFile::remove(installation.tableDefinitions() + QStringLiteral("ID_KARVO2009.XML"));
    messages.shown.clear();
    EXPECT_FALSE(run(1));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("ERRO: ")));
    EXPECT_FALSE(QFile::exists(outputFile()));
}

// With a second attachment the document, the status lines and the log are those of one core,
// whichever thread computed each opcao.
TEST_F(DocumentAssemblyTest, SecondCoreGivesTheSameDocumentAndShowsTheWalkInOrder) {
    // A second data module on the same installation serves as the second attachment for both
    // models.
    const std::unique_ptr<exercise::DataModule> second = installation.openDataModule();
    for (const QString& model : {kSmallModel, kThreeOpcoes.arg(QStringLiteral("C2"))}) {
        installModel(model);
        observer = ScriptedObserver();
        ASSERT_TRUE(run(2));
        const QByteArray oneCore = test::readFile(outputFile());
        // The one-core observer is copied before it is replaced, so its statuses and log rows can
        // be compared, order included, with the two-core run.
        const ScriptedObserver seen = observer;
        observer = ScriptedObserver();
        ASSERT_TRUE(run(2, second.get())) << messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(test::readFile(outputFile()), oneCore);
        EXPECT_EQ(observer.statuses, seen.statuses);
        EXPECT_EQ(observer.logRows, seen.logRows);
        EXPECT_EQ(observer.restored, 1);
    }
    // The last model run is kThreeOpcoes with six contas, A1, A2, B1, B2, C1 and C2. Each one
    // appends one figure to one periodicidade, which makes six dados elements.
    EXPECT_EQ(test::readFile(outputFile()).count("<dados "), 6);
}

// The last opcao is always the second core's: its error ends the run with the message of one
// core, and nothing is written.
TEST_F(DocumentAssemblyTest, ErrorOnTheSecondCoreEndsTheRunWithoutAFile) {
    const std::unique_ptr<exercise::DataModule> second = installation.openDataModule();
    // "Falha" names the last conta of opcao C, so the throw happens in the model's last opcao.
    installModel(kThreeOpcoes.arg(QStringLiteral("Falha")));
    installation.writeFile(outputFile(), "previous");
    EXPECT_FALSE(run(1, second.get()));
    // A thread id was recorded, and it is not that of the test thread, which runs the assembly, so
    // the throw happened on the second core.
    EXPECT_NE(failedOn, std::thread::id());
    EXPECT_NE(failedOn, std::this_thread::get_id());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("ERRO: Column unknown\nVALOR_X"));
    EXPECT_EQ(test::readFile(outputFile()), QByteArray("previous"));
    EXPECT_EQ(observer.restored, 0);
}

// A cancel at any keep-alive of a run with a second core stops both and writes nothing.
TEST_F(DocumentAssemblyTest, CancelWithASecondCoreWritesNothing) {
    const std::unique_ptr<exercise::DataModule> second = installation.openDataModule();
    installModel(kThreeOpcoes.arg(QStringLiteral("C2")));
    installation.writeFile(outputFile(), "previous");
    // The walk of this model keeps the window alive 28 times (waits for the second core add more).
    for (int point = 1; point <= 28; ++point) {
        observer = ScriptedObserver();
        // Every point from 1 to 28 is tried, so a cancel is raised at each keep-alive of the walk
        // in turn.
        observer.cancelAtKeepAlive = point;
        EXPECT_FALSE(run(1, second.get())) << point;
        EXPECT_EQ(test::readFile(outputFile()), QByteArray("previous"));
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

// Each conta is one statement on the attachment of the thread that computes it, sent once the
// gate is open: with the gate opened by the cancel request, the second thread sends nothing before
// the request, however the threads are scheduled.
class StatementPerContaFamily : public FigureFamily {
public:
    // Opened once: whoever waits at it goes on.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;

        void openIt() {
            const std::lock_guard lock(mutex);
            open = true;
            opened.notify_all();
        }
        // Waits at most 60 seconds, so a gate that is never opened ends the test instead of
        // hanging it. The predicate lets a gate that was opened before the wait pass at once.
        void pass() {
            std::unique_lock lock(mutex);
            opened.wait_for(lock, std::chrono::seconds(60), [this] { return open; });
        }
    };

    explicit StatementPerContaFamily(Gate& gate) : gate_(gate) {}
    QStringList cadastroTitles() const override { return {QStringLiteral("Receitas & Outras")}; }
    void computeConta(BlockContext& context) override {
        // Waits at the gate before any statement, so no conta sends anything until the gate is
        // open.
        gate_.pass();
        context.openPeriodicidade();
        // figure() sends one single-row query; only the number of statements sent is measured, not
        // the value.
        context.appendDados(
            QStringLiteral("valor_teste"),
            context.figure(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$DATABASE"), QStringLiteral("N")));
    }

private:
    Gate& gate_;
};

// Asks to cancel at the first keep-alive, and holds the run's thread there, as the cancel question
// of the window does, until another thread has seen the cancel pending (or a minute has passed).
class CancelAndWaitObserver : public ScriptedObserver {
public:
    explicit CancelAndWaitObserver(StatementPerContaFamily::Gate& gate) : gate_(gate) {}

    // Only the first keep-alive does more. It sets the request, opens the gate so the second core
    // can start its contas, and then holds the run's thread. The hold lasts until cancelPending is
    // called from another thread while the request is pending.
    void keepAlive() override {
        ScriptedObserver::keepAlive();
        if (keepAlives != 1)
            return;
        requested_ = true;
        gate_.openIt();
        std::unique_lock lock(mutex_);
        // wait_for returns the predicate's last value, so seenElsewhere_ is false only when the 60
        // seconds ran out.
        seenElsewhere_ = changed_.wait_for(lock, std::chrono::seconds(60),
                                           [this] { return seenBy_ != std::thread::id(); });
    }
    // Clearing here is what leaves cancelPending false once the run has taken the request.
    bool takeCancelRequest() override { return requested_.exchange(false); }
    // Reports without clearing. Only a call from a thread other than the one that built the
    // observer records itself and wakes the wait in keepAlive.
    bool cancelPending() const override {
        const bool pending = requested_;
        if (pending && std::this_thread::get_id() != runThread_) {
            const std::lock_guard lock(mutex_);
            seenBy_ = std::this_thread::get_id();
            changed_.notify_all();
        }
        return pending;
    }
    // Whether the wait at the first keep-alive ended because another thread saw the cancel.
    bool seenElsewhere() const { return seenElsewhere_; }

private:
    StatementPerContaFamily::Gate& gate_;
    // Taken at construction, so the observer must be built on the thread that runs the assembly,
    // as the test does.
    const std::thread::id runThread_ = std::this_thread::get_id();
    // Atomic because the second core reads it through cancelPending while the run's thread sets
    // and clears it.
    std::atomic<bool> requested_{false};
    // Mutable so that the const cancelPending can lock, record its thread and notify.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::thread::id seenBy_;
    bool seenElsewhere_ = false;
};

// While the run's thread is held (a long statement, the cancel question), a cancel pending in the
// run's observer stops the second core at its next cancel check: it sends far fewer statements than
// it does in a run without a cancel, and the run ends as a cancel, without a file or a message.
TEST_F(DocumentAssemblyTest, PendingCancelStopsTheSecondCoreWhileTheRunWaits) {
    // Four opcoes of 50 contas each, 200 contas in all. That leaves the second core enough contas
    // for an early stop to show in its statement count.
    QString opcoes;
    for (int opcao = 1; opcao <= 4; ++opcao) {
        QString contas;
        for (int conta = 1; conta <= 50; ++conta)
            contas += QStringLiteral(R"(<ROWconta name="C%1" value="%1"/>)").arg(conta);
        opcoes +=
            QStringLiteral(
                R"(<ROWopcao name="O%1" id="%1"><tipo><ROWtipo name="T" value="1" id="1"><conta>%2</conta></ROWtipo></tipo></ROWopcao>)")
                .arg(opcao)
                .arg(contas);
    }
    installModel(
        QStringLiteral(R"(<ROWcadastro name="Receitas &amp; Outras"><opcao>%1</opcao></ROWcadastro>)")
            .arg(opcoes));
    installation.writeFile(outputFile(), "previous");

    // Statements the second attachment sends in one run.
    const auto secondStatements = [this](GenerationObserver& runObserver, StatementPerContaFamily::Gate& gate,
                                         bool& written) {
        const std::unique_ptr<exercise::DataModule> second = installation.openDataModule();
        const int before = second->statistics().statements;
        DocumentAssembly assembly(*dataModule, runObserver, messages);
        std::vector<std::unique_ptr<FigureFamily>> families;
        families.push_back(std::make_unique<StatementPerContaFamily>(gate));
        assembly.setFamilies(std::move(families));
        assembly.setSecondAttachment(second.get());
        written = assembly.run(parameters(1));
        return second->statistics().statements - before;
    };

    StatementPerContaFamily::Gate open;
    // Opened in advance so the uncancelled run never waits at the gate.
    open.openIt();
    bool written = false;
    const int uncancelled = secondStatements(observer, open, written);
    ASSERT_TRUE(written) << messages.texts().join(QLatin1Char('\n')).toStdString();
    // At least the 50 contas of one opcao go through the second attachment.
    EXPECT_GE(uncancelled, 50) << "the last opcao is always the second core's";

    // The first run replaced the planted file, so it is planted again before the cancelled run.
    installation.writeFile(outputFile(), "previous");
    StatementPerContaFamily::Gate gate;
    CancelAndWaitObserver cancelling(gate);
    const int cancelled = secondStatements(cancelling, gate, written);
    EXPECT_TRUE(cancelling.seenElsewhere()) << "the second core never looked at the pending cancel";
    EXPECT_FALSE(written);
    // With 50 uncancelled statements, the cancelled run may send at most 4 on the second
    // attachment.
    EXPECT_LT(cancelled * 10, uncancelled) << cancelled << " / " << uncancelled;
    EXPECT_EQ(test::readFile(outputFile()), QByteArray("previous"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(cancelling.cancelPending()) << "the run took the request";
}

}  // namespace
