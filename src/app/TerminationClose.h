#pragma once

#include <QObject>
#include <functional>

namespace lrf::widgets {
class WindowHost;
}  // namespace lrf::widgets

namespace lrf::app {

// SIGTERM (a logout, a service stop) and SIGINT close the desktop program. Takes both signals
// for the program; when one arrives, a run in progress is cancelled as a confirmed cancel
// cancels it (no file is written) and quit is called with the signal's exit status (the
// program's event loops then end, an open question closing unanswered, that is No).
class TerminationClose : public QObject {
    Q_OBJECT
public:
    TerminationClose(widgets::WindowHost& host, std::function<void(int status)> quit,
                     QObject* parent = nullptr);
};

}  // namespace lrf::app
