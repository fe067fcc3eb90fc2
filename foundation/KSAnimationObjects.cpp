#include "foundation/KSAnimationObjects.h"

namespace {
KSAnimationObjects* g_current = nullptr;
} // namespace

KSAnimationObjects::KSAnimationObjects() : m_previous(g_current) {
    g_current = this;
}

KSAnimationObjects::~KSAnimationObjects() {
    if (g_current == this)
        g_current = m_previous;
}

KSAnimationObjects* KSAnimationObjects::GetCurrent() {
    return g_current;
}
