/*
 * Turns a key as SDL reports it into the Windows virtual key, scan code and extended flag. A key
 * is first looked up by its place on the keyboard, which settles the scan code and flag for good;
 * only the virtual key may change after that. Letter and punctuation places then take the code of
 * the character the user's layout gives them, and keypad digits and the point become navigation
 * keys while Num Lock is off. The tables are constant and nothing is kept between calls, so the
 * caller passes in the Num Lock state each time.
 */
#include "platform/backend/SdlKeyMap.h"

#include "platform/base/VirtualKeys.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// The table rows fill these fields by position, so a new or moved field means changing the rows
// too.
struct KeyPlace {
    SDL_Scancode scancode;
    // The final code for most keys, but only the starting value for letters, punctuation and the
    // keypad's digits and point, where KeyOfSdl may replace it.
    int virtualKey;
    // Belongs to the place, so neither the layout nor Num Lock changes it.
    UINT scanCode;
    // Tells apart keys that share a scan code: 0x1C is the main Return without it and the keypad's
    // Enter with it. The two Shift keys differ by scan code instead, 0x2A and 0x36, and neither
    // sets it.
    bool extended = false;
};

constexpr bool kExtended = true;

// Every key by where it lies, with the US layout's code for it.
constexpr KeyPlace kPlaces[] = {
    {SDL_SCANCODE_A, 'A', 0x1E},
    {SDL_SCANCODE_B, 'B', 0x30},
    {SDL_SCANCODE_C, 'C', 0x2E},
    {SDL_SCANCODE_D, 'D', 0x20},
    {SDL_SCANCODE_E, 'E', 0x12},
    {SDL_SCANCODE_F, 'F', 0x21},
    {SDL_SCANCODE_G, 'G', 0x22},
    {SDL_SCANCODE_H, 'H', 0x23},
    {SDL_SCANCODE_I, 'I', 0x17},
    {SDL_SCANCODE_J, 'J', 0x24},
    {SDL_SCANCODE_K, 'K', 0x25},
    {SDL_SCANCODE_L, 'L', 0x26},
    {SDL_SCANCODE_M, 'M', 0x32},
    {SDL_SCANCODE_N, 'N', 0x31},
    {SDL_SCANCODE_O, 'O', 0x18},
    {SDL_SCANCODE_P, 'P', 0x19},
    {SDL_SCANCODE_Q, 'Q', 0x10},
    {SDL_SCANCODE_R, 'R', 0x13},
    {SDL_SCANCODE_S, 'S', 0x1F},
    {SDL_SCANCODE_T, 'T', 0x14},
    {SDL_SCANCODE_U, 'U', 0x16},
    {SDL_SCANCODE_V, 'V', 0x2F},
    {SDL_SCANCODE_W, 'W', 0x11},
    {SDL_SCANCODE_X, 'X', 0x2D},
    {SDL_SCANCODE_Y, 'Y', 0x15},
    {SDL_SCANCODE_Z, 'Z', 0x2C},
    {SDL_SCANCODE_1, '1', 0x02},
    {SDL_SCANCODE_2, '2', 0x03},
    {SDL_SCANCODE_3, '3', 0x04},
    {SDL_SCANCODE_4, '4', 0x05},
    {SDL_SCANCODE_5, '5', 0x06},
    {SDL_SCANCODE_6, '6', 0x07},
    {SDL_SCANCODE_7, '7', 0x08},
    {SDL_SCANCODE_8, '8', 0x09},
    {SDL_SCANCODE_9, '9', 0x0A},
    {SDL_SCANCODE_0, '0', 0x0B},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A},
    {SDL_SCANCODE_F1, VK_F1, 0x3B},
    {SDL_SCANCODE_F2, VK_F2, 0x3C},
    {SDL_SCANCODE_F3, VK_F3, 0x3D},
    {SDL_SCANCODE_F4, VK_F4, 0x3E},
    {SDL_SCANCODE_F5, VK_F5, 0x3F},
    {SDL_SCANCODE_F6, VK_F6, 0x40},
    {SDL_SCANCODE_F7, VK_F7, 0x41},
    {SDL_SCANCODE_F8, VK_F8, 0x42},
    {SDL_SCANCODE_F9, VK_F9, 0x43},
    {SDL_SCANCODE_F10, VK_F10, 0x44},
    {SDL_SCANCODE_F11, VK_F11, 0x57},
    {SDL_SCANCODE_F12, VK_F12, 0x58},
    {SDL_SCANCODE_F13, VK_F13, 0x64},
    {SDL_SCANCODE_F14, VK_F13 + 1, 0x65},
    {SDL_SCANCODE_F15, VK_F13 + 2, 0x66},
    {SDL_SCANCODE_F16, VK_F13 + 3, 0x67},
    {SDL_SCANCODE_F17, VK_F13 + 4, 0x68},
    {SDL_SCANCODE_F18, VK_F13 + 5, 0x69},
    {SDL_SCANCODE_F19, VK_F13 + 6, 0x6A},
    {SDL_SCANCODE_F20, VK_F13 + 7, 0x6B},
    {SDL_SCANCODE_F21, VK_F13 + 8, 0x6C},
    {SDL_SCANCODE_F22, VK_F13 + 9, 0x6D},
    {SDL_SCANCODE_F23, VK_F13 + 10, 0x6E},
    {SDL_SCANCODE_F24, VK_F24, 0x76},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, kExtended},
    {SDL_SCANCODE_SYSREQ, VK_SNAPSHOT, 0x54},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, kExtended},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, kExtended},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, kExtended},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, kExtended},
    {SDL_SCANCODE_END, VK_END, 0x4F, kExtended},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, kExtended},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, kExtended},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, kExtended},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, kExtended},
    {SDL_SCANCODE_UP, VK_UP, 0x48, kExtended},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, kExtended},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, kExtended},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, kExtended},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x49},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR, 0x7E},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, kExtended},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, kExtended},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, kExtended},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, kExtended},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, kExtended},
};

// The keypad's digits and point with Num Lock off: the navigation keys they are marked with.
struct NumLockOff {
    SDL_Scancode scancode;
    // Replaces the virtual key alone, so there is no scan code or flag to give here.
    int virtualKey;
};

// Keypad keys not listed here, such as Enter and the operators, keep their code whatever Num Lock
// says.
constexpr NumLockOff kNavigationPad[] = {
    {SDL_SCANCODE_KP_0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_END},         {SDL_SCANCODE_KP_2, VK_DOWN},
    {SDL_SCANCODE_KP_3, VK_NEXT},   {SDL_SCANCODE_KP_4, VK_LEFT},        {SDL_SCANCODE_KP_5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_HOME},        {SDL_SCANCODE_KP_8, VK_UP},
    {SDL_SCANCODE_KP_9, VK_PRIOR},  {SDL_SCANCODE_KP_PERIOD, VK_DELETE},
};

// The punctuation characters with a code of their own (the US layout's).
struct Punctuation {
    // Compared for equality with the key's own keycode, which does not change while Shift is held.
    SDL_Keycode keycode;
    int virtualKey;
};

constexpr Punctuation kPunctuation[] = {
    {SDLK_MINUS, VK_OEM_MINUS},    {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_BACKSLASH, VK_OEM_5}, {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_QUOTE, VK_OEM_7},        {SDLK_BACKQUOTE, VK_OEM_3}, {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_PERIOD, VK_OEM_PERIOD},  {SDLK_SLASH, VK_OEM_2},     {SDLK_LESS, VK_OEM_102},
};

// Says which places follow the layout. The digit row is left out, so its keys keep '0' to '9' even
// where the layout puts other characters on them.
bool IsLetterOrPunctuationPlace(SDL_Scancode scancode) {
    // Both ranges lean on the order of SDL's scancodes: minus to slash are consecutive and include
    // the backslash and its non-US twin, while the extra key of non-US keyboards lies apart and is
    // named by itself.
    return (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) ||
           (scancode >= SDL_SCANCODE_MINUS && scancode <= SDL_SCANCODE_SLASH) ||
           scancode == SDL_SCANCODE_NONUSBACKSLASH;
}

// The code of the character the layout gives the key; 0 when it has none of its own.
int CodeOfCharacter(SDL_Keycode keycode) {
    // SDL names letter keys by their lower-case character, while the virtual key is the capital:
    // SDLK_z gives 'A' + 25, which is 'Z'.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return 'A' + (keycode - SDLK_a);
    const auto* found =
        std::find_if(std::begin(kPunctuation), std::end(kPunctuation),
                     [keycode](const Punctuation& entry) { return entry.keycode == keycode; });
    // No entry in the table has the code 0, so 0 can safely mean that nothing was found.
    return found != std::end(kPunctuation) ? found->virtualKey : 0;
}

} // namespace

// The place lookup must come first, since both later steps only adjust the key it yields.
std::optional<DeviceKey> KeyOfSdl(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock) {
    const auto* place =
        std::find_if(std::begin(kPlaces), std::end(kPlaces),
                     [scancode](const KeyPlace& entry) { return entry.scancode == scancode; });
    // Without a place there is no scan code to report; the back end then drops the event, so
    // neither press nor release reaches the program.
    if (place == std::end(kPlaces))
        return std::nullopt;
    DeviceKey key{static_cast<UINT>(place->virtualKey), place->scanCode, place->extended};
    // On a German layout the US Y place reports SDLK_z, so the key becomes 'Z' but keeps scan code
    // 0x15. A character without a code, such as an accented letter, gives 0 and the US code stays.
    if (IsLetterOrPunctuationPlace(scancode))
        if (const int code = CodeOfCharacter(keycode))
            key.virtualKey = static_cast<UINT>(code);
    // No keypad place is a letter or punctuation place, so this step never undoes the one above.
    if (!numLock) {
        const auto* navigation =
            std::find_if(std::begin(kNavigationPad), std::end(kNavigationPad),
                         [scancode](const NumLockOff& entry) { return entry.scancode == scancode; });
        // Keypad 7 becomes VK_HOME with scan code 0x47 and no extended flag; the separate Home key
        // has the same two codes with the flag set, so the program can still tell them apart.
        if (navigation != std::end(kNavigationPad))
            key.virtualKey = static_cast<UINT>(navigation->virtualKey);
    }
    return key;
}

} // namespace platform
