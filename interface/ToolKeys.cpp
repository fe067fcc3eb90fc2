/*
 * Gives key codes their display names and gives task types and tools their letters. The names sit
 * in a table indexed by key code and built on first use, while the letters come from fixed
 * switches.
 */
#include "interface/ToolKeys.h"

#include "scenario/forces/TaskType.h"

#include <array>

namespace {
using KeyNameTable = std::array<std::string, ToolKey::kCodeCount>;

KeyNameTable MakeKeyNames() {
    KeyNameTable names;
    names[ToolKey::kBackspace] = "Backspace";
    names[ToolKey::kTab] = "Tab";
    for (char digit = '0'; digit <= '9'; ++digit)
        names[static_cast<size_t>(digit)] = std::string(1, digit);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        names[static_cast<size_t>(letter)] = std::string(1, letter);
        // Both cases are filled in, each under its own character code: 65 is named "A" and 97 is
        // named "a".
        names[static_cast<size_t>(letter - 'A' + 'a')] =
            std::string(1, static_cast<char>(letter - 'A' + 'a'));
    }
    names[ToolKey::kEscape] = "Escape";
    // The function keys have consecutive codes, so F10 lands on 257 + 10 - 1 = 266, which is kF10.
    for (int32_t number = 1; number <= 12; ++number)
        names[static_cast<size_t>(ToolKey::kF1 + number - 1)] = "F" + std::to_string(number);
    // The order must follow the codes from kEnter to kDown without a gap: "Left" at index 6 goes
    // to 269 + 6 = 275, which is kLeft.
    const std::array<const char*, 10> named = {"Enter",     "Delete", "Home",  "End", "Page Up",
                                               "Page Down", "Left",   "Right", "Up",  "Down"};
    for (size_t index = 0; index < named.size(); ++index)
        names[static_cast<size_t>(ToolKey::kEnter) + index] = named[index];
    return names;
}
} // namespace

const std::string& ToolKeyName(int32_t code) {
    static const KeyNameTable names = MakeKeyNames();
    static const std::string none;
    // The caller gets a reference in either case, so the empty name must be static too.
    if (code < 0 || code >= ToolKey::kCodeCount)
        return none;
    return names[static_cast<size_t>(code)];
}

int32_t TaskHotKey(int32_t taskType) {
    switch (taskType) {
    case kTaskMove:
        return 'M';
    case kTaskProbe:
        return 'P';
    case kTaskAttack:
        return 'A';
    case kTaskSecureBridge:
        return 'C';
    case kTaskBombard:
        return 'B';
    case kTaskFire:
        return 'F';
    case kTaskDefend:
        return 'D';
    case kTaskDelay:
        return 'E';
    case kTaskWithdraw:
        return 'W';
    case kTaskRest:
        return 'Z';
    case kTaskReorg:
        return 'R';
    case kTaskDenyBridge:
        return 'X';
    default:
        return 0;
    }
}

// These letters share none with TaskHotKey; a new one should be checked against both switches.
int32_t ToolHotKey(int32_t toolId) {
    switch (toolId) {
    case 8:
        return 'S';
    case 9:
        return 'L';
    case 13:
        return 'T';
    default:
        return 0;
    }
}
