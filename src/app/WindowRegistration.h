#pragma once

#include "app/Navigation.h"

namespace lrf::data {
class DataModule;
}  // namespace lrf::data

namespace lrf::app {

// The navigation table of the program: every button with the window it opens on dataModule.
NavigationTable programNavigation(data::DataModule& dataModule);

}  // namespace lrf::app
