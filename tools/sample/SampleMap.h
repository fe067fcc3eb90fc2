#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>
#include <string>

class CKepDatabase;
class Map;

// The sample battlefield "Corvane Ridge": 16 x 14 km of rolling ground cut from north to south by
// the river Lanne, with the wooded ridge in the west, hills in the east, two towns and a ring of
// villages, a highway, roads, minor roads and tracks, a railway, three road bridges, a rail bridge
// and a ferry, marsh and a lake by the river, a diked polder, orchards, heath and an airfield,
// and the place names. Every name and shape is invented.
//
// The features are laid out in proportion to the map's extent, so a smaller extent gives the same
// map at a smaller scale.
inline constexpr int32_t kSampleMapWidth = 16000;
inline constexpr int32_t kSampleMapHeight = 14000;
inline constexpr int32_t kSampleContourInterval = 10;
inline constexpr int32_t kSampleCellSize = 100;

// Builds the map into an empty database. Its terrain table has no grid yet.
Map* BuildSampleMap(CKepDatabase& database,
                    const KSSize<int32_t>& size = KSSize<int32_t>(kSampleMapWidth, kSampleMapHeight));

// The terrain step: sets the coarse-grid cell size that goes with the cell size, gives the
// terrain table the cell size and rasterises the layers through the current MapFactory. False,
// with the table given only its cell size, when no factory exists (the game then builds the grid
// on first use) or the table cannot be built.
bool BuildSampleTerrain(Map& map, int32_t cellSize);

// Builds the map, with its terrain grid when a rasteriser is linked, and writes it as a map file;
// false when the map is unsound or the file cannot be written.
bool WriteSampleMap(const std::string& path, int32_t cellSize);
