#pragma once

// The pictures of the orders tab's buttons, drawn by the art tool beside the program: the small task
// icons, white transparent, and the other tools' icons, magenta transparent, each over a greyed copy
// of itself for the disabled button.

namespace ToolButtonArt {

inline constexpr unsigned kTaskIconSheet = 2037;
inline constexpr unsigned kToolIconSheet = 2055;
inline constexpr const char* kTaskIconFile = "Resources/2037.bmp";
inline constexpr const char* kToolIconFile = "Resources/2055.bmp";

// Task type t's icon is the cell at ((t mod 8) x 12 + 1, (t div 8) x 12 + 1).
inline constexpr int kTaskIconSize = 11;
inline constexpr int kTaskIconPitch = 12;
inline constexpr int kTaskIconColumns = 8;
inline constexpr int kTaskTypes = 27;
inline constexpr int kTaskSheetWidth = kTaskIconColumns * kTaskIconPitch + 1;
inline constexpr int kTaskSheetHeight =
    (kTaskTypes + kTaskIconColumns - 1) / kTaskIconColumns * kTaskIconPitch + 1;

struct IconRect {
    int left;
    int top;
    int right;
    int bottom;
};

inline constexpr IconRect TaskIcon(int taskType) {
    const int left = taskType % kTaskIconColumns * kTaskIconPitch + 1;
    const int top = taskType / kTaskIconColumns * kTaskIconPitch + 1;
    return {left, top, left + kTaskIconSize, top + kTaskIconSize};
}

inline constexpr IconRect kCancelIcon{1, 1, 18, 17};
inline constexpr IconRect kAirStrikeIcon{1, 18, 19, 34};
inline constexpr IconRect kLineOfSightIcon{1, 35, 19, 51};
inline constexpr IconRect kThreatsIcon{1, 69, 19, 85};
// How far below its icon a tool button's greyed copy lies.
inline constexpr int kGreyedOffset = 17;
inline constexpr int kToolSheetWidth = 20;
inline constexpr int kToolSheetHeight = kThreatsIcon.bottom + kGreyedOffset + 1;

inline constexpr IconRect Greyed(IconRect icon) {
    return {icon.left, icon.top + kGreyedOffset, icon.right, icon.bottom + kGreyedOffset};
}

} // namespace ToolButtonArt
