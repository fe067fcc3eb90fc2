#pragma once

#include "foundation/KSGeometry.h"
#include "foundation/KSMapViewOptions.h"
#include "foundation/KSObserver.h"

#include <cstdint>
#include <vector>

class KSSubject;
class Map;
class ToolSelectedObject;

// The map view as the tools see it, with the view's display options. Every live view is
// registered, so that selection changes and tool switches reach all map views at once. While a game
// runs unpaused the views are not redrawn on each change: the game's refresh tick redraws them.
class ToolView : public KSObserver, public KSMapViewOptions {
public:
    static constexpr int32_t kRefreshTick = 9005;
    // The visibility that marks a sight area's own origin cell; any value below 0 draws as the
    // origin.
    static constexpr int32_t kSightOrigin = -4095;

    // One cell of a line-of-sight result: its place in map units and how well it is seen (20.12
    // fixed point).
    struct SightRecord {
        KSPoint<int32_t> cell;
        int32_t visibility = 0;
        bool operator==(const SightRecord&) const = default;
    };

    // Registers the view and attaches it to the selection set and the current document.
    ToolView();
    ~ToolView() override;

    // Selection changes redraw under the same condition; the refresh tick always does.
    void ReceiveNotification(int32_t code, void* data) override;
    // Of the game thread's notifications only the refresh tick concerns a view.
    bool TakesQueued(int32_t code) const override { return code == kRefreshTick; }

    virtual Map* GetMap() const = 0;
    // View pixels.
    virtual void GetScrollOrigin(int32_t& x, int32_t& y) const = 0;
    virtual void GetScrollRange(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const = 0;
    virtual void ScrollBy(int32_t dx, int32_t dy) = 0;
    // The magnifier's zoom step, about a map point.
    virtual void ZoomAt(int32_t zoomShift, const KSPoint<int32_t>& point) = 0;
    // Sets the zoom and centres the view on the map point.
    virtual void ShowAt(int32_t zoomShift, const KSPoint<int32_t>& point) = 0;
    // Client size in pixels.
    virtual void GetViewSize(int32_t& width, int32_t& height) const = 0;
    // Map units.
    virtual void DrawRubberBand(const KSRect<int32_t>& rect) = 0;
    virtual void MoveRubberBand(const KSRect<int32_t>& newRect, const KSRect<int32_t>& oldRect);
    virtual void EraseRubberBand() = 0;
    // The data window of a force or of a way point's task.
    virtual void ShowData(const ToolSelectedObject& selected) = 0;
    // Home and End: the map report the player stepped to, and the latest.
    virtual void GoToCurrentReport() = 0;
    virtual void GoToLatestReport() = 0;
    // A right click on the map point.
    virtual void CentreOn(const KSPoint<int32_t>& point) = 0;
    // Whether the information popup lies under the view point.
    virtual bool HitTestPopup(const KSPoint<int32_t>& viewPoint) = 0;
    virtual void HidePopup() = 0;
    virtual void AfterToolSwitch() {}
    // Before a tool switch: the view forgets any gesture under way.
    virtual void EraseToolFeedback() {}

    // Every registered view, unless a game runs unpaused.
    static void RedrawAll();
    // The first view made for the current document, its main map view (the in-game window's game
    // view); null when it has none. Without a current document: the first view made without one.
    static ToolView* GetMain();
    // This view, under the same condition.
    void Redraw();
    // Every registered view, in creation order.
    static void ForEachErase();
    static void ForEachAfterSwitch();
    static void ForEachClearSightArea();

    void ShowAtCurrentZoom(const KSPoint<int32_t>& point);
    // Recentres the view on the point unless it lies inside the view, its outermost pixels excluded.
    void EnsureVisible(const KSPoint<int32_t>& point);
    // Centres the rectangle at the nearest zoom from 1 to 5 at which it fits.
    void ZoomToFit(const KSRect<int32_t>& rect);

    const std::vector<SightRecord>& GetSightLines() const { return m_sightLines; }
    const std::vector<SightRecord>& GetSightArea() const { return m_sightArea; }
    void SetSightLines(const std::vector<SightRecord>& lines);
    void SetSightArea(const std::vector<SightRecord>& area);
    void ClearSightLines();
    void ClearSightArea();

protected:
    // Invalidates the whole view.
    virtual void Invalidate() = 0;

private:
    static bool IsGameRunningUnpaused();

    // The document current when the view was made; null once it has gone.
    const KSSubject* m_document = nullptr;
    std::vector<SightRecord> m_sightLines;
    std::vector<SightRecord> m_sightArea;
};
