/*
 * Checks the translation of an SDL key press into the virtual key, scan code and extended flag
 * that Windows programs expect. A table feeds KeyOfSdl the place of the key, the character it
 * gives and the Num Lock state, and each result is compared as a whole DeviceKey. An unknown key
 * has to give no result at all.
 */
#include "platform/backend/SdlKeyMap.h"
#include "platform/base/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

using platform::DeviceKey;
using platform::KeyOfSdl;

TEST(SdlKeyMapTest, KeysGetTheirCodeScanCodeAndExtendedFlag) {
    // The scancode names the place on the keyboard and the keycode what the layout puts there.
    // Both are needed, since a row may take its virtual key from one and its scan code from the
    // other.
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        // Changes the result only for the keypad rows that appear twice: KP_7 is VK_NUMPAD0 + 7
        // when true and VK_HOME when false, with scan code 0x47 both times.
        bool numLock;
        DeviceKey expected;
    };
    constexpr bool kExtended = true;
    // Rows that leave out the third value of DeviceKey expect the flag's default. The flag is what
    // separates keys that share a scan code: 0x35 is the slash key without it and the keypad's
    // divide with it, and 0x47 is keypad 7 or the Home key. The row with keycode 0xF6 has no
    // punctuation character to go by, so the semicolon's place decides and gives VK_OEM_1.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, true, {'A', 0x1E}},
        // A German keyboard's Z lies where the US one has its Y: the letter names the key.
        {SDL_SCANCODE_Y, SDLK_z, true, {'Z', 0x15}},
        {SDL_SCANCODE_7, SDLK_7, true, {'7', 0x08}},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, true, {VK_RETURN, 0x1C}},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, {VK_RETURN, 0x1C, kExtended}},
        // The keypad: digits with Num Lock on, the keys they are marked with when it is off.
        {SDL_SCANCODE_KP_0, SDLK_KP_0, true, {VK_NUMPAD0, 0x52}},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, true, {VK_NUMPAD0 + 7, 0x47}},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, false, {VK_HOME, 0x47}},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, false, {VK_CLEAR, 0x4C}},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, true, {VK_DECIMAL, 0x53}},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, {VK_DELETE, 0x53}},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, true, {VK_ADD, 0x4E}},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, true, {VK_SUBTRACT, 0x4A}},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, true, {VK_MULTIPLY, 0x37}},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, true, {VK_DIVIDE, 0x35, kExtended}},
        // Punctuation by the character, else by the place.
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, true, {VK_OEM_1, 0x27}},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, true, {VK_OEM_2, 0x35}},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, true, {VK_OEM_3, 0x29}},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, true, {VK_OEM_4, 0x1A}},
        {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, true, {VK_OEM_5, 0x2B}},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, true, {VK_OEM_7, 0x28}},
        {SDL_SCANCODE_SEMICOLON, 0xF6, true, {VK_OEM_1, 0x27}},
        {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, true, {VK_OEM_102, 0x56}},
        // Locks, Print Screen, the function keys past F12 and the system keys.
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, true, {VK_CAPITAL, 0x3A}},
        {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, true, {VK_NUMLOCK, 0x45, kExtended}},
        {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, true, {VK_SCROLL, 0x46}},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true, {VK_SNAPSHOT, 0x37, kExtended}},
        {SDL_SCANCODE_F13, SDLK_F13, true, {VK_F13, 0x64}},
        {SDL_SCANCODE_F24, SDLK_F24, true, {VK_F24, 0x76}},
        {SDL_SCANCODE_LGUI, SDLK_LGUI, true, {VK_LWIN, 0x5B, kExtended}},
        {SDL_SCANCODE_RGUI, SDLK_RGUI, true, {VK_RWIN, 0x5C, kExtended}},
        {SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, true, {VK_APPS, 0x5D, kExtended}},
        // The right-hand modifiers and the navigation block carry the extended flag.
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, {VK_CONTROL, 0x1D}},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, {VK_CONTROL, 0x1D, kExtended}},
        {SDL_SCANCODE_RALT, SDLK_RALT, true, {VK_MENU, 0x38, kExtended}},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true, {VK_SHIFT, 0x36}},
        {SDL_SCANCODE_HOME, SDLK_HOME, true, {VK_HOME, 0x47, kExtended}},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, true, {VK_DELETE, 0x53, kExtended}},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, true, {VK_LEFT, 0x4B, kExtended}},
    };
    for (const Case& test : cases) {
        const std::optional<DeviceKey> key = KeyOfSdl(test.scancode, test.keycode, test.numLock);
        // Has to be an ASSERT: the next check dereferences the optional, which is undefined when
        // it is empty.
        ASSERT_TRUE(key.has_value()) << SDL_GetScancodeName(test.scancode);
        EXPECT_EQ(*key, test.expected) << SDL_GetScancodeName(test.scancode) << " gave " << key->virtualKey
                                       << ", " << key->scanCode << ", " << key->extended;
    }
    // An empty optional, not a DeviceKey of zeros, tells the caller that there is no key to
    // report.
    EXPECT_FALSE(KeyOfSdl(SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, true).has_value());
}

} // namespace
