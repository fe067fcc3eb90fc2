#pragma once

#include "scenario/core/VictoryLevel.h"

#include <array>
#include <cstdint>
#include <string>

class ScenReport;

// Makes the windows the game documents show without knowing the window system. One factory at a
// time is current; without one (a run with no display) nothing is shown.
class WindowFactory {
public:
    WindowFactory();
    virtual ~WindowFactory();
    WindowFactory(const WindowFactory&) = delete;
    WindowFactory& operator=(const WindowFactory&) = delete;

    // Null when no factory exists.
    static WindowFactory* GetCurrent();

    // Runs the end-of-game window; true when the player chose to review the final situation.
    virtual bool RunEndGameDialog(const std::string& title, const std::string& text, int32_t resultLevel,
                                  bool axis, const std::array<EndGameResult, 2>& results) = 0;
    // Shows a report posted to the local player on the map; a factory without a map shows nothing.
    virtual void ShowReport(ScenReport* /*report*/) {}
};
