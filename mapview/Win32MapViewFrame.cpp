/*
 * Surrounds one map view with scroll bars, a size grip and a scale box and keeps them in step with
 * it. Input goes from the controls through OnScroll or the scale box's command to the view, and
 * the view answers with kScrolled and kZoomed, from which ReceiveNotification updates the bars and
 * the box. OnCreate makes the children before LayoutControls places them. During a resize,
 * OnSizing notes the edge and the starting size that OnSize needs to hold the map still.
 */
#include "mapview/Win32MapViewFrame.h"

#include "mapview/MapScaleComboBox.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32MapView.h"
#include "platform/window/User.h"

namespace {

// The stored code of each sizing edge: bottom 1, bottom-left 2, bottom-right 3, left 4, right 5,
// top 6, top-left 7, top-right 8.
int32_t FrameSizingCode(WPARAM edge) {
    switch (edge) {
    case WMSZ_LEFT:
        return 4;
    case WMSZ_RIGHT:
        return 5;
    case WMSZ_TOP:
        return 6;
    case WMSZ_TOPLEFT:
        return 7;
    case WMSZ_TOPRIGHT:
        return 8;
    case WMSZ_BOTTOM:
        return 1;
    case WMSZ_BOTTOMLEFT:
        return 2;
    case WMSZ_BOTTOMRIGHT:
        return 3;
    default:
        return 0;
    }
}

bool FrameLeftEdgeMoved(int32_t code) {
    return code == 2 || code == 4 || code == 7;
}

bool FrameTopEdgeMoved(int32_t code) {
    return code == 6 || code == 7 || code == 8;
}

// The scroll step of a bar's code over a client extent; 0 for a code that steps nothing.
int FrameScrollStep(WORD code, int extent) {
    // The left and right codes have the same values as the up and down ones, so both bars use
    // these cases. Over 800 pixels a line is 80 and a page 720, which leaves a tenth of the old
    // view in sight.
    switch (code) {
    case SB_LINELEFT:
        return -(extent * 10 / 100);
    case SB_LINERIGHT:
        return extent * 10 / 100;
    case SB_PAGELEFT:
        return -(extent * 90 / 100);
    case SB_PAGERIGHT:
        return extent * 90 / 100;
    default:
        return 0;
    }
}

void FrameSetBar(CScrollBar& bar, int extent, int page, int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = extent;
    info.nPage = static_cast<UINT>(page < 0 ? 0 : page);
    info.nPos = position;
    bar.SetScrollInfo(&info);
    // A bar can be used just when the map with its border exceeds the view.
    bar.EnableWindow(page < extent);
}

} // namespace

Win32MapViewFrame::Win32MapViewFrame() = default;

Win32MapViewFrame::~Win32MapViewFrame() {
    m_scaleBox.reset();
    // The window goes before the object behind it. It may be gone already, for instance destroyed
    // along with the frame's window.
    if (m_view && m_view->GetSafeHwnd() != nullptr)
        m_view->DestroyWindow();
    m_view.reset();
}

bool Win32MapViewFrame::CreateFrame(CWnd* parent, const RECT& rect) {
    std::string title;
    GetTitle(title);
    // Creating the window runs OnCreate, so the children exist once this succeeds.
    if (!Create(nullptr, title.c_str(), kDefaultStyle, rect, parent))
        return false;
    // The first layout, as a size change would make it.
    LayoutControls();
    UpdateScrollBars();
    return true;
}

void Win32MapViewFrame::GetTitle(std::string& title) {
    title = "Map View";
}

int Win32MapViewFrame::OnCreate(LPCREATESTRUCT create) {
    if (CMDIChildWnd::OnCreate(create) == -1)
        return -1;
    m_view.reset(CreateView());
    if (!m_view || !m_view->Create(ViewRect(), this))
        return -1;
    m_view->KSSubject::Attach(this);
    m_scaleBox = std::make_unique<MapScaleComboBox>();
    // The chain stops at the first control that fails, and the -1 returned below then makes the
    // platform abandon the frame.
    const bool made =
        m_sizeGrip.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, GripRect(), this, 0) &&
        m_horizontalBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, HorizontalBarRect(), this, 0) &&
        m_verticalBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, VerticalBarRect(), this, 0) &&
        m_scaleBox->Create(ScaleBoxRect(), kScaleDropHeight, this, kScaleBoxId);
    return made ? 0 : -1;
}

CRect Win32MapViewFrame::ViewRect() {
    CRect client;
    GetClientRect(&client);
    // OnScroll and UpdateScrollBars measure this same rectangle, so an adjustment here also
    // changes the scroll steps and the page size.
    AdjustViewRect(client);
    return client;
}

CRect Win32MapViewFrame::GripRect() {
    CRect client;
    GetClientRect(&client);
    return CRect(client.right - ::GetSystemMetrics(SM_CXVSCROLL),
                 client.bottom - ::GetSystemMetrics(SM_CYHSCROLL), client.right, client.bottom);
}

CRect Win32MapViewFrame::HorizontalBarRect() {
    CRect client;
    GetClientRect(&client);
    // The bar stops short of the corner that GripRect takes for the size grip.
    CRect bar(client.left, client.bottom - ::GetSystemMetrics(SM_CYHSCROLL),
              client.right - ::GetSystemMetrics(SM_CXVSCROLL), client.bottom);
    AdjustHScrollRect(bar);
    return bar;
}

CRect Win32MapViewFrame::VerticalBarRect() {
    CRect client;
    GetClientRect(&client);
    CRect bar(client.right - ::GetSystemMetrics(SM_CXVSCROLL), client.top, client.right,
              client.bottom - ::GetSystemMetrics(SM_CYHSCROLL));
    AdjustVScrollRect(bar);
    return bar;
}

CRect Win32MapViewFrame::ScaleBoxRect() {
    const CRect bar = HorizontalBarRect();
    return CRect(bar.left - kScaleBoxWidth, bar.top, bar.left, bar.bottom);
}

void Win32MapViewFrame::LayoutControls() {
    const CRect bar = HorizontalBarRect();
    m_sizeGrip.MoveWindow(GripRect());
    m_horizontalBar.MoveWindow(bar);
    m_verticalBar.MoveWindow(VerticalBarRect());
    if (m_view)
        m_view->MoveWindow(ViewRect());
    if (m_scaleBox) {
        CRect box = ScaleBoxRect();
        // The height given to a combo box includes its drop-down list.
        box.bottom += kScaleDropHeight;
        m_scaleBox->MoveWindow(box);
        m_scaleBox->ShowWindow(SW_HIDE);
    }
    // Every layout leaves the box, the grip and both bars in position but hidden.
    m_sizeGrip.ShowWindow(SW_HIDE);
    m_horizontalBar.ShowWindow(SW_HIDE);
    m_verticalBar.ShowWindow(SW_HIDE);
}

BOOL Win32MapViewFrame::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // The view is offered each command first, so its grid and zoom commands work when the frame
    // receives them.
    if (m_view && m_view->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return CMDIChildWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL Win32MapViewFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        CMDIChildWnd::OnWndMsg(message, wParam, lParam, result);
        if (m_view && m_view->GetSafeHwnd() != nullptr)
            m_view->SendMessage(message, wParam, lParam);
        return TRUE;
    // Claiming the erase keeps the platform from painting a background first, which would flicker.
    case WM_ERASEBKGND:
        *result = TRUE;
        return TRUE;
    case WM_SIZING:
        OnSizing(wParam);
        return CMDIChildWnd::OnWndMsg(message, wParam, lParam, result);
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const HWND from = reinterpret_cast<HWND>(lParam);
        const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        const CScrollBar& own = bar == SB_HORZ ? m_horizontalBar : m_verticalBar;
        // Messages from other scroll controls, or from standard window bars, which carry no
        // handle, are left to the base class.
        if (from == nullptr || from != own.GetSafeHwnd())
            return CMDIChildWnd::OnWndMsg(message, wParam, lParam, result);
        // The thumb position arrives as 16 bits and is widened with its sign, so -18 stays -18.
        OnScroll(bar, LOWORD(static_cast<DWORD>(wParam)),
                 static_cast<short>(HIWORD(static_cast<DWORD>(wParam))));
        *result = 0;
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(static_cast<DWORD>(wParam)) == kScaleBoxId &&
            HIWORD(static_cast<DWORD>(wParam)) == CBN_SELCHANGE && m_scaleBox && m_view) {
            // The view answers with kZoomed, which sets the box again; SetZoomShift ignores an
            // unchanged shift, so the round trip cannot repeat itself.
            m_view->SetZoomShift(m_scaleBox->GetShift());
            return TRUE;
        }
        return CMDIChildWnd::OnWndMsg(message, wParam, lParam, result);
    default:
        return CMDIChildWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

void Win32MapViewFrame::OnMDIActivate(BOOL activate, CWnd*, CWnd*) {
    if (!m_view || m_view->GetSafeHwnd() == nullptr)
        return;
    if (activate) {
        m_view->SetFocus();
        // Activation sends the same code as a newly made view, so a receiver cannot tell the two
        // apart by the code.
        MapViewSubject().Notify(Win32MapView::kViewCreated, m_view.get());
    } else {
        MapViewSubject().Notify(Win32MapView::kFrameDeactivated, m_view.get());
    }
}

void Win32MapViewFrame::OnClose() {
    // An observer refuses by clearing allow. The request lives on the stack, so its address is
    // valid just during the call.
    CloseRequest request{this, true};
    Notify(kCloseRequested, &request);
    if (request.allow)
        DestroyWindow();
}

void Win32MapViewFrame::OnSizing(WPARAM edge) {
    // The start size is taken at the first sizing message and kept until OnSize clears the edge.
    if (m_sizingEdge != 0)
        return;
    m_sizingEdge = FrameSizingCode(edge);
    CRect client;
    GetClientRect(&client);
    m_sizeAtSizingStart = CSize(client.Width(), client.Height());
}

// A moving left or top edge keeps the map where it was on screen.
void Win32MapViewFrame::OnSize(UINT type, int cx, int cy) {
    CMDIChildWnd::OnSize(type, cx, cy);
    if (!IsWindowVisible())
        return;
    if (m_view) {
        // If dragging the left edge turns 800 pixels into 700, the scroll position grows by 100.
        // The frame's left side moved right by the same 100, so the map stays put on screen.
        CPoint scroll = m_view->GetScroll();
        if (FrameLeftEdgeMoved(m_sizingEdge))
            scroll.x += m_sizeAtSizingStart.cx - cx;
        if (FrameTopEdgeMoved(m_sizingEdge))
            scroll.y += m_sizeAtSizingStart.cy - cy;
        // Stored unclamped, because the range depends on the view's size, which changes in
        // LayoutControls; ClampScroll corrects the position afterwards.
        m_view->SetZoomAndScroll(m_view->GetZoomShift(), scroll.x, scroll.y);
    }
    m_sizingEdge = 0;
    LayoutControls();
    if (m_view)
        m_view->ClampScroll();
    UpdateScrollBars();
}

void Win32MapViewFrame::OnScroll(int bar, WORD code, int thumb) {
    if (!m_view)
        return;
    const CRect view = ViewRect();
    const int extent = bar == SB_HORZ ? view.Width() : view.Height();
    // The thumb gives an absolute position for its own axis; the other axis keeps its present one.
    if (code == SB_THUMBTRACK) {
        const CPoint scroll = m_view->GetScroll();
        m_view->ScrollTo(bar == SB_HORZ ? thumb : scroll.x, bar == SB_HORZ ? scroll.y : thumb);
        return;
    }
    const int step = FrameScrollStep(code, extent);
    if (step != 0)
        m_view->ScrollBy(bar == SB_HORZ ? step : 0, bar == SB_HORZ ? 0 : step);
}

void Win32MapViewFrame::UpdateScrollBars() {
    // The frame is attached to the view before the bars are created, so a notification may find no
    // bar yet.
    if (!m_view || m_view->GetMap() == nullptr || m_horizontalBar.GetSafeHwnd() == nullptr)
        return;
    const CSize extent = m_view->GetMapExtent();
    const CRect view = ViewRect();
    const CPoint scroll = m_view->GetScroll();
    FrameSetBar(m_horizontalBar, extent.cx, view.Width(), scroll.x);
    FrameSetBar(m_verticalBar, extent.cy, view.Height(), scroll.y);
}

void Win32MapViewFrame::ReceiveNotification(int32_t code, void*) {
    if (code == Win32MapView::kScrolled)
        UpdateScrollBars();
    else if (code == Win32MapView::kZoomed && m_scaleBox && m_view)
        m_scaleBox->SetShift(m_view->GetZoomShift());
}
