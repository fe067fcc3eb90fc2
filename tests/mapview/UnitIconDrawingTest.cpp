#include "GameArtFixture.h"

#include "data/estab/EstabForce.h"
#include "mapview/GameAnimFootprint.h"
#include "mapview/GameAnimForceData.h"
#include "mapview/icons/GameIcons.h"
#include "mapview/icons/GameIconsDC.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "mapview/icons/Win32TaskIcons.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/SolidBitmapFile.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kX = 10;
constexpr int kY = 8;

// A force's data as a unit icon holds it, without an icon of its own.
GameAnimForceData SampleData() {
    GameAnimForceData data(nullptr);
    data.icon.fillColour = KSColor(0x90, 0xA8, 0xC0);
    data.icon.lightEdgeColour = KSColor(0xD0, 0xE0, 0xF0);
    data.icon.darkEdgeColour = KSColor(0x30, 0x40, 0x58);
    data.icon.labelColour = KSColor(0x10, 0x10, 0x10);
    data.icon.markingGlyph = 5;
    data.sideColour1 = KSColor(0xC8, 0x20, 0x20);
    data.sideColour2 = KSColor(0xF0, 0xF0, 0x40);
    data.name = "A";
    data.personnel = CKepFloat::FromDouble(0.7);
    data.cohesion = CKepFloat::FromDouble(0.4);
    data.fatigue = CKepFloat::FromDouble(0.2);
    data.morale = CKepFloat::FromDouble(0.9);
    data.routStatus = 2;
    data.facing = CKepFloat::FromDouble(1.0);
    data.deployment = 1;
    data.taskIcon = 3;
    data.taskState = 9;
    data.extraValue1 = CKepFloat::FromDouble(0.3);
    data.extraValue2 = CKepFloat::FromDouble(0.6);
    data.extraValue3 = CKepFloat::FromDouble(0.8);
    data.quality = CKepFloat::FromDouble(0.6);
    data.combatPower = 5;
    data.artilleryAmmo = CKepFloat::FromDouble(0.5);
    return data;
}

Win32ForceIcons::SymbolOptions WithBar(int bar, bool tinted = false) {
    return {KSSymbolOptions{0, bar}, tinted};
}

class UnitIconDrawingTest : public GameArtTest {
protected:
    // The symbol drawn on a fresh canvas of the field's colour.
    std::unique_ptr<MemoryCanvas> Symbol(const GameAnimForceData& data,
                                         const Win32ForceIcons::SymbolOptions& options,
                                         const std::function<void(CDC*)>& after = {}) {
        auto canvas = std::make_unique<MemoryCanvas>(60, 50, kField);
        Win32ForceIcons::Instance().DrawSymbol(&canvas->dc, POINT{kX, kY}, data, options);
        if (after)
            after(&canvas->dc);
        return canvas;
    }
};

} // namespace

// Each bar value draws its element at (x + 22, y + 3), and only that: the symbol with the bar is
// the symbol without one with the element drawn on it. Values beyond 14 and the ammunition of a
// force that is not a support force draw none.
TEST_F(UnitIconDrawingTest, EachBarValueDrawsItsElement) {
    const GameAnimForceData data = SampleData();
    Win32ForceIcons& icons = Win32ForceIcons::Instance();
    const CPoint bar(kX + 22, kY + 3);
    const auto cell = [&icons, bar](CRect rect) {
        return [&icons, bar, rect](CDC* dc) { GameIconsDC(icons).DrawTransparent(rect, dc, bar.x, bar.y); };
    };
    const auto gauge = [&icons, bar](CKepFloat value, int kind) {
        return [&icons, bar, value, kind](CDC* dc) { icons.DrawGauge(dc, bar, value, kind); };
    };
    const auto task = [bar](int index, int style) {
        return
            [bar, index, style](CDC* dc) { Win32TaskIcons::Instance().DrawInnerIcon(dc, bar, index, style); };
    };
    struct Case {
        int value;
        std::function<void(CDC*)> element;
    };
    const Case cases[] = {
        {0, gauge(data.personnel, 0)},
        {1, gauge(data.cohesion, 1)},
        {2, gauge(data.fatigue, 2)},
        {3, gauge(data.morale, 3)},
        {4, cell(Win32ForceIcons::GetStatusIconRect(2))},
        {5, cell(Win32ForceIcons::GetFacingArrowRect(data.facing))},
        {6, cell(Win32ForceIcons::GetStateIconRect(1))},
        {7, task(3, 0)},
        {8, task(9, 1)},
        {9, gauge(data.extraValue1, 4)},
        {10, gauge(data.extraValue2, 5)},
        {11, gauge(data.extraValue3, 6)},
        {12, [&icons, bar, &data](CDC* dc) { icons.DrawStrengthBox(dc, bar, data.quality); }},
        {13, [&icons, bar](CDC* dc) { icons.DrawCountBox(dc, bar, 5, 2); }},
        {14, gauge(data.artilleryAmmo, 5)},
    };
    const auto bare = Symbol(data, WithBar(15));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto drawn = Symbol(data, WithBar(c.value));
        const auto expected = Symbol(data, WithBar(15), c.element);
        EXPECT_EQ(drawn->DifferingPixels(*expected), 0);
        EXPECT_GT(drawn->DifferingPixels(*bare), 0);
    }
    GameAnimForceData pending = data;
    pending.ordersPending = true;
    EXPECT_EQ(Symbol(pending, WithBar(7))->DifferingPixels(*Symbol(data, WithBar(15), task(3, 4))), 0);
    GameAnimForceData noSupport = data;
    noSupport.artilleryAmmo = CKepFloat::FromRaw(-4095);
    EXPECT_EQ(Symbol(noSupport, WithBar(14))->DifferingPixels(*bare), 0);
    EXPECT_EQ(Symbol(data, WithBar(-1))->DifferingPixels(*bare), 0);
    GameAnimForceData offSheet = data;
    offSheet.taskIcon = 40;
    EXPECT_EQ(Symbol(offSheet, WithBar(7))->DifferingPixels(*bare), 0);
}

// A unit's icon shows the force's effectiveness, ammunition and level value on the three spare
// gauges: bar values 9, 10 and 11 draw the gauge cells of those values, not of an empty record's 0.
TEST_F(UnitIconDrawingTest, TheSpareGaugesShowTheForcesFurtherValues) {
    ScenarioFixture scenario;
    ScenRealForce& force = *scenario.AddForce(nullptr, 120);
    force.SetName("A");
    // Effectiveness: the mean of cohesion 0.8, freshness 0.8, morale 0.6, experience 0.4 and
    // training 0.4.
    force.SetCohesion(CKepFloat::FromDouble(0.8));
    force.SetFatigue(CKepFloat::FromDouble(0.2));
    force.SetMorale(CKepFloat::FromDouble(0.6));
    force.SetExperience(CKepFloat::FromDouble(0.4));
    force.SetTraining(CKepFloat::FromDouble(0.4));
    force.SetAmmoRatio(CKepFloat::FromDouble(0.25));
    force.SetLevelValue(CKepFloat::FromDouble(0.9));
    PlainForceIcon icon(force);
    const GameAnimForceData& data = icon.GetData();
    EXPECT_NEAR(data.extraValue1.ToDouble(), 0.6, 0.001);
    EXPECT_EQ(data.extraValue2, CKepFloat::FromDouble(0.25));
    EXPECT_EQ(data.extraValue3, CKepFloat::FromDouble(0.9));

    Win32ForceIcons& icons = Win32ForceIcons::Instance();
    struct Gauge {
        int bar;
        double value;
        int kind;
    };
    const Gauge gauges[] = {{9, 0.6, 4}, {10, 0.25, 5}, {11, 0.9, 6}};
    constexpr int kStep = 44;
    MemoryCanvas canvas(kStep * 3 + 8, 50, kField);
    for (int i = 0; i < 3; ++i)
        icons.DrawSymbol(&canvas.dc, POINT{kX + kStep * i, kY}, data, WithBar(gauges[i].bar));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(gauges[i].bar);
        const CPoint bar(kX + kStep * i + 22, kY + 3);
        MemoryCanvas expected(11, 11, kField);
        MemoryCanvas empty(11, 11, kField);
        icons.DrawGauge(&expected.dc, CPoint(0, 0), CKepFloat::FromDouble(gauges[i].value), gauges[i].kind);
        icons.DrawGauge(&empty.dc, CPoint(0, 0), CKepFloat(), gauges[i].kind);
        ASSERT_GT(expected.DifferingPixels(empty), 0);
        EXPECT_EQ(expected.DifferingPixels(canvas, bar.x, bar.y), 0);
    }
    // Four times as large, for a person to read the gauges.
    constexpr int kScale = 4;
    MemoryCanvas shown(canvas.Width() * kScale, canvas.Height() * kScale);
    shown.dc.StretchBlt(0, 0, shown.Width(), shown.Height(), &canvas.dc, 0, 0, canvas.Width(),
                        canvas.Height(), SRCCOPY);
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(shown.SavePng(std::string(CORVANE_SCREENSHOT_DIR) + "/further_value_gauges.png"));
}

// Tinted, each of the six colours goes through the painter: fill, light and dark edges, text, and
// the side's two colours in the strip and the size mark.
TEST_F(UnitIconDrawingTest, TheTintReachesTheSixColours) {
    GameAnimForceData record = SampleData();
    record.isReal = false;
    record.ageState = 1;
    ColourFunction painter;
    ASSERT_TRUE(record.GetIconPainter(painter));
    const auto plain = Symbol(record, WithBar(15));
    const auto tinted = Symbol(record, WithBar(15, true));
    const auto expectTinted = [&](KSColor colour, int x, int y) {
        ASSERT_EQ(plain->Pixel(x, y), colour.GetValue()) << x << "," << y;
        EXPECT_EQ(tinted->Pixel(x, y), painter(colour).GetValue()) << x << "," << y;
    };
    // Finds a pixel of the colour in the rectangle of the untinted symbol.
    const auto find = [&](KSColor colour, int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (plain->Pixel(x, y) == colour.GetValue())
                    return std::make_pair(x, y);
        return std::make_pair(-1, -1);
    };
    expectTinted(record.icon.fillColour, kX + 30, kY + 20);
    expectTinted(record.icon.lightEdgeColour, kX + 5, kY + 1);
    expectTinted(record.icon.darkEdgeColour, kX + 5, kY + 31);
    expectTinted(record.sideColour1, kX + 32, kY + 28);
    const auto [textX, textY] = find(record.icon.labelColour, kX + 10, kY + 15, kX + 26, kY + 23);
    expectTinted(record.icon.labelColour, textX, textY);
    const auto [markX, markY] = find(record.sideColour2, kX + 9, kY + 24, kX + 27, kY + 31);
    expectTinted(record.sideColour2, markX, markY);
}

// A symbol partly outside the view is drawn, one wholly outside is not; a unit without a short
// name shows the plain body where the name would stand.
TEST_F(UnitIconDrawingTest, VisibilityAndTheName) {
    const GameAnimForceData data = SampleData();
    MemoryCanvas canvas(60, 50, kField);
    Win32ForceIcons& icons = Win32ForceIcons::Instance();
    icons.DrawSymbol(&canvas.dc, POINT{-30, -20}, data, WithBar(0));
    EXPECT_GT(60 * 50 - canvas.CountPixels(kField), 0);
    MemoryCanvas untouched(60, 50, kField);
    icons.DrawSymbol(&untouched.dc, POINT{-36, 10}, data, WithBar(0));
    icons.DrawSymbol(&untouched.dc, POINT{60, 10}, data, WithBar(0));
    EXPECT_EQ(untouched.CountPixels(kField), 60 * 50);

    GameAnimForceData nameless = data;
    nameless.name.clear();
    const auto drawn = Symbol(nameless, WithBar(15));
    for (int y = kY + 15; y < kY + 23; ++y)
        for (int x = kX + 2; x < kX + 34; ++x)
            ASSERT_EQ(drawn->Pixel(x, y), data.icon.fillColour.GetValue()) << x << "," << y;
}

// A name wider than the symbol is cut to the start that fits inside the frame, so that it covers
// none of the symbols beside or under it (nor is cut at both ends by a dialog's symbol picture); a
// name that fits is shown whole.
TEST_F(UnitIconDrawingTest, ALongNameStaysInsideItsSymbol) {
    EXPECT_EQ(Win32ForceIcons::FittedName("A"), "A");
    EXPECT_EQ(Win32ForceIcons::FittedName(""), "");
    const std::string_view cut = Win32ForceIcons::FittedName("3rd Coy II/51 Rifles");
    EXPECT_FALSE(cut.empty());
    EXPECT_LT(cut.size(), std::string_view("3rd Coy II/51 Rifles").size());
    EXPECT_LE(Win32ForceIcons::GetTextWidth(cut), Win32ForceIcons::kSymbolWidth - 2);
    EXPECT_NE(cut.back(), ' ');

    GameAnimForceData data = SampleData();
    data.name = "3rd Coy II/51 Rifles";
    const auto drawn = Symbol(data, WithBar(15));
    for (int y = kY + 15; y < kY + 23; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (x < kX || x >= kX + Win32ForceIcons::kSymbolWidth) {
                ASSERT_EQ(drawn->Pixel(x, y), kField) << x << "," << y;
            }
        }
    }

    // The symbol of the dialogs (the force data window's own and its superior's) as well.
    MemoryCanvas body(60, 50, kField);
    Win32ForceIcons::Instance().DrawSymbolBody(&body.dc, CPoint(kX, kY), data.icon, data.name.c_str());
    for (int y = kY + 14; y < kY + 23; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (x < kX || x >= kX + Win32ForceIcons::kSymbolWidth) {
                ASSERT_EQ(body.Pixel(x, y), kField) << x << "," << y;
            }
        }
    }
}

// Facing 0 looks north: the depth runs along y and the width across x; the outline closes on its
// first corner.
TEST(GameAnimFootprintTest, TheFootprintTurnsWithTheFacing) {
    const GameAnimFootprint north({1000, 1000}, CKepFloat(), 200, 100);
    const std::vector<FlaggedPoint> corners = {
        {1800, 950}, {2200, 950}, {2200, 1050}, {1800, 1050}, {1800, 950}};
    EXPECT_EQ(north.Outline(), corners);
    // A quarter turn swaps the two extents.
    const GameAnimFootprint west({1000, 1000}, CKepFloat::FromRaw(12868 / 2), 200, 100);
    for (const auto& [x2, y] : west.Outline()) {
        EXPECT_NEAR(std::abs((x2 >> 1) - 1000), 50, 1);
        EXPECT_NEAR(std::abs(y - 1000), 100, 1);
    }
    EXPECT_TRUE(GameAnimFootprint({0, 0}, CKepFloat(), 0, 0).IsEmpty());
    EXPECT_TRUE(GameAnimFootprint({0, 0}, CKepFloat(), 200, 0).IsEmpty());
}

// The range outline is the footprint grown on every side, its corners bent towards the grown
// rectangle's corners.
TEST(GameAnimFootprintTest, ARangeOutlineGrowsTheFootprint) {
    const GameAnimFootprint north({1000, 1000}, CKepFloat(), 200, 100);
    const std::vector<FlaggedPoint> outline = north.RangeOutline(300);
    ASSERT_EQ(outline.size(), 13u);
    EXPECT_EQ(outline.front(), outline.back());
    int bends = 0;
    for (const auto& [x2, y] : outline) {
        const int x = x2 >> 1;
        bends += x2 & 1;
        EXPECT_TRUE(x == 600 || x == 900 || x == 1100 || x == 1400) << x;
        EXPECT_TRUE(y == 650 || y == 950 || y == 1050 || y == 1350) << y;
        if (x2 & 1) {
            EXPECT_TRUE((x == 600 || x == 1400) && (y == 650 || y == 1350)) << x << "," << y;
        }
    }
    EXPECT_EQ(bends, 4);
}

// Which outlines a placed task shows, by the tool's cursor: the bombardment range with the bombard
// cursor; with the fire cursor both fire ranges, one pixel at least and never on top of each other.
TEST(GameAnimFootprintTest, PlacementRangesByCursor) {
    CKepPtr<EstabForce> estab = new EstabForce;
    EstabFireValueRow row;
    row.bombardRange = 2000;
    row.soft = {5, 5, 5, 5, 0, 0, 0, 0}; // to 500 m
    row.hard = {5, 5, 5, 5, 5, 0, 0, 0}; // to 1000 m
    estab->SetFireValues(1, row);
    using Ranges = std::vector<std::pair<int32_t, uint32_t>>;
    const auto ranges = [](const EstabForce* force, int32_t cursor, int shift) {
        Ranges result;
        for (const GameAnimFootprint::Range& range : GameAnimFootprint::PlacementRanges(force, cursor, shift))
            result.emplace_back(range.distance, range.colour.GetValue());
        return result;
    };
    const uint32_t navy = KSColor(0, 0, 128).GetValue();
    const uint32_t maroon = KSColor(128, 0, 0).GetValue();
    const uint32_t green = KSColor(0, 128, 0).GetValue();
    EXPECT_EQ(ranges(estab.Get(), 14, 3), (Ranges{{2000, navy}}));
    EXPECT_EQ(ranges(estab.Get(), 16, 3), (Ranges{{1000, maroon}, {500, green}}));
    EXPECT_EQ(ranges(estab.Get(), 15, 3), Ranges{});
    EXPECT_EQ(ranges(nullptr, 16, 3), Ranges{});
    row.soft = row.hard;
    estab->SetFireValues(1, row);
    EXPECT_EQ(ranges(estab.Get(), 16, 3), (Ranges{{1000, maroon}, {1008, green}}));
    estab->SetFireValues(1, EstabFireValueRow{});
    EXPECT_EQ(ranges(estab.Get(), 14, 3), Ranges{});
    EXPECT_EQ(ranges(estab.Get(), 16, 3), (Ranges{{8, maroon}, {16, green}}));
}

// A sheet missing at its first use is looked for again at the next, so that a picture that comes
// later (or is registered later) is drawn from then on.
TEST_F(UnitIconDrawingTest, AMissingSheetIsTriedAgain) {
    TempDir folder;
    const std::string file = folder.File("sheet.bmp");
    GameIcons sheet(file);
    MemoryCanvas canvas(8, 8, kField);
    GameIconsDC(sheet).DrawOpaque(CRect(0, 0, 4, 4), &canvas.dc, 0, 0);
    EXPECT_EQ(canvas.Pixel(1, 1), kField);
    ASSERT_TRUE(WriteSolidBitmapFile(file, 4, 4, RGB(200, 0, 0)));
    GameIconsDC(sheet).DrawOpaque(CRect(0, 0, 4, 4), &canvas.dc, 0, 0);
    EXPECT_NE(canvas.Pixel(1, 1), kField);
}
