#pragma once

#include "mapview/Win32MapView.h"
#include "mapview/Win32ToolView.h"

class Win32GameDocument;

// The map view in which the map tools work, bound to the document it shows: the map view window
// joined with the tool view and its gesture filter. The tool view's display options are the ones
// the map view draws with, so the zoom and the grid live there.
class Win32ScenarioView : public Win32MapView, public Win32ToolView {
public:
    Win32ScenarioView() : Win32MapView(this) {}

    using Win32MapView::CentreOn;
    using Win32MapView::GetScrollRange;
    using Win32MapView::GetZoomShift;
    using Win32MapView::SetZoomShift;

    // The view draws the document's map through the document's cache, at the widest zoom from the
    // map's top-left corner.
    void AttachDocument(Win32GameDocument* document);
    Win32GameDocument* GetDocument() const { return m_document; }
    // The view leaves its document, then its frame goes.
    void CloseFrame() override;
    // The view's grid follows the options.
    void OptionsChanged() override { SyncDisplayOption(); }
    // The map, then the animated objects over it, all under the animation manager's lock so that
    // the objects drawn are those of one moment of the game.
    void DrawMap(CDC* dc) override;

    // The tool view takes every message first; what it consumes goes no further.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The tool view's operations over the map view: positions and sizes in view pixels at the
    // current zoom, points in map units.
    Map* GetMap() const override { return Win32MapView::GetMap(); }
    void GetScrollOrigin(int32_t& x, int32_t& y) const override;
    void GetScrollRange(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const override;
    void ScrollBy(int32_t dx, int32_t dy) override { Win32MapView::ScrollBy(dx, dy); }
    void ZoomAt(int32_t zoomShift, const KSPoint<int32_t>& point) override;
    void ShowAt(int32_t zoomShift, const KSPoint<int32_t>& point) override;
    void GetViewSize(int32_t& width, int32_t& height) const override;
    // A right click on the map does nothing in this view.
    void CentreOn(const KSPoint<int32_t>&) override {}
    POINT GetMapOrigin() const override { return Win32MapView::GetMapOrigin(); }

    // The rubber band, the data windows, the information popup and the map reports are drawn and
    // opened by the views that show them; here they do nothing yet.
    void DrawRubberBand(const KSRect<int32_t>&) override {}
    void EraseRubberBand() override {}
    void ShowData(const ToolSelectedObject&) override {}
    void GoToCurrentReport() override {}
    void GoToLatestReport() override {}
    bool HitTestPopup(const KSPoint<int32_t>&) override { return false; }
    void HidePopup() override {}

protected:
    void Invalidate() override { InvalidateAll(); }

private:
    Win32GameDocument* m_document = nullptr;
};
