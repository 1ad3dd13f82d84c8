#include <QScreen>
#include <cstdio>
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

namespace {

int print(const lrf::app::TerminalAnswer& answer) {
    std::fputs(answer.text.toLocal8Bit().constData(), answer.exitStatus == 0 ? stdout : stderr);
    return answer.exitStatus;
}

// Help and version need no screen: they are answered before the desktop's application object,
// which needs one, exists. Anything else (a refused argument too: Qt's own options such as
// -platform are known only to that object) waits for it.
std::optional<int> answerWithoutScreen(int argc, char* argv[]) {
    QCoreApplication terminal(argc, argv);
    lrf::widgets::installPortugueseTranslations(terminal);
    const auto answer = lrf::app::parseGuiCommandLine(QCoreApplication::arguments()).answer;
    if (answer && answer->exitStatus == 0)
        return print(*answer);
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = answerWithoutScreen(argc, argv))
        return *status;
    // No exception leaves the event loop: what a window did not foresee is told and the program goes on.
    lrf::app::Application app(argc, argv);
    lrf::widgets::installPortugueseTranslations(app);
    const lrf::app::GuiCommandLine commandLine = lrf::app::parseGuiCommandLine(QApplication::arguments());
    if (commandLine.answer)
        return print(*commandLine.answer);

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
    // Connected after the start-up, so it runs when the start-up (its questions answered) is over.
    if (commandLine.quitAfterStartup)
        QObject::connect(&window, &lrf::app::MainWindow::firstShown, &app, [&startup] {
            QCoreApplication::exit(startup.result() == lrf::app::StartupSequence::Result::Completed ? 0 : 1);
        });
    // Without a window manager (a bare X server) maximising does nothing: start at the screen's size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    // A signal taken while the start-up's questions were up ended their loops before this one runs.
    if (const int signal = lrf::termination::receivedSignal())
        return lrf::termination::exitStatusFor(signal);
    return QApplication::exec();
}
