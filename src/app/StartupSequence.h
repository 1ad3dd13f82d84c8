#pragma once

#include <QObject>
#include <functional>

#include "exercise/ChartLoad.h"
#include "exercise/ExerciseStartup.h"

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::app {

class MainWindow;

// What the main window does when it first appears: the exercise's start-up rules (the current
// database and the account model are needed, the previous exercise is optional: without it
// `btndivida` is enabled for typing its pension debt by hand), the exercise in the status bar,
// and the court's chart of accounts brought up to date.
class StartupSequence : public QObject {
    Q_OBJECT
public:
    enum class Result {
        NotRun,
        Completed,     // every step ran
        ProgramEnded,  // a fatal message was shown and the quit action called
        Stopped,       // an unexpected error was reported; the program goes on without the rest
    };

    // Runs at the window's firstShown(). quit ends the program (QCoreApplication::exit in the
    // desktop; tests record the call). The capture page's host comes from the settings.
    StartupSequence(MainWindow& window, exercise::DataModule& dataModule, std::function<void()> quit,
                    QObject* parent = nullptr);

    Result run();
    Result result() const { return result_; }
    // The chart load's report (meaningful when the sequence got that far).
    const exercise::ChartLoadReport& chartReport() const { return chartReport_; }

private:
    Result steps();

    MainWindow& window_;
    exercise::DataModule& dataModule_;
    std::function<void()> quit_;
    Result result_ = Result::NotRun;
    exercise::ChartLoadReport chartReport_;
};

}  // namespace lrf::app
