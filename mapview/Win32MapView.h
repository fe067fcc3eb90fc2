#pragma once

#include "foundation/KSMapViewOptions.h"

#include <cstdint>

class Map;
class MapOffscreenCache;

// A map view of a game document, as far as the documents and the play statistics use it so far:
// the view's display options with its display flag, its symbol level and its zoom shift, and the
// cache it draws from. The window and its drawing come with the map display.
class Win32MapView : public KSMapViewOptions {
public:
    // Told on the map-view subject, with the view, when its display options were read.
    static constexpr int32_t kDisplayOptionsChanged = 569005;

    virtual ~Win32MapView() = default;

    // The view draws from the cache (not owned).
    bool SetCache(MapOffscreenCache* cache);
    // The cache's map; null without either.
    Map* GetMap() const;
    // The flag the view's display command switches; on for a new view.
    bool GetDisplayOption() const { return m_displayOption; }
    void SetDisplayOption(bool on) { m_displayOption = on; }
    // The zoom shift of the view's options, at least 1.
    int32_t GetZoomShift() const;
    // The level the view's level commands set: the value the symbols show.
    int32_t GetOptionLevel() const { return GetSymbolOptions().symbolType; }

    // Marks the view to be drawn again; the view's window clears the mark when it draws.
    void Invalidate() { m_invalid = true; }
    bool IsInvalid() const { return m_invalid; }
    // Closes the frame window the view sits in, which takes the view with it.
    virtual void CloseFrame() {}

private:
    bool m_invalid = false;
    bool m_displayOption = true;
    MapOffscreenCache* m_cache = nullptr;
};
