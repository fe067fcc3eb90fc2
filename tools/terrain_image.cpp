// Draws the terrain grid of a map file as a .png picture, one pixel per cell, so that a person can
// see that the grid is the map it should be.
//
// Legend: a cell takes the colour of the first of its features in this list.
//   crossings    heavy bridge red, medium bridge light red, light bridge pink, rail bridge
//                maroon, ferry magenta, crossing point (a ford) hot pink
//   rail         black
//   roads        highway orange-red, road orange, minor road yellow, track tan
//   rivers       minor river (a line) bright blue, stream light blue
//   water        lake and major river deep blue
//   urban        city dark grey, town grey, village light grey, factory dark purple,
//                industrial purple
//   fort         crimson
//   dike         dark brown
//   vegetation   woods dark green, light woods green, orchard yellow-green, heath heather pink
//   ground       marsh teal, polder pale mint, broken ground brown, airfield pale grey
//   open ground  from pale sand at the lowest altitude of the map to ochre at its highest
#include "data/map/Map.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapTerrainTable.h"
#include "persistence/CKepDatabase.h"
#include "persistence/KepTrace.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

using namespace MapLayerID;

namespace {
struct FeatureColour {
    int32_t layerID;
    COLORREF colour;
};

constexpr FeatureColour kLegend[] = {
    {kHeavyBridge, RGB(200, 0, 0)},
    {kMediumBridge, RGB(240, 70, 70)},
    {kLightBridge, RGB(255, 140, 140)},
    {kRailBridge, RGB(110, 0, 30)},
    {kFerry, RGB(255, 0, 255)},
    {kCrossingPoint, RGB(255, 90, 170)},
    {kRail, RGB(0, 0, 0)},
    {kHighway, RGB(255, 70, 0)},
    {kRoad, RGB(255, 160, 0)},
    {kMinorRoad, RGB(255, 235, 0)},
    {kTrack, RGB(185, 145, 90)},
    {kMinorRiver, RGB(30, 110, 255)},
    {kStream, RGB(120, 180, 255)},
    {kMajorRiver, RGB(0, 50, 190)},
    {kCity, RGB(60, 60, 60)},
    {kTown, RGB(105, 105, 105)},
    {kVillage, RGB(155, 155, 155)},
    {kFactory, RGB(85, 35, 110)},
    {kIndustrial, RGB(140, 80, 160)},
    {kFort, RGB(180, 0, 60)},
    {kDike, RGB(100, 60, 20)},
    {kWoods, RGB(0, 85, 0)},
    {kLightWoods, RGB(60, 150, 60)},
    {kOrchard, RGB(160, 205, 60)},
    {kHeide, RGB(215, 160, 210)},
    {kMarsh, RGB(0, 150, 140)},
    {kPolder, RGB(165, 235, 205)},
    {kBroken, RGB(150, 105, 60)},
    {kAirField, RGB(215, 215, 215)},
};

constexpr COLORREF kLowGround = RGB(240, 232, 200);
constexpr COLORREF kHighGround = RGB(175, 125, 60);

BYTE Blend(BYTE low, BYTE high, int32_t part, int32_t whole) {
    return static_cast<BYTE>(low + (high - low) * part / whole);
}

// Open ground between the pale low colour and the ochre high one by its place between the map's
// lowest and highest cells.
COLORREF GroundColour(int32_t altitude, int32_t lowest, int32_t highest) {
    const int32_t whole = std::max(highest - lowest, 1);
    const int32_t part = altitude - lowest;
    return RGB(Blend(GetRValue(kLowGround), GetRValue(kHighGround), part, whole),
               Blend(GetGValue(kLowGround), GetGValue(kHighGround), part, whole),
               Blend(GetBValue(kLowGround), GetBValue(kHighGround), part, whole));
}

COLORREF CellColour(const MapTerrainCode& code, int32_t lowest, int32_t highest) {
    for (const FeatureColour& feature : kLegend)
        if (code.HasFeature(feature.layerID))
            return feature.colour;
    return GroundColour(code.GetValue11(), lowest, highest);
}

// A 32-bit pixel as the bitmap keeps it: 0x00RRGGBB.
uint32_t ToPixel(COLORREF colour) {
    return (uint32_t{GetRValue(colour)} << 16) | (uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
}

// The picture of the grid as a top-down 32-bit bitmap; null when it cannot be had.
HBITMAP DrawTerrain(const MapTerrainTable& table) {
    const std::vector<MapTerrainCode>& codes = table.GetCodes();
    const auto [lowest, highest] =
        std::minmax_element(codes.begin(), codes.end(), [](const MapTerrainCode& a, const MapTerrainCode& b) {
            return a.GetValue11() < b.GetValue11();
        });
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), table.GetColumns(), -table.GetRows(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    auto* pixels = static_cast<uint32_t*>(bits);
    for (const MapTerrainCode& code : codes)
        *pixels++ = ToPixel(CellColour(code, lowest->GetValue11(), highest->GetValue11()));
    return bitmap;
}

// The map of a map file with its terrain grid, built when the file has none; null, with the reason
// told, when there is no such map or grid.
Map* LoadTerrain(CKepDatabase& database, const std::string& path) {
    if (!database.Open(path, CKepDatabase::kReadOnly)) {
        std::cerr << "Cannot open " << path << "\n";
        return nullptr;
    }
    auto* map = dynamic_cast<Map*>(database.LoadByID(Map::kClassID, 1));
    if (!map) {
        std::cerr << path << " holds no map\n";
        return nullptr;
    }
    MapTerrainTable& table = *map->GetTerrainTable();
    if (!table.HasCodes() && !table.BuildTable()) {
        std::cerr << path << " has no terrain grid and no cell size to build one\n";
        return nullptr;
    }
    return map;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: terrain_image <map file> <png file>\n";
        return 2;
    }
    SetKepTraceSink([](const std::string& line) { std::cerr << line; });
    CKepDatabase database;
    const Map* map = LoadTerrain(database, argv[1]);
    if (!map)
        return 1;
    HBITMAP picture = DrawTerrain(*map->GetTerrainTable());
    const bool saved = picture && SavePngFile(picture, argv[2]);
    if (picture)
        DeleteObject(picture);
    if (!saved) {
        std::cerr << "Cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
