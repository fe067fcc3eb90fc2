#include "foundation/KSAnimationObjects.h"

namespace {
constinit KSInstallList<KSAnimationObjects> g_current;
} // namespace

KSAnimationObjects::KSAnimationObjects() {
    g_current.Install(m_installed, this);
}

KSAnimationObjects::~KSAnimationObjects() {
    g_current.Withdraw(m_installed);
}

KSAnimationObjects* KSAnimationObjects::GetCurrent() {
    return g_current.GetCurrent();
}
