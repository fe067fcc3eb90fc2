/*
 * Answers questions about the window tree by following raw parent and owner pointers, and edits it
 * by moving a window between child lists. Rectangles are kept relative to the parent's client
 * area, so screen positions are summed recursively up to the desktop. A window's parent pointer
 * and its entry in that parent's children must agree, so Unlink and LinkInto change both.
 */
#include "platform/window/Window.h"

#include "platform/window/WindowClass.h"

#include <algorithm>

namespace user {

Window::Window(std::shared_ptr<const WindowClass> windowClass, DWORD threadId)
    : threadId(threadId), windowClass(std::move(windowClass)) {}

bool Window::IsVisible() const {
    for (const Window* window = this; window && !window->IsDesktop(); window = window->parent)
        if (!window->HasStyle(WS_VISIBLE))
            return false;
    return true;
}

Window& Window::TopLevel() {
    Window* window = this;
    while (window->parent && !window->IsTopLevel())
        window = window->parent;
    return *window;
}

bool Window::IsDescendantOf(const Window& ancestor) const {
    for (const Window* window = parent; window; window = window->parent)
        if (window == &ancestor)
            return true;
    return false;
}

bool Window::IsOwnedBy(const Window& candidate) const {
    for (const Window* window = this; window; window = window->owner)
        if (window == &candidate)
            return true;
    return false;
}

RECT Window::ClientArea() const {
    return RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

// With the parent's client origin at (100, 50) and rect starting at (10, 20), the result is (110,
// 70).
POINT Window::WindowOrigin() const {
    const POINT base = parent ? parent->ClientOrigin() : POINT{0, 0};
    return POINT{base.x + rect.left, base.y + rect.top};
}

POINT Window::ClientOrigin() const {
    const POINT base = parent ? parent->ClientOrigin() : POINT{0, 0};
    return POINT{base.x + client.left, base.y + client.top};
}

RECT Window::ScreenRect() const {
    const POINT origin = WindowOrigin();
    return RECT{origin.x, origin.y, origin.x + Width(), origin.y + Height()};
}

RECT Window::ScreenClientRect() const {
    const POINT origin = ClientOrigin();
    const RECT area = ClientArea();
    return RECT{origin.x, origin.y, origin.x + area.right, origin.y + area.bottom};
}

POINT Window::ClientOffset() const {
    return POINT{client.left - rect.left, client.top - rect.top};
}

// Needs a parent. A window missing from the list would give the number of siblings.
std::size_t Window::IndexAmongSiblings() const {
    const auto& siblings = parent->children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Window::Unlink() {
    if (!parent)
        return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

// Unlinking comes first so that the window cannot be listed twice. Within the same parent, index
// therefore counts positions in the list without this window.
void Window::LinkInto(Window& newParent, std::size_t index) {
    Unlink();
    parent = &newParent;
    auto& siblings = newParent.children;
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

} // namespace user
