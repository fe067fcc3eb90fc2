/*
 * Keeps the installed map displays in a list initialised at compile time, ready before any static
 * object's constructor installs itself there.
 */
#include "foundation/KSAnimationObjects.h"

namespace {
constinit KSInstallList<KSAnimationObjects> g_currentAnimationObjects;
} // namespace

KSAnimationObjects::KSAnimationObjects() {
    g_currentAnimationObjects.Install(m_installed, this);
}

KSAnimationObjects::~KSAnimationObjects() {
    g_currentAnimationObjects.Withdraw(m_installed);
}

KSAnimationObjects* KSAnimationObjects::GetCurrent() {
    return g_currentAnimationObjects.GetCurrent();
}
