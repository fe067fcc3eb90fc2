#pragma once

// Where the pictures of the task panes lie beside the program: the formation buttons' icon strip and
// the facing dial with its needle. The art tool writes them and the panes read them.

namespace KVPaneArtFiles {

// Ten 14 x 14 icons on magenta, icon i at x = 16 i + 1, y = 1.
inline constexpr const char* kFormationIcons = "Graphics/UI/Form.bmp";
inline constexpr int kFormationIconCount = 10;
inline constexpr int kFormationIconSize = 14;
inline constexpr int kFormationIconPitch = 16;

// The dial, its greyed form and its enlarged form, on magenta.
inline constexpr const char* kDial = "Graphics/UI/Ang.bmp";
inline constexpr const char* kGreyDial = "Graphics/UI/AngBW.bmp";
inline constexpr const char* kZoomDial = "Graphics/UI/AngZoom.bmp";
inline constexpr int kDialSize = 35;
inline constexpr int kZoomDialSize = 62;

// The needle pointing up about its own centre, with its alpha picture (the red channel).
inline constexpr const char* kNeedle = "Graphics/UI/AngNdl.bmp";
inline constexpr const char* kNeedleAlpha = "Graphics/UI/AngNdlA.bmp";
inline constexpr int kNeedleSize = 35;

} // namespace KVPaneArtFiles
