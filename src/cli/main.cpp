#include <QApplication>
#include <QCoreApplication>
#include <memory>

#include "cli/Commands.h"

namespace {

QtMessageHandler defaultHandler = nullptr;

// Qt's own notes (a missing XDG_RUNTIME_DIR when a PDF is drawn, font fallbacks) mean nothing to
// the user of a command and would mix with its output; only Qt's critical errors are shown.
void qtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
    defaultHandler = qInstallMessageHandler(qtMessages);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    std::unique_ptr<QCoreApplication> app;
    if (lrf::cli::needsGraphics(arguments)) {
        // Drawing a report or a chart needs fonts, not a screen: the command runs the same without one.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return lrf::cli::runCommand(QCoreApplication::arguments().mid(1));
}
