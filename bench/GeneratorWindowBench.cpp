// The generator window's run beside the command line's, on one installation:
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_generator_window --ini DIR/Vorn.ini [--entity N] [--bimester B]
//
// Runs "Gerar XML" in the window (offscreen) while a 1 ms timer measures the longest time the
// window's event loop did not take its events, then the same run as `lrf generate` makes it
// (same data module code, no window), and prints both times, their ratio and the longest gap.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "common/Messages.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"
#include "exercise/EntityEntries.h"
#include "exercise/ExerciseStartup.h"
#include "generator/Generation.h"
#include "generator/ui/GeneratorWindow.h"
#include "widgets/WaitWindow.h"
#include "widgets/WindowHost.h"

using namespace lrf;

namespace {

// A frame with nothing around the window: messages recorded, the cancel flag kept here.
class BenchHost : public widgets::WindowHost {
public:
    MessageSink& messages() override { return messages_; }
    void reportError(const QString& text, const QString& detail) override {
        QTextStream(stderr) << "ERRO: " << text << (detail.isEmpty() ? QString() : ": " + detail) << '\n';
    }
    std::unique_ptr<widgets::WaitWindow> showWaitWindow() override {
        return std::make_unique<widgets::WaitWindow>();
    }
    void lockNavigation() override { locked_ = true; }
    void unlockNavigation() override { locked_ = false; }
    bool isNavigationLocked() const override { return locked_; }
    void requestCancel() override { cancel_ = true; }
    bool takeCancelRequest() override { return cancel_.exchange(false); }
    bool isCancelRequested() const override { return cancel_; }
    void showStatusMessage(const QString&) override {}
    void endProgram() override { std::exit(1); }

private:
    RecordingMessageSink messages_;
    bool locked_ = false;
    std::atomic<bool> cancel_{false};
};

class QuietObserver : public generator::GenerationObserver {
public:
    void setProgress(int, int, int) override {}
    void setStatus(int, const QString&) override {}
    void addLogRow(const QStringList&) override {}
    void keepAlive() override {}
    bool takeCancelRequest() override { return false; }
};

QString option(const QStringList& arguments, const QString& name, const QString& fallback) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString ini = option(arguments, QStringLiteral("--ini"), QString());
    if (ini.isEmpty()) {
        QTextStream(stderr) << "uso: bench_generator_window --ini ARQUIVO [--entity N] [--bimester B]\n";
        return 2;
    }
    const int entity = option(arguments, QStringLiteral("--entity"), QStringLiteral("0")).toInt();
    const int bimester = option(arguments, QStringLiteral("--bimester"), QStringLiteral("6")).toInt();
    QTemporaryDir output;
    const QString folder = output.path() + QLatin1Char('/');

    exercise::DataModule dataModule{config::Settings(ini)};
    RecordingMessageSink startupMessages;
    if (!exercise::ExerciseStartup(dataModule, startupMessages).run().ready()) {
        QTextStream(stderr) << "exercício não pôde ser aberto\n";
        return 1;
    }

    // One run before the measured ones, so that both find the database in the engine's cache.
    {
        QuietObserver observer;
        RecordingMessageSink messages;
        generator::generate(dataModule, observer, messages, {entity, bimester, folder});
    }

    BenchHost host;
    generator::ui::GeneratorWindow window(host, dataModule);
    window.setFolderChooser([&folder](QWidget*, const QString&, const QString&) { return folder; });
    window.findChild<QToolButton*>(QStringLiteral("EdtLocalButton"))->click();
    for (int index = 0; index < window.findChild<QComboBox*>(QStringLiteral("cbent"))->count(); ++index)
        if (exercise::entityCodeOfEntry(
                window.findChild<QComboBox*>(QStringLiteral("cbent"))->itemText(index)) == entity)
            window.findChild<QComboBox*>(QStringLiteral("cbent"))->setCurrentIndex(index);
    window.findChild<QComboBox*>(QStringLiteral("CbMes"))->setCurrentIndex(bimester - 1);
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();

    // The longest time between two ticks of a 1 ms timer while the run goes on.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    QElapsedTimer windowRun;
    QTimer::singleShot(0, [&] {
        sinceTick.start();
        ticker.start(1);
        windowRun.start();
        window.startRun();
        ticker.stop();
        QApplication::quit();
    });
    application.exec();
    const double windowSeconds = double(windowRun.nsecsElapsed()) / 1e9;
    const bool written = QFileInfo::exists(folder + QStringLiteral("lrfcapturacontas.xml"));

    QuietObserver observer;
    RecordingMessageSink messages;
    QElapsedTimer lineRun;
    lineRun.start();
    generator::generate(dataModule, observer, messages, {entity, bimester, folder});
    const double lineSeconds = double(lineRun.nsecsElapsed()) / 1e9;

    QTextStream(stdout) << "janela: " << QString::number(windowSeconds, 'f', 3) << " s (arquivo "
                        << (written ? "gravado" : "NÃO gravado") << ")\n"
                        << "linha de comando: " << QString::number(lineSeconds, 'f', 3) << " s\n"
                        << "janela / linha de comando: "
                        << QString::number(windowSeconds / lineSeconds, 'f', 2) << '\n'
                        << "maior intervalo sem eventos na janela: " << longestGap << " ms\n";
    return written ? 0 : 1;
}
