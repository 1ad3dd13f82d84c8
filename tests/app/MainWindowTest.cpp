#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolBox>
#include <QToolButton>
#include <memory>

#include "BuildInfo.h"
#include "TempDir.h"
#include "app/MainWindow.h"
#include "app/MarqueeLabel.h"
#include "app/WindowRegistration.h"
#include "common/Error.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"
#include "widgets/WaitWindow.h"

namespace lrf::app {
namespace {

using widgets::WaitWindow;

// The version the caption and the Vrs pane must show.
const QString kVersion = QString::fromLatin1(build::kVersion);

// A child window that can refuse to close, as the generator does while a run is in progress.
class StubbornWindow : public QWidget {
public:
    // Cleared by a test once the refusal should end, so the next close succeeds.
    bool refuse = true;

protected:
    // Ignoring the close event is how a child refuses; the frame has to leave such a child in
    // place.
    void closeEvent(QCloseEvent* event) override {
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};

// Objects removed with deleteLater are destroyed only when their DeferredDelete events are
// delivered. Sending them here lets QPointer checks see the deletion without running an event
// loop.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The program's navigation with every window replaced by a stand-in titled with its button's
// name: the frame's behaviour does not depend on what the windows do.
QWidget* standInWindow(const QString& name) {
    auto* window = new QWidget;
    window->setObjectName(name);
    window->setWindowTitle(name);
    return window;
}

NavigationTable standInNavigation() {
    // The table is built from a data module that is never opened; every factory that could use it
    // is replaced below.
    exercise::DataModule unopened(config::Settings(QStringLiteral("/nonexistent/Vorn.ini")));
    NavigationTable table = programNavigation(unopened);
    // Entries with no factory are left exactly as the program has them.
    for (NavigationButton& button : table)
        if (button.open) {
            const QString name = button.name;
            // The name is captured by value because the factory is called long after this loop has
            // ended.
            button.open = [name](widgets::WindowHost&) { return standInWindow(name); };
        }
    return table;
}

// Replaces the factory of the entry with that name; an unknown name leaves the table unchanged.
void setWindow(NavigationTable& table, const QString& button, WindowFactory factory) {
    for (NavigationButton& entry : table)
        if (entry.name == button)
            entry.open = std::move(factory);
}

class MainWindowTest : public ::testing::Test {
protected:
    // An empty program folder and a fixed capture host keep the caption and the capture address
    // the same on every machine. Showing and processing events first lets visibility and layout
    // settle before any check.
    std::unique_ptr<MainWindow> makeWindow(NavigationTable registry = standInNavigation()) {
        MainWindowOptions options;
        options.programDirectory = programDir.path();
        options.captureHost = QStringLiteral("tce.example.org");
        auto window = std::make_unique<MainWindow>(sink, std::move(registry), options);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    void click(MainWindow& window, const QString& buttonName) {
        QAbstractButton* button = window.findChild<QAbstractButton*>(buttonName);
        ASSERT_NE(button, nullptr) << buttonName.toStdString();
        button->click();
        // Runs whatever the click queued, so its effects are visible to the check that follows.
        QCoreApplication::processEvents();
    }

    test::TempDir programDir;
    RecordingMessageSink sink;
};

TEST_F(MainWindowTest, NavigationBarHasTheFourteenButtonsInTheirGroupsAndOrder) {
    struct Expected {
        const char* group;
        const char* name;
        QString caption;
    };
    const QList<Expected> expected{
        {"XML", "btnmodulo", QStringLiteral("Módulo Captura")},
        {"XML", "Btndados", QStringLiteral("Dados XML")},
        {"XML", "btngerador", QStringLiteral("Gerador XML")},
        {"Classificação", "btnReceita", QStringLiteral("Classif. Receita")},
        {"Classificação", "BtnDespesa", QStringLiteral("Classif. Despesa")},
        {"Classificação", "btnrestos", QStringLiteral("Restos Exerc. Ant.")},
        {"Classificação", "btnrestosatual", QStringLiteral("Restos Exerc. Atual")},
        {"Lançamento Manual", "BtnGarantia", QStringLiteral("Garantias")},
        {"Lançamento Manual", "btnderivadas", QStringLiteral("Derivadas da PPP")},
        {"Lançamento Manual", "btnobrig", QStringLiteral("Obrig. Financeiras")},
        {"Lançamento Manual", "BTNRCL", QStringLiteral("RCL 6 Últimos Bim.")},
        {"Lançamento Manual", "BTNAPORTES", QStringLiteral("Aportes RPPS Ant.")},
        {"Lançamento Manual", "btndivida", QStringLiteral("Dívida Consol.Previd.")},
        {"Lançamento Manual", "BTNSAUDE", QStringLiteral("Despesa Saúde")},
    };
    auto window = makeWindow();
    QToolBox* bar = window->navigationBar();
    // Three groups: XML, Classificação and Lançamento Manual.
    ASSERT_EQ(bar->count(), 3);
    // Each group's tab with the letter that opens it from the keyboard (Alt+X, Alt+S, Alt+N).
    EXPECT_EQ(bar->itemText(0), QStringLiteral("&XML"));
    EXPECT_EQ(bar->itemText(1), QStringLiteral("Cla&ssificação"));
    EXPECT_EQ(bar->itemText(2), QStringLiteral("Lançamento Ma&nual"));

    // The buttons as a user meets them: group by group, top to bottom.
    QList<QToolButton*> shown;
    QStringList shownGroups;
    for (int g = 0; g < bar->count(); ++g) {
        QLayout* layout = bar->widget(g)->layout();
        for (int i = 0; i < layout->count(); ++i) {
            // Only tool buttons are counted; any other layout item, such as a spacer, is skipped.
            if (auto* button = qobject_cast<QToolButton*>(layout->itemAt(i)->widget())) {
                shown.append(button);
                shownGroups.append(bar->itemText(g).remove(QLatin1Char('&')));
            }
        }
    }
    ASSERT_EQ(shown.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(shown[i]->objectName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(shown[i]->text(), expected[i].caption);
        EXPECT_EQ(shownGroups[i], QString::fromUtf8(expected[i].group));
        EXPECT_EQ(window->navigationButton(QString::fromLatin1(expected[i].name)), shown[i]);
    }
    // The frame's own list has the same buttons in the same order a user meets them.
    EXPECT_EQ(window->allNavigationButtons(), shown);
}

// Alt and the tab's letter opens a group, and its first button takes the focus, so that every
// window is reached without the mouse.
TEST_F(MainWindowTest, EveryNavigationGroupOpensFromTheKeyboard) {
    auto window = makeWindow();
    window->activateWindow();
    // Mnemonics act only in the active window, so the test waits until it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QToolBox* bar = window->navigationBar();
    const struct {
        Qt::Key key;
        int group;
        const char* firstButton;
    } cases[] = {{Qt::Key_N, 2, "BtnGarantia"}, {Qt::Key_S, 1, "btnReceita"}, {Qt::Key_X, 0, "btnmodulo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstButton);
        QTest::keyClick(window.get(), c.key, Qt::AltModifier);
        // A mnemonic clicks its tab the way a button shows a click: a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->currentIndex() == c.group; }));
        EXPECT_EQ(QApplication::focusWidget(), window->navigationButton(QString::fromLatin1(c.firstButton)));
    }
}

TEST_F(MainWindowTest, OnlyOneGroupIsOpenAtATime) {
    auto window = makeWindow();
    QToolBox* bar = window->navigationBar();
    QList<QAbstractButton*> headers;
    // The tab headers are Qt's private QToolBoxButton class, found by their class name.
    for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
        if (QString::fromLatin1(b->metaObject()->className()) == QLatin1String("QToolBoxButton"))
            headers.append(b);
    ASSERT_EQ(headers.size(), 3);
    EXPECT_TRUE(bar->widget(0)->isVisible());
    // Each group is opened once, and then group 2 again, so a return to an earlier group is
    // checked too.
    for (int open : {2, 1, 0, 2}) {
        auto header = std::find_if(headers.begin(), headers.end(),
                                   [&](QAbstractButton* b) { return b->text() == bar->itemText(open); });
        ASSERT_NE(header, headers.end());
        (*header)->click();
        QCoreApplication::processEvents();
        for (int g = 0; g < bar->count(); ++g)
            EXPECT_EQ(bar->widget(g)->isVisible(), g == open) << open << g;
    }
    // The last group opened is 2: its BTNSAUDE shows, while btngerador of group 0 stays hidden.
    EXPECT_TRUE(window->navigationButton(QStringLiteral("BTNSAUDE"))->isVisible());
    EXPECT_FALSE(window->navigationButton(QStringLiteral("btngerador"))->isVisible());
}

TEST_F(MainWindowTest, CaptionTellsTheSuiteProgramsDateAndTheVersion) {
    struct Case {
        const char* label;
        QString fileName;  // empty: no suite program beside this one
        QDateTime modified;
        QString caption;
        QString ownProgram = {};  // the program standing for the suite's where it is absent
    };
    const QString prefix = QStringLiteral("VORN 8.0 - MÓDULO TCE/RV - Atualizado dia ");
    // A time of exactly midnight is dropped from the caption (02/01/2010 00:00:00 shows as
    // 02/01/2010), but one second later it shows in full. KARVO2009.EXE counts in any letter case,
    // while KARVO2008.EXE alone gives the plain FrmPrincipalXMLRV caption.
    const QList<Case> cases{
        {"no suite program", QString(), QDateTime(), QStringLiteral("FrmPrincipalXMLRV")},
        {"afternoon", QStringLiteral("KARVO2009.EXE"), QDateTime(QDate(2009, 10, 5), QTime(14, 3, 7)),
         prefix + QStringLiteral("05/10/2009 14:03:07 - Versão: ") + kVersion},
        {"exactly midnight", QStringLiteral("KARVO2009.EXE"), QDateTime(QDate(2010, 1, 2), QTime(0, 0)),
         prefix + QStringLiteral("02/01/2010 - Versão: ") + kVersion},
        {"one second past midnight", QStringLiteral("KARVO2009.EXE"),
         QDateTime(QDate(2010, 1, 2), QTime(0, 0, 1)),
         prefix + QStringLiteral("02/01/2010 00:00:01 - Versão: ") + kVersion},
        {"copied from Windows in lower case", QStringLiteral("karvo2009.exe"),
         QDateTime(QDate(2009, 3, 31), QTime(9, 5, 0)),
         prefix + QStringLiteral("31/03/2009 09:05:00 - Versão: ") + kVersion},
        {"another program only", QStringLiteral("KARVO2008.EXE"),
         QDateTime(QDate(2009, 3, 31), QTime(9, 5, 0)), QStringLiteral("FrmPrincipalXMLRV")},
        {"on Linux, the program itself", QStringLiteral("lrf-gui"),
         QDateTime(QDate(2026, 12, 1), QTime(8, 30, 0)),
         prefix + QStringLiteral("01/12/2026 08:30:00 - Versão: ") + kVersion, QStringLiteral("lrf-gui")},
        {"the suite's program first", QStringLiteral("KARVO2009.EXE"),
         QDateTime(QDate(2009, 10, 5), QTime(14, 3, 7)),
         prefix + QStringLiteral("05/10/2009 14:03:07 - Versão: ") + kVersion, QStringLiteral("missing-gui")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        if (!c.fileName.isEmpty()) {
            // The content is irrelevant; the cases differ only in the file's name and modification
            // time.
            QFile file(dir.write(c.fileName, "MZ"));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // The time can be set only on an open file, hence the ReadWrite open just above.
            ASSERT_TRUE(file.setFileTime(c.modified, QFileDevice::FileModificationTime));
        }
        MainWindowOptions options;
        options.programDirectory = dir.path();
        // An empty ownProgram stays empty instead of naming the folder itself.
        options.ownProgram =
            c.ownProgram.isEmpty() ? QString() : dir.path() + QLatin1Char('/') + c.ownProgram;
        MainWindow window(sink, standInNavigation(), options);
        EXPECT_EQ(window.windowTitle(), c.caption);
        EXPECT_EQ(window.objectName(), QStringLiteral("TFrmPrincipalXMLRV"));
        // The version pane shows the version with or without the suite program.
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Vrs"))->text(),
                  QStringLiteral("Vrs: ") + kVersion);
    }
}

TEST_F(MainWindowTest, StatusBarPanesLeftToRight) {
    auto window = makeWindow();
    window->setExercise(QStringLiteral("2009"));
    auto* marquee = window->findChild<MarqueeLabel*>(QStringLiteral("marquee"));
    ASSERT_NE(marquee, nullptr);
    QList<QWidget*> panes{marquee};
    // The panes in their expected left-to-right order, after the marquee.
    for (const char* name : {"datePane", "clockPane", "Exerc", "supplierPane", "Vrs"}) {
        auto* pane = window->statusBar()->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(pane, nullptr) << name;
        panes.append(pane);
    }
    // Each pane must start to the right of the one before it, with positions compared in the
    // frame's coordinates.
    for (qsizetype i = 1; i < panes.size(); ++i) {
        EXPECT_LT(panes[i - 1]->mapTo(window.get(), QPoint(0, 0)).x(),
                  panes[i]->mapTo(window.get(), QPoint(0, 0)).x())
            << panes[i]->objectName().toStdString();
        EXPECT_TRUE(panes[i]->isVisible());
    }
    EXPECT_EQ(marquee->text(), QStringLiteral("Tribunal de Contas do Estado do Alto Veraval"));
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QString date = static_cast<QLabel*>(panes[1])->text();
    // Yesterday's date is accepted too, for a run that passes midnight between filling the pane
    // and reading it.
    EXPECT_TRUE(date == brazil.toString(QDate::currentDate(), QLocale::LongFormat) ||
                date == brazil.toString(QDate::currentDate().addDays(-1), QLocale::LongFormat))
        << date.toStdString();
    // Hours without a leading zero, minutes and seconds with two digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9]|1[0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"))
                    .match(static_cast<QLabel*>(panes[2])->text())
                    .hasMatch())
        << static_cast<QLabel*>(panes[2])->text().toStdString();
    EXPECT_EQ(static_cast<QLabel*>(panes[3])->text(), QStringLiteral("Ex: 2009"));
    // The supplier pane has no fixed text here; it only must not be empty.
    EXPECT_FALSE(static_cast<QLabel*>(panes[4])->text().isEmpty());
    EXPECT_EQ(static_cast<QLabel*>(panes[5])->text(), QStringLiteral("Vrs: ") + kVersion);
}

TEST_F(MainWindowTest, MarqueeScrollsLeftAndComesBackFromTheRight) {
    auto window = makeWindow();
    auto* marquee = window->findChild<MarqueeLabel*>(QStringLiteral("marquee"));
    // One step must move the text to the left.
    const int start = marquee->textPosition();
    marquee->step();
    EXPECT_LT(marquee->textPosition(), start);
    bool wrapped = false;
    // At most 5000 steps. The loop stops at the first step whose position is greater than the one
    // before, which is the wrap.
    for (int i = 0; i < 5000 && !wrapped; ++i) {
        const int before = marquee->textPosition();
        marquee->step();
        wrapped = marquee->textPosition() > before;
    }
    EXPECT_TRUE(wrapped);
    // After wrapping, the text re-enters at the right edge: its position equals the label's width.
    EXPECT_EQ(marquee->textPosition(), marquee->width());
}

TEST_F(MainWindowTest, NavigationClickReplacesTheOpenChild) {
    auto window = makeWindow();
    click(*window, QStringLiteral("Btndados"));
    QWidget* opened = window->childWindow();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Btndados"));
    EXPECT_TRUE(window->childSubWindow()->isMaximized());
    EXPECT_TRUE(opened->isVisible());
    // The QPointer turns null when the first child is destroyed, which tells destroying apart from
    // hiding.
    const QPointer<QWidget> first = opened;

    click(*window, QStringLiteral("btngerador"));
    EXPECT_TRUE(first.isNull());  // destroyed, not just hidden
    ASSERT_NE(window->childWindow(), nullptr);
    EXPECT_EQ(window->childWindow()->objectName(), QStringLiteral("btngerador"));
    EXPECT_TRUE(window->childSubWindow()->isMaximized());
    // Replacing the child leaves a single sub-window, not two.
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(MainWindowTest, OpeningShowsTheWaitWindowAfterTheOldChildIsGoneAndRemovesItAfterwards) {
    QPointer<QWidget> previous;
    bool previousGoneAtCreation = false;
    bool waitShownAtCreation = false;
    NavigationTable registry = standInNavigation();
    MainWindow* main = nullptr;
    // The factory records the state at the moment of creation: whether the previous child was
    // already destroyed and whether a wait window was visible.
    setWindow(registry, QStringLiteral("btngerador"), [&](widgets::WindowHost&) {
        previousGoneAtCreation = previous.isNull();
        auto* wait = main->findChild<WaitWindow*>();
        waitShownAtCreation = wait && wait->isVisible();
        return new QWidget;
    });
    auto window = makeWindow(std::move(registry));
    main = window.get();
    click(*window, QStringLiteral("btnobrig"));
    previous = window->childWindow();
    ASSERT_FALSE(previous.isNull());
    click(*window, QStringLiteral("btngerador"));
    EXPECT_TRUE(previousGoneAtCreation);
    EXPECT_TRUE(waitShownAtCreation);
    // Once the opening is over, no WaitWindow is left among the frame's children.
    EXPECT_EQ(window->findChild<WaitWindow*>(), nullptr);
}

TEST_F(MainWindowTest, AFailingWindowIsReportedAndTheWaitWindowStillGoes) {
    NavigationTable registry = standInNavigation();
    // A factory that fails must leave no child behind and show the error instead.
    setWindow(registry, QStringLiteral("btnReceita"), [](widgets::WindowHost&) -> QWidget* {
        throw Error(QStringLiteral("Tabela RECDIS não encontrada"));
    });
    auto window = makeWindow(std::move(registry));
    click(*window, QStringLiteral("btnReceita"));
    EXPECT_EQ(window->childWindow(), nullptr);
    EXPECT_EQ(window->findChild<WaitWindow*>(), nullptr);
    ASSERT_EQ(sink.shown.size(), 1);
    // The default error report: the program's caption, the error's text, the error icon and Ok.
    EXPECT_EQ(sink.shown[0],
              (Message{QStringLiteral("TCE/RV (XML)"), QStringLiteral("Tabela RECDIS não encontrada"),
                       MessageIcon::Error, MessageButtons::Ok, Answer::Ok}));
}

TEST_F(MainWindowTest, ExitWithoutChildAsksAndAnswerNoKeepsRunning) {
    auto window = makeWindow();
    // No is the reply to the exit question the click asks.
    sink.scriptedAnswers = {Answer::No};
    click(*window, QStringLiteral("btnsair"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0], (Message{QStringLiteral("Atenção"), kExitQuestion, MessageIcon::None,
                                      MessageButtons::YesNo, Answer::No}));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, ExitAnsweredYesEndsTheProgram) {
    // Both buttons act as exit, each on a frame of its own.
    for (const char* button : {"btnsair", "SpeedButton1"}) {
        auto window = makeWindow();
        sink.shown.clear();
        sink.scriptedAnswers = {Answer::Yes};
        click(*window, QString::fromLatin1(button));
        EXPECT_EQ(sink.texts(), QStringList{kExitQuestion}) << button;
        EXPECT_FALSE(window->isVisible()) << button;
    }
}

TEST_F(MainWindowTest, ExitWithAChildClosesTheChildOnly) {
    auto window = makeWindow();
    // The same frame serves both buttons; each pass opens a fresh child first.
    for (const char* button : {"btnsair", "SpeedButton1"}) {
        click(*window, QStringLiteral("BTNRCL"));
        QPointer<QWidget> child = window->childWindow();
        ASSERT_FALSE(child.isNull());
        click(*window, QString::fromLatin1(button));
        EXPECT_TRUE(child.isNull()) << button;
        EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty()) << button;
        EXPECT_TRUE(sink.shown.isEmpty()) << button;
        EXPECT_TRUE(window->isVisible()) << button;
    }
}

TEST_F(MainWindowTest, AChildThatRefusesToCloseStays) {
    QPointer<StubbornWindow> stubborn;
    NavigationTable registry = standInNavigation();
    setWindow(registry, QStringLiteral("btngerador"), [&](widgets::WindowHost&) {
        stubborn = new StubbornWindow;
        stubborn->setWindowTitle(QStringLiteral("Gerador XML"));
        return stubborn.data();
    });
    auto window = makeWindow(std::move(registry));
    click(*window, QStringLiteral("btngerador"));
    ASSERT_FALSE(stubborn.isNull());

    // While the child refuses, neither the exit button nor another navigation button asks
    // anything.
    click(*window, QStringLiteral("btnsair"));   // exit: refused, and no question either
    click(*window, QStringLiteral("BTNSAUDE"));  // another window: refused too
    EXPECT_TRUE(sink.shown.isEmpty());
    sink.scriptedAnswers = {Answer::Yes};
    // The title-bar close asks the exit question, but even a Yes leaves the frame and the refusing
    // child in place.
    window->close();  // the title bar asks; a Yes still does not end the program under it
    // Any deferred deletion is delivered before the child's survival is checked.
    flushDeletes();
    EXPECT_EQ(sink.texts(), QStringList{kExitQuestion});
    sink.shown.clear();
    StubbornWindow* stayed = stubborn.data();
    ASSERT_NE(stayed, nullptr);
    EXPECT_TRUE(stayed->isVisible());
    EXPECT_EQ(window->childWindow(), stayed);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(sink.shown.isEmpty());

    // Once the child accepts closing, exit closes the child alone, with no question.
    stubborn->refuse = false;  // the run is over
    click(*window, QStringLiteral("btnsair"));
    flushDeletes();
    EXPECT_TRUE(stubborn.isNull());
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(MainWindowTest, AChildClosingItselfIsDestroyedWithItsFrame) {
    auto window = makeWindow();
    click(*window, QStringLiteral("BTNAPORTES"));
    QPointer<QWidget> child = window->childWindow();
    QPointer<QMdiSubWindow> frame = window->childSubWindow();
    ASSERT_FALSE(child.isNull());
    child->close();  // what a window's own close button does
    // Called twice, so that a deferred deletion posted while the first batch runs is delivered
    // too.
    flushDeletes();
    flushDeletes();
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(window->childSubWindow(), nullptr);
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    // With no child left, the exit button asks again.
    click(*window, QStringLiteral("btnsair"));
    EXPECT_EQ(sink.texts(), QStringList{kExitQuestion});
}

TEST_F(MainWindowTest, CancelFlagIsTakenOnce) {
    // The flag starts clear; taking it is a peek that also clears it, and it reports a request
    // only once.
    auto window = makeWindow();
    EXPECT_FALSE(window->isCancelRequested());
    EXPECT_FALSE(window->takeCancelRequest());
    window->requestCancel();
    EXPECT_TRUE(window->isCancelRequested());
    EXPECT_TRUE(window->isCancelRequested()) << "a peek leaves the flag to the run";
    EXPECT_TRUE(window->takeCancelRequest());
    EXPECT_FALSE(window->isCancelRequested());
    EXPECT_FALSE(window->takeCancelRequest());
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

TEST_F(MainWindowTest, CaptureModuleOpensTheCourtsPageInTheBrowser) {
    UrlCatcher catcher;
    // http addresses go to the catcher instead of a browser. The handler is removed afterwards so
    // no other test sees it.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    auto window = makeWindow();
    click(*window, QStringLiteral("btnmodulo"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(catcher.urls.size(), 1);
    // The address is the captureHost from makeWindow with port 8080 and the path lrfcaptura.
    EXPECT_EQ(catcher.urls[0].toString(), QStringLiteral("http://tce.example.org:8080/lrfcaptura"));
    // The capture module opens only the browser: no child and no wait window.
    EXPECT_EQ(window->childWindow(), nullptr);
    EXPECT_EQ(window->findChild<WaitWindow*>(), nullptr);
}

TEST_F(MainWindowTest, FirstShownIsSignalledOnce) {
    MainWindowOptions options;
    options.programDirectory = programDir.path();
    // Built directly so the signal is connected before the first show.
    MainWindow window(sink, standInNavigation(), options);
    int count = 0;
    QObject::connect(&window, &MainWindow::firstShown, [&] { ++count; });
    window.show();
    QCoreApplication::processEvents();
    // Hiding and showing again must not signal a second time.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(count, 1);
}

TEST_F(MainWindowTest, TheTitleBarCloseAsksTheExitQuestionToo) {
    auto window = makeWindow();
    sink.scriptedAnswers = {Answer::No};
    // close() returns false because the No answer makes the frame ignore the close.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(sink.texts(), QStringList{kExitQuestion});
    EXPECT_TRUE(window->isVisible());
    sink.scriptedAnswers = {Answer::Yes};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, CaptureModuleWithoutABrowserShowsTheAddress) {
    MainWindowOptions options;
    options.programDirectory = programDir.path();
    options.captureHost = QStringLiteral("tce.example.org");
    // An openUrl that reports failure makes the frame tell the user the address instead.
    options.openUrl = [](const QUrl&) { return false; };
    MainWindow window(sink, standInNavigation(), options);
    window.show();
    click(window, QStringLiteral("btnmodulo"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Atenção"));
    // The text's lines are separated by carriage returns.
    EXPECT_EQ(sink.shown[0].text,
              QStringLiteral("Não foi possível abrir o navegador.\rAcesse o Módulo Captura pelo "
                             "endereço:\rhttp://tce.example.org:8080/lrfcaptura"));
}

TEST_F(MainWindowTest, TheLockGivesEveryButtonBackItsOwnState) {
    auto window = makeWindow();
    // btndivida is disabled before the lock, so unlocking must leave it disabled while every other
    // button is enabled again.
    window->setNavigationEnabled(QStringLiteral("btndivida"), false);
    window->lockNavigation();
    for (QToolButton* button : window->allNavigationButtons())
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    window->unlockNavigation();
    for (QToolButton* button : window->allNavigationButtons())
        EXPECT_EQ(button->isEnabled(), button->objectName() != QStringLiteral("btndivida"))
            << button->objectName().toStdString();
}

}  // namespace
}  // namespace lrf::app

#include "MainWindowTest.moc"
