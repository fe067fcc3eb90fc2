/*
 * Checks the map's object model: how nodes pass a visitor along, how layers validate their
 * children, and how objects are written to and read from stored bytes. The fixture tests build a
 * default map in a database, add polygons, lines and labels through a sketch, then visit, validate
 * or save it. The layout tests need no database: they put bytes together by hand, read them as a
 * file of a chosen data version and compare the fields. Where a layout changed, versions on both
 * sides of the change are read.
 */
#include "data/map/Map.h"
#include "data/map/MapAltitudeLayer.h"
#include "data/map/MapArea.h"
#include "data/map/MapAreaLayer.h"
#include "data/map/MapBuilder.h"
#include "data/map/MapCode.h"
#include "data/map/MapDataVersion.h"
#include "data/map/MapLayer.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapLineLayer.h"
#include "data/map/MapText.h"
#include "data/map/MapTextLayer.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"
#include "tests/data/MapBytes.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/TempDir.h"
#include "tools/sample/MapSketch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MapLayerID;

namespace {
using Points = std::vector<KSPoint<int32_t>>;

// The smallest polygon that validation accepts: three points, no coordinate below zero.
const Points kTriangle = {{0, 0}, {100, 0}, {0, 100}};

// Writes down every visit as the kind visited and its layer ID.
class VisitRecorder : public MapCode {
public:
    void VisitMap(Map& map) override { Note("Map", map.GetLayerID()); }
    void VisitLayer(MapLayer& layer) override { Note("Layer", layer.GetLayerID()); }
    void VisitArea(MapArea&) override { Note("Area", 0); }
    // None of these overrides calls another visit. A "RegionLayer" entry that follows "AreaLayer"
    // or "LineLayer" therefore comes from the layer's own Accept, not from the recorder.
    void VisitRegionLayer(MapRegionLayer& layer) override { Note("RegionLayer", layer.GetLayerID()); }
    void VisitAreaLayer(MapAreaLayer& layer) override { Note("AreaLayer", layer.GetLayerID()); }
    void VisitAltitudeLayer(MapAltitudeLayer& layer) override { Note("AltitudeLayer", layer.GetLayerID()); }
    void VisitLine(MapLine&) override { Note("Line", 0); }
    void VisitLineLayer(MapLineLayer& layer) override { Note("LineLayer", layer.GetLayerID()); }
    void VisitText(MapText&) override { Note("Text", 0); }
    void VisitTextLayer(MapTextLayer& layer) override { Note("TextLayer", layer.GetLayerID()); }

    // Grows with every visit and is never cleared, so each Accept under test gets a recorder of
    // its own.
    std::vector<std::string> visits;

private:
    void Note(const char* kind, int32_t layerID) {
        visits.push_back(kind + std::string(" ") + std::to_string(layerID));
    }
};

// A new map with the default layers.
Map* BuildMap(CKepDatabase& database) {
    // The builder is gone when this returns, yet the map stays in use: it lives with the database,
    // which must outlast the returned pointer.
    MapBuilder builder(database);
    builder.Build(10);
    return builder.GetMap();
}

// Adds a child of the layer's kind: a line to a line layer, else a polygon.
MapObj* AddVector(MapSketch& sketch, Map& map, int32_t layerID, const Points& points) {
    // The layer must exist, as the lookup is not checked. Contour layers are no line layers, so
    // their children are made as polygons.
    if (map.GetLayer(layerID)->IsKindOf(MapLineLayer::kClassID))
        return sketch.AddLine(layerID, points);
    return sketch.AddArea(layerID, points);
}

class MapModelTest : public ::testing::Test {
protected:
    // The caller names the class it expects; a layer of another class throws std::bad_cast and
    // fails the test at once.
    template <class Layer>
    Layer& LayerOf(int32_t layerID) {
        return dynamic_cast<Layer&>(*map->GetLayer(layerID));
    }

    // The order of these three members matters: the map is built in the database, and the sketch
    // takes both. Moving one up would use a member before it is initialised.
    CKepDatabase database;
    Map* map = BuildMap(database);
    MapSketch sketch{database, *map};
};

TEST_F(MapModelTest, AreaLayerIsVisitedAsAreaLayerThenRegionLayerThenItsChildren) {
    // Two polygons show that the layer is visited once under each of its two kinds and only then
    // the children, not once per child.
    sketch.AddArea(kWoods, kTriangle);
    sketch.AddArea(kWoods, kTriangle);
    VisitRecorder recorder;
    LayerOf<MapAreaLayer>(kWoods).Accept(recorder);
    EXPECT_EQ(recorder.visits,
              (std::vector<std::string>{"AreaLayer 12", "RegionLayer 12", "Area 0", "Area 0"}));
}

TEST_F(MapModelTest, EachKindOfNodeCallsItsOwnVisit) {
    sketch.AddLine(kRoad, {{0, 0}, {10, 0}});
    sketch.AddText("Eskby", {5, 5}, 9);
    VisitRecorder roads;
    LayerOf<MapLineLayer>(kRoad).Accept(roads);
    EXPECT_EQ(roads.visits, (std::vector<std::string>{"LineLayer 37", "RegionLayer 37", "Line 0"}));
    VisitRecorder texts;
    // Starting at the group shows the descent through two levels. The text layer gets a single
    // visit, with no "RegionLayer" entry as for area and line layers.
    map->GetLayer(kTexts)->Accept(texts);
    EXPECT_EQ(texts.visits, (std::vector<std::string>{"Layer 54", "TextLayer 55", "Text 0"}));
    VisitRecorder contours;
    // An empty contour layer leaves just its own entry, so it is not visited as a region layer
    // either.
    LayerOf<MapAltitudeLayer>(kFirstContour).Accept(contours);
    EXPECT_EQ(contours.visits, (std::vector<std::string>{"AltitudeLayer 24"}));
}

struct ValidationCase {
    int32_t layerID;
    std::vector<Points> children;
    const char* message; // null for a sound layer
    // Index into children of the one that Validate must return; -1 where the layer is sound, and
    // then it is not used.
    int32_t invalidChild;
};

TEST_F(MapModelTest, ValidationNamesTheFirstChildThatBreaksTheLayersRules) {
    // Enough for a line but too few for a polygon, so the same points are sound in a road and
    // faulty in woods.
    const Points twoPoints = {{0, 0}, {10, 0}};
    // Three points, so that the count passes and only the negative x can be the reason for
    // refusal.
    const Points negativeX = {{0, 0}, {-1, 5}, {10, 10}};
    const Points negativeY = {{0, 0}, {5, -3}};
    // In the first case the triangle passes, the two points at index 1 are reported, and the
    // negative x at index 2 goes unmentioned because validation stops at the first fault. The
    // marsh case shows that three coinciding points are accepted: points are counted, not
    // compared.
    const ValidationCase cases[] = {
        {kWoods, {kTriangle, twoPoints, negativeX}, "Less than three points for MapArea", 1},
        {kWoods, {twoPoints, negativeX}, "Less than three points for MapArea", 0},
        {kWoods, {kTriangle, negativeX}, "There is an illegal point in a MapArea", 1},
        {kRoad, {{{3, 3}}}, "Less than two points for MapLine", 0},
        {kRoad, {twoPoints, negativeY}, "There is an illegal point in a MapLine", 1},
        {kFirstContour + 1, {twoPoints}, "Less than three points for MapAltitude", 0},
        {kFirstContour + 1, {negativeX}, "There is an illegal point in a MapAltitude", 0},
        {kMarsh, {kTriangle, {{0, 0}, {0, 0}, {0, 0}}}, nullptr, -1},
    };
    for (const ValidationCase& validation : cases) {
        // A new database and map for each case keep the faulty children of one case out of the
        // next, which the check of the whole map depends on.
        CKepDatabase caseDatabase;
        Map& caseMap = *BuildMap(caseDatabase);
        MapSketch caseSketch(caseDatabase, caseMap);
        std::vector<MapObj*> children;
        for (const Points& points : validation.children)
            children.push_back(AddVector(caseSketch, caseMap, validation.layerID, points));
        // Set up after the children are added and afresh for each case, so the texts compared
        // below are those raised by this one Validate call.
        AlertCapture infos;
        auto& layer = dynamic_cast<MapContainer&>(*caseMap.GetLayer(validation.layerID));
        MapObj* invalid = layer.Validate();
        // Sound cases must leave the loop here, since their child index of -1 would become a huge
        // size_t below.
        if (!validation.message) {
            EXPECT_EQ(invalid, nullptr);
            EXPECT_TRUE(infos.texts.empty());
            continue;
        }
        EXPECT_EQ(invalid, children[static_cast<size_t>(validation.invalidChild)]) << validation.message;
        EXPECT_EQ(infos.texts, std::vector<std::string>{validation.message});
        // Validating the whole map must lead to the same child. It comes after the comparison of
        // texts because it goes through the faulty layer again and may raise the message again.
        EXPECT_EQ(caseMap.ValidateLayers(), invalid);
    }
}

TEST_F(MapModelTest, ValidationPassesOverAChildOfTheWrongKind) {
    MapText* stray = sketch.AddText("stray", {0, 0}, 9);
    auto& woods = LayerOf<MapAreaLayer>(kWoods);
    woods.AddChild(stray);
    AlertCapture infos;
    // A label is no polygon, yet it is returned as the invalid child, under the layer's message
    // for too few points.
    EXPECT_EQ(woods.Validate(), stray);
    EXPECT_EQ(infos.texts, std::vector<std::string>{"Less than three points for MapArea"});
}

TEST_F(MapModelTest, PointsAreValidFromZeroAndBoundedByTheirExtremes) {
    MapArea* area = sketch.AddArea(kWoods, {{0, 0}, {40, 7}, {12, 30}});
    EXPECT_TRUE(area->IsValid());
    // The bounds take the extremes of x and y separately: 40 comes from the second point and 30
    // from the third, so the corner (40, 30) is none of the points.
    const KSRect<int32_t> bounds = area->GetBounds();
    EXPECT_EQ(bounds.GetTopLeft(), KSPoint<int32_t>(0, 0));
    EXPECT_EQ(bounds.GetBottomRight(), KSPoint<int32_t>(40, 30));
    // Having no points does not make an area invalid by itself; the minimum of three is a rule of
    // the layer's validation.
    MapArea empty;
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.GetBounds().GetBottomRight(), KSPoint<int32_t>(0, 0));
}

TEST(MapVectorTest, StoresTwiceTheXAndReadsItHalvedWithoutTheCurveMark) {
    MapArea area;
    area.AddPoint({7, 9});
    // The null reference comes first, then the point count, then x doubled, 7 to 14, and y as it
    // is.
    EXPECT_EQ(WriteBytes(area), MapBytes().NoObject().Long(1).Long(14).Long(9).Get());
    MapArea curved;
    // 15 is 2 x 7 with the lowest bit set as the curve mark. Halving drops the bit, so x is 7
    // again.
    ReadAtVersion(curved, MapBytes().NoObject().Long(1).Long(15).Long(9).Get(), kMapDataVersion);
    EXPECT_EQ(curved.GetPoint(0), KSPoint<int32_t>(7, 9));
}

// Nearly every field gets a value of its own, some of them negative, so that two fields swapped in
// writing or reading would show.
TEST_F(MapModelTest, EveryFieldSurvivesAFileRoundTrip) {
    sketch.AddArea(kWoods, {{1, 2}, {300, 4}, {5, 600}});
    MapLine* road = sketch.AddLine(kRoad, {{10, 20}, {30, 40}});
    road->SetLineValue(-7);
    road->AddCrossedCell({3, 4});
    // Set to false on purpose: the loaded line must be enabled again, which proves that the flag
    // never reaches the file.
    road->SetEnabled(false);
    auto& roads = LayerOf<MapLineLayer>(kRoad);
    roads.SetLineValues(5, -6, 7);
    roads.SetObstacleHeight(3);
    roads.SetTerrainEffect(1, CKepFloat::FromRaw(123));
    roads.SetMovementFactor(4, CKepFloat::FromRaw(456));
    roads.SetSightLoss(9, CKepFloat::FromRaw(789));
    LayerOf<MapAltitudeLayer>(kLastContour).SetAltitude(1234);
    MapText* text = sketch.AddText("Ostravel", {800, 900}, 11);
    text->SetColour(KSColor(KSColor::kDarkBlue));
    // The first argument is the zoom level, the second the size. Level 0 keeps the 11 given to
    // AddText, so both ends of the table are told apart.
    text->SetSize(6, 0);
    text->SetFont(MapText::kVerdana);
    text->SetStyle(MapText::kBold | MapText::kExpanded);
    TempDir folder;
    const std::string path = folder.File("round.crm");
    ASSERT_TRUE(database.SaveAs(path, kMapDataVersion, 128));

    // Reading through a new database makes sure the values come from the file and not from objects
    // still in memory.
    CKepDatabase reread;
    ASSERT_TRUE(reread.Open(path, CKepDatabase::kReadOnly));
    auto* loaded = dynamic_cast<Map*>(reread.LoadByID(Map::kClassID, 1));
    ASSERT_NE(loaded, nullptr);
    auto& woods = dynamic_cast<MapAreaLayer&>(*loaded->GetLayer(kWoods));
    auto& area = dynamic_cast<MapArea&>(*woods.GetChild(0));
    EXPECT_EQ(area.GetPoint(1), KSPoint<int32_t>(300, 4));
    // Parents are compared by address: the loaded area must point at the loaded layer, not merely
    // at one with the same ID.
    EXPECT_EQ(area.GetParent(), &woods);
    EXPECT_EQ(woods.GetParent(), loaded->GetLayer(kVegetation));
    EXPECT_EQ(woods.GetName(), "Woods");

    auto& loadedRoads = dynamic_cast<MapLineLayer&>(*loaded->GetLayer(kRoad));
    EXPECT_EQ(loadedRoads.GetLineStyle(), 5);
    EXPECT_EQ(loadedRoads.GetLineValueA(), -6);
    EXPECT_EQ(loadedRoads.GetLineValueB(), 7);
    EXPECT_EQ(loadedRoads.GetObstacleHeight(), 3);
    EXPECT_EQ(loadedRoads.GetTerrainEffect(1).GetRaw(), 123);
    EXPECT_EQ(loadedRoads.GetMovementFactor(4).GetRaw(), 456);
    EXPECT_EQ(loadedRoads.GetSightLoss(9).GetRaw(), 789);
    auto& line = dynamic_cast<MapLine&>(*loadedRoads.GetChild(0));
    EXPECT_EQ(line.GetLineValue(), -7);
    // Asserted before the element is read, as indexing an empty vector would be undefined.
    ASSERT_EQ(line.GetCrossedCells().size(), 1u);
    EXPECT_EQ(line.GetCrossedCells()[0], KSPoint<int32_t>(3, 4));
    EXPECT_TRUE(line.IsEnabled()) << "the enabled flag is not stored";

    EXPECT_EQ(dynamic_cast<MapAltitudeLayer&>(*loaded->GetLayer(kLastContour)).GetAltitude(), 1234);
    auto& label = dynamic_cast<MapText&>(*dynamic_cast<MapContainer&>(*loaded->GetLayer(kText)).GetChild(0));
    EXPECT_EQ(label.GetText(), "Ostravel");
    EXPECT_EQ(label.GetPosition(), KSPoint<int32_t>(800, 900));
    EXPECT_EQ(label.GetColour(), KSColor(KSColor::kDarkBlue));
    EXPECT_EQ(label.GetTextLayer(), kText);
    EXPECT_EQ(label.GetSize(0), 11);
    EXPECT_EQ(label.GetSize(6), 0);
    EXPECT_EQ(label.GetFont(), MapText::kVerdana);
    EXPECT_EQ(label.GetStyle(), MapText::kBold | MapText::kExpanded);
}

// The stored bytes of a layer group named "Dike" with layer ID 57 and no children.
std::string DikeGroupBytes(bool wordLayerID) {
    MapBytes bytes;
    // A null reference and a child count of zero come before the layer ID in both layouts; only
    // the width of the ID differs.
    bytes.NoObject().Long(0);
    if (wordLayerID)
        bytes.Long(kDike);
    else
        bytes.Byte(kDike);
    return bytes.Text("Dike").Get();
}

TEST(MapContainerLayoutTest, LayerIDIsAWordBeforeDataVersion9AndAByteFrom9) {
    // 8 and 9 lie on the two sides of the change, and 48 shows that the byte form still holds in
    // later versions.
    for (const auto& [version, wordLayerID] :
         {std::pair{8, true}, std::pair{9, false}, std::pair{48, false}}) {
        MapLayer layer;
        ReadAtVersion(layer, DikeGroupBytes(wordLayerID), version);
        EXPECT_EQ(layer.GetLayerID(), kDike) << version;
        // The name follows the ID in the bytes, so an ID read in the wrong width would shift the
        // name and spoil it.
        EXPECT_EQ(layer.GetName(), "Dike") << version;
    }
    MapLayer written(kDike, "Dike");
    EXPECT_EQ(WriteBytes(written), DikeGroupBytes(false));
}

TEST(MapContainerLayoutTest, ALayerIDBeyond58IsRefused) {
    MapLayer layer;
    // 77 fits a byte but lies past the last layer ID. The second read uses version 8, as only the
    // word form can hold a negative ID.
    EXPECT_THROW(ReadAtVersion(layer, MapBytes().NoObject().Long(0).Byte(77).Text("Bad").Get(), 48),
                 CKepReadFailedException);
    EXPECT_THROW(ReadAtVersion(layer, MapBytes().NoObject().Long(0).Long(-3).Text("Bad").Get(), 8),
                 CKepReadFailedException);
}

TEST(MapVectorLayoutTest, APointCountBeyondTheStoredBytesIsRefused) {
    MapArea area;
    // The count claims fifty million points, but the bytes hold one. Reading has to end in the
    // exception instead of a partly filled area.
    EXPECT_THROW(ReadAtVersion(area, MapBytes().NoObject().Long(50000000).Long(2).Long(2).Get(), 48),
                 CKepReadFailedException);
}

TEST(MapLineLayoutTest, CrossedCellsAreStoredAfterDataVersion7) {
    // One point, with x stored doubled, so 8 and 6 mean (4, 6), followed by the line value -2 and
    // nothing more.
    const std::string withoutCells = MapBytes().NoObject().Long(1).Long(8).Long(6).Long(-2).Get();
    MapLine old;
    ReadAtVersion(old, withoutCells, 7);
    EXPECT_EQ(old.GetLineValue(), -2);
    EXPECT_TRUE(old.GetCrossedCells().empty());
    MapLine current;
    // The three numbers added at the end are a count of 1 and the cell (5, 6). Unlike the x of a
    // point, the x of a cell is stored undoubled: 5 is read back as 5.
    ReadAtVersion(current,
                  MapBytes().NoObject().Long(1).Long(8).Long(6).Long(-2).Long(1).Long(5).Long(6).Get(), 8);
    ASSERT_EQ(current.GetCrossedCells().size(), 1u);
    EXPECT_EQ(current.GetCrossedCells()[0], KSPoint<int32_t>(5, 6));
    // Read as a newer file, the same bytes lack the crossed cells.
    EXPECT_THROW(ReadAtVersion(current, withoutCells, 8), CKepReadFailedException);
}

// The stored bytes of a label as a file of the given data version holds it.
std::string TextBytes(int32_t version, int32_t fontCode) {
    MapBytes bytes;
    bytes.NoObject().Text("Tarnley").Stored(KSPoint<int32_t>(70, 80)).Stored(KSColor(KSColor::kRed));
    // Before version 9 the layer ID, font and style are words, from 9 on bytes. The sizes between
    // them are words in both layouts.
    const bool words = version < 9;
    words ? bytes.Long(kText) : bytes.Byte(kText);
    // Stores each zoom level's own number as its size, so a size read from the wrong place would
    // differ: level 6 must give 6.
    for (int32_t zoom = 0; zoom < MapText::kZoomLevels; ++zoom)
        bytes.Long(zoom);
    words ? bytes.Long(fontCode) : bytes.Byte(static_cast<uint8_t>(fontCode));
    words ? bytes.Long(MapText::kItalic) : bytes.Byte(MapText::kItalic);
    return bytes.Get();
}

TEST(MapTextLayoutTest, OldFontCodesAreConvertedAndNewFontsKept) {
    struct FontCase {
        int32_t version;
        int32_t code;
        int32_t font;
    };
    // The version decides what a code means: 5 is Courier New in version 10 but Verdana in 48.
    // Codes up to version 10 are converted, while those from 11 on are the font values themselves.
    const FontCase cases[] = {
        {8, 16, MapText::kCourierNew},    {8, 30, MapText::kArial}, {8, 1, MapText::kComicSansMS},
        {8, 25, MapText::kComicSansMS},   {9, 21, MapText::kArial}, {10, 5, MapText::kCourierNew},
        {10, 7, MapText::kTimesNewRoman}, {10, 0, MapText::kArial}, {11, 3, MapText::kTahoma},
        {48, 5, MapText::kVerdana},
    };
    for (const FontCase& fontCase : cases) {
        MapText text;
        ReadAtVersion(text, TextBytes(fontCase.version, fontCase.code), fontCase.version);
        EXPECT_EQ(text.GetFont(), fontCase.font)
            << "version " << fontCase.version << " code " << fontCase.code;
        EXPECT_EQ(text.GetText(), "Tarnley");
        EXPECT_EQ(text.GetPosition(), KSPoint<int32_t>(70, 80));
        EXPECT_EQ(text.GetColour(), KSColor(KSColor::kRed));
        EXPECT_EQ(text.GetSize(6), 6);
        // The style is stored right after the font, so it also proves that the font code was read
        // in the right width.
        EXPECT_EQ(text.GetStyle(), MapText::kItalic);
    }
}

TEST(MapTextLayoutTest, ANewLabelHasTheDefaults) {
    MapText text("Dunmarrow");
    EXPECT_EQ(text.GetTextLayer(), kText);
    EXPECT_EQ(text.GetColour(), KSColor(KSColor::kBlack));
    // The first and the last zoom level both start at 9, so a new label has the same size at
    // either end.
    EXPECT_EQ(text.GetSize(0), 9);
    EXPECT_EQ(text.GetSize(6), 9);
    EXPECT_EQ(text.GetFont(), MapText::kArial);
    EXPECT_EQ(text.GetStyle(), 0);
}
} // namespace
