/*
 * Shows a map through the tile cache, turning map points into client pixels by shifting them right
 * by the zoom, adding the centring offset and subtracting the scroll position. The zoom lives in
 * the options object, the scroll position in the view. StoreShift and MoveScroll change them,
 * MoveScroll also marking the picture dirty, and observers are told afterwards. OnPaint redraws
 * the back buffer when it is dirty or has the wrong size and otherwise just copies it to the
 * screen.
 */
#include "mapview/Win32MapView.h"

#include "data/map/Map.h"
#include "game/TestFile.h"
#include "mapview/MapOffscreenCache.h"
#include "mapview/MapViewSubject.h"
#include "mapview/icons/AboutBoxVersionPaint.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPaintDC.h"

#include <algorithm>

namespace {
// The statistics events of the grid.
constexpr int32_t kGridOnEvent = 2;
constexpr int32_t kGridOffEvent = 3;
constexpr int kHorizontalMargins = 2 * Win32MapView::kHorizontalBorder;
// The map's height with its border is counted with 32, not 33, as the view always has.
constexpr int kVerticalMargins = 2 * Win32MapView::kVerticalBorder;
} // namespace

Win32MapView::Win32MapView(KSMapViewOptions* options) : m_options(options) {}

Win32MapView::~Win32MapView() = default;

bool Win32MapView::Create(const RECT& rect, CWnd* parent) {
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, static_cast<UINT>(-1)))
        return false;
    MapViewSubject().Notify(kViewCreated, this);
    return true;
}

void Win32MapView::CloseFrame() {
    if (CWnd* parent = GetParent())
        parent->DestroyWindow();
}

bool Win32MapView::SetCache(MapOffscreenCache* cache) {
    m_cache = cache;
    return true;
}

Map* Win32MapView::GetMap() const {
    return m_cache ? m_cache->GetMap() : nullptr;
}

// --- Geometry.

CSize Win32MapView::MapPixelSize(int16_t shift) const {
    const Map* map = GetMap();
    if (!map)
        return CSize(0, 0);
    // Each step of the shift halves the scale: a map 4000 wide is 500 pixels wide at shift 3.
    return CSize(map->GetSize().GetCX() >> shift, map->GetSize().GetCY() >> shift);
}

CSize Win32MapView::ClientSize() const {
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    return CSize(client.Width(), client.Height());
}

CSize Win32MapView::GetMapExtent() const {
    const CSize map = MapPixelSize(GetZoomShift());
    return CSize(map.cx + kHorizontalMargins, map.cy + kVerticalMargins);
}

// The offset works together with the scroll position of -18 that GetScrollRange forces on a map
// narrower than the window. With a client 800 wide and a map of 500 pixels it is (800 - 500 - 36)
// / 2 = 132, and the map starts at 132 + 18 = 150, which centres it.
CPoint Win32MapView::CentringOffsetAt(int16_t shift) const {
    const CSize map = MapPixelSize(shift);
    const CSize client = ClientSize();
    const int cx =
        map.cx + kHorizontalMargins < client.cx ? (client.cx - map.cx - kHorizontalMargins) / 2 : 0;
    const int cy = map.cy + kVerticalMargins < client.cy ? (client.cy - map.cy - kVerticalMargins) / 2 : 0;
    return CPoint(cx, cy);
}

CPoint Win32MapView::GetCentringOffset() const {
    return CentringOffsetAt(GetZoomShift());
}

CPoint Win32MapView::GetMapOrigin() const {
    const CPoint centring = GetCentringOffset();
    return CPoint(centring.x - m_scrollX, centring.y - m_scrollY);
}

CPoint Win32MapView::MapToClientAt(int16_t shift, const KSPoint<int32_t>& mapPoint) const {
    const CPoint centring = CentringOffsetAt(shift);
    return CPoint(centring.x + (mapPoint.GetX() >> shift) - m_scrollX,
                  centring.y + (mapPoint.GetY() >> shift) - m_scrollY);
}

CPoint Win32MapView::MapToClient(const KSPoint<int32_t>& mapPoint) const {
    return MapToClientAt(GetZoomShift(), mapPoint);
}

CPoint Win32MapView::MapPixelToClient(const CPoint& mapPixel) const {
    const CPoint origin = GetMapOrigin();
    return CPoint(mapPixel.x + origin.x, mapPixel.y + origin.y);
}

// Without centring, the scroll position is the map pixel at the client's left or top edge, so
// negative values show the border. For a map 2000 pixels wide in a client of 800 the range is -18
// to 2000 + 18 - 800 = 1218. Taking the maximum keeps the far end from falling below the near end,
// as std::clamp in ClampToScrollRange needs.
CRect Win32MapView::GetScrollRange(int16_t shift) const {
    const CSize map = MapPixelSize(shift);
    const CSize client = ClientSize();
    return CRect(-kHorizontalBorder, -kVerticalBorder,
                 std::max(-kHorizontalBorder, map.cx + kHorizontalBorder - client.cx),
                 std::max(-kVerticalBorder, map.cy + kVerticalBorder - client.cy));
}

// Answers whether the position was already inside; one outside is corrected in place.
bool Win32MapView::ClampToScrollRange(int16_t shift, CPoint& scroll) const {
    const CRect range = GetScrollRange(shift);
    const bool inside = range.left <= scroll.x && scroll.x <= range.right && range.top <= scroll.y &&
                        scroll.y <= range.bottom;
    if (!inside) {
        scroll.x = std::clamp<int>(scroll.x, range.left, range.right);
        scroll.y = std::clamp<int>(scroll.y, range.top, range.bottom);
    }
    return inside;
}

// --- Position and zoom.

void Win32MapView::NotifyScrolled() {
    Notify(kScrolled, nullptr);
    MapViewSubject().Notify(kViewMoved, this);
}

void Win32MapView::NotifyZoomed() {
    // Sent even if the position stays, because a new zoom changes the map's extent and with it the
    // scroll bars.
    Notify(kScrolled, nullptr);
    Notify(kZoomed, nullptr);
    MapViewSubject().Notify(kZoomChanged, this);
    MapViewSubject().Notify(kViewMoved, this);
}

// GetZoomShift returns the new value from here on, so callers that need the old shift read it
// first.
void Win32MapView::StoreShift(int16_t shift) {
    m_options->SetZoomShift(shift);
    m_options->OptionsChanged();
}

void Win32MapView::MoveScroll(const CPoint& scroll) {
    m_scrollX = scroll.x;
    m_scrollY = scroll.y;
    InvalidateAll();
}

void Win32MapView::SetZoomShift(int16_t shift) {
    const int16_t old = GetZoomShift();
    if (shift == old)
        return;
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    const CPoint centring = CentringOffsetAt(old);
    // The client centre is turned back into a map point: with no centring, a client 800 wide,
    // scroll 100 and shift 2, it is (400 + 100) << 2 = 2000. At shift 1 that point would lie at
    // 1000 - 100 = 900 instead of 400, so the view scrolls by 500.
    const KSPoint<int32_t> centre(((client.left + client.right) / 2 + m_scrollX - centring.x) << old,
                                  ((client.top + client.bottom) / 2 + m_scrollY - centring.y) << old);
    const CPoint before = MapToClientAt(old, centre);
    StoreShift(shift);
    NotifyZoomed();
    const CPoint after = MapToClientAt(shift, centre);
    ScrollBy(after.x - before.x, after.y - before.y);
    InvalidateAll();
}

void Win32MapView::SetZoomShiftAt(int16_t shift, const KSPoint<int32_t>& mapPoint) {
    const int16_t old = GetZoomShift();
    if (shift == old)
        return;
    const CPoint before = MapToClientAt(old, mapPoint);
    StoreShift(shift);
    NotifyZoomed();
    const CPoint after = MapToClientAt(shift, mapPoint);
    CPoint scroll(m_scrollX + after.x - before.x, m_scrollY + after.y - before.y);
    // The range at the new zoom wins over the fixed point, which can therefore shift near the
    // map's edge.
    ClampToScrollRange(shift, scroll);
    if (scroll != GetScroll()) {
        MoveScroll(scroll);
        NotifyScrolled();
    }
    InvalidateAll();
}

void Win32MapView::CentreOn(int16_t shift, const KSPoint<int32_t>& mapPoint) {
    const CSize client = ClientSize();
    CPoint scroll((mapPoint.GetX() >> shift) - client.cx / 2, (mapPoint.GetY() >> shift) - client.cy / 2);
    ClampToScrollRange(shift, scroll);
    StoreShift(shift);
    MoveScroll(scroll);
    // Told last, when zoom and position are both final.
    NotifyZoomed();
}

// A caller that cannot vouch for the position follows with ClampScroll, as the frame does after a
// size change.
void Win32MapView::SetZoomAndScroll(int16_t shift, int x, int y) {
    StoreShift(shift);
    MoveScroll(CPoint(x, y));
    NotifyZoomed();
}

void Win32MapView::ScrollTo(int x, int y) {
    CPoint scroll(x, y);
    ClampToScrollRange(GetZoomShift(), scroll);
    MoveScroll(scroll);
    // Told even if the clamped position equals the old one, unlike in ScrollBy.
    NotifyScrolled();
}

void Win32MapView::ScrollBy(int dx, int dy) {
    CPoint scroll(m_scrollX + dx, m_scrollY + dy);
    ClampToScrollRange(GetZoomShift(), scroll);
    if (scroll == GetScroll())
        return;
    MoveScroll(scroll);
    NotifyScrolled();
}

bool Win32MapView::ClampScroll() {
    CPoint scroll = GetScroll();
    if (!GetMap() || ClampToScrollRange(GetZoomShift(), scroll))
        return true;
    MoveScroll(scroll);
    NotifyScrolled();
    return false;
}

// --- Display.

void Win32MapView::InvalidateAll() {
    // The flag makes the next OnPaint redraw the back buffer; a plain exposure of the window does
    // not set it and gets a copy of the existing picture.
    m_dirty = true;
    if (m_hWnd)
        Invalidate(TRUE);
}

bool Win32MapView::GetDisplayOption() const {
    return m_cache && m_cache->GetGrid();
}

void Win32MapView::SetDisplayOption(bool grid) {
    if (!m_cache || m_cache->GetGrid() == grid)
        return;
    m_cache->SetGrid(grid);
    m_options->SetFlag(KSMapViewOptions::kGridFlag, grid);
    m_options->OptionsChanged();
    InvalidateAll();
    MapViewSubject().Notify(kDisplayOptionsChanged, m_options);
    TestFile::Instance().CountEvent(grid ? kGridOnEvent : kGridOffEvent);
}

void Win32MapView::SyncDisplayOption() {
    // Here the options lead and the cache follows, so the options are not told of a change.
    if (m_cache && m_cache->GetGrid() != m_options->IsGridOn())
        m_cache->SetGrid(m_options->IsGridOn());
    MapViewSubject().Notify(kDisplayOptionsChanged, this);
    InvalidateAll();
}

bool Win32MapView::IsCommandChecked(UINT id) const {
    if (id == kToggleGridCommand)
        return GetDisplayOption();
    // The zoom commands run on from the grid command, so the difference is the shift: 44002 gives
    // 1 and 44007 gives 6.
    return id >= kFirstZoomCommand && id <= kLastZoomCommand &&
           static_cast<int16_t>(id - kToggleGridCommand) == GetZoomShift();
}

BOOL Win32MapView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // An update request asks how a menu item should look and changes nothing in the view.
    if (code == CN_UPDATE_COMMAND_UI && id >= kToggleGridCommand && id <= kLastZoomCommand) {
        auto* update = static_cast<CCmdUI*>(extra);
        if (id == kToggleGridCommand)
            update->SetCheck(IsCommandChecked(id) ? 1 : 0);
        else
            update->SetRadio(IsCommandChecked(id));
        return TRUE;
    }
    if (code == 0 && id == kToggleGridCommand) {
        SetDisplayOption(!GetDisplayOption());
        return TRUE;
    }
    if (code == 0 && id >= kFirstZoomCommand && id <= kLastZoomCommand) {
        SetZoomShift(static_cast<int16_t>(id - kToggleGridCommand));
        return TRUE;
    }
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL Win32MapView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_XBUTTONDOWN) {
        OnXButtonDown(HIWORD(static_cast<DWORD>(wParam)));
        *result = TRUE;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

void Win32MapView::OnXButtonDown(WORD button) {
    // A larger shift means a smaller map, so the first extra button zooms out and the other one
    // zooms in. A step beyond 1 or 6 is dropped.
    const int16_t shift = static_cast<int16_t>(GetZoomShift() + (button == XBUTTON1 ? 1 : -1));
    if (shift >= kNearestShift && shift <= kWidestShift)
        SetZoomShift(shift);
}

void Win32MapView::OnSize(UINT, int, int) {
    MapViewSubject().Notify(kViewMoved, this);
}

void Win32MapView::OnPaint() {
    CPaintDC paint(m_hWnd);
    CRect client;
    GetClientRect(&client);
    bool fresh = false;
    if (m_backBuffer) {
        BITMAP size{};
        m_backBuffer->GetBitmap(&size);
        // A buffer of another size is replaced, and the new one holds no picture yet, so fresh
        // forces a redraw even when the view is not dirty.
        if (size.bmWidth != client.Width() || size.bmHeight != client.Height())
            m_backBuffer.reset();
    }
    if (!m_backBuffer) {
        m_backBuffer = std::make_unique<CBitmap>();
        m_backBuffer->CreateCompatibleBitmap(&paint, client.Width(), client.Height());
        fresh = true;
    }
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    CBitmap* old = memory.SelectObject(m_backBuffer.get());
    if (fresh || m_dirty) {
        DrawMap(&memory);
        AboutBoxVersionPaint(&memory, client.right, client.bottom, RGB(0, 0, 0));
        m_dirty = false;
    }
    paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // A bitmap can be selected into one device context at a time, so it is released here for the
    // next paint to select it.
    if (old)
        memory.SelectObject(old);
}

void Win32MapView::FillOutside(CDC* dc, const CRect& client, const CRect& map) {
    // The side bands run the full height and the other two span just the map's width, so no pixel
    // is filled twice. An empty rectangle at the client's top-left corner makes the right band
    // cover the whole client.
    const CRect bands[] = {
        CRect(client.left, client.top, map.left, client.bottom),
        CRect(map.right, client.top, client.right, client.bottom),
        CRect(map.left, client.top, map.right, map.top),
        CRect(map.left, map.bottom, map.right, client.bottom),
    };
    for (const CRect& band : bands)
        if (!band.IsRectEmpty())
            dc->FillSolidRect(&band, kOutsideColour);
}

void Win32MapView::DrawMap(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    const CPoint origin = GetMapOrigin();
    const CSize size = MapPixelSize(GetZoomShift());
    const CRect map(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy);
    CRect clipped;
    clipped.IntersectRect(&map, &client);
    if (clipped != client) {
        // An empty map has no sides: the whole client is outside.
        FillOutside(dc, client,
                    clipped.IsRectEmpty() ? CRect(client.left, client.top, client.left, client.top)
                                          : clipped);
        CPen black(PS_SOLID, 0, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&black);
        // The frame lies one pixel outside the map, and the fifth point closes it because Polyline
        // does not join the ends.
        const POINT frame[] = {{map.left - 1, map.top - 1},
                               {map.right, map.top - 1},
                               {map.right, map.bottom},
                               {map.left - 1, map.bottom},
                               {map.left - 1, map.top - 1}};
        dc->Polyline(frame, 5);
        const POINT shadow[] = {
            {map.right + 1, map.top + 1}, {map.right + 1, map.bottom + 1}, {map.left + 1, map.bottom + 1}};
        dc->Polyline(shadow, 3);
        if (oldPen)
            dc->SelectObject(oldPen);
    }
    if (m_cache && !clipped.IsRectEmpty()) {
        // The cache is given the part in map pixels: with the origin at -100, client column 0 is
        // map pixel 100.
        CRect pixels = clipped;
        pixels.OffsetRect(-origin.x, -origin.y);
        m_cache->Draw(dc, clipped.left, clipped.top, pixels, GetZoomShift());
    }
}
