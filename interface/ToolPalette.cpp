#include "interface/ToolPalette.h"

namespace {
ToolPalette* g_palette = nullptr;
} // namespace

ToolPalette::ToolPalette() {
    g_palette = this;
}

ToolPalette::~ToolPalette() {
    if (g_palette == this) {
        g_palette = nullptr;
    }
}

ToolPalette* ToolPalette::GetCurrent() {
    return g_palette;
}

// The task buttons come with the palette's window; what they are evaluated against is kept.
void ToolPalette::ReceiveNotification(int32_t code, void* data) {
    if (code == kLocalPlayerChanged) {
        m_player = static_cast<ScenPlayer*>(data);
    }
}
