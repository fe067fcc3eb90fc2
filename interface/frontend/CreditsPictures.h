#pragma once

// The pictures of the about box's credits, drawn by the art tool beside the program. Each is a small
// landscape or vehicle scene of the same size.

namespace CreditsPictures {

inline constexpr int kWidth = 120;
inline constexpr int kHeight = 72;
// Relative to the program's folder.
inline constexpr const char* kFiles[] = {"Graphics/Credits/Ridge.bmp", "Graphics/Credits/Armour.bmp",
                                         "Graphics/Credits/River.bmp", "Graphics/Credits/Column.bmp"};

} // namespace CreditsPictures
