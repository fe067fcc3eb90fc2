/*
 * Keeps two tables of key states, m_async and m_sync, each updated and read through its own pair
 * of methods. Each entry holds a down bit and a toggle bit, which Apply changes and Read turns
 * into the SHORT form of the key state functions. Those two take no lock; the public methods that
 * reach the tables hold m_mutex around them.
 */
#include "platform/window/KeyStates.h"

#include "platform/window/UserInput.h"

namespace user {

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

bool ValidKey(int virtualKey) {
    return virtualKey > 0 && virtualKey < 256;
}

// A modifier key that exists as a left key, a right key and the two in common.
struct ModifierKeys {
    int common;
    int left;
    int right;
};

constexpr ModifierKeys kModifiers[] = {
    {VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL, VK_RCONTROL}, {VK_MENU, VK_LMENU, VK_RMENU}};

// The common key itself gives null, which is what ends the recursion in Apply.
const ModifierKeys* SidedModifier(int virtualKey) {
    for (const ModifierKeys& keys : kModifiers)
        if (keys.left == virtualKey || keys.right == virtualKey)
            return &keys;
    return nullptr;
}

} // namespace

KeyStates& KeyStates::Instance() {
    static KeyStates states;
    return states;
}

int KeyStates::VirtualKeyOf(platform::MouseButton button) {
    switch (button) {
    case platform::MouseButton::Right:
        return VK_RBUTTON;
    case platform::MouseButton::Middle:
        return VK_MBUTTON;
    case platform::MouseButton::X1:
        return VK_XBUTTON1;
    case platform::MouseButton::X2:
        return VK_XBUTTON2;
    default:
        return VK_LBUTTON;
    }
}

void KeyStates::Apply(Table& table, int virtualKey, bool down) {
    if (!ValidKey(virtualKey))
        return;
    BYTE& state = table[static_cast<std::size_t>(virtualKey)];
    // The toggle flips only when the key was up, so a repeated press leaves it alone: from 0x00,
    // press gives 0x81, a repeat 0x81, release 0x01, the next press 0x80.
    if (down && !(state & kDown))
        state ^= kToggled;
    state = static_cast<BYTE>(down ? state | kDown : state & ~kDown);
    if (const ModifierKeys* keys = SidedModifier(virtualKey)) {
        // The common key is down while either side is: with both Shift keys held, releasing the
        // left one leaves VK_SHIFT down.
        const BYTE either =
            table[static_cast<std::size_t>(keys->left)] | table[static_cast<std::size_t>(keys->right)];
        Apply(table, keys->common, (either & kDown) != 0);
    }
}

SHORT KeyStates::Read(const Table& table, int virtualKey) {
    if (!ValidKey(virtualKey))
        return 0;
    const BYTE state = table[static_cast<std::size_t>(virtualKey)];
    // The down bit becomes the sign bit, so callers test for a value below zero: 0x81 reads as
    // 0x8001.
    return static_cast<SHORT>(((state & kDown) ? 0x8000 : 0) | (state & kToggled));
}

void KeyStates::ApplyAsync(int virtualKey, bool down) {
    std::lock_guard lock(m_mutex);
    Apply(m_async, virtualKey, down);
}

void KeyStates::ApplySync(int virtualKey, bool down) {
    std::lock_guard lock(m_mutex);
    Apply(m_sync, virtualKey, down);
}

SHORT KeyStates::Sync(int virtualKey) const {
    std::lock_guard lock(m_mutex);
    return Read(m_sync, virtualKey);
}

SHORT KeyStates::Async(int virtualKey) const {
    std::lock_guard lock(m_mutex);
    // The toggle bit is masked off, so this answers the down state alone.
    return static_cast<SHORT>(Read(m_async, virtualKey) & 0x8000);
}

bool KeyStates::IsDownNow(int virtualKey) const {
    return Async(virtualKey) < 0;
}

bool KeyStates::IsDownForMessages(int virtualKey) const {
    return Sync(virtualKey) < 0;
}

// Gathers the MK_ flags from the async table; each key is looked up under a lock of its own.
WPARAM KeyStates::MouseKeysNow() const {
    static constexpr std::pair<int, WPARAM> kFlags[] = {{VK_LBUTTON, MK_LBUTTON},  {VK_RBUTTON, MK_RBUTTON},
                                                        {VK_SHIFT, MK_SHIFT},      {VK_CONTROL, MK_CONTROL},
                                                        {VK_MBUTTON, MK_MBUTTON},  {VK_XBUTTON1, MK_XBUTTON1},
                                                        {VK_XBUTTON2, MK_XBUTTON2}};
    WPARAM flags = 0;
    for (const auto& [key, flag] : kFlags)
        if (IsDownNow(key))
            flags |= flag;
    return flags;
}

void KeyStates::Reset() {
    std::lock_guard lock(m_mutex);
    m_async.fill(0);
    m_sync.fill(0);
}

} // namespace user
