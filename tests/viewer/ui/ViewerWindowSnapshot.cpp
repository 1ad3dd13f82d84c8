// Takes pictures of the viewer window as a user sees it. Not a test: run it on a virtual screen,
// e.g.
//   xvfb-run -a -s "-screen 0 1366x768x24" viewer_window_snapshot /tmp/viewer [TIPO]
// It builds a sample installation in a temporary folder, generates its document from the
// generator window, opens "Dados XML", loads the document and chooses the tipo of the running
// index TIPO (default 0). It writes PREFIX-grid.png (the tipo in the grid), PREFIX-menu.png (the
// cascading menu opened down to the first tipo) and PREFIX-preview.png (the print preview), each
// with ImageMagick's `import -window root` (the whole X screen).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "cli/SampleInstallation.h"
#include "common/Error.h"
#include "common/Messages.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"
#include "generator/ui/GeneratorWindow.h"
#include "viewer/ui/ViewerWindow.h"

namespace {

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void takePicture(const QString& path) {
    settle();
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    std::printf("picture: %s\n", qPrintable(path));
}

void pressKey(int key) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(popup, &press);
    }
    settle();
}

QAbstractButton* button(QWidget* window, const char* name) {
    auto* found = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!found)
        throw lrf::Error(QStringLiteral("no button %1").arg(QString::fromLatin1(name)));
    return found;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewer_window_snapshot PREFIX [TIPO]\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    const int tipo = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    try {
        QTemporaryDir temp;
        const lrf::cli::SampleInstallation installation =
            lrf::cli::createSampleInstallation({temp.filePath(QStringLiteral("vorn")), 2009});
        lrf::exercise::DataModule dataModule{lrf::config::Settings(installation.iniFile)};
        dataModule.openCurrent();
        dataModule.openPrevious();

        lrf::RecordingMessageSink messages;  // no modal boxes in the way of the pictures
        lrf::app::MainWindow mainWindow(messages, lrf::app::programNavigation(dataModule));
        // As the program starts: at the screen's size, also on a screen without a window manager.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            mainWindow.setGeometry(screen->availableGeometry());
        mainWindow.showMaximized();
        settle();

        const QString out = temp.filePath(QStringLiteral("Saida"));
        QDir().mkpath(out);
        auto* generator = qobject_cast<lrf::generator::ui::GeneratorWindow*>(
            mainWindow.openChildWindow(QStringLiteral("btngerador")));
        if (!generator)
            throw lrf::Error(QStringLiteral("the generator window did not open"));
        generator->setFolderChooser([out](QWidget*, const QString&, const QString&) { return out; });
        button(generator, "EdtLocalButton")->click();
        generator->findChild<QComboBox*>(QStringLiteral("cbent"))->setCurrentIndex(1);
        generator->findChild<QComboBox*>(QStringLiteral("CbMes"))->setCurrentIndex(1);
        button(generator, "btngerar")->click();

        auto* viewer = qobject_cast<lrf::viewer::ui::ViewerWindow*>(
            mainWindow.openChildWindow(QStringLiteral("Btndados")));
        if (!viewer)
            throw lrf::Error(QStringLiteral("the viewer window did not open"));
        viewer->setFolderChooser([out](QWidget*, const QString&, const QString&) { return out; });
        button(viewer, "EdtLocalButton")->click();
        button(viewer, "btnCarregar")->click();
        viewer->showTipo(tipo);
        takePicture(prefix + QStringLiteral("-grid.png"));

        auto* menuButton = viewer->findChild<QToolButton*>(QStringLiteral("btnMenu"));
        QTimer::singleShot(300, viewer, [&] {
            pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Right);
            pressKey(Qt::Key_Right);
            QTimer::singleShot(300, viewer, [&] {
                takePicture(prefix + QStringLiteral("-menu.png"));
                while (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
        });
        menuButton->showMenu();

        viewer->setReportPreview([&](QWidget* parent, const lrf::viewer::ReportContent& content) {
            QTimer::singleShot(800, viewer, [&] {
                takePicture(prefix + QStringLiteral("-preview.png"));
                if (QWidget* preview = QApplication::activeModalWidget())
                    preview->close();
            });
            lrf::viewer::ui::showReportPreview(parent, content);
        });
        button(viewer, "btnImprimir")->click();

        for (const QString& text : messages.texts())
            std::printf("message: %s\n", qPrintable(text));
        delete viewer;
        return 0;
    } catch (const lrf::Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
