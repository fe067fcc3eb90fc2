#pragma once

// Where the pictures the art tool draws lie beside the program, and their registration as the
// program's bitmap resources.

namespace GameArtFiles {

inline constexpr const char* kSymbolSheet = "Resources/4010.bmp";
inline constexpr const char* kTaskSheet = "Resources/4012.bmp";

// Registers the sheets as bitmap resources 4010 and 4012 of the program, by their paths relative to
// the program's folder; the program calls it at start.
void RegisterResources();

} // namespace GameArtFiles
