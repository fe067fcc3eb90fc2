#pragma once

// The demo's dialog template, "Convoy Orders": one child of every kind the conversion knows, and one
// of a class it does not, which disappears. Registered among the program's own resources.

#include "platform/window/UserTypes.h"

namespace DemoTemplate {

inline constexpr UINT kDialog = 5001;

enum ControlId : WORD {
    kNameField = 1001,
    kFuelBar = 1003,
    kAmmunitionBar = 1005,
    kRouteGroup = 1010,
    kMainRoad = 1011,
    kForestTrack = 1012,
    kNightMarch = 1013,
    kScouts = 1014,
    kSpeed = 1016,
    kPriority = 1018,
    kSamples = 1019,
    kPages = 1020,
    kUnits = 1021,
    kUnitScroller = 1022,
    kLog = 1023,
    kGauge = 1024,
};

// The template and the window class of the child no rule names.
void Register();

// A layout file for the template: the dialog 48 pixels wider and 24 taller than the template makes
// it, with ok and cancel moved to its new bottom-right corner. False when it cannot be written.
bool WriteLayout(const char* path);

} // namespace DemoTemplate
