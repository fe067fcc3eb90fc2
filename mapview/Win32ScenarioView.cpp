#include "mapview/Win32ScenarioView.h"

#include "foundation/ThreadResource.h"
#include "game/Win32GameDocument.h"
#include "mapview/GameAnimManager.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/Win32MapInfoPopup.h"

Win32ScenarioView::Win32ScenarioView() : Win32MapView(this) {}

Win32ScenarioView::~Win32ScenarioView() = default;

void Win32ScenarioView::AttachDocument(Win32GameDocument* document) {
    m_document = document;
    SetCache(&document->GetOffscreenCache());
    SetZoomAndScroll(kWidestShift, 0, 0);
}

void Win32ScenarioView::CloseFrame() {
    if (Win32GameDocument* document = m_document) {
        m_document = nullptr;
        document->RemoveMapView(this);
    }
    Win32MapView::CloseFrame();
}

BOOL Win32ScenarioView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_CREATE)
        SetWindow(GetSafeHwnd());
    if (OnViewMessage(message, wParam, lParam)) {
        *result = 0;
        return TRUE;
    }
    return Win32MapView::OnWndMsg(message, wParam, lParam, result);
}

void Win32ScenarioView::GetScrollOrigin(int32_t& x, int32_t& y) const {
    const CPoint scroll = GetScroll();
    x = scroll.x;
    y = scroll.y;
}

void Win32ScenarioView::GetScrollRange(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const {
    const CRect range = Win32MapView::GetScrollRange(GetZoomShift());
    minX = range.left;
    minY = range.top;
    maxX = range.right;
    maxY = range.bottom;
}

void Win32ScenarioView::ZoomAt(int32_t zoomShift, const KSPoint<int32_t>& point) {
    SetZoomShiftAt(static_cast<int16_t>(zoomShift), point);
}

void Win32ScenarioView::ShowAt(int32_t zoomShift, const KSPoint<int32_t>& point) {
    Win32MapView::CentreOn(static_cast<int16_t>(zoomShift), point);
}

void Win32ScenarioView::GetViewSize(int32_t& width, int32_t& height) const {
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    width = client.Width();
    height = client.Height();
}

void Win32ScenarioView::DrawMap(CDC* dc) {
    GameAnimManager& manager = GameAnimManager::Instance();
    ThreadResourceLock lock(manager.GetLock());
    Win32MapView::DrawMap(dc);
    const CPoint origin = GetMapOrigin();
    Win32GameAnimRefreshContext context(dc, -origin.x, -origin.y, this);
    manager.Refresh(context);
}

BOOL Win32ScenarioView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    return Win32MapView::OnCmdMsg(id, code, extra, handlerInfo);
}

void Win32ScenarioView::PostNcDestroy() {
    Win32MapView::PostNcDestroy();
}

void Win32ScenarioView::DrawRubberBand(const KSRect<int32_t>& rect) {
    m_rubberBand = rect;
}

void Win32ScenarioView::MoveRubberBand(const KSRect<int32_t>& newRect, const KSRect<int32_t>&) {
    m_rubberBand = newRect;
}

void Win32ScenarioView::EraseRubberBand() {
    m_rubberBand = KSRect<int32_t>(-1, -1, -1, -1);
}

void Win32ScenarioView::ShowData(const ToolSelectedObject&) {}

bool Win32ScenarioView::HitTestPopup(const KSPoint<int32_t>&) {
    return false;
}

void Win32ScenarioView::HidePopup() {}

COLORREF Win32ScenarioView::SightLineColour(int32_t) {
    return kSightLineLow;
}

COLORREF Win32ScenarioView::SightAreaColour(int32_t) {
    return kSightAreaOrigin;
}
