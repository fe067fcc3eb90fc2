#include "mapview/Win32GameView.h"

#include "interface/ToolViewReports.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"

#include <algorithm>

BOOL Win32GameView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_KEYDOWN && wParam == VK_F12) {
        POINT pointer{};
        GetCursorPos(&pointer);
        ShowDeveloperMenu(pointer);
        *result = 0;
        return TRUE;
    }
    return Win32ScenarioView::OnWndMsg(message, wParam, lParam, result);
}

bool Win32GameView::ShowDeveloperMenu(POINT screenPoint) {
    CWnd* owner = GetParent();
    HMENU menu = LoadMenu(platform::ProgramModule(), MAKEINTRESOURCE(kDeveloperMenu));
    if (!menu || !owner) {
        DestroyMenu(menu);
        return false;
    }
    RECT view{};
    GetWindowRect(&view);
    const POINT at{std::clamp(screenPoint.x, view.left, std::max(view.left, view.right - 1)),
                   std::clamp(screenPoint.y, view.top, std::max(view.top, view.bottom - 1))};
    const BOOL chosen = TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                       owner->m_hWnd, nullptr);
    DestroyMenu(menu);
    return chosen != FALSE;
}

void Win32GameView::AddMapMessage(const std::string& text, int32_t type, const KSPoint<int32_t>& location,
                                  GameAnimForce* force, const KSColor& colour) {
    ToolViewReports::Instance().Add(text, type, location, force, colour, kMessageLife);
    ToolView::RedrawAll();
}
