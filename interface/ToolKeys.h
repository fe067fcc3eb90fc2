#pragma once

#include <cstdint>
#include <string>

// The tools' own key codes, into which the map views translate the platform's keys. Printable keys
// keep their character code.
struct ToolKey {
    static constexpr int32_t kBackspace = 8;
    static constexpr int32_t kTab = 9;
    static constexpr int32_t kSpace = 32;
    static constexpr int32_t kComma = 44;
    static constexpr int32_t kFullStop = 46;
    static constexpr int32_t kEscape = 256;
    static constexpr int32_t kF1 = 257;
    static constexpr int32_t kF10 = 266;
    static constexpr int32_t kF11 = 267;
    static constexpr int32_t kF12 = 268;
    static constexpr int32_t kEnter = 269;
    static constexpr int32_t kDelete = 270;
    static constexpr int32_t kHome = 271;
    static constexpr int32_t kEnd = 272;
    static constexpr int32_t kPageUp = 273;
    static constexpr int32_t kPageDown = 274;
    static constexpr int32_t kLeft = 275;
    static constexpr int32_t kRight = 276;
    static constexpr int32_t kUp = 277;
    static constexpr int32_t kDown = 278;
    static constexpr int32_t kAlt = 279;
    static constexpr int32_t kControl = 280;
    static constexpr int32_t kShift = 281;
    static constexpr int32_t kCodeCount = 282;
};

// The name of a key code for the tool buttons' tooltips; empty for a key without a name and for a
// code outside the table.
const std::string& ToolKeyName(int32_t code);
// The letter that picks a new-task tool for the task type; 0 for a type without one.
int32_t TaskHotKey(int32_t taskType);
// The letter that picks the tool; 0 for a tool without one.
int32_t ToolHotKey(int32_t toolId);
