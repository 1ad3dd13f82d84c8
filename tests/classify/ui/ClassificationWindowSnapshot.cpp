// Takes pictures of the revenue and expense classification windows after an automatic
// classification, to see the grey (still to be given) and red (not accepted) cells as a user
// would. Not a test: run it on a virtual screen, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" classification_window_snapshot /tmp/receita.png /tmp/despesa.png
// It builds a sample installation in a temporary folder, loads the court chart, opens each window
// from the main window, runs "C&lassif. Automático", selects a row and grabs the main window.
#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "classify/ui/ClassificationFrame.h"
#include "cli/SampleInstallation.h"
#include "common/Error.h"
#include "common/Messages.h"
#include "common/RunObserver.h"
#include "config/Settings.h"
#include "exercise/ChartLoad.h"
#include "exercise/DataModule.h"
#include "widgets/DatasetTableModel.h"

namespace {

void snapshot(lrf::app::MainWindow& mainWindow, lrf::RecordingMessageSink& messages, const QString& button,
              const QString& picture) {
    auto* window = qobject_cast<lrf::classify::ui::ClassificationFrame*>(mainWindow.openChildWindow(button));
    if (!window)
        throw lrf::Error(QStringLiteral("the window of %1 did not open").arg(button));
    QApplication::processEvents();
    messages.scriptedAnswers = {lrf::Answer::Yes};  // classify the fichas already classified again
    window->findChild<QAbstractButton*>(QStringLiteral("btnclass"))->click();
    QApplication::processEvents();
    window->grid()->setCurrentIndex(window->model().index(2, 1));
    window->grid()->scrollToBottom();
    QApplication::processEvents();
    if (!mainWindow.grab().save(picture))
        throw lrf::Error(QStringLiteral("cannot write %1").arg(picture));
    std::printf("%s: %d rows\n", qPrintable(picture), window->model().rowCount());
    delete window;
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: classification_window_snapshot REVENUE.png EXPENSE.png\n");
        return 2;
    }
    try {
        QTemporaryDir temp;
        const lrf::cli::SampleInstallation installation =
            lrf::cli::createSampleInstallation({temp.filePath(QStringLiteral("vorn")), 2009});
        lrf::exercise::DataModule dataModule{lrf::config::Settings(installation.iniFile)};
        dataModule.openCurrent();
        lrf::RecordingMessageSink messages;             // no modal boxes in the way of the picture
        messages.scriptedAnswers = {lrf::Answer::Yes};  // load the court chart
        lrf::SilentObserver observer;
        lrf::exercise::ChartLoad(dataModule, messages, observer).run();

        lrf::app::MainWindow mainWindow(messages, lrf::app::programNavigation(dataModule));
        mainWindow.resize(1280, 800);
        mainWindow.show();
        QApplication::processEvents();
        snapshot(mainWindow, messages, QStringLiteral("btnReceita"), QString::fromLocal8Bit(argv[1]));
        snapshot(mainWindow, messages, QStringLiteral("BtnDespesa"), QString::fromLocal8Bit(argv[2]));
        for (const QString& text : messages.texts())
            std::printf("message: %s\n", qPrintable(text));
        return 0;
    } catch (const lrf::Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
