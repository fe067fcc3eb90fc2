/*
 * Turns queued key and text events into window messages in up to three steps. Convert picks the
 * window and builds the message, Deliver passes a key to the hooks and then records it, and
 * Translate later posts its character. The device's own character has no place in a MSG, so
 * Deliver leaves it in m_lastKeyDown, where Translate finds it again by time and key. Deliver also
 * moves the synchronous key state that the US layout fallback reads, so it has to run before
 * Translate for the same key.
 */
#include "platform/window/KeyboardInput.h"

#include "platform/window/Activation.h"
#include "platform/window/HookChain.h"
#include "platform/window/KeyStates.h"
#include "platform/window/ThreadQueue.h"
#include "platform/window/UserInput.h"
#include "platform/window/UserMessages.h"
#include "platform/window/WindowTable.h"

namespace user {

namespace {

using Kind = platform::InputEvent::Kind;

bool IsLetter(UINT key) {
    return key >= 'A' && key <= 'Z';
}

bool IsDigit(UINT key) {
    return key >= '0' && key <= '9';
}

struct Punctuation {
    int key;
    char plain;
    char shifted;
};

constexpr Punctuation kPunctuation[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},    {VK_SPACE, ' ', ' '},
    {VK_MULTIPLY, '*', '*'},   {VK_ADD, '+', '+'},      {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},     {VK_RETURN, '\r', '\r'}, {VK_ESCAPE, 27, 27},      {VK_BACK, 8, 8},
    {VK_TAB, '\t', '\t'},
};

// Letters count from 1, so C gives 'C' - 'A' + 1 = 3. Enter and Backspace give other codes here
// than in kPunctuation (10 for 13, 127 for 8), and 0 means no character.
char ControlCharacter(UINT key) {
    if (IsLetter(key))
        return static_cast<char>(key - 'A' + 1);
    switch (key) {
    case VK_OEM_4:
    case VK_ESCAPE:
        return 27;
    case VK_OEM_5:
        return 28;
    case VK_OEM_6:
        return 29;
    case VK_BACK:
        return 127;
    case VK_RETURN:
        return '\n';
    case VK_SPACE:
        return ' ';
    default:
        return 0;
    }
}

// A character that a device with text input sends as text rather than with the key.
bool ComesAsText(char character) {
    // A plain char may be signed; without the cast a code such as 0xE9 would be negative and fail
    // the test against the space.
    const auto byte = static_cast<unsigned char>(character);
    return byte >= ' ' && byte != 0x7F && !KeyStates::Instance().IsDownForMessages(VK_CONTROL);
}

// The KF_ flags are defined for the high word, hence the shifts by 16. Scan code 0x1E gives
// 0x001E0001 on its first press, 0x401E0001 on a repeat and 0xC01E0001 on release.
LPARAM KeyData(const QueuedInput& input, bool system) {
    const platform::InputEvent& event = input.event;
    const bool down = event.kind == Kind::KeyDown;
    DWORD data = 1 | ((event.scanCode & 0xFF) << 16);
    if (event.extended)
        data |= DWORD{KF_EXTENDED} << 16;
    if (system && input.altDown)
        data |= DWORD{KF_ALTDOWN} << 16;
    if (!down || input.wasDown)
        data |= DWORD{KF_REPEAT} << 16;
    if (!down)
        data |= DWORD{KF_UP} << 16;
    return static_cast<LPARAM>(data);
}

} // namespace

KeyboardInput& KeyboardInput::Instance() {
    static KeyboardInput keyboard;
    return keyboard;
}

void KeyboardInput::Convert(const QueuedInput& input, std::deque<PendingInput>& ready) {
    if (input.event.kind == Kind::Text)
        ConvertText(input, ready);
    else
        ConvertKey(input, ready);
}

void KeyboardInput::ConvertKey(const QueuedInput& input, std::deque<PendingInput>& ready) {
    const platform::InputEvent& event = input.event;
    Activation& activation = Activation::Instance();
    Window* focus = activation.Focus();
    Window* target = focus ? focus : activation.Active();
    if (!target)
        return;
    const bool down = event.kind == Kind::KeyDown;
    const UINT key = event.virtualKey;
    // Alt together with Control does not make a system key, so that pair gives WM_KEYDOWN; the Alt
    // keys and F10 are system keys whatever else is held.
    const bool system = (input.altDown && !input.controlDown) || key == VK_MENU || key == VK_LMENU ||
                        key == VK_RMENU || key == VK_F10 || !focus;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    const MSG made{target->handle,         message,    key,
                   KeyData(input, system), input.time, InputQueue::Instance().Cursor()};
    ready.push_back(PendingInput{made, false, 0, false, event.character, event.printableAsText});
}

void KeyboardInput::ConvertText(const QueuedInput& input, std::deque<PendingInput>& ready) {
    Window* focus = Activation::Instance().Focus();
    // Text with just one of Alt and Control held is dropped, as the key down then makes the
    // character itself; with both or neither it passes.
    if (!focus || input.altDown != input.controlDown)
        return;
    const auto character = static_cast<unsigned char>(input.event.character);
    const MSG made{focus->handle, WM_CHAR, character, 1, input.time, InputQueue::Instance().Cursor()};
    ready.push_back(PendingInput{made});
}

bool KeyboardInput::Deliver(const PendingInput& input) {
    const MSG& message = input.message;
    if (!WindowTable::Instance().Find(message.hwnd))
        return false;
    if (message.message == WM_CHAR)
        return true;
    // The hooks run before any state changes, so a key they eat leaves both the synchronous state
    // and m_lastKeyDown as they were.
    HookChain& hooks = HookChain::Instance();
    if (hooks.HasHooks(WH_KEYBOARD) && hooks.Call(WH_KEYBOARD, HC_ACTION, message.wParam, message.lParam))
        return false;
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    KeyStates::Instance().ApplySync(static_cast<int>(message.wParam), down);
    if (down)
        m_lastKeyDown = KeyDown{message.time, message.wParam, input.character, input.printableAsText};
    return true;
}

char KeyboardInput::UsLayoutCharacter(UINT key) {
    const KeyStates& keys = KeyStates::Instance();
    const bool control = keys.IsDownForMessages(VK_CONTROL);
    if (control && keys.IsDownForMessages(VK_MENU))
        return 0;
    if (control)
        return ControlCharacter(key);
    const bool shift = keys.IsDownForMessages(VK_SHIFT);
    if (IsLetter(key)) {
        // The inequality is an exclusive or: Shift with Caps Lock on gives a small letter again.
        // The low bit of Sync is the toggle.
        const bool capital = shift != ((keys.Sync(VK_CAPITAL) & 1) != 0);
        return static_cast<char>(capital ? key : key - 'A' + 'a');
    }
    if (IsDigit(key))
        return shift ? ")!@#$%^&*("[key - '0'] : static_cast<char>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<char>('0' + (key - VK_NUMPAD0));
    for (const Punctuation& entry : kPunctuation)
        if (static_cast<UINT>(entry.key) == key)
            return shift ? entry.shifted : entry.plain;
    return 0;
}

BOOL KeyboardInput::Translate(const MSG& message) {
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    // A key up makes no character but still answers TRUE; messages that are not key messages
    // answer FALSE.
    if (!down)
        return up ? TRUE : FALSE;
    if (const char character = CharacterOf(message)) {
        const UINT made = message.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        QueueRegistry::Instance().Current()->Post(
            MSG{message.hwnd, made, static_cast<WPARAM>(static_cast<unsigned char>(character)),
                message.lParam, message.time, message.pt});
    }
    return TRUE;
}

char KeyboardInput::CharacterOf(const MSG& keyDown) const {
    // A message that does not match the last recorded key down falls back to the US layout and is
    // not held back as text.
    const bool recorded = m_lastKeyDown.time == keyDown.time && m_lastKeyDown.virtualKey == keyDown.wParam;
    const char layout = recorded ? m_lastKeyDown.character : 0;
    const char character = layout != 0 ? layout : UsLayoutCharacter(static_cast<UINT>(keyDown.wParam));
    // Only a WM_KEYDOWN is left to the text event: ConvertText drops text typed with Alt alone, so
    // a WM_SYSKEYDOWN must post its own character.
    const bool sentAsText = recorded && m_lastKeyDown.printableAsText && keyDown.message == WM_KEYDOWN;
    return sentAsText && ComesAsText(character) ? 0 : character;
}

void KeyboardInput::Reset() {
    m_lastKeyDown = KeyDown{};
}

} // namespace user
