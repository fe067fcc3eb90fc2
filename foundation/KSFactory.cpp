#include "foundation/KSFactory.h"

#include "foundation/Win32Factory.h"

namespace {
constinit KSInstallList<KSFactory> g_currentFactory;

// The program's platform factory lives beside the pointer to it, so that every program that asks
// for the factory links it too. Constructing it makes it the current factory.
Win32Factory g_platformFactory;
} // namespace

KSFactory::KSFactory() {
    g_currentFactory.Install(m_installed, this);
}

KSFactory::~KSFactory() {
    g_currentFactory.Withdraw(m_installed);
}

KSFactory* KSFactory::GetFactory() {
    return g_currentFactory.GetCurrent();
}
