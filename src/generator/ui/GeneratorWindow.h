#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "widgets/FolderChoice.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::widgets {
class WindowHost;
}  // namespace lrf::widgets

namespace lrf::generator::ui {

using widgets::FolderChooser;

// The generator window: entity, bimester and output folder, "Gerar XML", and the feedback of the
// run (four progress bars, four status lines, the log of contas written). While a run is in
// progress it locks the main window's navigation, turns "Fechar" into "Cancelar", and refuses to
// close or to start a second run.
class GeneratorWindow : public QWidget {
    Q_OBJECT
public:
    // Fills the entity list from the current exercise (throws lrf::Error or a database error when
    // it cannot be read). Messages, the navigation lock and the cancel flag come from the host.
    GeneratorWindow(widgets::WindowHost& host, exercise::DataModule& dataModule, QWidget* parent = nullptr);
    ~GeneratorWindow() override;

    // The folder dialog behind the button of the folder field (tests put their own here).
    void setFolderChooser(FolderChooser chooser);
    // Receives every statement the figure blocks send during a run.
    void setStatementRecorder(std::function<void(const QString&)> recorder);
    // How often a run lets the window take its events: twenty times a second by default; zero
    // takes them at every step of the walk (tests see each step where it happens).
    void setFrameInterval(std::chrono::milliseconds interval);

    // "Gerar XML". A click that arrives while a cancelled run is still winding down starts the new
    // run once that one has returned.
    void startRun();
    // "Fechar" closes the window; "Cancelar" asks and, on Yes, cancels the run.
    void closeOrCancel();
    // The button of the folder field.
    void chooseOutputFolder();

    // True from the start of a run until it has returned (a confirmed cancel does not end it).
    bool isRunning() const { return running_; }
    // The folder the run writes to, as the dialog returned it (on Windows the field shows it in
    // upper case; where file names are case-sensitive it shows it as chosen).
    const QString& outputFolder() const { return outputFolder_; }

    // The window's initial folder: "C:\" on Windows, the user's home directory elsewhere.
    static QString initialOutputFolder();

signals:
    // After every "Gerar XML" procedure, refused, completed, cancelled or failed.
    void runReturned();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Observer;
    friend class Observer;

    void buildControls();
    void fillEntities();
    void setOutputFolder(const QString& folder);
    void lockControls();
    void restoreControls();
    bool isLocked() const;
    void afterRunReturned();

    widgets::WindowHost& host_;
    exercise::DataModule& dataModule_;
    std::unique_ptr<Observer> observer_;
    FolderChooser folderChooser_;
    std::function<void(const QString&)> statementRecorder_;
    QString outputFolder_;
    bool running_ = false;
    // Requests that arrived while a cancelled run was still returning.
    bool runRequested_ = false;
    bool closeRequested_ = false;

    QComboBox* entityCombo_ = nullptr;
    QComboBox* bimesterCombo_ = nullptr;
    QLineEdit* folderField_ = nullptr;
    QToolButton* folderButton_ = nullptr;
    QPushButton* generateButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QList<QProgressBar*> progressBars_;
    QList<QLabel*> statusLines_;
    QTreeWidget* logList_ = nullptr;
};

}  // namespace lrf::generator::ui
