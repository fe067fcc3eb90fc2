#pragma once

// The pictures of the side bar's small controls, relative to the program's folder, as the art tool
// draws them: the speed buttons, the zoom buttons, the victory meter and its lamps, and the
// weather's layers, each of those with an alpha picture named with "A" before the extension.

#include <array>
#include <string>

namespace SideBarArtFiles {

inline constexpr const char* kSpeed = "Graphics/UI/Speed.bmp";
inline constexpr const char* kZoom = "Graphics/UI/Zoom.bmp";
inline constexpr const char* kVictory = "Graphics/UI/Vic.bmp";
inline constexpr const char* kVictoryLose = "Graphics/UI/VicLose.bmp";
inline constexpr const char* kVictoryWin = "Graphics/UI/VicWin.bmp";

inline constexpr std::array<const char*, 4> kDayBase{
    "Graphics/Weather/Base/Day000.bmp", "Graphics/Weather/Base/Day001.bmp",
    "Graphics/Weather/Base/Day002.bmp", "Graphics/Weather/Base/Day003.bmp"};
inline constexpr std::array<const char*, 4> kNightBase{
    "Graphics/Weather/Base/nght000.bmp", "Graphics/Weather/Base/nght001.bmp",
    "Graphics/Weather/Base/nght002.bmp", "Graphics/Weather/Base/nght003.bmp"};
// Ground 0 to 4: fine, muddy, quagmire, snow, ice.
inline constexpr std::array<const char*, 5> kGround{
    "Graphics/Weather/Ground/GndFine.bmp", "Graphics/Weather/Ground/GndMud.bmp",
    "Graphics/Weather/Ground/GndFld.bmp", "Graphics/Weather/Ground/GndSnow.bmp",
    "Graphics/Weather/Ground/GndIce.bmp"};
// Amounts 1 to 3.
inline constexpr std::array<const char*, 3> kRain{"Graphics/Weather/Sky/Rain001.bmp",
                                                  "Graphics/Weather/Sky/Rain002.bmp",
                                                  "Graphics/Weather/Sky/Rain003.bmp"};
inline constexpr std::array<const char*, 3> kFog{
    "Graphics/Weather/Sky/Fog001.bmp", "Graphics/Weather/Sky/Fog002.bmp", "Graphics/Weather/Sky/Fog003.bmp"};
inline constexpr std::array<const char*, 3> kSnow{"Graphics/Weather/Sky/Snow001.bmp",
                                                  "Graphics/Weather/Sky/Snow002.bmp",
                                                  "Graphics/Weather/Sky/Snow003.bmp"};
inline constexpr int kWeatherSize = 62;

// "Name.bmp" gives "NameA.bmp".
inline std::string AlphaFile(const std::string& file) {
    return file.substr(0, file.size() - 4) + "A.bmp";
}

} // namespace SideBarArtFiles
