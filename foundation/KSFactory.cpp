#include "foundation/KSFactory.h"

#include "foundation/Win32Factory.h"

namespace {
KSFactory* g_current = nullptr;

// The program's platform factory lives beside the pointer to it, so that every program that asks
// for the factory links it too. Constructing it makes it the current factory.
Win32Factory g_platformFactory;
} // namespace

KSFactory::KSFactory() : m_previous(g_current) {
    g_current = this;
}

KSFactory::~KSFactory() {
    if (g_current == this)
        g_current = m_previous;
}

KSFactory* KSFactory::GetFactory() {
    return g_current;
}
