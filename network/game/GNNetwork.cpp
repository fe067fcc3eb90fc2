/*
 * Links networks in a chain, each new one becoming current and handing the place back to its
 * predecessor if it is still current when destroyed, and guards a first-in, first-out action queue
 * with one lock.
 */
#include "network/game/GNNetwork.h"

#include "foundation/Win32ThreadResourceLock.h"

namespace {

GNNetwork* g_current = nullptr;

} // namespace

GNNetwork::GNNetwork() : m_previous(g_current) {
    g_current = this;
}

GNNetwork::~GNNetwork() {
    ClearInboundActions();
    if (g_current == this) {
        g_current = m_previous;
    }
}

GNNetwork* GNNetwork::GetCurrent() {
    return g_current;
}

GNNetwork* GetGameNetwork() {
    return g_current;
}

void GNNetwork::QueueInboundAction(const CPtr<GNMessage>& action) {
    Win32ThreadResourceLock lock(m_inboundLock);
    m_inbound.push_back(action);
}

CPtr<GNMessage> GNNetwork::PopInboundAction() {
    Win32ThreadResourceLock lock(m_inboundLock);
    if (m_inbound.empty()) {
        return nullptr;
    }
    // Copied out first, because pop_front destroys the queue's own element.
    CPtr<GNMessage> action = m_inbound.front();
    m_inbound.pop_front();
    return action;
}

void GNNetwork::ClearInboundActions() {
    Win32ThreadResourceLock lock(m_inboundLock);
    m_inbound.clear();
}
