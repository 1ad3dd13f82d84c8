// Pictures of every window of the desktop program as a user meets them, at the screen's size. Not a
// test: run it on a virtual screen of the size to look at, e.g.
//   xvfb-run -a -s "-screen 0 1024x600x24" desktop_tour_snapshot /tmp/shots 1024x600
// It builds a sample installation in a temporary folder (settings too), loads the court chart,
// generates the first entity's document from the generator window and then opens every window of
// the navigation bar, each picture taken with QWidget::grab() into OUTDIR/SIZE-NAME.png. The
// lookups, the viewer's menu and the save question are separate windows: each is grabbed on its own.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "classify/ui/CategoryLookupDialog.h"
#include "classify/ui/ChartLookupDialog.h"
#include "classify/ui/ClassificationFrame.h"
#include "cli/SampleInstallation.h"
#include "common/Error.h"
#include "common/Messages.h"
#include "common/RunObserver.h"
#include "config/Settings.h"
#include "exercise/ChartLoad.h"
#include "exercise/DataModule.h"
#include "generator/ui/GeneratorWindow.h"
#include "viewer/ui/ViewerWindow.h"
#include "widgets/QtMessageSink.h"

namespace {

QString outFolder;
QString sizeName;

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void save(QWidget* widget, const QString& name) {
    settle();
    const QString path =
        QDir(outFolder).filePath(sizeName + QLatin1Char('-') + name + QStringLiteral(".png"));
    if (!widget->grab().save(path))
        throw lrf::Error(QStringLiteral("cannot write %1").arg(path));
    std::printf("picture: %s\n", qPrintable(path));
}

QAbstractButton* button(QWidget* window, const char* name) {
    auto* found = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!found)
        throw lrf::Error(QStringLiteral("no button %1").arg(QString::fromLatin1(name)));
    return found;
}

QWidget* open(lrf::app::MainWindow& mainWindow, const char* buttonName) {
    QWidget* window = mainWindow.openChildWindow(QString::fromLatin1(buttonName));
    if (!window)
        throw lrf::Error(
            QStringLiteral("the window of %1 did not open").arg(QString::fromLatin1(buttonName)));
    settle();
    return window;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: desktop_tour_snapshot OUTDIR SIZE\n");
        return 2;
    }
    outFolder = QString::fromLocal8Bit(argv[1]);
    sizeName = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outFolder);
    try {
        QTemporaryDir temp;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           temp.filePath(QStringLiteral("settings")));
        const lrf::cli::SampleInstallation installation =
            lrf::cli::createSampleInstallation({temp.filePath(QStringLiteral("vorn")), 2009});
        lrf::exercise::DataModule dataModule{lrf::config::Settings(installation.iniFile)};
        dataModule.openCurrent();
        dataModule.openPrevious();
        lrf::RecordingMessageSink messages;  // no modal boxes in the way of the pictures
        messages.scriptedAnswers = {lrf::Answer::Yes};
        lrf::SilentObserver observer;
        lrf::exercise::ChartLoad(dataModule, messages, observer).run();

        lrf::app::MainWindow mainWindow(messages, lrf::app::programNavigation(dataModule));
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            mainWindow.setGeometry(screen->availableGeometry());
        mainWindow.showMaximized();
        mainWindow.setExercise(QStringLiteral("2009"));
        settle();
        save(&mainWindow, QStringLiteral("main"));

        // The generator's run, then the viewer on its document.
        const QString out = temp.filePath(QStringLiteral("Saida"));
        QDir().mkpath(out);
        auto* generator = qobject_cast<lrf::generator::ui::GeneratorWindow*>(open(mainWindow, "btngerador"));
        generator->setFolderChooser([out](QWidget*, const QString&, const QString&) { return out; });
        button(generator, "EdtLocalButton")->click();
        generator->findChild<QComboBox*>(QStringLiteral("CbMes"))->setCurrentIndex(1);
        button(generator, "btngerar")->click();
        save(&mainWindow, QStringLiteral("generator"));
        for (const lrf::Message& message : messages.shown)
            std::printf("message: %s | %s\n", qPrintable(message.text.left(60)), qPrintable(message.detail));

        auto* viewer = qobject_cast<lrf::viewer::ui::ViewerWindow*>(open(mainWindow, "Btndados"));
        save(&mainWindow, QStringLiteral("viewer-opened"));
        button(viewer, "btnCarregar")->click();
        settle();
        if (QWidget* popup = QApplication::activePopupWidget())
            save(popup, QStringLiteral("viewer-menu"));
        save(&mainWindow, QStringLiteral("viewer-loaded"));
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        viewer->showTipo(argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 3);
        save(&mainWindow, QStringLiteral("viewer-tipo"));

        // The classification windows, the court columns scrolled into view beside the frozen key.
        const struct {
            const char* button;
            const char* name;
        } classification[] = {{"btnReceita", "receita"},
                              {"BtnDespesa", "despesa"},
                              {"btnrestos", "restos-anteriores"},
                              {"btnrestosatual", "restos-atual"}};
        for (const auto& window : classification) {
            auto* frame =
                qobject_cast<lrf::classify::ui::ClassificationFrame*>(open(mainWindow, window.button));
            save(&mainWindow, QString::fromLatin1(window.name));
            QTableView* grid = frame->grid();
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            button(frame, "BtnAltera")->click();
            save(&mainWindow, QString::fromLatin1(window.name) + QStringLiteral("-editando"));
            frame->cancelEdit();
        }
        lrf::widgets::QtMessageSink boxes(&mainWindow);
        {
            lrf::classify::ui::ChartLookupDialog lookup(dataModule.connection(), boxes, &mainWindow);
            lookup.show();
            save(&lookup, QStringLiteral("pesquisa-plano"));
        }
        {
            lrf::classify::ui::CategoryLookupDialog lookup(dataModule.connection(), boxes, &mainWindow);
            lookup.openAt(QStringLiteral("3.1.90.11.00"));
            lookup.show();
            save(&lookup, QStringLiteral("pesquisa-categoria"));
        }

        // The manual-entry windows.
        mainWindow.setNavigationEnabled(QStringLiteral("btndivida"), true);
        for (const char* name :
             {"BtnGarantia", "btnderivadas", "btnobrig", "BTNRCL", "BTNAPORTES", "btndivida", "BTNSAUDE"}) {
            open(mainWindow, name);
            save(&mainWindow, QString::fromLatin1(name).toLower());
        }

        // The question of a grid left in edit, as the box shows it.
        QTimer::singleShot(200, &mainWindow, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                save(box, QStringLiteral("pergunta-salvar"));
                box->reject();
            }
        });
        boxes.show({QStringLiteral("Atenção"), QStringLiteral("Deseja salvar as alterações?"),
                    lrf::MessageIcon::Question, lrf::MessageButtons::YesNoCancel, lrf::Answer::Cancel});
        mainWindow.closeChildWindow();
        std::printf("document: %s\n", qPrintable(QDir(out).filePath(QStringLiteral("lrfcapturacontas.xml"))));
        QDir(out).removeRecursively();
        return 0;
    } catch (const lrf::Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
