// Takes a picture of the screen halfway through a generation run, to see that the generator window
// repaints while the run goes on. Not a test: run it on a virtual screen, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" generator_window_snapshot /tmp/run.png
// It builds a sample installation in a temporary folder, opens the generator from the main window,
// starts a run for the first entity and, at the keep-alive after half of the contas, runs
// ImageMagick's `import -window root` (the whole X screen, as the user would see it).
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "cli/SampleInstallation.h"
#include "common/Error.h"
#include "common/Messages.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"
#include "generator/ui/GeneratorWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: generator_window_snapshot PICTURE.png [ROW]\n");
        return 2;
    }
    const QString picture = QString::fromLocal8Bit(argv[1]);
    try {
        QTemporaryDir temp;
        const lrf::cli::SampleInstallation installation =
            lrf::cli::createSampleInstallation({temp.filePath(QStringLiteral("vorn")), 2009});
        lrf::exercise::DataModule dataModule{lrf::config::Settings(installation.iniFile)};
        dataModule.openCurrent();
        dataModule.openPrevious();

        lrf::RecordingMessageSink messages;  // no modal boxes in the way of the picture
        lrf::app::MainWindow mainWindow(messages, lrf::app::programNavigation(dataModule));
        mainWindow.showMaximized();
        QApplication::processEvents();
        auto* generator = qobject_cast<lrf::generator::ui::GeneratorWindow*>(
            mainWindow.openChildWindow(QStringLiteral("btngerador")));
        if (!generator)
            throw lrf::Error(QStringLiteral("the generator window did not open"));
        const QString out = temp.filePath(QStringLiteral("Saida"));
        QDir().mkpath(out);
        generator->setFolderChooser([out](QWidget*, const QString&, const QString&) { return out; });
        generator->findChild<QAbstractButton*>(QStringLiteral("EdtLocalButton"))->click();
        generator->findChild<QComboBox*>(QStringLiteral("cbent"))->setCurrentIndex(1);
        generator->findChild<QComboBox*>(QStringLiteral("CbMes"))->setCurrentIndex(2);
        QApplication::processEvents();

        const int row = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 250;
        QAbstractItemModel* log = generator->findChild<QTreeWidget*>(QStringLiteral("lstArqs"))->model();
        bool taken = false;
        QObject::connect(log, &QAbstractItemModel::rowsInserted, generator, [&] {
            if (taken || log->rowCount() < row)
                return;
            taken = true;
            // Two keep-alives later: whatever the run has painted by itself is on the screen.
            QTimer::singleShot(0, generator, [&] {
                QTimer::singleShot(0, generator, [&] {
                    QProcess::execute(QStringLiteral("import"),
                                      {QStringLiteral("-window"), QStringLiteral("root"), picture});
                    std::printf("picture taken at %d logged contas\n", int(log->rowCount()));
                });
            });
        });
        generator->findChild<QAbstractButton*>(QStringLiteral("btngerar"))->click();
        for (const QString& text : messages.texts())
            std::printf("message: %s\n", qPrintable(text));
        delete generator;
        return taken ? 0 : 1;
    } catch (const lrf::Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
