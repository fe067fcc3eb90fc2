/*
 * Tracks which child frame is active under each parent window and tells the frames when that
 * changes. The record is one map shared by all frames, with m_parent as a frame's key into it.
 * Create and MDIActivate move the activation to a frame and OnDestroy hands it to a sibling; both
 * ways go through ChangeActive, which updates the map and sends WM_MDIACTIVATE. OnWndMsg turns
 * that message into a call of OnMDIActivate.
 */
#include "platform/framework/CMDIChildWnd.h"

#include "platform/window/User.h"

#include <map>

namespace {

// The active child frame of each parent window.
std::map<HWND, HWND>& ActiveChildFrames() {
    static std::map<HWND, HWND> active;
    return active;
}

} // namespace

CMDIChildWnd::~CMDIChildWnd() {
    // Drops an entry that still names this window, without sending messages, so that the map does
    // not keep the handle of a frame that is gone.
    auto& active = ActiveChildFrames();
    const auto entry = active.find(m_parent);
    if (entry != active.end() && entry->second == m_hWnd)
        active.erase(entry);
}

BOOL CMDIChildWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent) {
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return FALSE;
    // Set before CreateEx, since handlers that run during creation may already look the frame up
    // by its parent; MDIActivate needs it too.
    m_parent = parent->GetSafeHwnd();
    if (!CreateEx(0, className, title, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, m_parent, nullptr))
        return FALSE;
    MDIActivate();
    return TRUE;
}

void CMDIChildWnd::MDIActivate() {
    if (m_hWnd == nullptr)
        return;
    const auto entry = ActiveChildFrames().find(m_parent);
    const HWND previous = entry != ActiveChildFrames().end() ? entry->second : nullptr;
    ::BringWindowToTop(m_hWnd);
    // A frame that is already active is raised but gets no second message.
    if (previous != m_hWnd)
        ChangeActive(m_parent, previous, m_hWnd);
}

bool CMDIChildWnd::IsActiveChild() const {
    return m_hWnd != nullptr && GetActiveChild(m_parent) == this;
}

CMDIChildWnd* CMDIChildWnd::GetActiveChild(HWND parent) {
    const auto entry = ActiveChildFrames().find(parent);
    if (entry == ActiveChildFrames().end())
        return nullptr;
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(entry->second));
}

void CMDIChildWnd::ChangeActive(HWND parent, HWND from, HWND to) {
    // The map changes before the messages go out, so a handler that asks GetActiveChild already
    // sees the new state.
    if (to != nullptr)
        ActiveChildFrames()[parent] = to;
    else
        ActiveChildFrames().erase(parent);
    const WPARAM lost = reinterpret_cast<WPARAM>(from);
    const LPARAM gained = reinterpret_cast<LPARAM>(to);
    if (from != nullptr && ::IsWindow(from))
        ::SendMessage(from, WM_MDIACTIVATE, lost, gained);
    if (to != nullptr)
        ::SendMessage(to, WM_MDIACTIVATE, lost, gained);
}

BOOL CMDIChildWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_MDIACTIVATE)
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    *result = 0;
    const HWND lost = reinterpret_cast<HWND>(wParam);
    const HWND gained = reinterpret_cast<HWND>(lParam);
    // Both frames receive the same two handles; comparing the gaining one with its own tells a
    // frame which side it is on.
    OnMDIActivate(gained == m_hWnd, CWnd::FromHandle(gained), CWnd::FromHandle(lost));
    return TRUE;
}

void CMDIChildWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) {}

// The topmost sibling frame that remains takes over the activation.
void CMDIChildWnd::OnDestroy() {
    if (IsActiveChild()) {
        HWND next = nullptr;
        // The walk runs from the topmost child downwards, so the first other child frame found is
        // the topmost one. With none left, next stays null and ChangeActive removes the parent's
        // entry.
        for (HWND sibling = ::GetWindow(m_parent, GW_CHILD); sibling != nullptr;
             sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
            if (sibling != m_hWnd &&
                dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(sibling)) != nullptr) {
                next = sibling;
                break;
            }
        }
        ChangeActive(m_parent, m_hWnd, next);
    }
    CWnd::OnDestroy();
}
