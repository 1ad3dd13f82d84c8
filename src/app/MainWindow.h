#pragma once

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "app/Navigation.h"
#include "common/Messages.h"
#include "widgets/WindowHost.h"

class QLabel;
class QMdiArea;
class QToolBox;
class QToolButton;

namespace lrf::app {

class MarqueeLabel;

struct MainWindowOptions {
    // Where the suite's "KARVO2009.EXE" is looked for; empty: the running program's directory.
    QString programDirectory;
    // The file whose date the caption shows when the suite's program is not there: on Linux,
    // where the suite's Windows program never is, the running program itself (when left empty).
    std::optional<QString> ownProgram;
    // The court's web server that hosts the capture page.
    QString captureHost = QStringLiteral("www.tce.rv.gov.br");
    // Opens an address in the user's browser; false when none could be started.
    std::function<bool(const QUrl&)> openUrl;
    // Ends the program (WindowHost::endProgram); by default the event loop ends with status 1.
    std::function<void()> endProgram;
};

// The program's frame: header, navigation bar, the MDI area with at most one maximised child
// window, and the status bar. It hosts the child windows and owns the cancel flag of a run.
class MainWindow : public QMainWindow, public widgets::WindowHost {
    Q_OBJECT
public:
    MainWindow(MessageSink& messages, NavigationTable navigation, MainWindowOptions options = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Navigation bar: the fourteen buttons by name.
    QToolButton* navigationButton(const QString& name) const;
    // Whether a button may be used when the navigation is not locked.
    void setNavigationEnabled(const QString& name, bool enabled);
    QList<QToolButton*> allNavigationButtons() const;
    QToolBox* navigationBar() const { return navigationBar_; }

    // What a navigation button does: shows the wait window, closes and destroys the current child,
    // opens the button's window maximised and destroys the wait window. Returns the new window,
    // or nullptr when the current child refused to close or the window could not be created
    // (that error is reported through the message sink).
    QWidget* openChildWindow(const QString& buttonName);
    // The window inside the current child, if any.
    QWidget* childWindow() const;
    QMdiSubWindow* childSubWindow() const { return child_; }
    QMdiArea* mdiArea() const { return mdiArea_; }
    // Closes and destroys the current child; false when it refused to close (a run in progress).
    bool closeChildWindow();

    // What both exit buttons do: close the visible child, or else ask whether to end the program.
    void exitClicked();

    // "Módulo Captura": the court's capture page in the default browser.
    QUrl captureModuleUrl() const;
    void setCaptureHost(const QString& host) { options_.captureHost = host; }
    void openCaptureModule();

    // The exercise pane shows "Ex: " + the exercise of the client record.
    void setExercise(const QString& exercise);

    // ---- what the child windows get (widgets::WindowHost)
    MessageSink& messages() override { return messages_; }
    void reportError(const QString& text, const QString& detail = {}) override;
    std::unique_ptr<widgets::WaitWindow> showWaitWindow() override;
    void lockNavigation() override;
    void unlockNavigation() override;
    bool isNavigationLocked() const override { return navigationLocked_; }
    void requestCancel() override { cancelRequested_ = true; }
    bool takeCancelRequest() override { return cancelRequested_.exchange(false); }
    bool isCancelRequested() const override { return cancelRequested_; }
    void showStatusMessage(const QString& text) override;
    void endProgram() override { options_.endProgram(); }

signals:
    // Once, right after the window first appears: start-up opens the databases from here.
    void firstShown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createHeader();
    QWidget* createNavigationBar();
    void createStatusBar();
    void updateClock();
    void navigationClicked(const QString& buttonName);
    const NavigationButton* findButton(const QString& name) const;
    // The exit question; true when the user wants the program to end.
    bool confirmExit();

    MessageSink& messages_;
    NavigationTable navigation_;
    MainWindowOptions options_;
    QSet<QString> disabledButtons_;  // buttons the program disabled, whatever the lock
    bool navigationLocked_ = false;
    bool exitConfirmed_ = false;
    // Set and taken on the user-interface thread, peeked also by a run's second core.
    std::atomic<bool> cancelRequested_{false};
    bool shownOnce_ = false;

    QToolBox* navigationBar_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    QPointer<QMdiSubWindow> child_;
    MarqueeLabel* marquee_ = nullptr;
    QLabel* datePane_ = nullptr;
    QLabel* clockPane_ = nullptr;
    QLabel* exercisePane_ = nullptr;
    QLabel* supplierPane_ = nullptr;
    QLabel* versionPane_ = nullptr;
    QTimer clockTimer_;
};

// The window caption: with the suite's "KARVO2009.EXE" in programDirectory (or else with
// `ownProgram`, when not empty), the suite's title with that file's modification date and time and
// the program version; else "FrmPrincipalXMLRV".
QString mainWindowCaption(const QString& programDirectory, const QString& ownProgram, const QString& version);

// Date and time formats of the workstation (Brazilian Portuguese): the short date "dd/MM/yyyy"
// and the long time without a time zone ("HH:mm:ss").
QString shortDateFormat();
QString longTimeFormat();

// The program's title, the caption of its default error report. It is deliberately not Qt's
// application display name: the window system appends that to every window and message-box
// caption ("Atenção — TCE/RV (XML)"), and the users must see the captions as written.
inline const QString kApplicationTitle = QStringLiteral("TCE/RV (XML)");

// The exit question, and what the user reads when no browser can show the capture page.
inline const QString kExitQuestion = QStringLiteral("Deseja Finalizar o Módulo Gerador XML?");
inline const QString kBrowserUnavailableMessage =
    QStringLiteral("Não foi possível abrir o navegador.\rAcesse o Módulo Captura pelo endereço:\r");

// The supplier's name in the status bar.
inline constexpr const char* kSupplierName = "Sistemas Contábeis Municipais";

}  // namespace lrf::app
