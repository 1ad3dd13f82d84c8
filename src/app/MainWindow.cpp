/*
 * Builds the main window: a header with two exit buttons, an accordion of navigation buttons built
 * from the NavigationTable, an MDI area, and a status bar. The status bar holds scrolling text, a
 * clock ticking every second, and panes for exercise, supplier and version. A navigation click
 * either opens the capture page in a browser or replaces the current child window through
 * closeChildWindow and the button's factory. child_ tracks that single child. lockNavigation and
 * setNavigationEnabled together decide which buttons are enabled, and a per-button set of disabled
 * names outlives a lock. Ending the program asks the child window first, then the user, whether it
 * starts from the exit buttons or from the title bar.
 */
#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "BuildInfo.h"
#include "app/MarqueeLabel.h"
#include "app/Navigation.h"
#include "common/BrazilianLocale.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"
#include "widgets/ReportedAction.h"
#include "widgets/WaitWindow.h"

namespace lrf::app {

using widgets::exitDoorIcon;
using widgets::headerBanner;
using widgets::headerEmblem;
using widgets::navigationIcon;
using widgets::NavigationPictogram;
using widgets::powerIcon;

namespace {

// The header's fixed height; the emblem is drawn 10 pixels and the banner 12 pixels shorter,
// leaving room for the layout's 4-pixel top and bottom margins.
constexpr int kHeaderHeight = 64;
const QString kCaptureFailed = QStringLiteral("Erro ao Abrir o Módulo Captura!!!");
constexpr int kNavigationWidth = 210;

// The suite's main program, whose date tells the user how current the installation is.
QString findSuiteProgram(const QString& directory) {
    const QDir dir(directory);
    const QString name = QStringLiteral("KARVO2009.EXE");
    // An exact-case match is tried first; the directory is listed only when that fails.
    if (dir.exists(name))
        return dir.filePath(name);
    // Files copied from Windows may carry the name in another case.
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    // Empty when no file matches in any case; mainWindowCaption then falls back to the program's
    // own file.
    return {};
}

QIcon buttonIcon(const QString& name, const QString& group) {
    NavigationPictogram pictogram = NavigationPictogram::Pencil;
    QColor tile = widgets::palette::kManualEntryTile;
    // Groups are told apart by their position in navigationGroups(). The first gets the documents
    // tile, with a picture chosen by button name. The second gets the classification tile and a
    // checklist. Any other group keeps the manual-entry tile and pencil.
    if (group == navigationGroups().at(0)) {
        tile = widgets::palette::kDocumentsTile;
        pictogram = name == QLatin1String("btnmodulo")  ? NavigationPictogram::Globe
                    : name == QLatin1String("Btndados") ? NavigationPictogram::Table
                                                        : NavigationPictogram::Document;
    } else if (group == navigationGroups().at(1)) {
        tile = widgets::palette::kClassificationTile;
        pictogram = NavigationPictogram::Checklist;
    }
    return navigationIcon(pictogram, tile);
}

// A group's tab as the keyboard reaches it: Alt and a letter that no child window's button takes.
QString groupTabText(const QString& group) {
    static const QStringList mnemonicTexts{QStringLiteral("&XML"), QStringLiteral("Cla&ssificação"),
                                           QStringLiteral("Lançamento Ma&nual")};
    // A group missing from navigationGroups(), or placed beyond the third entry, keeps its plain
    // name and so gets no keyboard mnemonic.
    const qsizetype at = navigationGroups().indexOf(group);
    return at >= 0 && at < mnemonicTexts.size() ? mnemonicTexts.at(at) : group;
}

QLabel* statusPane(const QString& objectName, QWidget* parent) {
    auto* pane = new QLabel(parent);
    pane->setObjectName(objectName);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    pane->setContentsMargins(6, 0, 6, 0);
    return pane;
}

// Freezes painting of a window while its child windows are swapped, and always thaws it.
class PaintingFrozen {
public:
    // Painting is turned off in the constructor and back on in the destructor, so it resumes even
    // when a factory throws out of the enclosing scope.
    explicit PaintingFrozen(QWidget* widget) : widget_(widget) { widget_->setUpdatesEnabled(false); }
    ~PaintingFrozen() { widget_->setUpdatesEnabled(true); }
    PaintingFrozen(const PaintingFrozen&) = delete;
    PaintingFrozen& operator=(const PaintingFrozen&) = delete;

private:
    QWidget* widget_;
};

}  // namespace

QString shortDateFormat() {
    return QStringLiteral("dd/MM/yyyy");
}

QString longTimeFormat() {
    // Qt's long format adds the time zone, which the workstation's long time does not show.
    QString format = brazilianLocale().timeFormat(QLocale::LongFormat);
    // Removes each run of 't' together with the whitespace before it; a format such as "HH:mm:ss
    // t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return format.trimmed();
}

QString mainWindowCaption(const QString& programDirectory, const QString& ownProgram,
                          const QString& version) {
    // The file's modification time stands for how current the installation is. With neither the
    // suite program nor the program's own file present, the window's class name is used as the
    // caption.
    QString program = findSuiteProgram(programDirectory);
    if (program.isEmpty())
        program = ownProgram;
    if (program.isEmpty() || !QFileInfo::exists(program))
        return QStringLiteral("FrmPrincipalXMLRV");
    const QDateTime modified = QFileInfo(program).lastModified();
    QString stamp = modified.date().toString(shortDateFormat());
    const QTime time = modified.time();
    // A date without a time of day is written as the date alone.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        stamp += QLatin1Char(' ') + brazilianLocale().toString(time, longTimeFormat());
    return QStringLiteral("VORN 8.0 - MÓDULO TCE/RV - Atualizado dia ") + stamp +
           QStringLiteral(" - Versão: ") + version;
}

MainWindow::MainWindow(MessageSink& messages, NavigationTable navigation, MainWindowOptions options,
                       QWidget* parent)
    : QMainWindow(parent),
      messages_(messages),
      navigation_(std::move(navigation)),
      options_(std::move(options)) {
    // Callers that leave these hooks empty get the desktop's URL handler and an event-loop exit
    // with status 1.
    if (!options_.openUrl)
        options_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (!options_.endProgram)
        options_.endProgram = [] { QCoreApplication::exit(1); };
    setObjectName(QStringLiteral("TFrmPrincipalXMLRV"));
    if (options_.programDirectory.isEmpty())
        options_.programDirectory = QCoreApplication::applicationDirPath();
    const QString version = QString::fromLatin1(build::kVersion);
    // On Windows the program's own file is not used, so when the suite program is missing the
    // caption is the class name. A caller that supplies ownProgram, even an empty one, keeps its
    // value.
    if (!options_.ownProgram) {
#ifdef Q_OS_WIN
        options_.ownProgram = QString();
#else
        options_.ownProgram = QCoreApplication::applicationFilePath();
#endif
    }
    setWindowTitle(mainWindowCaption(options_.programDirectory, *options_.ownProgram, version));
    setWindowIcon(QIcon(headerEmblem(64)));  // the child windows show it too
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createHeader());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(createNavigationBar());
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setBackground(widgets::palette::kWorkspaceBackground);
    body->addWidget(mdiArea_, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    // createStatusBar creates versionPane_, so it has to run before the next line writes to that
    // pane.
    createStatusBar();
    versionPane_->setText(QStringLiteral("Vrs: ") + version);
}

MainWindow::~MainWindow() {
    // The child goes first, while the frame it may still talk to is whole.
    delete child_.data();
}

QWidget* MainWindow::createHeader() {
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(kHeaderHeight);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, widgets::palette::kHeaderBackground);
    header->setPalette(palette);
    header->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(10, 4, 8, 4);
    layout->setSpacing(10);
    auto* emblem = new QLabel(header);
    emblem->setObjectName(QStringLiteral("headerEmblem"));
    emblem->setPixmap(headerEmblem(kHeaderHeight - 10));
    auto* banner = new QLabel(header);
    banner->setObjectName(QStringLiteral("headerBanner"));
    banner->setPixmap(headerBanner(QSize(380, kHeaderHeight - 12)));
    layout->addWidget(emblem);
    layout->addWidget(banner);
    layout->addStretch(1);

    auto* exitButton = new QToolButton(header);
    exitButton->setObjectName(QStringLiteral("btnsair"));
    exitButton->setText(QStringLiteral("Sair"));
    exitButton->setToolTip(QStringLiteral("Fechar a janela aberta ou finalizar o módulo"));
    exitButton->setIcon(exitDoorIcon());
    exitButton->setIconSize(QSize(28, 28));
    exitButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    exitButton->setAutoRaise(true);
    auto* powerButton = new QToolButton(header);
    powerButton->setObjectName(QStringLiteral("SpeedButton1"));
    powerButton->setToolTip(QStringLiteral("Fechar a janela aberta ou finalizar o módulo"));
    powerButton->setIcon(powerIcon());
    powerButton->setIconSize(QSize(32, 32));
    powerButton->setAutoRaise(true);
    // One action serves both buttons, so the text button and the power button always behave the
    // same way.
    const auto exit = widgets::reported(*this, widgets::kCloseFailed, [this] { exitClicked(); });
    connect(exitButton, &QToolButton::clicked, this, exit);
    connect(powerButton, &QToolButton::clicked, this, exit);
    layout->addWidget(exitButton);
    layout->addWidget(powerButton);
    return header;
}

QWidget* MainWindow::createNavigationBar() {
    // An accordion: QToolBox keeps exactly one group open.
    navigationBar_ = new QToolBox(this);
    navigationBar_->setObjectName(QStringLiteral("navigationBar"));
    navigationBar_->setFixedWidth(kNavigationWidth);
    navigationBar_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    using namespace widgets::palette;
    navigationBar_->setStyleSheet(
        QStringLiteral("QToolBox::tab { background: %1; border: 1px solid %2; border-radius: 3px;"
                       " font-weight: bold; color: %3; padding-left: 6px; min-height: 24px; }"
                       "QToolBox::tab:selected { background: %4; border-color: %3; color: white; }"
                       "QToolButton { padding: 3px 4px; text-align: left; }")
            .arg(kGroupTab.name(), kGroupTabBorder.name(), kCourtBlueDark.name(), kCourtBlue.name()));
    for (const QString& group : navigationGroups()) {
        auto* page = new QWidget(navigationBar_);
        // The page is named "group" followed by the group name with its spaces removed:
        // "Lançamento Manual" gives "groupLançamentoManual".
        page->setObjectName(QStringLiteral("group") + QString(group).remove(QLatin1Char(' ')));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(6, 6, 6, 6);
        pageLayout->setSpacing(4);
        for (const NavigationButton& entry : navigation_) {
            // Buttons keep the table's order within their group; a table entry whose group is not
            // in navigationGroups() gets no button at all.
            if (entry.group != group)
                continue;
            auto* button = new QToolButton(page);
            button->setObjectName(entry.name);
            button->setText(entry.caption);
            button->setIcon(buttonIcon(entry.name, group));
            button->setIconSize(QSize(24, 24));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setMinimumHeight(32);
            button->setAutoRaise(true);
            // The lambda captures its own copy of the name rather than a reference to the table
            // entry.
            const QString name = entry.name;
            connect(button, &QToolButton::clicked, this, [this, name] { navigationClicked(name); });
            pageLayout->addWidget(button);
        }
        pageLayout->addStretch(1);
        navigationBar_->addItem(page, groupTabText(group));
    }
    navigationBar_->setCurrentIndex(0);
    // A group opened from the keyboard goes on from the keyboard: its first button takes the focus.
    connect(navigationBar_, &QToolBox::currentChanged, this, [this](int index) {
        // Focus moves only while the bar is on screen, so a group change made while the window is
        // hidden takes no focus.
        if (QWidget* page = navigationBar_->widget(index))
            if (auto* first = page->findChild<QToolButton*>(); first && navigationBar_->isVisible())
                first->setFocus(Qt::ShortcutFocusReason);
    });
    return navigationBar_;
}

void MainWindow::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);
    marquee_ = new MarqueeLabel(QStringLiteral("Tribunal de Contas do Estado do Alto Veraval"), bar);
    marquee_->setObjectName(QStringLiteral("marquee"));
    datePane_ = statusPane(QStringLiteral("datePane"), bar);
    clockPane_ = statusPane(QStringLiteral("clockPane"), bar);
    exercisePane_ = statusPane(QStringLiteral("Exerc"), bar);
    supplierPane_ = statusPane(QStringLiteral("supplierPane"), bar);
    versionPane_ = statusPane(QStringLiteral("Vrs"), bar);
    supplierPane_->setText(QString::fromUtf8(kSupplierName));
    // Each minimum width is the width of the longest expected text plus 16 pixels of margin, so
    // the panes keep their width as the digits change.
    clockPane_->setMinimumWidth(clockPane_->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 16);
    exercisePane_->setMinimumWidth(
        exercisePane_->fontMetrics().horizontalAdvance(QStringLiteral("Ex: 0000")) + 16);
    bar->addWidget(marquee_, 1);  // the scrolling text takes the free width on the left
    bar->addPermanentWidget(datePane_);
    bar->addPermanentWidget(clockPane_);
    bar->addPermanentWidget(exercisePane_);
    bar->addPermanentWidget(supplierPane_);
    bar->addPermanentWidget(versionPane_);
    // Called once right away, so the date and clock panes are filled before the first one-second
    // tick.
    updateClock();
    clockTimer_.setInterval(1000);
    connect(&clockTimer_, &QTimer::timeout, this, &MainWindow::updateClock);
    clockTimer_.start();
}

void MainWindow::updateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    datePane_->setText(brazilianLocale().toString(now.date(), QLocale::LongFormat));
    // "h" writes the hour without a leading zero: five past nine comes out as 9:05:00.
    clockPane_->setText(now.time().toString(QStringLiteral("h:mm:ss")));
}

QToolButton* MainWindow::navigationButton(const QString& name) const {
    // Looked up by object name among the bar's descendants; null when no button of that name was
    // built.
    return navigationBar_->findChild<QToolButton*>(name);
}

QList<QToolButton*> MainWindow::allNavigationButtons() const {
    QList<QToolButton*> buttons;
    for (const NavigationButton& entry : navigation_)
        buttons.append(navigationButton(entry.name));
    return buttons;
}

void MainWindow::setNavigationEnabled(const QString& name, bool enabled) {
    // disabledButtons_ records what was asked for each button, so that unlockNavigation can
    // restore it. While navigation is locked, the button stays disabled whatever is asked.
    if (enabled)
        disabledButtons_.remove(name);
    else
        disabledButtons_.insert(name);
    if (QToolButton* button = navigationButton(name))
        button->setEnabled(enabled && !navigationLocked_);
}

void MainWindow::lockNavigation() {
    navigationLocked_ = true;
    for (QToolButton* button : allNavigationButtons())
        button->setEnabled(false);
}

void MainWindow::unlockNavigation() {
    navigationLocked_ = false;
    // Each button is enabled unless its name is still in disabledButtons_.
    for (QToolButton* button : allNavigationButtons())
        button->setEnabled(!disabledButtons_.contains(button->objectName()));
}

const NavigationButton* MainWindow::findButton(const QString& name) const {
    for (const NavigationButton& entry : navigation_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

void MainWindow::navigationClicked(const QString& buttonName) {
    // A window that cannot be opened tells why itself (openChildWindow).
    if (buttonName == QLatin1String(kCaptureModuleButton))
        widgets::runReported(*this, kCaptureFailed, [this] { openCaptureModule(); });
    else
        openChildWindow(buttonName);
}

QWidget* MainWindow::childWindow() const {
    // The widget inside the MDI frame, or null when no frame is held.
    return child_ ? child_->widget() : nullptr;
}

bool MainWindow::closeChildWindow() {
    QMdiSubWindow* child = child_.data();
    if (!child)
        return true;
    // A child may refuse (the generator while a run is in progress): it then stays as it is.
    if (child->isVisible() && !child->close())
        return false;
    // Without this, the widget's destroyed signal would call deleteLater on the very frame being
    // deleted on the next line.
    if (QWidget* widget = child->widget())
        disconnect(widget, &QObject::destroyed, child, nullptr);
    // Deleting the frame also deletes the widget it holds.
    delete child;
    return true;
}

QWidget* MainWindow::openChildWindow(const QString& buttonName) {
    const NavigationButton* button = findButton(buttonName);
    // An unknown name, or a button without a factory, opens nothing and returns null.
    if (!button || !button->open)
        return nullptr;
    const WindowFactory factory = button->open;
    QWidget* opened = nullptr;
    // The window's own error is told as it reads, once the wait window has gone.
    widgets::runReported(*this, {}, [&] {
        // The current window may ask first (an edit to save): no wait window over its question.
        if (!closeChildWindow())
            return;
        // Destroyed in reverse order at the end of the lambda: painting thaws first, then the wait
        // window goes. Both happen before runReported tells any error.
        const std::unique_ptr<widgets::WaitWindow> wait = showWaitWindow();
        const PaintingFrozen frozen(this);
        // Held in a unique_ptr until the MDI area has the widget, so a throw after the factory
        // returns still deletes it. A null result opens nothing.
        std::unique_ptr<QWidget> widget(factory(*this));
        if (widget) {
            // Closing the window from inside (its own close button) destroys it as well.
            widget->setAttribute(Qt::WA_DeleteOnClose);
            QMdiSubWindow* sub = mdiArea_->addSubWindow(widget.get());
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // A widget that destroys itself takes its frame with it; deleteLater keeps the frame
            // from being deleted inside the signal.
            connect(widget.get(), &QObject::destroyed, sub, &QObject::deleteLater);
            opened = widget.release();
            child_ = sub;
            sub->showMaximized();
        }
    });
    // Null when the current child refused to close, when the factory returned null, or when it
    // threw.
    return opened;
}

void MainWindow::reportError(const QString& text, const QString& detail) {
    // Told under the program's title with the error icon; detail may be empty.
    messages_.inform(kApplicationTitle, text, MessageIcon::Error, detail);
}

std::unique_ptr<widgets::WaitWindow> MainWindow::showWaitWindow() {
    auto wait = std::make_unique<widgets::WaitWindow>(this);
    wait->showNow();
    return wait;
}

void MainWindow::showStatusMessage(const QString& text) {
    // The message clears itself after 10,000 ms, that is, 10 seconds.
    statusBar()->showMessage(text, 10000);
}

bool MainWindow::confirmExit() {
    return messages_.askYesNo(QStringLiteral("Atenção"), kExitQuestion);
}

void MainWindow::exitClicked() {
    // With a visible child, Sair only closes that child, and the child may refuse; the program
    // ends only from a state with no visible child.
    if (const QMdiSubWindow* child = child_.data(); child && child->isVisible()) {
        closeChildWindow();
        return;
    }
    if (!confirmExit())
        return;
    // Marks the question as answered, so that closeEvent, reached through close(), does not ask it
    // again.
    exitConfirmed_ = true;
    close();
}

QUrl MainWindow::captureModuleUrl() const {
    // Only the host comes from the options; the port 8080 and the path are fixed.
    return QUrl(QStringLiteral("http://") + options_.captureHost + QStringLiteral(":8080/lrfcaptura"));
}

void MainWindow::openCaptureModule() {
    const QUrl url = captureModuleUrl();
    // Without a browser the user still needs the address to reach the page some other way.
    if (!options_.openUrl(url))
        messages_.inform(QStringLiteral("Atenção"), kBrowserUnavailableMessage + url.toString(),
                         MessageIcon::Warning);
}

void MainWindow::setExercise(const QString& exercise) {
    exercisePane_->setText(QStringLiteral("Ex: ") + exercise);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show schedules firstShown; showing the window again later does not repeat
    // start-up.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Queued, so that the window is on the screen before start-up works and asks.
    QTimer::singleShot(0, this, &MainWindow::firstShown);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program does not end under a run in progress, and the title bar's close asks the same
    // question as "Sair" (unless "Sair" has asked already).
    // A window holding the lock is asked first; a run in progress refuses and says why.
    if (navigationLocked_ && !closeChildWindow()) {
        event->ignore();
        return;
    }
    // std::exchange reads the flag and clears it in one step, so a confirmation given through Sair
    // covers this one close only, and a later close asks again.
    if (!std::exchange(exitConfirmed_, false) && !confirmExit()) {
        event->ignore();
        return;
    }
    // Reached after the user agreed; a child that refuses now still keeps the program open.
    if (!closeChildWindow()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace lrf::app
