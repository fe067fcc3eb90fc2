/*
 * Ties window handles to CWnd objects and turns each window's messages into calls of virtual
 * handlers. CreateEx notes the object in a thread-local variable, and a creation hook subclasses
 * the new window to it before its first message. From then on FrameworkWindowProcedure finds the
 * object by handle, records the message in m_current and calls WindowProc, which tries OnWndMsg
 * and falls back to DefWindowProc. The base handlers call Default, which passes the recorded
 * message to the procedure the window had before. At WM_NCDESTROY the object lets go of the handle
 * before PostNcDestroy, so that may delete it. Most of the remaining methods pass m_hWnd to the
 * platform function of the same name.
 */
#include "platform/framework/CWnd.h"

#include "platform/base/ThreadId.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/HandleMap.h"
#include "platform/window/WindowText.h"

#include <algorithm>
#include <memory>

namespace {

using WindowMap = framework::HandleMap<CWnd, HWND>;

// The object the calling thread is creating a window for: the creation hook attaches it to the new
// window before the window's first message.
thread_local CWnd* creating = nullptr;

LRESULT CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && creating) {
        CWnd* wnd = creating;
        // Cleared first, so that only one window is claimed: children created while this window is
        // being set up must not be attached to the same object.
        creating = nullptr;
        wnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The coordinates are signed: a low word of 0xFFFF is x = -1, as happens left of the window while
// the mouse is captured; LOWORD would give 65535.
CPoint PointOf(LPARAM lParam) {
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

UINT RepeatOf(LPARAM lParam) {
    return LOWORD(static_cast<DWORD>(lParam));
}

// The scan code and key state bits: an lParam of 0x401E0001 splits into repeat count 1 and flags
// 0x401E.
UINT KeyFlagsOf(LPARAM lParam) {
    return HIWORD(static_cast<DWORD>(lParam));
}

// For a window without an attached object the result is a temporary wrapper; handlers must not
// store it.
CWnd* WindowOf(WPARAM handle) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(handle));
}

} // namespace

BOOL CCmdTarget::OnCmdMsg(UINT, int, void*, void*) {
    return FALSE;
}

CWnd::~CWnd() {
    // The handle may be stale, its window already gone; then only the map entry is left to remove,
    // which the Detach below does.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // PostNcDestroy must not run for an object being destroyed.
        HWND window = UnsubclassWindow();
        ::DestroyWindow(window);
    }
    Detach();
}

CWnd* CWnd::FromHandle(HWND window) {
    return WindowMap::Instance().FromHandle(
        window, [](CWnd*) { return true; },
        [](HWND handle) {
            // The wrapper only holds the handle. The window's procedure is not changed, so no
            // messages come through it.
            auto wrapper = std::make_unique<CWnd>();
            wrapper->m_hWnd = handle;
            return wrapper;
        });
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    return WindowMap::Instance().FindPermanent(window);
}

void CWnd::DeleteTempMap() {
    WindowMap::Instance().DeleteTemporaries();
}

// Enters the map only; the window's messages go on to its old procedure unless SubclassWindow is
// used. An object holds one handle at a time, so a second Attach is refused.
BOOL CWnd::Attach(HWND window) {
    if (!window || m_hWnd)
        return FALSE;
    m_hWnd = window;
    WindowMap::Instance().SetPermanent(window, this);
    return TRUE;
}

// Leaves the window procedure as it is; UnsubclassWindow is the counterpart of SubclassWindow.
// Answers null when nothing was attached.
HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window)
        WindowMap::Instance().RemovePermanent(window, this);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    if (!::IsWindow(window) || !Attach(window))
        return FALSE;
    // The map entry must exist before the procedure is swapped, because FrameworkWindowProcedure
    // looks the object up there and would otherwise bypass it.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWindowProcedure)));
    PreSubclassWindow();
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // A missing control gives a null handle, which SubclassWindow refuses.
    return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    // After a plain Attach there is no saved procedure and nothing to put back. This has to come
    // before Detach, which clears m_hWnd.
    if (m_hWnd && m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

// Turns edges into a size: {10, 20, 110, 70} becomes position (10, 20), 100 wide and 50 high. The
// id travels in the menu argument, where the platform expects a child window's id.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    // The order is that of CREATESTRUCT's fields: height before width and y before x, the reverse
    // of the parameters.
    CREATESTRUCT create{
        param,      nullptr,   idOrMenu, parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // PreCreateWindow may change any field; the window is made from the structure, not from the
    // parameters. Answering FALSE stops the creation before a window exists.
    if (m_hWnd || !PreCreateWindow(create))
        return FALSE;
    const HHOOK hook = BeginCreation();
    HWND window = ::CreateWindowEx(create.dwExStyle, create.lpszClass, create.lpszName,
                                   static_cast<DWORD>(create.style), create.x, create.y, create.cx, create.cy,
                                   create.hwndParent, create.hMenu, create.hInstance, create.lpCreateParams);
    EndCreation(hook);
    // Success needs both a window and the hook having attached it to this object. If OnCreate
    // refuses, CreateWindowEx answers null.
    if (!window || window != m_hWnd)
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

// Both the variable and the hook belong to the calling thread, so windows made by other threads
// are not caught. Each call needs its EndCreation on the same thread.
HHOOK CWnd::BeginCreation() {
    creating = this;
    return ::SetWindowsHookEx(WH_CBT, &CreationHook, nullptr, GetCurrentThreadId());
}

void CWnd::EndCreation(HHOOK hook) {
    // Needed when creation failed before the hook ran, say for an unknown class; otherwise the
    // thread's next hooked creation could find a leftover object.
    creating = nullptr;
    ::UnhookWindowsHookEx(hook);
}

// Gives a window without a class name the framework's plain class "AfxWnd".
BOOL CWnd::PreCreateWindow(CREATESTRUCT& create) {
    // A window made without a class name gets the framework's plain window class: double clicks,
    // no background brush, the window's own procedure as its default.
    static constexpr const char* kDefaultClass = "AfxWnd";
    if (create.lpszClass == nullptr) {
        WNDCLASS existing{};
        // Registered at the first use; later calls find the class and skip this.
        if (!::GetClassInfo(nullptr, kDefaultClass, &existing)) {
            WNDCLASS windowClass{};
            windowClass.style = CS_DBLCLKS;
            windowClass.lpfnWndProc = &::DefWindowProc;
            windowClass.lpszClassName = kDefaultClass;
            ::RegisterClass(&windowClass);
        }
        create.lpszClass = kDefaultClass;
    }
    return TRUE;
}

// WM_NCDESTROY is handled before this returns, so m_hWnd is null afterwards, and the object itself
// is gone if its PostNcDestroy deletes it.
BOOL CWnd::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // When OnWndMsg answers FALSE, whatever it left in the result is replaced by the default
    // procedure's answer.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The saved procedure is null for an object that was only attached or wraps a handle
    // temporarily; the platform's default serves then.
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Uses the message as it arrived, not the handler's arguments: an override that passes changed
// values to its base handler does not change what the old procedure sees.
LRESULT CWnd::Default() {
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

// TRUE stops the message there: PumpMessage then neither translates nor dispatches it.
BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// An override may delete the object, which must then have been made with new; the handle is
// already released.
void CWnd::PostNcDestroy() {}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The low word is the command id, the high word the notification code: 0x00010064 is id 100
    // with code 1. FALSE sends the message on to DefWindowProc.
    return OnCmdMsg(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

// Called on the control's own object before the parent's handlers; TRUE keeps the notification
// from the parent.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

namespace {

// The control a notification to its parent speaks of.
HWND NotifyingControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Null for a command from a menu or an accelerator, which therefore goes straight to the
        // parent's OnCommand.
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM:
        return lParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    // This message carries only the control's id, 0 for a menu, so the handle has to be looked up
    // among the parent's children.
    case WM_MEASUREITEM:
        return wParam ? ::GetDlgItem(parent, static_cast<int>(wParam)) : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    if (HWND control = NotifyingControl(m_hWnd, message, wParam, lParam)) {
        // Only an attached object can have its own OnChildNotify, so no temporary wrapper is made.
        // A message that names this very window is not handed back to it.
        CWnd* child = FromHandlePermanent(control);
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, result))
            return TRUE;
    }
    // A case answers TRUE even when its handler merely called Default, since WindowProc would
    // otherwise run the default procedure a second time. For handlers returning void the result
    // stays 0, whatever Default returned.
    switch (message) {
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_NOTIFY:
        return OnNotify(wParam, lParam, result);
    // An answer of -1 from OnCreate makes the platform give up the window, and CreateEx then
    // fails.
    case WM_CREATE:
        *result = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        return TRUE;
    case WM_NCDESTROY:
        OnNcDestroy();
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return TRUE;
    case WM_ERASEBKGND:
        *result = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return TRUE;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD>(lParam)),
               HIWORD(static_cast<DWORD>(lParam)));
        return TRUE;
    // Positions are signed, unlike the sizes of WM_SIZE: a low word of 0xFFF6 is x = -10.
    case WM_MOVE:
        OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return TRUE;
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
        return TRUE;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
        return TRUE;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
        return TRUE;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
        return TRUE;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
        return TRUE;
    // The point is in screen coordinates, unlike that of the button and move messages, and the
    // delta is signed: 120 for one notch forward, -120 for one back.
    case WM_MOUSEWHEEL:
        *result = OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointOf(lParam));
        return TRUE;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), RepeatOf(lParam), KeyFlagsOf(lParam));
        return TRUE;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), RepeatOf(lParam), KeyFlagsOf(lParam));
        return TRUE;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), RepeatOf(lParam), KeyFlagsOf(lParam));
        return TRUE;
    case WM_SETFOCUS:
        OnSetFocus(WindowOf(wParam));
        return TRUE;
    case WM_KILLFOCUS:
        OnKillFocus(WindowOf(wParam));
        return TRUE;
    // The low word is the hit test code, the high word the mouse message that caused the request.
    case WM_SETCURSOR:
        *result = OnSetCursor(WindowOf(wParam), LOWORD(static_cast<DWORD>(lParam)),
                              HIWORD(static_cast<DWORD>(lParam)));
        return TRUE;
    // A screen point too; an override needs ScreenToClient before comparing it with client
    // positions.
    case WM_NCHITTEST:
        *result = OnNcHitTest(PointOf(lParam));
        return TRUE;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        return TRUE;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return TRUE;
    // The low word of wParam is the activation state, the high word is non-zero for a minimised
    // window.
    case WM_ACTIVATE:
        OnActivate(LOWORD(static_cast<DWORD>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                   HIWORD(static_cast<DWORD>(wParam)));
        return TRUE;
    case WM_CLOSE:
        OnClose();
        return TRUE;
    // There is no virtual handler for this one, and the default procedure does not see it.
    case WM_INITMENUPOPUP:
        AfxUpdateMenuCommands(this, reinterpret_cast<HMENU>(wParam));
        return TRUE;
    // An override of OnWndMsg can take further messages itself and pass the others to this base.
    default:
        return FALSE;
    }
}

// Each handler leaves the message to DefWindowProc unless overridden.
int CWnd::OnCreate(LPCREATESTRUCT) {
    // The old procedure's answer is passed on, so a control that refuses creation still does so
    // when subclassed.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
// The application's main window going ends its message loop, as the framework does.
void CWnd::OnNcDestroy() {
    // An override on the main window must call this base, or Run does not get its WM_QUIT. The
    // pointer is cleared first so that PreTranslateMessage no longer reaches for a window that is
    // going.
    if (CWinApp* application = AfxGetApp(); application && application->m_pMainWnd == this) {
        application->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // The handle is still attached here; FrameworkWindowProcedure releases it after the handler
    // returns.
    Default();
}
void CWnd::OnPaint() {
    // An override that does not call this has to validate the window itself, normally with
    // BeginPaint, or WM_PAINT keeps coming.
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnClose() {
    // The platform's default procedure answers WM_CLOSE by destroying the window, so an override
    // should not touch its members after calling this if PostNcDestroy deletes the object.
    Default();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Sent to a window of the same thread, this runs its procedure before returning, so handlers
    // can nest, even on one object.
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}
CWnd* CWnd::GetDlgItem(int id) const {
    // May be a temporary wrapper, good until the idle work deletes it.
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
CWnd* CWnd::GetParent() const {
    // For a popup the platform answers its owner here.
    return FromHandle(::GetParent(m_hWnd));
}
void CWnd::SetWindowText(LPCTSTR text) {
    ::SetWindowText(m_hWnd, text);
}
int CWnd::GetWindowText(LPTSTR buffer, int bufferSize) const {
    return ::GetWindowText(m_hWnd, buffer, bufferSize);
}
void CWnd::GetWindowText(CString& text) const {
    text = platform::WindowText(m_hWnd).c_str();
}
int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}
BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(const RECT& rect, BOOL repaint) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}
void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}
// A null rect marks the whole client area.
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    // Without a procedure the ticks arrive as WM_TIMER and reach OnTimer with this id.
    return ::SetTimer(m_hWnd, id, elapse, procedure);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}
void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}
void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::ClientToScreen(LPPOINT point) const {
    ::ClientToScreen(m_hWnd, point);
}
void CWnd::ScreenToClient(LPPOINT point) const {
    ::ScreenToClient(m_hWnd, point);
}
BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}
void CWnd::SetFont(HFONT font, BOOL redraw) {
    // The window keeps just the handle, so the caller must keep the font alive while it is in use.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}
HFONT CWnd::GetFont() const {
    return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    const HWND over = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Copied before the area may be replaced by the owner's rectangle, since the limits below are
    // those of the screen.
    const RECT screen = area;
    if (over && ::IsWindowVisible(over) && !::IsIconic(over))
        ::GetWindowRect(over, &area);
    RECT rect{};
    GetWindowRect(&rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Over an owner from x 100 to 500, a window 200 wide gets left = (100 + 500 - 200) / 2 = 200.
    // On a screen 1024 wide, one 1200 wide would give a negative upper limit; std::max makes it 0,
    // because std::clamp needs its limits in order, and the window starts at the left edge.
    const int left = std::clamp((area.left + area.right - width) / 2, 0, std::max(0, screen.right - width));
    const int top = std::clamp((area.top + area.bottom - height) / 2, 0, std::max(0, screen.bottom - height));
    ::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BeginModalState() {
    ::EnableWindow(m_hWnd, FALSE);
}

// Calls are not counted: one end enables the window again, however many begins came before.
void CWnd::EndModalState() {
    ::EnableWindow(m_hWnd, TRUE);
}

// The procedure of every framework window: the message goes to the object's WindowProc; after
// WM_NCDESTROY the object lets go of the handle and PostNcDestroy runs.
LRESULT FrameworkWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    // Covers messages that arrive for a window whose object has been detached.
    if (!wnd)
        return ::DefWindowProc(window, message, wParam, lParam);
    // Handlers nest: if OnSize sends the same window another message, the inner call overwrites
    // m_current, and without the restore below a later Default in OnSize would pass on the wrong
    // message.
    const MSG previous = wnd->m_current;
    wnd->m_current = MSG{window, message, wParam, lParam, 0, POINT{0, 0}};
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Releasing the handle first means a destructor run from PostNcDestroy finds no window to
        // destroy. After that call the object may be gone, so only the local result is used.
        wnd->UnsubclassWindow();
        wnd->PostNcDestroy();
        return result;
    }
    // A handler may have destroyed its own window, and PostNcDestroy may have deleted the object.
    if (CWnd::FromHandlePermanent(window) == wnd)
        wnd->m_current = previous;
    return result;
}

BOOL AfxWalkPreTranslateTree(HWND stop, MSG* message) {
    // Windows without an attached object are passed over. With a null stop the walk goes on to the
    // topmost window, and a message without a window is offered to nobody.
    for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
        if (CWnd* object = CWnd::FromHandlePermanent(window); object && object->PreTranslateMessage(message))
            return TRUE;
        // Tested after the offer, so that stop itself is asked too.
        if (window == stop)
            break;
    }
    return FALSE;
}
