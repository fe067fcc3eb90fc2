/*
 * Titles the frame from the current document when it is a game document, otherwise from the base
 * class.
 */
#include "mapview/Win32ScenarioViewFrame.h"

#include "game/Win32GameDocument.h"

void Win32ScenarioViewFrame::GetTitle(std::string& title) {
    if (auto* document = dynamic_cast<Win32GameDocument*>(Win32ScenarioDocument::GetCurrent()))
        title = document->GetTitle();
    else
        Win32MapViewFrame::GetTitle(title);
}
