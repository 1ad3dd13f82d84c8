#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace lrf::widgets {
class WindowHost;
}  // namespace lrf::widgets

namespace lrf::app {

// Creates the window that a navigation button opens. The main window puts the widget into a
// maximised child window of its MDI area and owns it from then on. A factory may throw
// (lrf::Error or std::exception): the main window reports the error and opens nothing.
using WindowFactory = std::function<QWidget*(widgets::WindowHost& host)>;

// One button of the main window's navigation bar.
struct NavigationButton {
    QString group;       // caption of the group that holds it
    QString name;        // objectName, as tests and the lock find it
    QString caption;     // text on the button
    WindowFactory open;  // the window it opens; empty for the capture page
};

// The three groups, in display order.
const QStringList& navigationGroups();

// Buttons that other parts of the program act on by name.
inline constexpr const char* kCaptureModuleButton = "btnmodulo";  // the court's capture web page
inline constexpr const char* kPreviousDebtButton = "btndivida";  // enabled only without the previous exercise

// The fourteen buttons, group by group, in display order, each with the window it opens; the
// factories are those of the program's windows (app/WindowRegistration.cpp).
using NavigationTable = QList<NavigationButton>;

}  // namespace lrf::app
