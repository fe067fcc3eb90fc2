/*
 * Cuts a window's own screen rectangle down while walking up its parents, in screen coordinates
 * throughout. The helpers subtract the rectangles of siblings and children. Only the last step
 * moves the result to the origin of the asked area.
 */
#include "platform/window/VisibleRegion.h"

namespace user {

namespace {

// The list runs top first, so the walk ends at the window itself: later siblings lie below it.
void RemoveSiblingsAbove(gdi::Region& region, const Window& window) {
    for (const Window* sibling : window.parent->children) {
        if (sibling == &window)
            return;
        if (sibling->HasStyle(WS_VISIBLE) && !sibling->HasExStyle(WS_EX_TRANSPARENT))
            region = gdi::Region::Combine(region, gdi::Region(sibling->ScreenRect()), RGN_DIFF);
    }
}

void RemoveChildren(gdi::Region& region, const Window& window) {
    for (const Window* child : window.children)
        if (child->HasStyle(WS_VISIBLE))
            region = gdi::Region::Combine(region, gdi::Region(child->ScreenRect()), RGN_DIFF);
}

} // namespace

gdi::Region VisibleRegion::Of(const Window& window, bool wholeWindow) {
    if (!window.IsVisible())
        return gdi::Region();
    const RECT area = wholeWindow ? window.ScreenRect() : window.ScreenClientRect();
    gdi::Region region(area);
    for (const Window* level = &window; !level->IsTopLevel() && !level->IsDesktop(); level = level->parent) {
        region = gdi::Region::Combine(region, gdi::Region(level->parent->ScreenClientRect()), RGN_AND);
        if (level->HasStyle(WS_CLIPSIBLINGS))
            RemoveSiblingsAbove(region, *level);
    }
    if (window.HasStyle(WS_CLIPCHILDREN))
        RemoveChildren(region, window);
    // If area.left is 30, a region from 35 to 80 becomes 5 to 50.
    region.Offset(-area.left, -area.top);
    return region;
}

} // namespace user
