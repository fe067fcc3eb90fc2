/*
 * Captures a window's size, font and child rectangles, applies them to a window, and reads or
 * writes them as one record. Children are matched by position alone: the first rectangle goes to
 * the first child that ForEachWin32Child visits, and so on. Applying a record therefore relies on
 * the child order being the same as at capture.
 */
#include "wgui/layout/WGSavedWindowParams.h"

#include "platform/framework/CFont.h"
#include "platform/framework/CWnd.h"
#include "wgui/layout/WGFontCache.h"
#include "wgui/layout/WGLayoutStream.h"
#include "wgui/layout/WGWin32Children.h"

const CRect WGSavedWindowParams::kEndOfChildRects(-200, -200, -200, -200);

namespace {

bool IsMinimised(HWND window) {
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the length set beforehand. If it fails, showCmd stays 0 and the
    // window counts as not minimised.
    placement.length = sizeof placement;
    ::GetWindowPlacement(window, &placement);
    return placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_MINIMIZE;
}

} // namespace

WGSavedWindowParams::WGSavedWindowParams() = default;
WGSavedWindowParams::WGSavedWindowParams(const WGSavedWindowParams& other) = default;
WGSavedWindowParams& WGSavedWindowParams::operator=(const WGSavedWindowParams& other) = default;
WGSavedWindowParams::~WGSavedWindowParams() = default;

void WGSavedWindowParams::SetSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void WGSavedWindowParams::GetParamsFromWindow(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    SetSize(rect.Width(), rect.Height());
    HGDIOBJ font = reinterpret_cast<HFONT>(window->SendMessage(WM_GETFONT));
    // Cleared first, so that no part of an earlier font survives if GetObject fails.
    m_font = LOGFONTA{};
    ::GetObject(font ? font : ::GetStockObject(SYSTEM_FONT), sizeof m_font, &m_font);
    m_childRects.clear();
    ForEachWin32Child(window->GetSafeHwnd(), [this](HWND child) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ::GetWindowPlacement(child, &placement);
        // This is the restored rectangle even while the child is minimised, in the parent's client
        // coordinates, as MoveWindow takes them for a child.
        m_childRects.emplace_back(placement.rcNormalPosition);
        return true;
    });
}

// Works from the stored size and not the window's present one, so it can be called before the
// window is resized.
CPoint WGSavedWindowParams::CentredPosition(CWnd* window) const {
    // For an owned popup window GetParent answers the owner.
    const HWND owner = ::GetParent(window->GetSafeHwnd());
    if (owner && !IsMinimised(owner)) {
        CRect area;
        ::GetWindowRect(owner, &area);
        // An owner from 100 to 900 and a width of 300 give (1000 - 300) / 2 = 350, which leaves
        // 250 on both sides.
        return CPoint((area.left + area.right - m_width) / 2, (area.top + area.bottom - m_height) / 2);
    }
    return CPoint((::GetSystemMetrics(SM_CXSCREEN) - m_width) / 2,
                  (::GetSystemMetrics(SM_CYSCREEN) - m_height) / 2);
}

void WGSavedWindowParams::SetParamsToWindow(CWnd* window) const {
    const CFont* cached = WGFontCache::GetFont(m_font);
    // WM_SETFONT does not hand the font over to the window, so the handle must outlive its use
    // there; the cache keeps it. A null handle selects the system font.
    const auto font = reinterpret_cast<WPARAM>(cached ? cached->GetSafeHandle() : nullptr);
    window->SendMessage(WM_SETFONT, font, TRUE);
    const CPoint position = CentredPosition(window);
    window->MoveWindow(position.x, position.y, m_width, m_height, FALSE);
    // Every child gets the font; children beyond the stored rectangles keep their place.
    auto rect = m_childRects.begin();
    ForEachWin32Child(window->GetSafeHwnd(), [&](HWND child) {
        ::SendMessage(child, WM_SETFONT, font, TRUE);
        if (rect != m_childRects.end()) {
            ::MoveWindow(child, rect->left, rect->top, rect->Width(), rect->Height(), FALSE);
            ++rect;
        }
        return true;
    });
}

// Size and font are replaced before the rectangles are read. A failure among the rectangles leaves
// the new values with those read so far, so the record is complete only after true.
bool WGSavedWindowParams::LoadParams(FILE* file) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!WGLayoutStream::ReadInt32(file, &width) || !WGLayoutStream::ReadInt32(file, &height) ||
        !WGLayoutStream::ReadFont(file, &m_font))
        return false;
    SetSize(width, height);
    m_childRects.clear();
    for (;;) {
        CRect rect;
        if (!WGLayoutStream::ReadRect(file, &rect))
            return false;
        if (rect.EqualRect(&kEndOfChildRects))
            return true;
        // Tested after the end mark, so 1024 rectangles followed by the mark are accepted and a
        // 1025th is refused.
        if (m_childRects.size() == kMaxChildRects)
            return false;
        m_childRects.push_back(rect);
    }
}

bool WGSavedWindowParams::LoadParams(const char* path) {
    return WGLayoutStream::WithFile(path, "rb", [this](FILE* file) { return LoadParams(file); });
}

bool WGSavedWindowParams::SaveParams(FILE* file) const {
    WGLayoutStream::WriteInt32(file, m_width);
    WGLayoutStream::WriteInt32(file, m_height);
    WGLayoutStream::WriteFont(file, m_font);
    for (const CRect& rect : m_childRects)
        WGLayoutStream::WriteRect(file, rect);
    // Written even when there are no children, since LoadParams reads rectangles until it meets
    // this one.
    WGLayoutStream::WriteRect(file, kEndOfChildRects);
    return !std::ferror(file);
}

bool WGSavedWindowParams::SaveParams(const char* path) const {
    // WithFile also requires a clean close, as buffered bytes may fail to reach the disk only
    // then.
    return WGLayoutStream::WithFile(path, "wb", [this](FILE* file) { return SaveParams(file); });
}
