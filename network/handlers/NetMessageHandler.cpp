/*
 * Passes a message through the owned hooks in order, then to the handler's own OnMessage if no
 * hook takes it, deleting finished hooks along the way.
 */
#include "network/handlers/NetMessageHandler.h"

#include "network/messages/NetMessage.h"

NetMessageHookManager::~NetMessageHookManager() {
    DeleteAll();
}

void NetMessageHookManager::DeleteAll() {
    for (NetMessageHook* hook : m_hooks)
        delete hook;
    m_hooks.clear();
}

void NetMessageHookManager::AddHook(NetMessageHook* hook) {
    m_hooks.push_back(hook);
}

bool NetMessageHookManager::Dispatch(NetMessage* message) {
    for (size_t index = 0; index < m_hooks.size();) {
        NetMessageHook* hook = m_hooks[index];
        const bool taken = !hook->IsFinished() && hook->HandleMessage(message);
        if (hook->IsFinished()) {
            // The index stays put because the next hook slides into this place: erasing A from A,
            // B, C leaves B at 0.
            m_hooks.erase(m_hooks.begin() + static_cast<std::ptrdiff_t>(index));
            delete hook;
        } else {
            ++index;
        }
        if (taken)
            return true;
    }
    return false;
}

bool NetMessageHandler::HandleMessage(NetMessage* message) {
    return m_hooks.Dispatch(message) || OnMessage(message);
}
