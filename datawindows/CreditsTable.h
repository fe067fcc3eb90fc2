#pragma once

// The credits of the about box: coded lines, each a kind character and its text (see
// ScrollingTextList::AddLine), ending with a null entry, and the pictures they show, which the art
// tool draws beside the program: small landscape and vehicle scenes of one size.

namespace CreditsTable {

inline constexpr int kPictureWidth = 120;
inline constexpr int kPictureHeight = 72;
// Relative to the program's folder.
inline constexpr const char* kPictureFiles[] = {"Graphics/Credits/Ridge.bmp", "Graphics/Credits/Armour.bmp",
                                                "Graphics/Credits/River.bmp", "Graphics/Credits/Column.bmp"};

inline constexpr const char* kLines[] = {
    "HThe Battle",
    "bGraphics/Credits/Ridge.bmp",
    "-The ridge at dusk",
    "hSimulation",
    " Units move, fire, rout and recover sub-step by sub-step, on a map measured in metres.",
    "hStaff",
    " Every task becomes a plan: routes, formations and sub-units chosen by the staff of each formation.",
    "bGraphics/Credits/Armour.bmp",
    "-Armour on the move",
    "HThe Map",
    "hDrawing",
    " Terrain, roads, rivers and heights drawn in layers and kept in tiles for fast scrolling.",
    "hTools",
    " Orders, routes, lines of sight and threats, each a tool of the side bar.",
    "bGraphics/Credits/River.bmp",
    "-The river valley",
    "HPlaying Together",
    "hNetwork",
    " Two machines keep one battle in step, one game minute at a time.",
    "bGraphics/Credits/Column.bmp",
    "-A supply column",
    "HThe Pictures and Sounds",
    " Every picture is drawn and every sound synthesised by the game's own tools.",
    "RThank you for playing",
    nullptr,
};

} // namespace CreditsTable
