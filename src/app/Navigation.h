#pragma once

#include <QList>
#include <QString>

namespace lrf {

// One button of the main window's navigation bar.
struct NavigationButton {
    QString group;    // caption of the group that holds it
    QString name;     // objectName, as the other windows look it up
    QString caption;  // text on the button
};

// The three groups, in display order.
const QStringList& navigationGroups();
// The fourteen buttons, group by group, in display order.
const QList<NavigationButton>& navigationButtons();

// The button that opens the court's capture web page instead of a child window.
inline constexpr const char* kCaptureModuleButton = "btnmodulo";

}  // namespace lrf
