#include <QApplication>
#include <QScreen>

#include "app/GuiCommandLine.h"
#include "app/MainWindow.h"
#include "app/PackageInfoWindow.h"
#include "app/StartupSequence.h"
#include "app/WindowRegistration.h"
#include "config/Settings.h"
#include "data/DataModule.h"
#include "widgets/QtMessageSink.h"
#include "widgets/Translations.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    lrf::widgets::installPortugueseTranslations(app);
    const lrf::app::GuiCommandLine commandLine = lrf::app::parseGuiCommandLine(QApplication::arguments());

    if (commandLine.showPackageInfo) {
        lrf::app::PackageInfoWindow packages;
        packages.exec();
    }

    lrf::data::DataModule dataModule(commandLine.iniFile.isEmpty()
                                         ? lrf::config::Settings::besideProgram()
                                         : lrf::config::Settings(commandLine.iniFile));
    // The program's title (lrf::app::kApplicationTitle) captions its default error report only: as
    // Qt's display name it would be appended to every window and message-box caption.

    lrf::widgets::QtMessageSink messages;
    lrf::app::TFrmPrincipalXMLRV window(messages, lrf::app::programNavigation(dataModule));
    messages.setOwner(&window);
    // A database or the account model out of reach ends the program once the user has read why.
    lrf::app::StartupSequence startup(window, dataModule, [] { QCoreApplication::exit(1); });
    // Without a window manager (a bare X server) maximising does nothing: start at the screen's size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
