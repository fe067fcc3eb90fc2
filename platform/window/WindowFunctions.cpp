// The window functions of the platform: classes, creation and destruction, the tree, texts, values,
// state, position and rectangles.
#include "platform/base/LastError.h"
#include "platform/base/Rects.h"
#include "platform/base/ThreadId.h"
#include "platform/window/Activation.h"
#include "platform/window/DefaultProcedure.h"
#include "platform/window/MessageSender.h"
#include "platform/window/MouseInput.h"
#include "platform/window/NonClient.h"
#include "platform/window/Screen.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/TextBuffer.h"
#include "platform/window/User.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowLifecycle.h"
#include "platform/window/WindowPositioner.h"
#include "platform/window/WindowTable.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

using namespace user;

namespace {

HWND HandleOf(const Window* window) {
    return window ? window->handle : nullptr;
}

// The values are positional, so they must follow the member order of WNDCLASSEX. The closing null
// is the small icon, which WNDCLASS lacks.
WNDCLASSEX Extended(const WNDCLASS& windowClass) {
    return WNDCLASSEX{sizeof(WNDCLASSEX),       windowClass.style,         windowClass.lpfnWndProc,
                      windowClass.cbClsExtra,   windowClass.cbWndExtra,    windowClass.hInstance,
                      windowClass.hIcon,        windowClass.hCursor,       windowClass.hbrBackground,
                      windowClass.lpszMenuName, windowClass.lpszClassName, nullptr};
}

// The window of a handle that the caller may change: its own thread's, alive.
std::shared_ptr<Window> Changeable(HWND handle) {
    std::shared_ptr<Window> window = LookupOwn(handle);
    return window && !window->IsGone() ? window : nullptr;
}

bool ValidInsertAfter(HWND insertAfter) {
    return insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM || insertAfter == HWND_TOPMOST ||
           insertAfter == HWND_NOTOPMOST || WindowTable::Instance().Find(insertAfter);
}

// These values are pointers or handles, which a LONG may be too narrow to hold, so GetWindowLong
// and SetWindowLong refuse them.
bool IsPointerSized(int index) {
    return index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT;
}

// Negative indices name fixed values, and the others are byte offsets into the extra bytes. An
// empty result means that the index names nothing or that the slot does not fit: with 8 extra
// bytes and a width of 4, index 4 still fits and 5 does not.
std::optional<LONG_PTR> ReadValue(const Window& window, int index, std::size_t width) {
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window.procedure);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window.instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window.HasStyle(WS_CHILD) ? HandleOf(window.parent)
                                                                    : HandleOf(window.owner));
    case GWL_ID:
        return window.id;
    case GWL_STYLE:
        // Going through LONG sign-extends the bits, so a style with the top bit set (WS_POPUP)
        // reads as the same negative number at either width.
        return static_cast<LONG>(window.style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window.exStyle);
    case GWL_USERDATA:
        return window.userData;
    default:
        break;
    }
    // The sign is tested first because the unsigned sum would wrap: index -1 with width 4 would
    // come out as 3 and pass the size test.
    if (index < 0 || static_cast<std::size_t>(index) + width > window.extraBytes.size())
        return std::nullopt;
    LONG_PTR value = 0;
    std::memcpy(&value, window.extraBytes.data() + index, width);
    // A LONG slot fills only part of the zeroed value, so its sign must be restored: four bytes of
    // FF are to read as -1, not 4294967295.
    return width == sizeof(LONG) ? static_cast<LONG_PTR>(static_cast<LONG>(value)) : value;
}

void ChangeStyle(Window& window, int index, DWORD newStyle) {
    DWORD& style = index == GWL_STYLE ? window.style : window.exStyle;
    STYLESTRUCT change{style, newStyle};
    // The handler gets a pointer to the structure and may alter styleNew, so the style is taken
    // from the structure afterwards and not from the argument. WM_STYLECHANGED then reports the
    // style that was really stored.
    Send(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    style = change.styleNew;
    Send(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    Screen::Instance().MarkDirty();
}

bool WriteValue(Window& window, int index, LONG_PTR value, std::size_t width) {
    switch (index) {
    case GWL_WNDPROC:
        window.procedure = reinterpret_cast<WNDPROC>(value);
        return true;
    case GWL_HINSTANCE:
        window.instance = reinterpret_cast<HINSTANCE>(value);
        return true;
    case GWL_HWNDPARENT: {
        // The new owner is raised to its top-level window. Null, an unknown handle, the desktop,
        // and this window or one inside it all clear the owner instead. A window that owned itself
        // would keep the owner walks in IsOwnedBy and GetAncestor from ending.
        const std::shared_ptr<Window> owner = WindowTable::Instance().Find(reinterpret_cast<HWND>(value));
        window.owner =
            owner && !owner->IsDesktop() && &owner->TopLevel() != &window ? &owner->TopLevel() : nullptr;
        return true;
    }
    case GWL_ID:
        window.id = value;
        return true;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        ChangeStyle(window, index, static_cast<DWORD>(value));
        return true;
    case GWL_USERDATA:
        window.userData = value;
        return true;
    default:
        break;
    }
    if (index < 0 || static_cast<std::size_t>(index) + width > window.extraBytes.size())
        return false;
    std::memcpy(window.extraBytes.data() + index, &value, width);
    return true;
}

// A stored 0 and a bad index both return 0, and only the bad index sets ERROR_INVALID_INDEX here.
LONG_PTR GetValue(HWND handle, int index, std::size_t width) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || window->IsDesktop())
        return 0;
    const std::optional<LONG_PTR> value = ReadValue(*window, index, width);
    if (!value)
        SetLastError(ERROR_INVALID_INDEX);
    return value.value_or(0);
}

// The old value is read before the write because it is the return value, and that read also
// rejects a bad index before anything changes. The reference held here keeps the window alive
// while the style messages run its handlers.
LONG_PTR SetValue(HWND handle, int index, LONG_PTR value, std::size_t width) {
    const std::shared_ptr<Window> window = Changeable(handle);
    if (!window)
        return 0;
    const std::optional<LONG_PTR> previous = ReadValue(*window, index, width);
    if (!previous || !WriteValue(*window, index, value, width)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return *previous;
}

// A null handle stands for the screen, with origin (0, 0). An unknown handle gives the same point,
// so valid is what tells the two apart.
POINT ClientOriginOf(HWND handle, bool& valid) {
    if (!handle) {
        valid = true;
        return POINT{0, 0};
    }
    const std::shared_ptr<Window> window = Lookup(handle);
    valid = window != nullptr;
    return window ? window->ClientOrigin() : POINT{0, 0};
}

} // namespace

ATOM RegisterClass(const WNDCLASS* windowClass) {
    if (!windowClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A local copy is enough, since the registry stores its own copy of the description and of the
    // names.
    const WNDCLASSEX extended = Extended(*windowClass);
    return RegisterClassEx(&extended);
}

ATOM RegisterClassEx(const WNDCLASSEX* windowClass) {
    if (!windowClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return ClassRegistry::Instance().Register(*windowClass);
}

// The instance is ignored, because the registry does not separate classes by module.
BOOL UnregisterClass(LPCTSTR className, HINSTANCE) {
    return ClassRegistry::Instance().Unregister(className);
}

// The class name and a textual menu name in the result point into the registered class, so they
// are good only while it stays registered.
BOOL GetClassInfoEx(HINSTANCE, LPCTSTR className, WNDCLASSEX* windowClass) {
    const auto found = ClassRegistry::Instance().Find(className);
    if (!found || !windowClass)
        return FALSE;
    *windowClass = found->Description();
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCTSTR className, WNDCLASS* windowClass) {
    WNDCLASSEX extended;
    if (!windowClass || !GetClassInfoEx(instance, className, &extended))
        return FALSE;
    *windowClass =
        WNDCLASS{extended.style,        extended.lpfnWndProc,  extended.cbClsExtra, extended.cbWndExtra,
                 extended.hInstance,    extended.hIcon,        extended.hCursor,    extended.hbrBackground,
                 extended.lpszMenuName, extended.lpszClassName};
    return TRUE;
}

// The desktop window has a null class and gives 0.
int GetClassName(HWND handle, LPTSTR buffer, int bufferSize) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || !window->windowClass)
        return 0;
    return CopyToBuffer(window->windowClass->Name(), buffer, bufferSize);
}

HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    return WindowLifecycle::Create(exStyle, className, windowName, style, x, y, width, height, parent,
                                   menuOrId, instance, param);
}

// The reference held here keeps the object readable while its handlers run during destruction.
BOOL DestroyWindow(HWND handle) {
    const std::shared_ptr<Window> window = LookupOwn(handle);
    return window && WindowLifecycle::Destroy(*window);
}

// A window counts as valid while it is being destroyed, until its life reaches Destroyed.
BOOL IsWindow(HWND handle) {
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    return window && !window->IsGone();
}

// A window in the middle of destruction still gets default handling. Once it is Destroyed the
// answer is 0.
LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    if (!window || window->IsDesktop() || window->IsGone())
        return 0;
    return DefaultProcedure::Handle(*window, message, wParam, lParam);
}

// Calls the procedure directly, without looking up the handle. A replacement procedure can thus
// pass messages on to the previous one, which SetWindowLongPtr returned.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

HWND GetDesktopWindow() {
    return WindowTable::Instance().Desktop().handle;
}

// A WS_CHILD window placed directly on the desktop does not report the desktop as its parent. An
// owner is reported only for WS_POPUP windows, so another owned window gives null.
HWND GetParent(HWND handle) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || window->IsDesktop())
        return nullptr;
    if (window->HasStyle(WS_CHILD) && !window->IsTopLevel())
        return window->parent->handle;
    return window->HasStyle(WS_POPUP) ? HandleOf(window->owner) : nullptr;
}

// A null parent means the desktop. The child must belong to the calling thread, while the new
// parent is found with the plain lookup.
HWND SetParent(HWND childHandle, HWND parentHandle) {
    const std::shared_ptr<Window> child = Changeable(childHandle);
    const std::shared_ptr<Window> parent =
        parentHandle ? Lookup(parentHandle) : WindowTable::Instance().Desktop().shared_from_this();
    if (!child || !parent || parent->IsGone())
        return nullptr;
    // Moving a window below itself or one of its descendants would close a loop in the tree, and
    // the walks up the parents would not end. IsDescendantOf leaves out the window itself, hence
    // the separate comparison.
    if (parent.get() == child.get() || parent->IsDescendantOf(*child)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return WindowLifecycle::SetParent(*child, *parent);
}

HWND GetAncestor(HWND handle, UINT kind) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || window->IsDesktop())
        return nullptr;
    switch (kind) {
    case GA_PARENT:
        // Unlike GetParent, this gives the desktop for a top-level window and takes no notice of
        // owners.
        return window->parent->handle;
    case GA_ROOT:
        return window->TopLevel().handle;
    // For a button in a dialog owned by a main window, GA_ROOT gives the dialog and this gives the
    // main window. The loop does not climb parents again, so it relies on owners being top-level
    // windows, as WriteValue stores them.
    case GA_ROOTOWNER: {
        Window* root = &window->TopLevel();
        while (root->owner)
            root = root->owner;
        return root->handle;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND handle, UINT relation) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window)
        return nullptr;
    // Children and owner are answered before the desktop is turned away: the desktop has children
    // but no parent, so the sibling code below cannot serve it.
    if (relation == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front()->handle;
    if (relation == GW_OWNER)
        return HandleOf(window->owner);
    if (window->IsDesktop())
        return nullptr;
    const std::vector<Window*>& siblings = window->parent->children;
    const std::size_t index = window->IndexAmongSiblings();
    // Siblings run from top to bottom, so GW_HWNDFIRST is the topmost and GW_HWNDNEXT goes down.
    // For index 2 of 3, next is null and previous is index 1. The list holds at least the window
    // itself, so front and back exist.
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.back()->handle;
    case GW_HWNDNEXT:
        return index + 1 < siblings.size() ? siblings[index + 1]->handle : nullptr;
    case GW_HWNDPREV:
        return index > 0 ? siblings[index - 1]->handle : nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// A null handle asks for the topmost top-level window.
HWND GetTopWindow(HWND handle) {
    return GetWindow(handle ? handle : GetDesktopWindow(), GW_CHILD);
}

// Holds at any depth, but a window is not its own child. The desktop is excluded as a parent,
// although the other windows hang below it.
BOOL IsChild(HWND parentHandle, HWND handle) {
    const std::shared_ptr<Window> parent = WindowTable::Instance().Find(parentHandle);
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    return parent && window && !parent->IsDesktop() && window->IsDescendantOf(*parent);
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window)
        return 0;
    // The process id is this process's own, whichever window is asked about.
    if (processId)
        *processId = static_cast<DWORD>(getpid());
    return window->threadId;
}

// The text is sent as a message, so the window's procedure decides what to do with it, and an
// answer of 0 is reported as failure.
BOOL SetWindowText(HWND handle, LPCTSTR text) {
    const std::shared_ptr<Window> window = Lookup(handle);
    return window && !window->IsDesktop() &&
           Send(*window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowText(HWND handle, LPTSTR buffer, int bufferSize) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || !buffer || bufferSize <= 0)
        return 0;
    // A window of another thread is not sent WM_GETTEXT, so the call does not depend on that
    // thread handling messages. The stored text is copied instead, which can differ from what the
    // window's own handler would answer.
    if (window->threadId != GetCurrentThreadId())
        return CopyToBuffer(window->text, buffer, bufferSize);
    return static_cast<int>(
        Send(*window, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND handle) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window)
        return 0;
    // Splits by thread just as GetWindowText does, so that length and text come from the same
    // source. The stored size leaves out the terminating null, so a buffer needs one more.
    if (window->threadId != GetCurrentThreadId())
        return static_cast<int>(window->text.size());
    return static_cast<int>(Send(*window, WM_GETTEXTLENGTH, 0, 0));
}

// Looks at direct children only. If several share an id, the topmost in z-order wins.
HWND GetDlgItem(HWND dialog, int id) {
    const std::shared_ptr<Window> window = Lookup(dialog);
    if (!window)
        return nullptr;
    for (const Window* child : window->children)
        if (static_cast<int>(child->id) == id)
            return child->handle;
    return nullptr;
}

int GetDlgCtrlID(HWND handle) {
    const std::shared_ptr<Window> window = Lookup(handle);
    // For a window without WS_CHILD the id field holds a menu, so 0 is returned instead.
    return window && window->HasStyle(WS_CHILD) ? static_cast<int>(window->id) : 0;
}

LONG GetWindowLong(HWND window, int index) {
    // Tested before the handle, so such an index reports ERROR_INVALID_INDEX even for an unknown
    // window.
    if (IsPointerSized(index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(GetValue(window, index, sizeof(LONG)));
}

LONG SetWindowLong(HWND window, int index, LONG value) {
    if (IsPointerSized(index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // The value is sign-extended on its way to LONG_PTR, so user data set to -1 here also reads as
    // -1 through GetWindowLongPtr.
    return static_cast<LONG>(SetValue(window, index, value, sizeof(LONG)));
}

// Offsets into the extra bytes are checked against the wider size: where LONG_PTR has 8 bytes, a
// window with 8 extra bytes accepts only offset 0.
LONG_PTR GetWindowLongPtr(HWND window, int index) {
    return GetValue(window, index, sizeof(LONG_PTR));
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
    return SetValue(window, index, value, sizeof(LONG_PTR));
}

BOOL IsWindowVisible(HWND handle) {
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    return window && window->IsVisible();
}

// Looks at the window's own style only, so an enabled child of a disabled parent still counts as
// enabled.
BOOL IsWindowEnabled(HWND handle) {
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    return window && window->IsEnabled();
}

// Returns whether the window was disabled before the call, not whether the call worked, so FALSE
// also stands for a window that was already enabled.
BOOL EnableWindow(HWND handle, BOOL enable) {
    const std::shared_ptr<Window> window = Changeable(handle);
    if (!window)
        return FALSE;
    const bool wasDisabled = !window->IsEnabled();
    // Nothing changes and no message is sent when the state is already right. The negation turns
    // enable into a plain bool, so values such as 2 also count as TRUE.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        // Sent while the window is still enabled, so that its handler can end a drag or a capture
        // before the style changes.
        Send(*window, WM_CANCELMODE, 0, 0);
        window->style |= WS_DISABLED;
        // Called after the style bit is set, so that a check of the window from here on finds it
        // disabled.
        Activation::Instance().WindowDisabled(*window);
        // The capture is asked for only now because the WM_CANCELMODE handler may already have
        // given it up. A capture held by another window, even a child, is left alone.
        if (Window* capture = MouseInput::Instance().Capture(); capture == window.get())
            MouseInput::Instance().ReleaseCapture();
    }
    Send(*window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsIconic(HWND handle) {
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    return window && window->IsMinimized();
}

BOOL IsZoomed(HWND handle) {
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    return window && window->IsMaximized();
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    const std::shared_ptr<Window> window = Changeable(handle);
    if (!window)
        return FALSE;
    // Checked whatever the flags say, so a caller that passes SWP_NOZORDER must still give a valid
    // value, as MoveWindow does with HWND_TOP.
    if (!ValidInsertAfter(insertAfter)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return WindowPositioner::SetPosition(*window, insertAfter, x, y, width, height, flags);
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(handle, HWND_TOP, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND handle, int command) {
    const std::shared_ptr<Window> window = Changeable(handle);
    return window && WindowPositioner::Show(*window, command);
}

// The zero position and size are ignored because of the two flags. SWP_NOACTIVATE is not among
// them, so activation is left to the positioner.
BOOL BringWindowToTop(HWND handle) {
    return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || !placement)
        return FALSE;
    const bool normal = !window->IsMinimized() && !window->IsMaximized();
    placement->length = sizeof(WINDOWPLACEMENT);
    // The flag matters only while the window is minimised, when it tells that restoring leads back
    // to the maximised state.
    placement->flags = window->restoreToMaximized && window->IsMinimized() ? WPF_RESTORETOMAXIMIZED : 0;
    // Minimised is tested first, so a window that has both style bits reports SW_SHOWMINIMIZED.
    placement->showCmd = window->IsMinimized()   ? SW_SHOWMINIMIZED
                         : window->IsMaximized() ? SW_SHOWMAXIMIZED
                                                 : SW_SHOWNORMAL;
    // No minimised or maximised position is kept, so both are given as (-1, -1).
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    // While minimised or maximised, rect holds the current place, so the one to restore comes from
    // normalRect. Otherwise rect is itself the normal place.
    placement->rcNormalPosition = normal ? window->rect : window->normalRect;
    return TRUE;
}

// Only the normal rectangle and the show command are used. The flags, the length and the two
// positions are ignored.
BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement) {
    const std::shared_ptr<Window> window = Changeable(handle);
    return window && placement &&
           WindowPositioner::SetPlacement(*window, placement->rcNormalPosition, placement->showCmd);
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || !rect)
        return FALSE;
    *rect = window->ScreenRect();
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || !rect)
        return FALSE;
    *rect = window->ClientArea();
    return TRUE;
}

// With the client origin at (110, 70), the client point (5, 5) becomes (115, 75). ScreenToClient
// is the exact reverse.
BOOL ClientToScreen(HWND handle, LPPOINT point) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || !point)
        return FALSE;
    const POINT origin = window->ClientOrigin();
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
    const std::shared_ptr<Window> window = Lookup(handle);
    if (!window || !point)
        return FALSE;
    const POINT origin = window->ClientOrigin();
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// Shifts points by the distance between two client origins. From (100, 50) to (30, 60) the shift
// is (70, -10), so (5, 20) becomes (75, 10). The shift is returned packed in two words, so 0 means
// either failure or equal origins. Null points are accepted when count is 0.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    bool fromValid = false;
    bool toValid = false;
    const POINT fromOrigin = ClientOriginOf(from, fromValid);
    const POINT toOrigin = ClientOriginOf(to, toValid);
    if (!fromValid || !toValid || (!points && count > 0))
        return 0;
    const int dx = fromOrigin.x - toOrigin.x;
    const int dy = fromOrigin.y - toOrigin.y;
    for (UINT index = 0; index < count; ++index) {
        points[index].x += dx;
        points[index].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Grows a client rectangle to the window rectangle around it. With insets of 8 at the left, right
// and bottom and 31 at the top, (0, 0, 300, 200) becomes (-8, -31, 308, 208). A menu adds the
// height of a single row, however many rows it would wrap to.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect)
        return FALSE;
    const FrameInsets insets = NonClient::Insets(style, exStyle);
    rect->left -= insets.left;
    rect->top -= insets.top + (menu ? SystemMetrics::Get(SM_CYMENU) : 0);
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

HWND WindowFromPoint(POINT point) {
    return HandleOf(MouseInput::Instance().HitTest(point).first);
}

// The point is in the parent's client coordinates, as each child's rect is, so the two compare
// directly. Only direct children are tried, topmost first. A point outside the client area gives
// null, and one that hits no child gives the parent itself.
HWND ChildWindowFromPointEx(HWND parentHandle, POINT point, UINT flags) {
    const std::shared_ptr<Window> parent = Lookup(parentHandle);
    if (!parent)
        return nullptr;
    const RECT area = parent->ClientArea();
    // PtInRect leaves out the right and bottom edges: in an area 100 wide, x = 99 is inside and
    // 100 is not.
    if (!PtInRect(&area, point))
        return nullptr;
    for (const Window* child : parent->children) {
        if (((flags & CWP_SKIPINVISIBLE) && !child->HasStyle(WS_VISIBLE)) ||
            ((flags & CWP_SKIPDISABLED) && !child->IsEnabled()) ||
            ((flags & CWP_SKIPTRANSPARENT) && child->HasExStyle(WS_EX_TRANSPARENT)))
            continue;
        if (PtInRect(&child->rect, point))
            return child->handle;
    }
    return parent->handle;
}

// CWP_ALL skips nothing, so hidden, disabled and transparent children are found too.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}
