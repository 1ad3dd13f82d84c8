#pragma once

#include <QString>
#include <memory>

namespace lrf {
class MessageSink;
}  // namespace lrf

namespace lrf::widgets {

class WaitWindow;

// What a child window may ask of the frame that holds it: messages, the default error report, a
// wait window, the navigation lock around a long operation, the cancel flag of a generation run
// and a line in the status bar. Child windows know this and nothing else of the main window.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    virtual MessageSink& messages() = 0;
    // The program's default error report: its title as caption, the error icon; the detail, if
    // any, says what caused the failure the text sums up.
    virtual void reportError(const QString& text, const QString& detail = {}) = 0;
    // A wait window over the frame, shown at once; it disappears with the pointer.
    virtual std::unique_ptr<WaitWindow> showWaitWindow() = 0;

    // Disables every navigation button while an operation must not be interrupted; unlocking gives
    // each button back the state it had (a button the start-up left disabled stays disabled).
    virtual void lockNavigation() = 0;
    virtual void unlockNavigation() = 0;
    virtual bool isNavigationLocked() const = 0;

    // Cancel flag of a generation run: set when the user confirms a cancel, read and cleared by
    // the run's cancel checks. The peek leaves it set and is safe from any thread (the run's second
    // core reads it while the run's thread waits).
    virtual void requestCancel() = 0;
    virtual bool takeCancelRequest() = 0;
    virtual bool isCancelRequested() const = 0;

    // A short note in the status bar (why a close was refused, what to do next).
    virtual void showStatusMessage(const QString& text) = 0;

    // Ends the program at once, without further questions: a deadlock has been rolled back and the
    // user told that the program ends (its connection cannot be trusted any more).
    virtual void endProgram() = 0;
};

}  // namespace lrf::widgets
