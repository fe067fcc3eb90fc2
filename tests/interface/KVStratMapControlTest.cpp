/*
 * Tests the mini map from its arithmetic up to its mouse handling. The geometry tests call the
 * fitting and shrinking functions directly and try the base class without a document. The
 * fixture's tests place a real control over the sample map, draw it into a memory canvas and read
 * the result back from pixel colours: the view frame is found by its colour, and the forces' dots
 * are compared with positions worked out from the image rectangle. Presses and drags are then
 * checked by where the view and its frame end up, and redraw requests by a subclass that counts
 * them.
 */
#include "interface/sidebar/KVStratMapControl.h"

#include "data/map/Map.h"
#include "foundation/ThreadResource.h"
#include "mapview/MapViewSubject.h"
#include "mapview/image/DIBSection.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/interface/SideBarControlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using platform::test::InputInjector;

TEST(Win32StratMapGeometryTest, TheMapKeepsItsProportionsBetweenEqualBands) {
    struct Case {
        CSize map;
        int32_t width;
        int32_t height;
        CRect image;
    };
    // The tighter side sets the scale and the other is rounded: 16000 x 14000 in 126 x 127 gives
    // 14000 * 126 / 16000 = 110.25, so 110 rows, and (127 - 110) / 2 = 8 rows above. 1000 x 2000
    // gives 63.5, so 64 columns from 31 to 95. A map or control with a zero side gives an empty
    // rectangle instead of a division by zero.
    for (const Case& test : {
             Case{
                 {1000, 1000}, 200, 100, {50, 0, 150, 100}}, // square in a wide control: bands left and right
             Case{{1000, 1000}, 100, 200, {0, 50, 100, 150}},
             Case{{16000, 14000}, 126, 127, {0, 8, 126, 118}},
             Case{{1000, 2000}, 126, 127, {31, 0, 95, 127}},
             Case{{0, 1000}, 126, 127, {0, 0, 0, 0}},
             Case{{1000, 0}, 126, 127, {0, 0, 0, 0}},
             Case{{1000, 1000}, 0, 127, {0, 0, 0, 0}},
         })
        EXPECT_EQ(Win32StratMapBase::FitImage(test.map, test.width, test.height), test.image)
            << test.map.cx << "x" << test.map.cy << " in " << test.width << "x" << test.height;
}

// Each channel is one higher than the one before it, so a mixed-up channel shows in the result.
// The values must stay below 254 or the cast to a byte wraps; the largest used here is 180 + 2.
DIBSection& Filled(DIBSection& dib, int width, int height, int (*value)(int x, int y)) {
    EXPECT_TRUE(dib.Create(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                dib.GetRow(y)[x * 3 + channel] = uint8_t(value(x, y) + channel);
    return dib;
}

// Blocks average and darken to two thirds; a target larger than its source still takes a source
// pixel for each of its own (never an empty average).
TEST(Win32StratMapGeometryTest, ShrinkingAveragesTheSourceUnderEachPixelAndDarkensToTwoThirds) {
    DIBSection source;
    // The rows are 0, 30, 60, 90 and 90, 120, 150, 180, so each pixel of the half-size target
    // covers a block of two by two.
    Filled(source, 4, 2, [](int x, int y) { return 30 * x + 90 * y; });
    DIBSection half;
    Filled(half, 2, 1, [](int, int) { return 0; });
    Win32StratMapBase::ShrinkImage(source, half);
    // (0 + 30 + 90 + 120) / 4 = 60 and (60 + 90 + 150 + 180) / 4 = 120, then two thirds.
    EXPECT_EQ(half.GetRow(0)[0], 40);
    EXPECT_EQ(half.GetRow(0)[3], 80);
    // Index 4 is the second pixel's second channel. Its average is 121, and two thirds of that,
    // 80.67, is cut to 80.
    EXPECT_EQ(half.GetRow(0)[4], (121 * 4 * 2 / 4) / 3);

    DIBSection large;
    Filled(large, 9, 7, [](int, int) { return 0; });
    Win32StratMapBase::ShrinkImage(source, large);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // Each target pixel takes one source pixel: (5, 4) reads column 4 * 5 / 9 = 2 and row
            // 2 * 4 / 7 = 1, which holds 60 + 90 = 150 and darkens to 100.
            const int blue = large.GetRow(y)[x * 3];
            const int sourceX = std::min(4 * x / 9, 3);
            const int sourceY = std::min(2 * y / 7, 1);
            EXPECT_EQ(blue, (30 * sourceX + 90 * sourceY) * 2 / 3) << x << "," << y;
        }
}

// Without a document there is no map to draw and nothing a press could move.
TEST(Win32StratMapGeometryTest, WithoutADocumentNothingIsDrawnAndAPressDoesNothing) {
    // This test has no fixture, so it first makes sure that no document is current; with one, the
    // checks below would mean nothing.
    ASSERT_EQ(ScenarioDocument::GetCurrent(), nullptr);
    // Supplies an empty Redraw, so the base class can be tried without a control or a window.
    struct LoneStratMap : Win32StratMapBase {
        void Redraw() override {}
    } map;
    map.Attach();
    MemoryCanvas canvas(128, 129, RGB(1, 2, 3));
    map.Draw(&canvas.dc, CRect(1, 1, 127, 128));
    // The canvas starts in one odd colour, so a full count means that not even the frame or the
    // bands were painted.
    EXPECT_EQ(canvas.CountPixels(RGB(1, 2, 3)), 128 * 129);
    EXPECT_FALSE(map.OnClick(40, 40));
    map.OnDrag(60, 60);
    EXPECT_FALSE(map.HasImage());
}

class KVStratMapControlTest : public SideBarControlFixture {
protected:
    ScenScenario& Scenario() const { return *Document().GetScenario(); }
    ScenSide& Own() const { return *Document().GetLocalSide(); }
    ScenSide& Enemy() const { return *Own().GetEnemySide(); }

    // The control as drawn now.
    std::unique_ptr<MemoryCanvas> Drawn(KVStratMapControl& control) {
        // The canvas has the control's own size, 128 by 129, so canvas pixels and control
        // coordinates are the same.
        auto canvas = std::make_unique<MemoryCanvas>(128, 129, kPanel);
        DrawInto(control, *canvas);
        return canvas;
    }
    // The bounding box of the view frame's pixels; empty when there are none.
    static CRect FrameOf(const MemoryCanvas& canvas) {
        // The box starts inside out, so the first matching pixel sets all four sides. Right and
        // bottom are exclusive: a lone pixel at (5, 7) gives (5, 7, 6, 8). If right is still -1,
        // nothing matched.
        CRect box(1000, 1000, -1, -1);
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                if (canvas.Pixel(x, y) == Win32StratMapBase::kViewFrameColour) {
                    box.left = std::min(box.left, LONG(x));
                    box.top = std::min(box.top, LONG(y));
                    box.right = std::max(box.right, LONG(x + 1));
                    box.bottom = std::max(box.bottom, LONG(y + 1));
                }
        return box.right < 0 ? CRect() : box;
    }
    // Where a map point's dot lies in the control (inside its one-pixel frame).
    CPoint DotOf(const KVStratMapControl& control, const KSPoint<int32_t>& point) const {
        // Reads the image rectangle and map size from the control, so draw it first. The product
        // is taken in 64 bits before the division, which keeps large maps from overflowing and the
        // fraction from being lost too early: the middle of a map on an image 126 wide gives 63,
        // plus the image's left edge and 1 for the frame.
        const CRect& image = control.GetImageRect();
        const CSize& size = control.GetMapSize();
        return CPoint(1 + image.left + int32_t(int64_t(image.Width()) * point.GetX() / size.cx),
                      1 + image.top + int32_t(int64_t(image.Height()) * point.GetY() / size.cy));
    }
    // A map point with no force of either side within a few of the mini map's pixels.
    KSPoint<int32_t> EmptyPoint(const KSPoint<int32_t>& avoid) const {
        const KSSize<int32_t> size = Document().GetMap()->GetSize();
        // Tries the grid points at eighths of the map, leaving out the top and left edges.
        for (int32_t y = size.GetCY() / 8; y < size.GetCY(); y += size.GetCY() / 8)
            for (int32_t x = size.GetCX() / 8; x < size.GetCX(); x += size.GetCX() / 8) {
                const KSPoint<int32_t> point(x, y);
                // A point is too near only if it is close on both axes. The forces searched below
                // are the sides' real ones; places already given to records are not among them, so
                // a caller passes such a place as the one to avoid.
                bool clear = std::abs(x - avoid.GetX()) > 1000 || std::abs(y - avoid.GetY()) > 1000;
                for (const auto& side : Scenario().GetSides())
                    for (const auto& force : side->GetForces())
                        clear = clear && (std::abs(force->GetLocation().GetX() - x) > 600 ||
                                          std::abs(force->GetLocation().GetY() - y) > 600);
                if (clear)
                    return point;
            }
        // Marks the test as failed but lets it go on with a valid point.
        ADD_FAILURE() << "no empty place on the map";
        return KSPoint<int32_t>(0, 0);
    }
    // Gives the observer a belief that the force stands at the location, whatever its real place.
    // The step lock is held until the record is filled in and listed, so other code that takes
    // this lock does not meet it half made. The map status matters because a force off the map is
    // not expected to have a dot.
    ScenIntelEnemyForce* AddRecord(ScenSide& observer, ScenRealForce& force,
                                   const KSPoint<int32_t>& location) {
        ThreadResourceLock lock(Document().GetStepLock());
        auto* record = new ScenIntelEnemyForce;
        Document().GetScenarioDatabase().Add(record);
        record->SetRealForce(&force);
        record->SetObservingSide(&observer);
        record->SetEstabForce(force.GetEstabForce());
        record->SetLocation(location);
        record->SetMapStatus(kMapStatusOnMap);
        observer.AddKnownEnemy(record);
        return record;
    }
    static ScenRealForce& FirstOnMap(ScenSide& side) {
        for (const auto& force : side.GetForces())
            if (force->IsOnMap())
                return *force.Get();
        // The function returns a reference and so has no empty answer; the exception ends the test
        // as failed.
        throw std::runtime_error("no force on the map");
    }
    // Every pixel of the colour lies on a dot of one of the forces.
    template <class Forces>
    void ExpectColourOnlyOnDots(const KVStratMapControl& control, const MemoryCanvas& canvas, COLORREF colour,
                                const std::vector<const Forces*>& forces, const char* what) {
        // Works in one direction only: a pixel of the colour must lie on a dot, but a force
        // without a visible dot is not reported, since the frame or another dot may cover it.
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                if (canvas.Pixel(x, y) != colour)
                    continue;
                const bool onDot = std::any_of(forces.begin(), forces.end(), [&](const Forces* force) {
                    // DotOf gives the upper left pixel of a dot, which is two pixels wide and two
                    // high.
                    const CPoint dot = DotOf(control, force->GetLocation());
                    return force->IsOnMap() && x >= dot.x && x < dot.x + 2 && y >= dot.y && y < dot.y + 2;
                });
                EXPECT_TRUE(onDot) << what << " at " << x << "," << y;
            }
    }
    // Turns the side's list of id pointers into plain pointers, which the callers then gather as
    // base class pointers. The forces still belong to the scenario.
    template <class Force>
    static std::vector<const Force*> Listed(const CKepVector<CKepIDPtr<Force>>& forces) {
        std::vector<const Force*> listed;
        for (const auto& force : forces)
            listed.push_back(force.Get());
        return listed;
    }
};

// The sample map, wider than high, between bands above and below, shrunk and darkened.
TEST_F(KVStratMapControlTest, TheMapLiesDarkenedBetweenBandsInsideABlackFrame) {
    auto* control = Place<KVStratMapControl>(4, 4);
    EXPECT_EQ(control->GetControlRect(), CRect(4, 4, 132, 133));
    EXPECT_EQ(control->GetControlID(), UINT(-1));
    const auto canvas = Drawn(*control);
    EXPECT_TRUE(control->HasImage());
    const CRect image = control->GetImageRect();
    // The inner area is the control's 128 by 129 less one pixel of frame on each side.
    EXPECT_EQ(image, Win32StratMapBase::FitImage(control->GetMapSize(), 126, 127));
    // The band checks below make sense only for such a map; a higher one would have its bands left
    // and right.
    ASSERT_GT(image.top, 0) << "the sample map is wider than high";
    EXPECT_EQ(canvas->Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas->Pixel(127, 128), RGB(0, 0, 0));
    EXPECT_EQ(canvas->Pixel(60, 1), Win32StratMapBase::kOutsideColour) << "the band above";
    EXPECT_EQ(canvas->Pixel(60, 126), Win32StratMapBase::kOutsideColour) << "the band below";
    int terrain = 0;
    // The image rectangle counts from inside the frame, so the canvas needs one pixel more.
    for (int y = image.top + 1; y < image.bottom + 1; ++y)
        for (int x = image.left + 1; x < image.right + 1; ++x) {
            const COLORREF pixel = canvas->Pixel(x, y);
            if (pixel == Win32StratMapBase::kViewFrameColour || pixel == Win32StratMapBase::kFriendColour ||
                pixel == Win32StratMapBase::kEnemyColour)
                continue;
            ++terrain;
            // Two thirds of the brightest channel value, 255, is 170; a brighter pixel has not
            // been darkened.
            EXPECT_LE(std::max({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}), 170) << x << "," << y;
        }
    // Guards the loop itself: if most pixels were skipped as dots or frame, the brightness check
    // would have proved little.
    EXPECT_GT(terrain, image.Width() * image.Height() / 2);
}

// A press inside the view frame grabs it without moving the view; moving the held button drags the
// frame along; a press outside centres the view there.
TEST_F(KVStratMapControlTest, APressInsideTheFrameGrabsItADragMovesItAndAPressOutsideCentresThere) {
    View().SetZoomShift(2);
    // Centring the view leaves the frame room to move on every side.
    View().CentreOn(2, KSPoint<int32_t>(Document().GetMap()->GetSize().GetCX() / 2,
                                        Document().GetMap()->GetSize().GetCY() / 2));
    auto* control = Place<KVStratMapControl>(4, 4);
    const CRect frame = FrameOf(*Drawn(*control));
    ASSERT_FALSE(frame.IsRectEmpty());
    // The image is 126 wide here, so a centred frame under 60 has at least about 33 columns on
    // either side, enough for the drag of 12.
    ASSERT_LT(frame.Width(), 60);
    const CPoint scroll = View().GetScroll();
    const CPoint grab = frame.CenterPoint();
    Click(*control, grab.x, grab.y);
    EXPECT_EQ(View().GetScroll(), scroll) << "a press inside the frame leaves the view";

    // The button is held between press and release, unlike with Click, and the move is what drags
    // the frame. The messages are handled in the Pump below.
    InputInjector::PressButton(ScreenPoint(*control, grab.x, grab.y));
    InputInjector::MoveMouse(ScreenPoint(*control, grab.x + 12, grab.y + 6));
    InputInjector::ReleaseButton(ScreenPoint(*control, grab.x + 12, grab.y + 6));
    Pump();
    EXPECT_NE(View().GetScroll(), scroll);
    const CRect dragged = FrameOf(*Drawn(*control));
    // One pixel of slack, because map positions are rounded to the mini map's coarser pixels.
    EXPECT_NEAR(dragged.CenterPoint().x, grab.x + 12, 1);
    EXPECT_NEAR(dragged.CenterPoint().y, grab.y + 6, 1);

    // The press must fall outside the frame: after the drag its centre is near column 76 and its
    // half width under 30, so column 30 lies left of it.
    const CPoint target(control->GetImageRect().left + 30, control->GetImageRect().top + 30);
    Click(*control, target.x, target.y);
    const CRect centred = FrameOf(*Drawn(*control));
    EXPECT_NEAR(centred.CenterPoint().x, target.x, 1);
    EXPECT_NEAR(centred.CenterPoint().y, target.y, 1);
}

// Green for what the perspective counts as its own, red for the other side: the player's forces and
// his picture of the enemy, the player's forces and the enemy's real ones, or the enemy's picture of
// the player and the enemy's real forces.
TEST_F(KVStratMapControlTest, EachPerspectiveDotsItsOwnForcesGreenAndTheOtherSideRed) {
    ScenRealForce& ownForce = FirstOnMap(Own());
    ScenRealForce& enemyForce = FirstOnMap(Enemy());
    // A point far off the map as the one to avoid rules out nothing. The second search avoids the
    // first point, so the two beliefs cannot share a dot.
    const KSPoint<int32_t> enemyBelief = EmptyPoint(KSPoint<int32_t>(-10000, -10000));
    const KSPoint<int32_t> ownBelief = EmptyPoint(enemyBelief);
    // The names tell who believes: the enemy thinks our force is at enemyBelief, and we think
    // theirs is at ownBelief. Neither force really stands there.
    AddRecord(Enemy(), ownForce, enemyBelief);
    AddRecord(Own(), enemyForce, ownBelief);
    View().SetZoomShift(3);
    auto* control = Place<KVStratMapControl>(4, 4);
    // Room for three pictures of 128 columns with gaps of 4; the perspective's number picks the
    // place, so the last starts at 264.
    MemoryCanvas sheet(3 * 132, 129, kPanel);
    struct Case {
        int32_t perspective;
        std::vector<const ScenBaseForce*> green;
        std::vector<const ScenBaseForce*> red;
    };
    // Real forces and intelligence records are different types, so both are collected as their
    // common base to fit one table.
    std::vector<const ScenBaseForce*> ownForces, ownPicture, enemyForces, enemyPicture;
    for (const ScenRealForce* force : Listed(Own().GetForces()))
        ownForces.push_back(force);
    for (const ScenIntelEnemyForce* record : Listed(Own().GetKnownEnemies()))
        ownPicture.push_back(record);
    for (const ScenRealForce* force : Listed(Enemy().GetForces()))
        enemyForces.push_back(force);
    for (const ScenIntelEnemyForce* record : Listed(Enemy().GetKnownEnemies()))
        enemyPicture.push_back(record);
    for (const Case& test : {Case{0, ownForces, ownPicture}, Case{1, ownForces, enemyForces},
                             Case{2, enemyPicture, enemyForces}}) {
        View().GetOptions()->SetPerspective(test.perspective);
        const auto canvas = Drawn(*control);
        ExpectColourOnlyOnDots(*control, *canvas, Win32StratMapBase::kFriendColour, test.green, "green");
        ExpectColourOnlyOnDots(*control, *canvas, Win32StratMapBase::kEnemyColour, test.red, "red");
        const CPoint enemyBeliefDot = DotOf(*control, enemyBelief);
        const CPoint ownBeliefDot = DotOf(*control, ownBelief);
        // Comparing two truth values checks both ways: the dot must show in perspective 2 and must
        // be missing in 0 and 1. As no real force is near the point, only the record can colour
        // it.
        EXPECT_EQ(canvas->Pixel(enemyBeliefDot.x, enemyBeliefDot.y) == Win32StratMapBase::kFriendColour,
                  test.perspective == 2)
            << test.perspective;
        EXPECT_EQ(canvas->Pixel(ownBeliefDot.x, ownBeliefDot.y) == Win32StratMapBase::kEnemyColour,
                  test.perspective == 0)
            << test.perspective;
        sheet.dc.BitBlt(test.perspective * 132, 0, 128, 129, &canvas->dc, 0, 0, SRCCOPY);
    }
    // The loop leaves the enemy's perspective set, so the player's is put back.
    View().GetOptions()->SetPerspective(0);
    EXPECT_TRUE(SaveEnlarged(sheet, "mini_map_friendly_actual_enemy.png"));
}

// A view moved, activated or left, and a drag of the selection finished, ask for a new picture.
TEST_F(KVStratMapControlTest, TheMiniMapAsksForARedrawWhenTheViewOrTheSelectionMoves) {
    struct CountingStratMap : Win32StratMapBase {
        void Redraw() override { ++redraws; }
        int redraws = 0;
    } map;
    // From here on the map hears the notifications; the size is known without any drawing.
    map.Attach();
    EXPECT_EQ(map.GetMapSize(),
              CSize(Document().GetMap()->GetSize().GetCX(), Document().GetMap()->GetSize().GetCY()));
    for (const int32_t code : {569001, 569003, 569004}) {
        // Taken anew for each code, so a code that asks for two redraws fails just like one that
        // asks for none.
        const int before = map.redraws;
        MapViewSubject().Notify(code, &View());
        EXPECT_EQ(map.redraws, before + 1) << code;
    }
    const int before = map.redraws;
    ToolSelections::Instance().Notify(ToolSelections::kDragFinished, nullptr);
    EXPECT_EQ(map.redraws, before + 1);
    // The count is still compared with the value from before the drag notice, so this code must
    // add nothing to that one redraw.
    MapViewSubject().Notify(569005, &View());
    EXPECT_EQ(map.redraws, before + 1) << "display options change no dot";
}

// Nothing drawn yet: nothing to map a press onto.
TEST_F(KVStratMapControlTest, APressBeforeTheFirstDrawingMovesNothing) {
    struct UndrawnStratMap : Win32StratMapBase {
        void Redraw() override {}
    } map;
    // Here a document and a view exist, unlike in the test without a document; only the drawn
    // image is missing. The drag after the refused press must not move the view either.
    map.Attach();
    const CPoint scroll = View().GetScroll();
    EXPECT_FALSE(map.OnClick(40, 40));
    map.OnDrag(80, 80);
    EXPECT_EQ(View().GetScroll(), scroll);
}

} // namespace
