#pragma once

// The pictures of the data windows that the art tool draws beside the program: the tool-bar buttons,
// three bitmaps each (up, down, disabled) named after the button with "U", "D" or "X" appended, and
// the placeholder symbol shown until a force's own symbol is drawn.

#include <array>
#include <string>

namespace DataWindowArt {

inline constexpr int kButtonWidth = 20;
inline constexpr int kButtonHeight = 16;
inline constexpr std::array<const char*, 12> kButtonNames{"_ADD_",    "_CANCEL_", "_DOWN_", "_FIRST_",
                                                          "_LAST_",   "_NEXT_",   "_OK_",   "_PREVIOUS_",
                                                          "_REMOVE_", "_REVERT_", "_SAVE_", "_UP_"};
inline constexpr std::array<char, 3> kButtonStates{'U', 'D', 'X'};

inline constexpr int kPlaceholderSymbol = 4008;
inline constexpr int kPlaceholderWidth = 36;
inline constexpr int kPlaceholderHeight = 33;

// "Resources/<name><state>.bmp".
inline std::string ButtonFile(const std::string& name, char state) {
    return "Resources/" + name + state + ".bmp";
}
inline std::string PlaceholderFile() {
    return "Resources/" + std::to_string(kPlaceholderSymbol) + ".bmp";
}

// Registers the buttons' bitmaps under their names and the placeholder under its number, by their
// paths below the folder given (the program's folder, the working folder, when empty).
void RegisterResources(const std::string& folder = "");

} // namespace DataWindowArt
