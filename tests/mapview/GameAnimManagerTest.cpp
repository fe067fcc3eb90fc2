#include "mapview/GameAnimManager.h"

#include "foundation/KSMapViewOptions.h"
#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimRefreshContext.h"
#include "mapview/GameAnimRefreshVisitor.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "scenario/core/ScenSide.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/fixtures/OffsetContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Notes every call with its name; what it does on Step is up to the test.
class LoggingObject : public GameAnimObject {
public:
    LoggingObject(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}

    void Refresh(GameAnimRefreshContext&) override { m_log.push_back("draw " + m_name); }
    void Step() override {
        m_log.push_back("step " + m_name);
        if (onStep)
            onStep();
    }
    void MinuteDone() override { m_log.push_back("minute " + m_name); }

    std::function<void()> onStep;

private:
    std::string m_name;
    Log& m_log;
};

class NamingVisitor : public GameAnimObjectVisitor {
public:
    explicit NamingVisitor(Log& log) : m_log(log) {}
    void Visit(GameAnimObject& object) override { m_log.push_back(std::to_string(object.GetSerial())); }

private:
    Log& m_log;
};

class GameAnimManagerTest : public ::testing::Test {
protected:
    ~GameAnimManagerTest() override { GameAnimManager::DestroyInstance(); }

    LoggingObject* Add(const std::string& name, int32_t layer) {
        auto* object = new LoggingObject(name, log);
        GameAnimManager::AddObject(object, layer);
        return object;
    }

    Log log;
};

} // namespace

// Each relayed sub-step moves the animation on by the step fraction; the minute's end starts the
// next minute at 0 even when the sub-steps did not add up to a whole minute.
TEST(GameAnimManagerFractionTest, SubStepsAddTheirFractionUntilTheMinuteEnds) {
    GameAnimManager manager;
    EXPECT_EQ(manager.GetStepFraction().GetRaw(), 410);
    manager.SetStepFraction(CKepFloat::FromRaw(97));
    manager.ReceiveNotification(GameAnimManager::kSubStepDone, nullptr);
    manager.ReceiveNotification(GameAnimManager::kSubStepDone, nullptr);
    manager.ReceiveNotification(9001, nullptr);
    EXPECT_EQ(manager.GetFraction().GetRaw(), 194);
    manager.ReceiveNotification(GameAnimManager::kMinuteProcessed, nullptr);
    EXPECT_EQ(manager.GetFraction().GetRaw(), 0);
}

// Ascending layer, in a layer the order of adding; backwards in reverse; serials in adding order.
TEST_F(GameAnimManagerTest, WalksByLayerThenOrderOfAdding) {
    Add("a", 0);
    Add("b", -128);
    Add("c", 0);
    Add("d", 512);
    Log forward;
    NamingVisitor forwardVisitor(forward);
    GameAnimManager::Instance().Accept(forwardVisitor, false);
    EXPECT_EQ(forward, (Log{"2", "1", "3", "4"}));
    Log backward;
    NamingVisitor backwardVisitor(backward);
    GameAnimManager::Instance().Accept(backwardVisitor, true);
    EXPECT_EQ(backward, (Log{"4", "3", "1", "2"}));
}

// Sub-steps step, minutes end, paints draw, all in drawing order.
TEST_F(GameAnimManagerTest, RelayedNotificationsStepAndEndTheMinute) {
    Add("a", 0);
    Add("b", -255);
    GameAnimManager& manager = GameAnimManager::Instance();
    manager.ReceiveNotification(GameAnimManager::kSubStepDone, nullptr);
    manager.ReceiveNotification(GameAnimManager::kMinuteProcessed, nullptr);
    KSMapViewOptions options;
    OffsetContext context(&options);
    manager.Refresh(context);
    EXPECT_EQ(log, (Log{"step b", "step a", "minute b", "minute a", "draw b", "draw a"}));
}

// An object that dies in its Step is not called again; an object that is not shown is stepped
// but not drawn.
TEST_F(GameAnimManagerTest, DeadObjectsAreLetGoAndHiddenOnesNotDrawn) {
    LoggingObject* dying = Add("dying", 0);
    dying->onStep = [dying] { dying->SetDead(); };
    Add("hidden", 0)->SetShown(false);
    GameAnimManager& manager = GameAnimManager::Instance();
    manager.OnSubStep();
    KSMapViewOptions options;
    OffsetContext context(&options);
    manager.Refresh(context);
    manager.OnSubStep();
    EXPECT_EQ(log, (Log{"step dying", "step hidden", "step hidden"}));
    EXPECT_EQ(manager.GetObjects().size(), 1u);
}

// A Step may add objects and walk the objects itself: the inner walk must not erase the entry the
// outer walk stands on, though that entry's object is dead by then.
TEST_F(GameAnimManagerTest, NestedWalksLeaveTheErasingToTheOutermost) {
    GameAnimManager& manager = GameAnimManager::Instance();
    LoggingObject* bombardment = Add("bombardment", 0);
    Add("later", 0);
    bombardment->onStep = [&] {
        bombardment->SetDead();
        Add("explosion", 512);
        Log inner;
        NamingVisitor visitor(inner);
        manager.Accept(visitor, false);
        EXPECT_EQ(inner, (Log{"2", "3"}));
    };
    manager.OnSubStep();
    EXPECT_EQ(log, (Log{"step bombardment", "step later", "step explosion"}));
    log.clear();
    manager.OnSubStep();
    EXPECT_EQ(log, (Log{"step later", "step explosion"}));
    EXPECT_EQ(manager.GetObjects().size(), 2u);
}

// Which force handlers a view draws, by the units flag and the side display mode; the player's
// tasks are left to the selection overlay; everything else is drawn.
TEST_F(GameAnimManagerTest, RefreshFilterFollowsTheSideDisplayMode) {
    ScenSide side;
    GameAnimRealForceHandler localForces(side, 0);
    GameAnimEnemyForceHandler localPicture(side, 0);
    GameAnimRealForceHandler otherForces(side, 2);
    GameAnimEnemyForceHandler otherPicture(side, 2);
    GameAnimGameTaskHandler tasks;
    LoggingObject effect("effect", log);
    struct Case {
        int32_t mode;
        bool units;
        std::array<bool, 6>
            accepted; // local forces, local picture, other forces, other picture, tasks, effect
    };
    const Case cases[] = {
        {0, true, {true, true, false, false, false, true}},
        {1, true, {true, false, true, false, false, true}},
        {2, true, {false, false, true, true, false, true}},
        {1, false, {false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        KSMapViewOptions options;
        options.SetPerspective(c.mode);
        options.SetShowsUnits(c.units);
        OffsetContext context(&options);
        GameAnimRefreshVisitor visitor(context);
        const std::array<bool, 6> accepted{visitor.Accepts(localForces), visitor.Accepts(localPicture),
                                           visitor.Accepts(otherForces), visitor.Accepts(otherPicture),
                                           visitor.Accepts(tasks),       visitor.Accepts(effect)};
        EXPECT_EQ(accepted, c.accepted) << "mode " << c.mode << " units " << c.units;
    }
}

// The offset moves for the scope and comes back, also when scopes nest.
TEST(GameAnimSetDrawOffsetTest, RestoresTheOffsetItFound) {
    KSMapViewOptions options;
    OffsetContext context(&options);
    context.SetDrawOffset(5, 7);
    {
        GameAnimSetDrawOffset icon(context, -18, -16);
        GameAnimSetDrawOffset marker(context, -7, -8);
        int x = 0;
        int y = 0;
        context.GetDrawOffset(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(5 - 18 - 7, 7 - 16 - 8));
    }
    int x = 0;
    int y = 0;
    context.GetDrawOffset(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(5, 7));
}

namespace {

class Win32RefreshContextTest : public ::testing::Test {
protected:
    Win32RefreshContextTest() { options.SetZoomShift(2); }

    KSMapViewOptions options;
    MemoryCanvas canvas{64, 48};
    // Map pixel (10, 20) at the canvas's top-left corner.
    Win32GameAnimRefreshContext context{&canvas.dc, 10, 20, &options};
};

} // namespace

// Map units to pixels at the zoom shift from the origin, with the offset; and back.
TEST_F(Win32RefreshContextTest, ConvertsThroughOriginZoomAndOffset) {
    context.SetDrawOffset(3, -4);
    const CPoint pixel = context.MapToScreen({200, 160});
    EXPECT_EQ(pixel, CPoint(200 / 4 - 10 + 3, 160 / 4 - 20 - 4));
    EXPECT_EQ(context.ScreenToMap(pixel.x, pixel.y), KSPoint<int32_t>(200, 160));
}

// A route of one point draws nothing; of two points it is a straight white segment on a black
// outline three pixels wide.
TEST_F(Win32RefreshContextTest, RoutesOfOneAndTwoPoints) {
    canvas.dc.FillSolidRect(0, 0, 64, 48, RGB(0, 128, 0));
    context.DrawRouteWhite({{100, 100}});
    EXPECT_EQ(canvas.CountPixels(RGB(0, 128, 0)), 64 * 48);
    // From (20, 10) to (50, 10) on the canvas.
    context.DrawRouteWhite({{120, 120}, {240, 120}});
    EXPECT_EQ(canvas.Pixel(35, 10), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(35, 9), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(35, 11), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(35, 13), RGB(0, 128, 0));
}

// Each corner of the frame gets two yellow lines a third of the side long.
TEST_F(Win32RefreshContextTest, SelectionFrameBracketsTheCorners) {
    // Canvas rectangle (10, 10) to (40, 34).
    context.DrawSelectionFrame({80, 120, 200, 216});
    const COLORREF yellow = RGB(255, 255, 0);
    EXPECT_EQ(canvas.Pixel(10, 10), yellow);
    EXPECT_EQ(canvas.Pixel(19, 10), yellow);
    EXPECT_EQ(canvas.Pixel(21, 10), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(10, 17), yellow);
    EXPECT_EQ(canvas.Pixel(40, 34), yellow);
    EXPECT_EQ(canvas.Pixel(25, 10), RGB(0, 0, 0));
}
