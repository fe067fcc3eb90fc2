#pragma once

#include "mapview/WindowFactory.h"

#include "foundation/KSColor.h"

#include <cstdint>

// The window factory of the program with a display: the end of the game is the end-of-game dialog,
// reports go to the in-game view's messages on the map. The program makes one at start and keeps it to the
// end.
class Win32WindowFactory : public WindowFactory {
public:
    // True when the player chose to review the final situation.
    bool RunEndGameDialog(const std::string& letter, const std::string& signature, int32_t resultLevel,
                          bool axis, const std::array<EndGameResult, 2>& results) override;
    // The report's text, type and place, coloured by its priority, with its force while it exists.
    void ShowReport(ScenReport* report) override;

    // The colour of a report's message by its priority.
    static KSColor ReportColour(int32_t priority);
};
