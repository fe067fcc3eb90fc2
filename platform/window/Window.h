#pragma once

// The object behind a window handle: its class and procedure, styles, texts and values, its place in
// the tree and z-order, its rectangles and its painting state. Only the window's own thread changes
// it; the handle table keeps it alive, and code running a message holds a reference too, so that a
// window destroyed inside its own handler stays readable until the handler returns.

#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/Region.h"
#include "platform/window/ScrollBarModel.h"
#include "platform/window/UserWindows.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace user {

class WindowClass;

// Destroying: WM_DESTROY has been sent, WM_NCDESTROY not yet. Destroyed: the handle is gone.
enum class WindowLife { Alive, Destroying, Destroyed };

struct PaintState {
    // Client coordinates.
    gdi::Region update;
    bool erase = false;
    bool frame = false;
    bool internalPaint = false;
    // WM_ERASEBKGND answered 0 outside BeginPaint, so the paint must erase (PAINTSTRUCT::fErase).
    bool eraseLeftToPaint = false;

    bool NeedsPaint() const { return !update.IsEmpty() || frame || internalPaint; }
};

class Window : public std::enable_shared_from_this<Window> {
public:
    // A null class makes the desktop window.
    Window(std::shared_ptr<const WindowClass> windowClass, DWORD threadId);

    HWND handle = nullptr;
    const DWORD threadId;
    const std::shared_ptr<const WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    // A child window's id; a top-level window's menu.
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<std::uint8_t> extraBytes;
    std::string text;
    // Set by WM_SETICON: shown by the desktop for the program's main window.
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // Made by the first GetSystemMenu; destroyed with the window.
    HMENU systemMenu = nullptr;

    // The desktop window has no parent; top-level windows have the desktop.
    Window* parent = nullptr;
    Window* owner = nullptr;
    // Z-order, the top first.
    std::vector<Window*> children;

    // Both in the parent's client coordinates.
    RECT rect{0, 0, 0, 0};
    RECT client{0, 0, 0, 0};
    // Where SW_RESTORE puts a minimised or maximised window.
    RECT normalRect{0, 0, 0, 0};
    bool restoreToMaximized = false;

    WindowLife life = WindowLife::Alive;
    bool captionActive = false;
    // The frame part held down by the mouse (HTCLOSE, HTVSCROLL...), HTNOWHERE when none.
    int framePress = 0;
    // The bars of WS_VSCROLL and WS_HSCROLL.
    ScrollBarModel verticalBar;
    ScrollBarModel horizontalBar;
    PaintState paint;
    // Top-level windows only: what they and their children paint.
    std::shared_ptr<gdi::BitmapObject> backing;

    bool IsDesktop() const { return parent == nullptr; }
    bool IsTopLevel() const { return parent && parent->IsDesktop(); }
    bool HasStyle(DWORD bits) const { return (style & bits) == bits; }
    bool HasExStyle(DWORD bits) const { return (exStyle & bits) == bits; }
    bool IsMinimized() const { return HasStyle(WS_MINIMIZE); }
    bool IsMaximized() const { return HasStyle(WS_MAXIMIZE); }
    bool IsEnabled() const { return !HasStyle(WS_DISABLED); }
    bool IsGone() const { return life == WindowLife::Destroyed; }
    // WS_VISIBLE on the window and all its ancestors.
    bool IsVisible() const;
    // The window itself for a top-level window.
    Window& TopLevel();
    // Strictly below the ancestor in the tree.
    bool IsDescendantOf(const Window& ancestor) const;
    // Follows owners; the window itself counts.
    bool IsOwnedBy(const Window& candidate) const;

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    // (0, 0, client width, client height).
    RECT ClientArea() const;
    // Screen coordinates.
    POINT WindowOrigin() const;
    POINT ClientOrigin() const;
    RECT ScreenRect() const;
    RECT ScreenClientRect() const;
    // The client area's offset inside the window rectangle.
    POINT ClientOffset() const;

    std::size_t IndexAmongSiblings() const;
    void Unlink();
    // index clamped to the number of children.
    void LinkInto(Window& newParent, std::size_t index);
};

} // namespace user
