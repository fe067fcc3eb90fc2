/*
 * Draws an invented battlefield from tables of proportions and saves it as a map file.
 * WriteSampleMap runs the whole chain: BuildSampleMap fills the layers, the layers are checked,
 * BuildSampleTerrain rasterises them, and the database is saved, so terrain has to come after
 * drawing. In between, SampleLayout turns layout spots into whole-metre points inside the map, and
 * the Draw functions pass those to one MapSketch. The river's centreline kLanne shapes both the
 * river band and the valley contours, but bridges, ferry and tributaries carry their own
 * coordinates and must be moved by hand if it changes.
 */
#include "tools/sample/SampleMap.h"

#include "data/map/Map.h"
#include "data/map/MapBuilder.h"
#include "data/map/MapDataVersion.h"
#include "data/map/MapFactory.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapTerrainTable.h"
#include "data/map/MapText.h"
#include "foundation/GridLoc.h"
#include "persistence/CKepDatabase.h"
#include "tools/sample/MapSketch.h"
#include "tools/sample/SampleObjects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace MapLayerID;

namespace {
constexpr int32_t kMapNodeDataSize = 256;
// One outline point for each 10 degrees of the ellipse.
constexpr int32_t kEllipsePoints = 36;

// A place in the layout's own coordinates: thousandths of the map's width (x, to the east) and
// height (y, to the south).
struct Spot {
    double x;
    double y;
};

// An elliptic feature: its centre, its half-axes in metres of the full-size map, the turn of the
// first axis from east (radians, clockwise on the map) and how far its outline wobbles.
struct Blob {
    Spot centre;
    // Both half-axes shrink with the map's width, while the centre follows width and height
    // separately.
    double halfLength;
    double halfWidth;
    double turn = 0.0;
    double wobble = 0.0;
};

// A hill whose ground rises from 0 at its outline to its peak as 1 - r^2 across the ellipse.
struct Hill {
    Blob base;
    // Must be above 0, as altitudes are divided by it. Heights count from 0 and are not added to
    // the valley levels: Harrow Hill tops out at 70, not at 70 above the ground around it.
    int32_t peak;
};

// The river Lanne's centreline, north to south; y always grows, so the river is one band.
const std::vector<Spot> kLanne = {{430, 0},   {450, 80},  {420, 170}, {470, 260}, {520, 330},
                                  {500, 420}, {540, 500}, {600, 560}, {580, 650}, {620, 740},
                                  {600, 830}, {650, 920}, {640, 1000}};
// The river is twice this across, 140 m on the full-size map.
constexpr double kLanneHalfWidth = 70;

const Hill kHills[] = {
    // Corvane Ridge, from the south-west corner towards the middle of the map.
    {{{170, 640}, 3900, 1300, -1.175, 0.05}, 105},
    // Harrow Hill, with Fort Aldric on top.
    {{{800, 350}, 1800, 1700, 0.4, 0.08}, 70},
    {{{880, 120}, 1400, 1200, 0.9, 0.06}, 60}, // Tallow Knoll
    {{{200, 150}, 1600, 1300, 0.2, 0.07}, 50}, // Eskmoor
};

// The ground beside the valley stands at the first levels at these distances from the river.
struct ValleyStep {
    // Has to be a multiple of kSampleContourInterval, because DrawContours looks for an exact
    // match and passes over other values.
    int32_t altitude;
    double distance;
};
// Distances grow with altitude, so each higher area lies inside the one below it and the ground
// climbs away from the river on both sides.
constexpr ValleyStep kValleySteps[] = {{10, 500}, {20, 1500}, {30, 3000}};

// Converts layout coordinates to map metres. Positions stretch with the width and height of the
// map, lengths with m_scale alone, so shapes keep their proportions even if the map's do not.
// Width and height must be at least 1, or the bounds given to std::clamp would be reversed.
class SampleLayout {
public:
    explicit SampleLayout(const KSSize<int32_t>& size)
        : m_width(size.GetCX()), m_height(size.GetCY()),
          m_scale(static_cast<double>(size.GetCX()) / kSampleMapWidth) {}

    // On the full-size map {500, 420} becomes 8000, 5880, and {1000, 1000} is pulled in to 15999,
    // 13999.
    KSPoint<int32_t> At(const Spot& spot) const { return Clamp(ToMetres(spot)); }

    std::vector<KSPoint<int32_t>> Path(const std::vector<Spot>& spots) const {
        std::vector<KSPoint<int32_t>> points;
        for (const Spot& spot : spots)
            points.push_back(At(spot));
        return points;
    }

    // An axis-parallel rectangle of the given size in full-size metres around a spot.
    std::vector<KSPoint<int32_t>> Box(const Spot& centre, double halfLength, double halfWidth) const {
        const Spot c = ToMetres(centre);
        const double dx = halfLength * m_scale;
        const double dy = halfWidth * m_scale;
        // The corners run round the rectangle from the north-west by way of the north-east, so the
        // outline does not cross itself.
        return {Clamp({c.x - dx, c.y - dy}), Clamp({c.x + dx, c.y - dy}), Clamp({c.x + dx, c.y + dy}),
                Clamp({c.x - dx, c.y + dy})};
    }

    // The blob's outline, shrunk to the share r of its half-axes.
    std::vector<KSPoint<int32_t>> Outline(const Blob& blob, double r = 1.0) const {
        const Spot c = ToMetres(blob.centre);
        std::vector<KSPoint<int32_t>> points;
        for (int32_t step = 0; step < kEllipsePoints; ++step) {
            const double angle = 2 * std::numbers::pi * step / kEllipsePoints;
            // The wobble gives three bulges and three dents around the ellipse; 0.05 moves the
            // edge between 95% and 105%. The centre's x only shifts where they fall, so blobs
            // differ without random numbers. The shift does not depend on r, so the contours of
            // one hill have the same shape and nest.
            const double swell = r * m_scale * (1.0 + blob.wobble * std::sin(3 * angle + blob.centre.x));
            const double along = blob.halfLength * swell * std::cos(angle);
            const double across = blob.halfWidth * swell * std::sin(angle);
            // Turns the point about the centre. As y grows southwards, a positive turn goes
            // clockwise on the map.
            points.push_back(Clamp({c.x + along * std::cos(blob.turn) - across * std::sin(blob.turn),
                                    c.y + along * std::sin(blob.turn) + across * std::cos(blob.turn)}));
        }
        return points;
    }

    // A band of the given half-width in full-size metres along a centreline.
    std::vector<KSPoint<int32_t>> Band(const std::vector<Spot>& centreline, double halfWidth) const {
        std::vector<KSPoint<int32_t>> left;
        std::vector<KSPoint<int32_t>> right;
        for (size_t index = 0; index < centreline.size(); ++index) {
            // The direction at a spot is taken from its two neighbours, which smooths the bends;
            // the first and last spots stand in for their own missing neighbour. The two points
            // used must differ, since their distance is a divisor, so a centreline needs at least
            // two spots.
            const Spot before = ToMetres(centreline[index == 0 ? 0 : index - 1]);
            const Spot after = ToMetres(centreline[std::min(index + 1, centreline.size() - 1)]);
            const double length = std::hypot(after.x - before.x, after.y - before.y);
            // The normal to that direction. On a line running south it points west, so the points
            // in left form the western bank of the river.
            const double nx = -(after.y - before.y) / length * halfWidth * m_scale;
            const double ny = (after.x - before.x) / length * halfWidth * m_scale;
            const Spot centre = ToMetres(centreline[index]);
            left.push_back(Clamp({centre.x + nx, centre.y + ny}));
            right.push_back(Clamp({centre.x - nx, centre.y - ny}));
        }
        // One bank is followed down and the other back up, which closes the band without a
        // crossing.
        left.insert(left.end(), right.rbegin(), right.rend());
        return left;
    }

    // The ground west (side -1) or east (side +1) of the river beyond a distance in full-size
    // metres, out to the map's edge.
    std::vector<KSPoint<int32_t>> BeyondRiver(int32_t side, double distance) const {
        // The area starts and ends at the map's corners on this side, with the river-side line
        // between them.
        const double edge = side < 0 ? 0.0 : 1000.0;
        std::vector<KSPoint<int32_t>> points = {At({edge, 0})};
        // Takes 41 samples, from y 0 to 1000. The distance is measured due east or west, not
        // square to the river: at y 0 the river is at 6880 m, so the 3000 m step starts at 3880 m
        // in the west and 9880 m in the east.
        for (double y = 0; y <= 1000; y += 25)
            points.push_back(
                Clamp({ToMetres({RiverX(y), y}).x + side * distance * m_scale, y * m_height / 1000}));
        points.push_back(At({edge, 1000}));
        return points;
    }

private:
    Spot ToMetres(const Spot& spot) const { return {spot.x * m_width / 1000, spot.y * m_height / 1000}; }

    KSPoint<int32_t> Clamp(const Spot& metres) const {
        // std::lround returns long and std::clamp wants a single type, hence the long bounds. The
        // last valid coordinate is one less than the size.
        return {static_cast<int32_t>(std::clamp(std::lround(metres.x), 0L, static_cast<long>(m_width - 1))),
                static_cast<int32_t>(std::clamp(std::lround(metres.y), 0L, static_cast<long>(m_height - 1)))};
    }

    // The river's centre at a layout y, between the centreline's spots.
    static double RiverX(double y) {
        // Finds the first stretch that ends at or below y and interpolates along it: y 25 lies
        // between {430, 0} and {450, 80}, giving 430 + 20 * 25 / 80 = 436.25. The spots need
        // strictly growing y, both for this search and to keep the divisor above 0.
        for (size_t index = 1; index < kLanne.size(); ++index)
            if (y <= kLanne[index].y) {
                const Spot& a = kLanne[index - 1];
                const Spot& b = kLanne[index];
                return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            }
        return kLanne.back().x;
    }

    int32_t m_width;
    int32_t m_height;
    // Map metres per full-size metre, from the width alone: a map 8000 m wide gives 0.5, so a
    // half-length of 700 m is drawn as 350 m.
    double m_scale;
};

void DrawContours(MapSketch& sketch, const SampleLayout& layout) {
    // Starts one past kFirstContour, whose altitude by this formula would be 0.
    for (int32_t layerID = kFirstContour + 1; layerID <= kLastContour; ++layerID) {
        const int32_t altitude = (layerID - kFirstContour) * kSampleContourInterval;
        for (const ValleyStep& step : kValleySteps)
            if (step.altitude == altitude) {
                sketch.AddArea(layerID, layout.BeyondRiver(-1, step.distance));
                sketch.AddArea(layerID, layout.BeyondRiver(1, step.distance));
            }
        // Solves altitude = peak * (1 - r^2) for r. The 105 m ridge at altitude 100 gives r =
        // 0.218, about 850 m of its 3900 m half-length. A level equal to the peak is left out
        // because its outline would shrink to a point, so a 70 m hill ends with its 60 m contour.
        for (const Hill& hill : kHills)
            if (altitude < hill.peak)
                sketch.AddArea(layerID,
                               layout.Outline(hill.base, std::sqrt(1.0 - double(altitude) / hill.peak)));
    }
}

void DrawWaterAndGround(MapSketch& sketch, const SampleLayout& layout) {
    sketch.AddArea(kMajorRiver, layout.Band(kLanne, kLanneHalfWidth));
    sketch.AddArea(kMarsh, layout.Outline({{660, 610}, 700, 550, 0.3, 0.12}));
    // Shares centre and turn with the marsh above and is less than half its size, so marsh
    // surrounds the lake.
    sketch.AddArea(kLake, layout.Outline({{660, 610}, 300, 220, 0.3, 0.05})); // Fenmere
    sketch.AddArea(kMarsh, layout.Outline({{395, 175}, 500, 250, 1.1, 0.1}));
    sketch.AddArea(kPolder, layout.Path({{705, 780}, {900, 770}, {950, 960}, {722, 982}}));
    // Follows the polder's western and northern sides a little outside them; move both together.
    sketch.AddLine(kDike, layout.Path({{720, 985}, {700, 778}, {905, 765}}));
    sketch.AddArea(kBroken, layout.Outline({{110, 880}, 700, 500, 0.5, 0.1}));
    sketch.AddArea(kAirField, layout.Box({930, 560}, 600, 200));
    // Ends inside the river's band: the Lanne's centre at y 515 is x 555, only 48 m east of this
    // last point. The stream below also ends within the band.
    sketch.AddLine(
        kMinorRiver,
        layout.Path({{0, 600}, {120, 585}, {250, 615}, {380, 570}, {480, 545}, {552, 515}})); // Brennick Beck
    sketch.AddLine(kStream,
                   layout.Path({{880, 120}, {800, 170}, {700, 200}, {600, 270}, {512, 322}})); // Tallow Brook
}

void DrawVegetation(MapSketch& sketch, const SampleLayout& layout) {
    // Both woods reuse the centre and turn of Corvane Ridge in kHills with smaller axes, so the
    // dense wood lies within the light one and both stay on the ridge. Change them along with the
    // hill.
    sketch.AddArea(kLightWoods, layout.Outline({{170, 640}, 3300, 1100, -1.175, 0.15}));
    sketch.AddArea(kWoods, layout.Outline({{170, 640}, 2600, 800, -1.175, 0.15})); // Grimwald
    sketch.AddArea(kWoods, layout.Outline({{740, 110}, 900, 700, 0.6, 0.12}));     // Ashen Wood
    sketch.AddArea(kLightWoods, layout.Outline({{520, 920}, 600, 400, 0.2, 0.1}));
    sketch.AddArea(kHeide, layout.Outline({{900, 250}, 900, 600, -0.3, 0.1}));
    sketch.AddArea(kOrchard, layout.Box({150, 235}, 200, 150));
    sketch.AddArea(kOrchard, layout.Box({870, 700}, 250, 150));
    sketch.AddArea(kOrchard, layout.Box({430, 745}, 200, 150));
}

void DrawSettlements(MapSketch& sketch, const SampleLayout& layout) {
    sketch.AddArea(kTown, layout.Outline({{330, 470}, 700, 550, 0.2, 0.08}));  // Corvane
    sketch.AddArea(kTown, layout.Outline({{720, 470}, 650, 500, -0.2, 0.08})); // Vessenford
    sketch.AddArea(kFactory, layout.Box({300, 540}, 150, 100));
    sketch.AddArea(kIndustrial, layout.Box({800, 500}, 300, 200));
    sketch.AddArea(kFort, layout.Box({800, 350}, 100, 100)); // Fort Aldric
    // Spot is spelled out because a loop over a braced list needs elements with a type of their
    // own.
    for (const Spot& village : {Spot{150, 200}, Spot{470, 720}, Spot{860, 660}, Spot{940, 820},
                                Spot{560, 860}, Spot{400, 940}, Spot{640, 250}})
        sketch.AddArea(kVillage, layout.Outline({village, 300, 250, 0.5, 0.1}));
}

void DrawRoutes(MapSketch& sketch, const SampleLayout& layout) {
    sketch.AddLine(kHighway, layout.Path({{0, 255}, {200, 245}, {447, 247}}));
    // Bridges and the ferry overlap the routes at both ends by 2 thousandths of the width, 32 m at
    // full size, so rounding cannot leave a gap. They must also reach across the river: its centre
    // here is near x 463, between 445 and 485.
    sketch.AddLine(kHeavyBridge, layout.Path({{445, 247}, {485, 250}}));
    sketch.AddLine(kHighway, layout.Path({{483, 250}, {640, 245}, {820, 232}, {1000, 222}}));

    sketch.AddLine(kRoad, layout.Path({{330, 470}, {420, 480}, {505, 495}}));
    sketch.AddLine(kMediumBridge, layout.Path({{503, 495}, {560, 500}}));
    sketch.AddLine(kRoad, layout.Path({{558, 500}, {640, 485}, {720, 470}, {860, 450}, {1000, 430}}));
    sketch.AddLine(
        kRoad,
        layout.Path({{150, 0}, {150, 200}, {250, 330}, {330, 470}, {360, 650}, {400, 940}, {420, 999}}));

    // Branches begin on a point of the route or settlement they leave, here Vessenford, so moving
    // such a point means changing the lines that share it.
    sketch.AddLine(kMinorRoad, layout.Path({{720, 470}, {800, 560}, {860, 660}, {940, 820}, {999, 860}}));
    sketch.AddLine(kMinorRoad, layout.Path({{640, 245}, {680, 360}, {720, 470}}));
    sketch.AddLine(kMinorRoad, layout.Path({{360, 650}, {470, 720}, {540, 860}, {597, 860}}));
    sketch.AddLine(kFerry, layout.Path({{595, 860}, {640, 860}}));
    sketch.AddLine(kMinorRoad, layout.Path({{638, 860}, {760, 850}, {940, 820}}));

    sketch.AddLine(kTrack, layout.Path({{150, 200}, {300, 120}, {432, 82}}));
    sketch.AddLine(kLightBridge, layout.Path({{430, 82}, {470, 80}}));
    sketch.AddLine(kTrack, layout.Path({{468, 80}, {560, 120}, {640, 250}}));
    sketch.AddLine(kTrack, layout.Path({{90, 880}, {170, 640}, {255, 400}, {250, 330}}));
    sketch.AddLine(kTrack, layout.Path({{820, 232}, {800, 350}, {800, 560}}));
    // Crosses the Beck at its bend {250, 615}, reaching equally far north and south of it.
    sketch.AddLine(kCrossingPoint, layout.Path({{250, 598}, {250, 632}})); // the ford of the Beck

    sketch.AddLine(kRail, layout.Path({{0, 390}, {150, 440}, {300, 530}, {450, 560}, {583, 574}}));
    sketch.AddLine(kRailBridge, layout.Path({{581, 574}, {625, 580}}));
    sketch.AddLine(kRail, layout.Path({{623, 580}, {760, 610}, {880, 660}, {999, 700}}));
}

void DrawNames(MapSketch& sketch, const SampleLayout& layout) {
    struct Name {
        const char* text;
        Spot spot;
        int32_t height;
        int32_t style;
    };
    constexpr int32_t kTownHeight = 14;
    constexpr int32_t kVillageHeight = 10;
    constexpr int32_t kFeatureHeight = 11;
    // Settlement names are placed slightly north-west of the centres used in DrawSettlements, and
    // do not follow if those are moved.
    const Name names[] = {
        {"Corvane", {310, 445}, kTownHeight, MapText::kBold},
        {"Vessenford", {700, 445}, kTownHeight, MapText::kBold},
        {"Eskby", {140, 185}, kVillageHeight, 0},
        {"Marrowfen", {455, 705}, kVillageHeight, 0},
        {"Quillby", {850, 645}, kVillageHeight, 0},
        {"Ostravel", {925, 805}, kVillageHeight, 0},
        {"Kestrel Hythe", {540, 845}, kVillageHeight, 0},
        {"Dunmarrow", {385, 925}, kVillageHeight, 0},
        {"Tarnley", {630, 235}, kVillageHeight, 0},
        {"River Lanne", {470, 300}, kFeatureHeight, MapText::kItalic},
        {"Corvane Ridge", {130, 700}, kFeatureHeight, MapText::kBold | MapText::kExpanded},
        {"Grimwald", {160, 620}, kFeatureHeight, MapText::kItalic},
        {"Ashen Wood", {720, 100}, kFeatureHeight, MapText::kItalic},
        {"Harrow Hill", {790, 330}, kFeatureHeight, 0},
        {"Fort Aldric", {790, 365}, kVillageHeight, 0},
        {"Tallow Knoll", {870, 105}, kFeatureHeight, 0},
        {"Eskmoor", {190, 135}, kFeatureHeight, 0},
        {"Fenmere", {650, 600}, kVillageHeight, MapText::kItalic},
        {"Brennick Beck", {150, 575}, kVillageHeight, MapText::kItalic},
        {"Tallow Brook", {720, 185}, kVillageHeight, MapText::kItalic},
        {"Vessen Polder", {820, 880}, kFeatureHeight, 0},
    };
    for (const Name& name : names) {
        MapText* text = sketch.AddText(name.text, layout.At(name.spot), name.height);
        text->SetStyle(name.style);
        // Styles are bit flags, so the test also catches italic combined with another style.
        // Grimwald and Ashen Wood turn blue along with the waters.
        if (name.style & MapText::kItalic)
            text->SetColour(KSColor(KSColor::kDarkBlue));
    }
}
} // namespace

Map* BuildSampleMap(CKepDatabase& database, const KSSize<int32_t>& size) {
    MapBuilder builder(database);
    // The map is fetched from the builder after Build, which also receives the interval that
    // DrawContours uses for its altitudes.
    builder.Build(kSampleContourInterval);
    Map* map = builder.GetMap();
    map->SetName("Corvane Ridge");
    map->SetSize(size);
    MapSketch sketch(database, *map);
    const SampleLayout layout(size);
    DrawContours(sketch, layout);
    DrawWaterAndGround(sketch, layout);
    DrawVegetation(sketch, layout);
    DrawSettlements(sketch, layout);
    DrawRoutes(sketch, layout);
    DrawNames(sketch, layout);
    return map;
}

bool BuildSampleTerrain(Map& map, int32_t cellSize) {
    MapTerrainTable& table = *map.GetTerrainTable();
    // The coarse grid is set through free functions rather than on the map, so its cell size and
    // extent are given here before the table is built.
    SetGridCellSize(MapTerrainTable::GetGridCellSizeFor(cellSize));
    SetGridMapSize(map.GetSize());
    // The order matters: a refused cell size stops everything, and without a factory BuildTable is
    // not called though the cell size stays set.
    return table.SetCellSize(cellSize) && MapFactory::GetCurrent() && table.BuildTable();
}

bool WriteSampleMap(const std::string& path, int32_t cellSize) {
    CKepDatabase database;
    Map* map = BuildSampleMap(database);
    // A non-zero result means the layers are unsound; the function then leaves before anything is
    // saved.
    if (map->ValidateLayers())
        return false;
    // The result is ignored on purpose of the flow: without a factory the map is still saved, just
    // without a grid.
    BuildSampleTerrain(*map, cellSize);
    return database.SaveAs(path, kMapDataVersion, kMapNodeDataSize, kSampleFirstSaveCounter);
}
