#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace lrf {

class TFrmPrincipalXMLRV;

// Creates the window that a navigation button opens. The main window puts the widget into a
// maximised child window of its MDI area and owns it from then on. A factory may throw
// (lrf::Error or std::exception): the main window reports the error and opens nothing.
using ChildWindowFactory = std::function<QWidget*(TFrmPrincipalXMLRV& mainWindow)>;

// Which window each navigation button opens, by button name. Windows plug themselves in here
// (see standardChildWindows), so the main window never names them.
class ChildWindowRegistry {
public:
    // Registers or replaces the factory of a button.
    void add(const QString& buttonName, ChildWindowFactory factory);
    bool contains(const QString& buttonName) const { return factories_.contains(buttonName); }
    // The factory of a button, or an empty function.
    ChildWindowFactory factory(const QString& buttonName) const { return factories_.value(buttonName); }

private:
    QHash<QString, ChildWindowFactory> factories_;
};

// A stand-in for a window that is not built yet: titled with that window's caption, named after
// its class, saying that the window is on its way.
QWidget* createPlaceholderWindow(const QString& className, const QString& caption);

// The registry the program starts with: every child-window button opens its window. Buttons
// whose window does not exist yet open a placeholder with the window's caption.
ChildWindowRegistry standardChildWindows();

}  // namespace lrf
