/*
 * Creates, reparents and destroys windows while hook and message handlers run in the middle of
 * each step. Creation picks a parent and owner, registers and links the window, then asks the hook
 * and sends the creation messages before showing it. Destruction runs in two passes over the
 * children, WM_DESTROY from the top down and then WM_NCDESTROY from the bottom up, with each
 * window released right after its second message. A handler may destroy or move any window, so
 * loops walk snapshots and the code looks at the window's life again after sending.
 */
#include "platform/window/WindowLifecycle.h"

#include "platform/base/LastError.h"
#include "platform/base/ThreadId.h"
#include "platform/window/Activation.h"
#include "platform/window/HookChain.h"
#include "platform/window/Invalidation.h"
#include "platform/window/MessageSender.h"
#include "platform/window/MouseInput.h"
#include "platform/window/Screen.h"
#include "platform/window/SystemMenu.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/ThreadQueue.h"
#include "platform/window/UserMessages.h"
#include "platform/window/UserPaint.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowPositioner.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowTable.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace user {

namespace {

// The strong references keep each window alive, and the copied list stays valid, while handlers
// relink or destroy children during the caller's loop. An entry can be out of date by its turn, so
// callers that send messages recheck its life and its parent or owner.
std::vector<std::shared_ptr<Window>> Snapshot(const std::vector<Window*>& windows) {
    std::vector<std::shared_ptr<Window>> snapshot;
    for (Window* window : windows)
        snapshot.push_back(window->shared_from_this());
    return snapshot;
}

// Where a new window goes in the tree, or nothing with the last error set.
struct Placement {
    Window* parent = nullptr;
    Window* owner = nullptr;
};

// The same handle means two things: the parent for WS_CHILD, otherwise the owner of a window that
// sits under the desktop.
std::optional<Placement> PlacementFor(DWORD style, HWND parentHandle) {
    Window& desktop = WindowTable::Instance().Desktop();
    if (style & WS_CHILD) {
        if (!parentHandle) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return std::nullopt;
        }
        const std::shared_ptr<Window> parent = Lookup(parentHandle);
        if (!parent || parent->IsGone())
            return std::nullopt;
        return Placement{parent.get(), nullptr};
    }
    if (!parentHandle)
        return Placement{&desktop, nullptr};
    const std::shared_ptr<Window> owner = Lookup(parentHandle);
    if (!owner || owner->IsGone())
        return std::nullopt;
    // An owner is raised to its top-level window, so a popup created with a button's handle is
    // owned by the dialog holding that button. Naming the desktop gives no owner.
    return Placement{&desktop, owner->IsDesktop() ? nullptr : &owner->TopLevel()};
}

// CW_USEDEFAULT for overlapped windows: the top-left corner and three quarters of the screen.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
    const bool overlapped = !(style & (WS_POPUP | WS_CHILD));
    // A default x discards the y that was passed as well.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    // The width decides for both sizes: on a 1920 by 1080 screen an overlapped window gets 1440 by
    // 810, while a popup or child gets 0 by 0.
    if (width == CW_USEDEFAULT) {
        width = overlapped ? SystemMetrics::Get(SM_CXSCREEN) * 3 / 4 : 0;
        height = overlapped ? SystemMetrics::Get(SM_CYSCREEN) * 3 / 4 : 0;
    }
    return WindowPositioner::RectOf(x, y, width, height);
}

// Siblings are kept front to back, so a new child goes behind its siblings. A top-level window is
// linked at the front first because PlaceInZOrder needs a parent to work with; that call then puts
// it behind the topmost windows unless it is topmost itself.
void Link(Window& window, const Placement& placement) {
    if (!placement.parent->IsDesktop()) {
        window.LinkInto(*placement.parent, placement.parent->children.size());
        return;
    }
    window.LinkInto(*placement.parent, 0);
    WindowPositioner::PlaceInZOrder(window, HWND_TOP);
}

bool CreationRefused(Window& window, CREATESTRUCT& create) {
    HookChain& hooks = HookChain::Instance();
    if (!hooks.HasHooks(WH_CBT))
        return false;
    CBT_CREATEWND details{&create, HWND_TOP};
    return hooks.Call(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(window.handle),
                      reinterpret_cast<LPARAM>(&details)) != 0;
}

void SendInitialSizeAndPosition(Window& window) {
    const RECT area = window.ClientArea();
    // Both messages pack two 16-bit values, so a client corner at x = -8 travels as 0xFFF8 and has
    // to be read back as signed.
    Send(window, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(area.right), static_cast<WORD>(area.bottom)));
    Send(window, WM_MOVE, 0,
         MAKELPARAM(static_cast<WORD>(window.client.left), static_cast<WORD>(window.client.top)));
}

int InitialShowCommand(DWORD style) {
    if (style & WS_MAXIMIZE)
        return SW_SHOWMAXIMIZED;
    if (style & WS_MINIMIZE)
        return SW_SHOWMINIMIZED;
    return SW_SHOW;
}

void SendDestroy(Window& window) {
    window.life = WindowLife::Destroying;
    Send(window, WM_DESTROY, 0, 0);
    // A WM_DESTROY handler may already have destroyed a child or given it another parent; such a
    // child is skipped.
    for (const auto& child : Snapshot(window.children))
        if (child->life == WindowLife::Alive && child->parent == &window)
            SendDestroy(*child);
}

// Forgets everything that names the window, then the window itself.
void Release(Window& window) {
    if (const auto queue = QueueRegistry::Instance().Find(window.threadId)) {
        if (window.threadId == GetCurrentThreadId())
            queue->Timers().KillAllOf(window.handle);
        queue->RemovePostedFor(window.handle);
    }
    // Owner pointers are raw, so they are cleared before this window's object can be freed.
    for (Window* other : WindowTable::Instance().Desktop().children)
        if (other->owner == &window)
            other->owner = nullptr;
    SystemMenu::Revert(window);
    window.life = WindowLife::Destroyed;
    window.Unlink();
    window.backing.reset();
    WindowTable::Instance().Remove(window.handle);
    Screen::Instance().MarkDirty();
}

// Children are tested with IsGone and not for Alive, because SendDestroy has normally set them to
// Destroying by now. WM_NCDESTROY goes out before Release, while the handle is still in the table.
void Free(Window& window) {
    for (const auto& child : Snapshot(window.children))
        if (!child->IsGone() && child->parent == &window)
            Free(*child);
    Send(window, WM_NCDESTROY, 0, 0);
    Release(window);
}

bool DestructionRefused(Window& window) {
    HookChain& hooks = HookChain::Instance();
    return hooks.HasHooks(WH_CBT) &&
           hooks.Call(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(window.handle), 0) != 0;
}

// Each owned window goes through the whole of Destroy, with its own hook call and its own owned
// windows. The life check skips those an earlier turn already took down.
void DestroyOwnedWindows(Window& owner) {
    for (const auto& other : Snapshot(WindowTable::Instance().Desktop().children))
        if (other->owner == &owner && other->life == WindowLife::Alive)
            WindowLifecycle::Destroy(*other);
}

} // namespace

HWND WindowLifecycle::Create(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND parentHandle, HMENU menuOrId, HINSTANCE instance,
                             LPVOID param) {
    QueueRegistry::Instance().Current();
    ClaimInterfaceThread();
    const std::shared_ptr<const WindowClass> windowClass = ClassRegistry::Instance().Find(className);
    if (!windowClass)
        return nullptr;
    const std::optional<Placement> placement = PlacementFor(style, parentHandle);
    if (!placement)
        return nullptr;
    if (!(style & (WS_POPUP | WS_CHILD)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    const auto window = std::make_shared<Window>(windowClass, GetCurrentThreadId());
    window->procedure = windowClass->Procedure();
    // The visible, minimized and maximized bits are held back, so creation messages see a hidden
    // window in its normal state. The local style keeps them for the Show call at the end, which
    // sets them through the usual path.
    window->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window->exStyle = exStyle;
    window->id = reinterpret_cast<LONG_PTR>(menuOrId);
    window->instance = instance;
    window->extraBytes.assign(static_cast<std::size_t>(windowClass->WindowExtraBytes()), 0);
    window->owner = placement->owner;
    window->rect = window->client = window->normalRect = InitialRect(style, x, y, width, height);
    if (!WindowTable::Instance().Add(window)) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return nullptr;
    }
    // Linking comes before the hook and the messages, so handlers find the window in the tree.
    Link(*window, *placement);
    const RECT& rect = window->rect;
    CREATESTRUCT create{param,
                        instance,
                        menuOrId,
                        parentHandle,
                        rect.bottom - rect.top,
                        rect.right - rect.left,
                        rect.top,
                        rect.left,
                        static_cast<LONG>(style),
                        windowName,
                        className,
                        exStyle};
    // No message has been sent yet, so Release alone is enough and the procedure gets no
    // WM_NCDESTROY.
    if (CreationRefused(*window, create)) {
        Release(*window);
        return nullptr;
    }
    // A zero answer ends with WM_NCDESTROY but without WM_DESTROY, since WM_CREATE was not
    // reached.
    if (!Send(*window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        Free(*window);
        return nullptr;
    }
    // The client area is worked out before WM_CREATE, so a handler that lays out children there
    // sees its real size.
    window->client = WindowPositioner::ClientOf(*window, window->rect);
    if (Send(*window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        Destroy(*window);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window and still answered success.
    if (window->IsGone())
        return nullptr;
    SendInitialSizeAndPosition(*window);
    if (window->IsTopLevel())
        Screen::Instance().FitBacking(*window);
    if ((style & WS_VISIBLE) && !window->IsGone())
        WindowPositioner::Show(*window, InitialShowCommand(style));
    return window->IsGone() ? nullptr : window->handle;
}

bool WindowLifecycle::Destroy(Window& window) {
    if (window.life != WindowLife::Alive || window.IsDesktop())
        return false;
    // Release drops the window from the table, so this reference keeps the object valid until the
    // function returns.
    const std::shared_ptr<Window> keepAlive = window.shared_from_this();
    if (DestructionRefused(window))
        return false;
    DestroyOwnedWindows(window);
    if (window.HasStyle(WS_VISIBLE))
        WindowPositioner::SetPosition(window, HWND_TOP, 0, 0, 0, 0,
                                      SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                          SWP_NOACTIVATE);
    Activation::Instance().WindowGoesAway(window);
    MouseInput::Instance().WindowGoesAway(window);
    // Hiding and deactivating can run handlers that destroy this same window. The nested call has
    // then done the work, and going on would send the final messages twice.
    if (window.life != WindowLife::Alive)
        return false;
    SendDestroy(window);
    Free(window);
    return true;
}

HWND WindowLifecycle::SetParent(Window& child, Window& newParent) {
    Window* oldParent = child.parent;
    const std::shared_ptr<Window> keepAlive = child.shared_from_this();
    const bool shown = child.IsVisible();
    if (shown && !child.IsTopLevel()) {
        // The rectangle is in the old parent's coordinates, so the uncovered area must be
        // invalidated before the window is relinked.
        const gdi::Region exposed(child.rect);
        Invalidation::Redraw(*oldParent, &exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    child.LinkInto(newParent, 0);
    if (child.IsTopLevel()) {
        WindowPositioner::PlaceInZOrder(child, HWND_TOP);
        Screen::Instance().FitBacking(child);
    } else {
        // Top-level windows have a backing of their own; a window that becomes a child gives its
        // up.
        child.backing.reset();
    }
    Screen::Instance().MarkDirty();
    Invalidation::Redraw(child, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return oldParent ? oldParent->handle : nullptr;
}

// Descendants go first, each through Release, so no procedure or hook is called.
void WindowLifecycle::Discard(Window& window) {
    for (const auto& child : Snapshot(window.children))
        Discard(*child);
    Release(window);
}

} // namespace user
