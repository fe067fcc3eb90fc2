#pragma once

#include "mapview/Win32MapView.h"
#include "mapview/Win32ToolView.h"

#include <memory>

class CCmdUI;
class Win32GameDocument;
class Win32MapInfoPopup;

// The map view in which the map tools work, bound to the document it shows: the map view window
// joined with the tool view and its gesture filter. The tool view's display options are the ones
// the map view draws with, so the zoom and the grid live there. Over the map it draws the animated
// objects and what the tools hand it: the path display, the rubber band, the sight lines and the
// sight area.
class Win32ScenarioView : public Win32MapView, public Win32ToolView {
public:
    static constexpr UINT kLineOfSightCommand = 42001;
    static constexpr UINT kLineOfSightAreaCommand = 42002;
    // Two per path kind: the odd one for units on foot, the even one for motorised units.
    static constexpr UINT kFirstBestPathCommand = 42003;
    static constexpr UINT kLastBestPathCommand = 42010;
    // Quickest, covered, lowest fire power and safest, for the one selected unit.
    static constexpr UINT kFirstUnitPathCommand = 42060;
    static constexpr UINT kLastUnitPathCommand = 42063;
    static constexpr UINT kSpareFlagCommand = 42064;
    static constexpr UINT kMilitarySymbolsCommand = 42065;
    // Symbol-type levels -1 to 12.
    static constexpr UINT kFirstLevelCommand = 42066;
    static constexpr UINT kLastLevelCommand = 42079;
    static constexpr UINT kLevelCommandBase = 42067;
    static constexpr UINT kEliminatedUnitsCommand = 42080;
    static constexpr UINT kObjectivesCommand = 42081;
    static constexpr UINT kUnitsCommand = 42082;

    // The sight colours: a line from dark blue at visibility 0 to cyan at 1.0.
    static constexpr COLORREF kSightLineLow = RGB(0, 0, 128);
    static constexpr COLORREF kSightLineHigh = RGB(0, 255, 255);
    static constexpr COLORREF kSightAreaOrigin = RGB(255, 0, 0);
    // The half side of an area record's square, in map units.
    static constexpr int32_t kSightAreaHalfSide = 50;

    Win32ScenarioView();
    ~Win32ScenarioView() override;

    using Win32MapView::CentreOn;
    using Win32MapView::GetScrollRange;
    using Win32MapView::GetZoomShift;
    using Win32MapView::SetZoomShift;

    // The view draws the document's map through the document's cache, at the widest zoom from the
    // map's top-left corner.
    void AttachDocument(Win32GameDocument* document);
    Win32GameDocument* GetDocument() const { return m_document; }
    // The document has taken the view off its list.
    void ForgetDocument() { m_document = nullptr; }
    // The view leaves its document, then its frame goes.
    void CloseFrame() override;
    // The view's grid follows the options.
    void OptionsChanged() override { SyncDisplayOption(); }
    // The map, then the animated objects, the path display, the rubber band, the sight lines and
    // the sight area over it, all under the animation manager's lock so that the objects drawn are
    // those of one moment of the game. No kind of popup exists to be drawn.
    void DrawMap(CDC* dc) override;

    // The tool view takes every message first; what it consumes goes no further.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The tool, path and display-option commands, with their menu marks.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // The document keeps the view's options for the next view when the window has gone.
    void PostNcDestroy() override;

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

    // The band is drawn in XOR on the window at once, so that drawing it again takes it away.
    void DrawRubberBand(const KSRect<int32_t>& rect) override;
    void MoveRubberBand(const KSRect<int32_t>& newRect, const KSRect<int32_t>& oldRect) override;
    void EraseRubberBand() override;
    // All -1 when no band is drawn.
    const KSRect<int32_t>& GetRubberBand() const { return m_rubberBand; }
    // A way point opens its task's data window; nothing else has data here.
    void ShowData(const ToolSelectedObject& selected) override;
    // The map reports belong to the in-game view.
    void GoToCurrentReport() override {}
    void GoToLatestReport() override {}
    bool HitTestPopup(const KSPoint<int32_t>& viewPoint) override;
    void HidePopup() override;
    Win32MapInfoPopup* GetPopup() const { return m_popup.get(); }

    // The colour of a sight line's record, and of a sight area's square.
    static COLORREF SightLineColour(int32_t visibility);
    static COLORREF SightAreaColour(int32_t visibility);

protected:
    void Invalidate() override { InvalidateAll(); }

private:
    // Off the document's list, once.
    void LeaveDocument();
    static bool IsBandSet(const KSRect<int32_t>& band);
    void DrawBandOnWindow(const KSRect<int32_t>& band);
    void DrawBand(CDC* dc, const KSRect<int32_t>& band) const;
    void DrawSightLines(CDC* dc) const;
    void DrawSightProfile(CDC* dc) const;
    void DrawSightArea(CDC* dc) const;
    CPoint SightClientPoint(const KSPoint<int32_t>& cell) const;
    // The commands' handlers: whether the id was one of theirs.
    bool OnToolCommand(UINT id);
    bool OnViewOptionCommand(UINT id);
    bool UpdateCommand(UINT id, CCmdUI* update) const;

    KSRect<int32_t> m_rubberBand{-1, -1, -1, -1};
    std::unique_ptr<Win32MapInfoPopup> m_popup;
    CRect m_popupRect;
    Win32GameDocument* m_document = nullptr;
};
