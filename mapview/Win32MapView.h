#pragma once

#include "foundation/KSMapViewOptions.h"

#include <cstdint>

// A map view of a game document, as far as the documents and the play statistics use it so far:
// the view's display options with its display flag, its symbol level and its zoom shift. The window,
// its drawing and its subject come with the map display.
class Win32MapView : public KSMapViewOptions {
public:
    // The flag the view's display command switches; on for a new view.
    bool GetDisplayOption() const { return m_displayOption; }
    void SetDisplayOption(bool on) { m_displayOption = on; }
    // The zoom shift of the view's options, at least 1.
    int32_t GetZoomShift() const;
    // The level the view's level commands set: the value the symbols show.
    int32_t GetOptionLevel() const { return GetSymbolOptions().symbolType; }

private:
    bool m_displayOption = true;
};
