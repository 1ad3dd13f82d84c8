#include <QApplication>

#include "app/ChildWindowRegistry.h"
#include "app/GuiCommandLine.h"
#include "app/MainWindow.h"
#include "app/PackageInfoWindow.h"
#include "app/QtMessageSink.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const lrf::GuiCommandLine commandLine = lrf::parseGuiCommandLine(QApplication::arguments());

    if (commandLine.showPackageInfo) {
        lrf::PackageInfoWindow packages;
        packages.exec();
    }

    // The data module comes here, reading commandLine.iniFile (or Vorn.ini beside the program).
    QApplication::setApplicationDisplayName(QStringLiteral("TCE/RV (XML)"));

    lrf::QtMessageSink messages;
    lrf::TFrmPrincipalXMLRV window(messages, lrf::standardChildWindows());
    messages.setOwner(&window);
    window.showMaximized();
    return QApplication::exec();
}
