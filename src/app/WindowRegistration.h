#pragma once

#include "app/Navigation.h"

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::app {

// The navigation table of the program: every button with the window it opens on dataModule.
NavigationTable programNavigation(exercise::DataModule& dataModule);

}  // namespace lrf::app
