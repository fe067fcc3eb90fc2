/*
 * Supplies senders that draw nothing; each lookup overwrites the id in one shared object, so an
 * earlier result changes with it.
 */
#include "wgui/controls/WGDummyControls.h"

namespace {

WGDummyCommandControl g_placeholder;

} // namespace

void WGDummyCommandControl::Draw(CDC*) {}

void WGCommandDummyControl::Draw(CDC*) {}

WGControl* _GetWGControlWithID(UINT id) {
    g_placeholder.SetControlID(id);
    return &g_placeholder;
}
