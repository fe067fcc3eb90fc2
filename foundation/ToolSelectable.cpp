/*
 * Has a selected object call the installed hook as it is destroyed.
 */
#include "foundation/ToolSelectable.h"

#include <utility>

namespace {
constinit ToolSelectable::DeselectHook g_deselectHook = nullptr;
} // namespace

ToolSelectable::~ToolSelectable() {
    // The derived parts are already destroyed here, so the hook can use the object only as a
    // ToolSelectable.
    if (m_selected && g_deselectHook)
        g_deselectHook(*this);
}

ToolSelectable::DeselectHook ToolSelectable::SetDeselectHook(DeselectHook hook) {
    return std::exchange(g_deselectHook, hook);
}
