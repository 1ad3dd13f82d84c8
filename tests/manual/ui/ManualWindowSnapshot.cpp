// Takes pictures of the health and guarantees windows with a few typed values, to see their grids,
// selectors, colours and buttons as the user does. Not a test: run it on a virtual screen, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" manual_window_snapshot /tmp/pictures
// It builds a sample installation in a temporary folder, opens each window from the main window,
// types into the grid while editing, and grabs the whole screen: DIR/health.png and
// DIR/guarantees.png.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "cli/SampleInstallation.h"
#include "common/Error.h"
#include "common/Messages.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"

namespace {

struct Typed {
    int row;
    int column;
    const char* text;
};

void picture(lrf::app::MainWindow& mainWindow, const char* button, int entity, int month,
             std::initializer_list<Typed> typed, const QString& file) {
    QWidget* window = mainWindow.openChildWindow(QString::fromLatin1(button));
    if (!window)
        throw lrf::Error(QStringLiteral("the window of %1 did not open").arg(QString::fromLatin1(button)));
    window->findChild<QComboBox*>(QStringLiteral("CbEnt"))->setCurrentIndex(entity);
    if (auto* months = window->findChild<QComboBox*>(QStringLiteral("CbMes")))
        months->setCurrentIndex(month);
    window->findChild<QAbstractButton*>(QStringLiteral("BtnAltera"))->click();
    auto* grid = window->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    for (const Typed& t : typed)
        grid->model()->setData(grid->model()->index(t.row, t.column), QString::fromUtf8(t.text),
                               Qt::EditRole);
    grid->setCurrentIndex(grid->model()->index(1, typed.begin()->column));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(file))
        throw lrf::Error(QStringLiteral("could not write %1").arg(file));
    std::printf("picture: %s\n", qPrintable(file));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: manual_window_snapshot DIR\n");
        return 2;
    }
    const QDir pictures(QString::fromLocal8Bit(argv[1]));
    try {
        QTemporaryDir temp;
        const lrf::cli::SampleInstallation installation =
            lrf::cli::createSampleInstallation({temp.filePath(QStringLiteral("vorn")), 2009});
        lrf::exercise::DataModule dataModule{lrf::config::Settings(installation.iniFile)};
        dataModule.openCurrent();

        lrf::RecordingMessageSink messages;  // no modal boxes in the way of the pictures
        lrf::app::MainWindow mainWindow(messages, lrf::app::programNavigation(dataModule));
        // As the program starts: at the screen's size (a bare X server has no window manager
        // to maximise it).
        mainWindow.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        mainWindow.showMaximized();
        QApplication::processEvents();
        picture(mainWindow, "BTNSAUDE", 2, 1, {{0, 4, "12.500,00"}, {0, 6, "3.120,45"}, {1, 5, "800"}},
                pictures.filePath(QStringLiteral("health.png")));
        picture(mainWindow, "BtnGarantia", 0, 0, {{0, 3, "1.000,00"}, {3, 5, "-250,5"}, {4, 8, "75000"}},
                pictures.filePath(QStringLiteral("guarantees.png")));
        for (const QString& text : messages.texts())
            std::printf("message: %s\n", qPrintable(text));
        return 0;
    } catch (const lrf::Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
