#include <QApplication>
#include <QScreen>

#include "app/ChildWindowRegistry.h"
#include "app/GuiCommandLine.h"
#include "app/MainWindow.h"
#include "app/PackageInfoWindow.h"
#include "app/QtMessageSink.h"
#include "app/StartupSequence.h"
#include "config/Settings.h"
#include "data/DataModule.h"
#include "generator/TFrmGeraXML.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const lrf::GuiCommandLine commandLine = lrf::parseGuiCommandLine(QApplication::arguments());

    if (commandLine.showPackageInfo) {
        lrf::PackageInfoWindow packages;
        packages.exec();
    }

    lrf::data::DataModule dataModule(commandLine.iniFile.isEmpty()
                                         ? lrf::config::Settings::besideProgram()
                                         : lrf::config::Settings(commandLine.iniFile));
    // The program's title (lrf::kApplicationTitle) captions its default error report only: as Qt's
    // display name it would be appended to every window and message-box caption.

    lrf::QtMessageSink messages;
    lrf::ChildWindowRegistry children = lrf::standardChildWindows();
    lrf::registerGeneratorWindow(children, dataModule);
    lrf::TFrmPrincipalXMLRV window(messages, std::move(children));
    messages.setOwner(&window);
    // A database or the account model out of reach ends the program once the user has read why.
    lrf::StartupSequence startup(window, dataModule, [] { QCoreApplication::exit(1); });
    // Without a window manager (a bare X server) maximising does nothing: start at the screen's size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
