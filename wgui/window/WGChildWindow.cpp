/*
 * Embeds a drawn window in a real child window. Create makes a host whose hook has the drawn
 * window as its delegate before the real window exists, so messages sent during creation already
 * pass through the hook. Destroy and the destructor end both together.
 */
#include "wgui/window/WGChildWindow.h"

#include "wgui/window/WGWindowHook.h"

WGChildWindow::WGChildWindow() = default;

WGChildWindow::~WGChildWindow() {
    delete m_host;
}

// A window made again replaces the one made before.
bool WGChildWindow::Create(CWnd* parent, CRect rect) {
    Destroy();
    m_host = new WGChildWindowHost(this);
    if (m_host->CreateHostWindow(parent, rect)) {
        OnInitChildWindow();
        return true;
    }
    delete m_host;
    m_host = nullptr;
    return false;
}

void WGChildWindow::Destroy() {
    if (!m_host)
        return;
    m_host->DestroyWindow();
    delete m_host;
    m_host = nullptr;
}

void WGChildWindow::OnInitChildWindow() {}

WGChildWindowHost::WGChildWindowHost(WGChildWindow* delegate) : m_hook(new WGWindowHook(this)) {
    m_hook->SetDelegate(delegate);
}

WGChildWindowHost::~WGChildWindowHost() {
    // This cannot wait for the base destructor, when OnWndMsg is no longer overridden and the hook
    // is already deleted.
    DestroyWindow();
    delete m_hook;
}

bool WGChildWindowHost::CreateHostWindow(CWnd* parent, CRect rect) {
    if (!parent ||
        !Create("Static", "WGChildWindow", WS_CHILD | WS_VISIBLE, rect, parent, static_cast<UINT>(-1)))
        return false;
    SendMessage(WM_SETFONT, static_cast<WPARAM>(parent->SendMessage(WM_GETFONT)), TRUE);
    return true;
}

BOOL WGChildWindowHost::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The framework's handling runs only for messages the hook leaves unanswered.
    return m_hook->HookWndMsg(message, wParam, lParam, result) ||
           CWnd::OnWndMsg(message, wParam, lParam, result);
}
