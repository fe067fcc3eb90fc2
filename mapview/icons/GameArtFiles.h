#pragma once

// Where the pictures the art tool draws lie beside the program, and their registration as the
// program's bitmap and cursor resources.

#include <string>

namespace GameArtFiles {

inline constexpr const char* kSymbolSheet = "Resources/4010.bmp";
inline constexpr const char* kTaskSheet = "Resources/4012.bmp";
inline constexpr const char* kCrossingStrip = "Resources/4047.bmp";
// The map's terrain patterns and their masks, bitmap resources 6003 to 6041.
inline constexpr int kFirstMapPattern = 6003;
inline constexpr int kLastMapPattern = 6041;

// "Resources/<resource>.bmp".
inline std::string MapPatternFile(int resource) {
    return "Resources/" + std::to_string(resource) + ".bmp";
}

// The map tools' cursors: 32 x 32 pictures whose magenta pixels are transparent, each with the
// point that acts.
inline constexpr int kCursorSize = 32;
struct CursorArt {
    int resource;
    int hotX;
    int hotY;
};
inline constexpr int kFirstCursor = 10002;
inline constexpr int kLastCursor = 10029;
// Pointers act at their tip, sights and the map drag at their centre, the magnifier at its glass.
inline constexpr CursorArt CursorOf(int resource) {
    switch (resource) {
    case 10002:
    case 10003:
    case 10004:
    case 10006:
    case 10010:
    case 10015:
    case 10016:
    case 10029:
        return {resource, 15, 15};
    case 10005:
        return {resource, 11, 11};
    default:
        return {resource, 1, 1};
    }
}
// "Graphics/Cursors/<resource>.bmp".
inline std::string CursorFile(int resource) {
    return "Graphics/Cursors/" + std::to_string(resource) + ".bmp";
}

// Registers "Resources/<resource>.bmp", relative to the program's folder, as the program's bitmap
// resource of that number.
void RegisterBitmapFile(int resource);

// Registers the sheets as bitmap resources 4010, 4012 and 4047, the map patterns under their numbers and
// the cursors as cursor resources of the program, by their paths relative to the program's folder;
// the program calls it at start.
void RegisterResources();

} // namespace GameArtFiles
