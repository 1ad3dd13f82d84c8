/*
 * Runs the program's start-up when the main window first appears: the exercise start-up sets the
 * previous-debt button and may end the program, then the exercise goes into the status bar and the
 * chart load runs under a wait window. run wraps steps so that an unexpected error is reported and
 * recorded as Stopped.
 */
#include "app/StartupSequence.h"

#include "app/MainWindow.h"
#include "app/Navigation.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"
#include "widgets/ReportedAction.h"
#include "widgets/WaitWindowObserver.h"

namespace lrf::app {

StartupSequence::StartupSequence(MainWindow& window, exercise::DataModule& dataModule,
                                 std::function<void()> quit, QObject* parent)
    : QObject(parent), window_(window), dataModule_(dataModule), quit_(std::move(quit)) {
    // Set at construction, so the capture button uses the settings' host from the start.
    window_.setCaptureHost(dataModule_.settings().courtHost());
    connect(&window_, &MainWindow::firstShown, this, &StartupSequence::run);
}

StartupSequence::Result StartupSequence::run() {
    // An error that stops the start-up is told as it reads.
    if (!widgets::runReported(window_, {}, [this] { result_ = steps(); }))
        result_ = Result::Stopped;
    return result_;
}

StartupSequence::Result StartupSequence::steps() {
    const exercise::ExerciseStartupResult exercise =
        exercise::ExerciseStartup(dataModule_, window_.messages()).run();
    // Enabled only when the previous exercise is not open, so its pension debt can be typed by
    // hand.
    window_.setNavigationEnabled(QString::fromLatin1(kPreviousDebtButton), !exercise.previousOpen);
    if (!exercise.ready()) {
        if (quit_)
            quit_();
        return Result::ProgramEnded;
    }
    window_.setExercise(exercise.exerciseYear);

    // The wait window lives until the load's closing message has been answered.
    widgets::WaitWindowObserver gauge(&window_);
    exercise::ChartLoad chartLoad(dataModule_, window_.messages(), gauge);
    chartReport_ = chartLoad.run();
    return Result::Completed;
}

}  // namespace lrf::app
