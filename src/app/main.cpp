#include <QScreen>
#include <optional>

#include "app/Application.h"
#include "app/GuiCommandLine.h"
#include "app/MainWindow.h"
#include "app/PackageInfoWindow.h"
#include "app/StartupSequence.h"
#include "app/TerminationClose.h"
#include "app/WindowRegistration.h"
#include "common/Error.h"
#include "common/ScopeExit.h"
#include "common/TerminationSignals.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"
#include "widgets/QtMessageSink.h"
#include "widgets/Translations.h"

int main(int argc, char* argv[]) {
    // No exception leaves the event loop: what a window did not foresee is told and the program goes on.
    lrf::app::Application app(argc, argv);
    lrf::widgets::installPortugueseTranslations(app);
    const lrf::app::GuiCommandLine commandLine = lrf::app::parseGuiCommandLine(QApplication::arguments());

    if (commandLine.showPackageInfo) {
        lrf::app::PackageInfoWindow packages;
        packages.exec();
    }

    std::optional<lrf::config::Settings> settings;
    try {
        settings = commandLine.iniFile.isEmpty() ? lrf::config::Settings::besideProgram()
                                                 : lrf::config::namedSettingsFile(commandLine.iniFile);
    } catch (const lrf::Error& error) {
        lrf::widgets::QtMessageSink().inform(QStringLiteral("Erro"), error.message(),
                                             lrf::MessageIcon::Error);
        return 1;
    }
    lrf::exercise::DataModule dataModule(*settings);
    // The program's title (lrf::app::kApplicationTitle) captions its default error report only: as
    // Qt's display name it would be appended to every window and message-box caption.

    lrf::widgets::QtMessageSink messages;
    lrf::app::MainWindow window(messages, lrf::app::programNavigation(dataModule));
    messages.setOwner(&window);
    app.setMessages(&messages);
    const lrf::ScopeExit messagesGone([&app] { app.setMessages(nullptr); });
    const lrf::app::TerminationClose termination(window, [](int status) { QCoreApplication::exit(status); });
    // A database or the account model out of reach ends the program once the user has read why.
    lrf::app::StartupSequence startup(window, dataModule, [] { QCoreApplication::exit(1); });
    // Without a window manager (a bare X server) maximising does nothing: start at the screen's size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    // A signal taken while the start-up's questions were up ended their loops before this one runs.
    if (const int signal = lrf::termination::receivedSignal())
        return lrf::termination::exitStatusFor(signal);
    return QApplication::exec();
}
