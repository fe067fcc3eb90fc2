#pragma once

// The up/down and toggle state of every virtual key (mouse buttons included), twice: as the device
// has it now (asynchronous, changed when an event is pushed) and as the interface thread's messages
// have shown it so far (synchronous, changed when input becomes a message). The left and right
// Shift, Control and Alt keys also move their common key. Safe to use from several threads.

#include "platform/backend/InputEvent.h"
#include "platform/window/UserTypes.h"

#include <array>
#include <mutex>

namespace user {

class KeyStates {
public:
    static KeyStates& Instance();

    static int VirtualKeyOf(platform::MouseButton button);

    void ApplyAsync(int virtualKey, bool down);
    void ApplySync(int virtualKey, bool down);
    // GetKeyState and GetAsyncKeyState results.
    SHORT Sync(int virtualKey) const;
    SHORT Async(int virtualKey) const;
    bool IsDownNow(int virtualKey) const;
    bool IsDownForMessages(int virtualKey) const;
    // MK_* flags of the buttons and modifier keys held now.
    WPARAM MouseKeysNow() const;
    void Reset();

private:
    using Table = std::array<BYTE, 256>;

    static void Apply(Table& table, int virtualKey, bool down);
    static SHORT Read(const Table& table, int virtualKey);

    mutable std::mutex m_mutex;
    Table m_async{};
    Table m_sync{};
};

} // namespace user
