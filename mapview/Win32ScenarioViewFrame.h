#pragma once

#include "mapview/Win32MapViewFrame.h"

// A map view frame titled by the open scenario document.
class Win32ScenarioViewFrame : public Win32MapViewFrame {
public:
    // The current document's title; "Map View" without one.
    void GetTitle(std::string& title) override;
};
