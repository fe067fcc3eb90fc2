#pragma once

#include <cstddef>
#include <vector>

class NetMessage;
class NetMessageHook;

// The hooks of a handler, in the order they were added; owned.
class NetMessageHookManager {
public:
    NetMessageHookManager() = default;
    ~NetMessageHookManager();
    NetMessageHookManager(const NetMessageHookManager&) = delete;
    NetMessageHookManager& operator=(const NetMessageHookManager&) = delete;

    void AddHook(NetMessageHook* hook);
    // Deletes every hook; a handler whose hooks call back into it does this while it is still whole.
    void DeleteAll();
    // Offers the message to each hook in turn until one takes it; a hook that has finished is
    // deleted and never asked again.
    bool Dispatch(NetMessage* message);
    size_t GetHookCount() const { return m_hooks.size(); }

private:
    std::vector<NetMessageHook*> m_hooks;
};

// Receives messages: its hooks first, then itself.
class NetMessageHandler {
public:
    virtual bool HandleMessage(NetMessage* message);
    virtual bool OnMessage(NetMessage*) { return false; }

    NetMessageHookManager& GetHooks() { return m_hooks; }

protected:
    NetMessageHandler() = default;
    ~NetMessageHandler() = default;

private:
    NetMessageHookManager m_hooks;
};

// A small handler plugged into a server or client for one phase of the game.
class NetMessageHook : public NetMessageHandler {
public:
    virtual ~NetMessageHook() = default;

    bool IsFinished() const { return m_finished; }
    void SetFinished() { m_finished = true; }

private:
    bool m_finished = false;
};
