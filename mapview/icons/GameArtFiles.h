#pragma once

#include <string>

// Where the pictures the art tool draws lie beside the program, and their registration as the
// program's bitmap resources.

namespace GameArtFiles {

inline constexpr const char* kSymbolSheet = "Resources/4010.bmp";
inline constexpr const char* kTaskSheet = "Resources/4012.bmp";
// The map's terrain patterns and their masks, bitmap resources 6003 to 6041.
inline constexpr int kFirstMapPattern = 6003;
inline constexpr int kLastMapPattern = 6041;

// "Resources/<resource>.bmp".
inline std::string MapPatternFile(int resource) {
    return "Resources/" + std::to_string(resource) + ".bmp";
}

// Registers the sheets as bitmap resources 4010 and 4012 and the map patterns under their numbers,
// by their paths relative to the program's folder; the program calls it at start.
void RegisterResources();

} // namespace GameArtFiles
