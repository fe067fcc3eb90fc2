#pragma once

#include <cstdint>
#include <string>

// What became of an order or request the player gave with a tool is said on the map: a refusal
// in the colour of bad news, a request taken in that of good news. Nothing the player does is lost
// without a word.
class ToolNotice {
public:
    // The map message type of a refusal (the message sound) and of a strike request (the strike
    // report's sound).
    static constexpr int32_t kRefusalType = 0;
    static constexpr int32_t kStrikeType = 1;

    // Nothing for an empty text.
    static void Refuse(const std::string& text);
    static void Confirm(const std::string& text, int32_t type);
};
