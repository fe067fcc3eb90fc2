#pragma once

#include "foundation/KSGeometry.h"
#include "foundation/KSMapViewOptions.h"
#include "foundation/KSSubject.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CWnd.h"

#include <cstdint>
#include <memory>

class Map;
class MapOffscreenCache;

// The child window that shows one map at one zoom: the zoom as a bit shift, the scroll position,
// the border round the map, the centring of a map smaller than the window, and a back buffer the
// picture is composed in before it goes to the screen. It draws the map through the tile cache and
// leaves what lies on the map to its subclasses. Every change of position, zoom and display options
// is told on its own subject and on the map-view subject.
class Win32MapView : public CWnd, public KSSubject {
public:
    // On the view's own subject.
    static constexpr int32_t kScrolled = 13201;
    static constexpr int32_t kZoomed = 13202;
    // On the map-view subject, with the view (or its options) as data.
    static constexpr int32_t kViewMoved = 569001;
    static constexpr int32_t kZoomChanged = 569002;
    static constexpr int32_t kFrameDeactivated = 569003;
    static constexpr int32_t kViewCreated = 569004;
    static constexpr int32_t kDisplayOptionsChanged = 569005;

    static constexpr int kHorizontalBorder = 18;
    static constexpr int kVerticalBorder = 16;
    static constexpr int16_t kNearestShift = 1;
    static constexpr int16_t kWidestShift = 6;
    static constexpr COLORREF kOutsideColour = RGB(82, 77, 57);

    static constexpr UINT kToggleGridCommand = 44001;
    static constexpr UINT kFirstZoomCommand = 44002;
    static constexpr UINT kLastZoomCommand = 44007;

    // The options are not owned.
    explicit Win32MapView(KSMapViewOptions* options);
    ~Win32MapView() override;

    // A visible child; tells 569004 when made.
    bool Create(const RECT& rect, CWnd* parent);
    // Asks the parent window to destroy itself, and so the view with it.
    virtual void CloseFrame();
    // The view draws from the cache (not owned).
    bool SetCache(MapOffscreenCache* cache);
    MapOffscreenCache* GetCache() const { return m_cache; }
    // The cache's map; null without either.
    Map* GetMap() const;
    KSMapViewOptions* GetOptions() const { return m_options; }
    // The level the view's symbol commands set.
    int32_t GetOptionLevel() const { return m_options->GetSymbolOptions().symbolType; }

    int16_t GetZoomShift() const { return m_options->GetZoomShift(); }
    // Zooms keeping the map point under the client centre where it is.
    void SetZoomShift(int16_t shift);
    // Zooms keeping the map point where it is on screen.
    void SetZoomShiftAt(int16_t shift, const KSPoint<int32_t>& mapPoint);
    void CentreOn(int16_t shift, const KSPoint<int32_t>& mapPoint);
    // Stores both as they are, unclamped.
    void SetZoomAndScroll(int16_t shift, int x, int y);
    void ScrollTo(int x, int y);
    void ScrollBy(int dx, int dy);
    // True when there is nothing to clamp; otherwise clamps and tells.
    bool ClampScroll();
    CPoint GetScroll() const { return CPoint(m_scrollX, m_scrollY); }

    // The geometry at the current client size.
    CRect GetScrollRange(int16_t shift) const;
    bool ClampToScrollRange(int16_t shift, CPoint& scroll) const;
    CPoint MapToClient(const KSPoint<int32_t>& mapPoint) const;
    CPoint MapPixelToClient(const CPoint& mapPixel) const;
    CPoint GetMapOrigin() const;
    CPoint GetCentringOffset() const;
    CSize GetMapExtent() const;

    // Redraws the whole view at the next paint.
    void InvalidateAll();
    bool IsDirty() const { return m_dirty; }
    // The cache's grid flag; false without a cache.
    bool GetDisplayOption() const;
    void SetDisplayOption(bool grid);
    void SyncDisplayOption();
    // Whether a command's menu item shows its check or radio mark.
    bool IsCommandChecked(UINT id) const;

    // Draws the map and its surroundings into dc.
    virtual void DrawMap(CDC* dc);

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    // The map's size in pixels at the shift; (0, 0) without a map.
    CSize MapPixelSize(int16_t shift) const;
    CSize ClientSize() const;
    CPoint CentringOffsetAt(int16_t shift) const;
    CPoint MapToClientAt(int16_t shift, const KSPoint<int32_t>& mapPoint) const;
    // Stores the shift, tells the options and tells of the zoom.
    void StoreShift(int16_t shift);
    void NotifyScrolled();
    void NotifyZoomed();
    void MoveScroll(const CPoint& scroll);
    void OnXButtonDown(WORD button);
    void FillOutside(CDC* dc, const CRect& client, const CRect& map);

    std::unique_ptr<CBitmap> m_backBuffer;
    bool m_dirty = false;
    int m_scrollX = 0;
    int m_scrollY = 0;
    MapOffscreenCache* m_cache = nullptr;
    KSMapViewOptions* m_options;
};
