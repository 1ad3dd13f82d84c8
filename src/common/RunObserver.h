#pragma once

#include <QString>
#include <QStringList>

#include "common/Error.h"

namespace lrf {

// Raised by a cancel check when the user has asked a long operation to stop.
class Cancelled : public Error {
public:
    Cancelled() : Error(QStringLiteral("Operação cancelada")) {}
};

// What a long operation (generation, chart load, automatic classification, saves) reports
// while it works, and where it asks whether the user wants it to stop. The desktop pumps
// window events in keepAlive() and reads the main window's cancel flag; the command line
// draws a progress line and cancels on Ctrl-C; tests script it.
class RunObserver {
public:
    virtual ~RunObserver() = default;

    // level 0 is the outermost (cadastros of a generation run, the gauge of a chart load).
    virtual void setProgress(int level, int value, int maximum) = 0;
    virtual void setStatus(int level, const QString& text) = 0;
    virtual void addLogRow(const QStringList& columns) = 0;
    // Let the user interface repaint and take clicks.
    virtual void keepAlive() = 0;
    // The cancel flag: reads it and clears it in one step; true when a cancel was requested.
    virtual bool takeCancelRequest() = 0;

    // Cancel check: if the user asked to stop, the flag is cleared and the operation ends.
    void cancelCheck() {
        if (takeCancelRequest())
            throw Cancelled();
    }
};

// An observer for work nobody watches.
class SilentObserver : public RunObserver {
public:
    void setProgress(int, int, int) override {}
    void setStatus(int, const QString&) override {}
    void addLogRow(const QStringList&) override {}
    void keepAlive() override {}
    bool takeCancelRequest() override { return false; }
};

}  // namespace lrf
