#include "data/map/MapTerrainTable.h"
#include "foundation/ThreadResource.h"
#include "game/Win32GameDocument.h"
#include "mapview/GameAnimManager.h"
#include "mapview/Win32ScenarioView.h"
#include "platform/framework/CWnd.h"
#include "platform/testing/HeadlessSession.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/SinglePlayerGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace {

// Runs a function on the interface thread after every relayed sub-step, once the animation
// manager has stepped the icons: the simulation waits meanwhile.
class SubStepWatcher : public KSObserver {
public:
    explicit SubStepWatcher(std::function<void()> look) : m_look(std::move(look)) {}
    void ReceiveNotification(int32_t code, void*) override {
        if (code == GameAnimManager::kSubStepDone)
            m_look();
    }

private:
    std::function<void()> m_look;
};

// The local side's last company held back as a reinforcement that arrives 400 m further on in the
// first minutes.
void AddReinforcement(CKepDatabase& database) {
    const ScenScenario& root = *FirstObjectOf<ScenScenario>(database);
    ScenSide* side = root.GetSides()[0].Get();
    ScenRealForce* company = side->GetForces().back().Get();
    company->SetMapStatus(kMapStatusReinforcement);
    auto* reinforcement = new ScenReinforcement;
    database.Add(reinforcement);
    reinforcement->SetForce(company);
    reinforcement->SetArrivalLocation(company->GetLocation() + KSPoint<int32_t>(400, 0));
    reinforcement->SetKind(0);
    reinforcement->SetArrivalWindow(root.GetStartTime() + KSDuration(2), root.GetStartTime() + KSDuration(3));
    auto* schedule = new ScenReinforcementSchedule;
    database.Add(schedule);
    schedule->AddReinforcement(reinforcement);
    side->AddReinforcementSchedule(schedule);
    side->SetCurrentReinforcementSchedule(schedule);
}

// The fixture battle started as a single-player game with an icon in the animation manager for
// every real force of both sides, shown in a headless scenario view.
class GameAnimGameRunTest : public ::testing::Test {
protected:
    GameAnimGameRunTest() {
        m_game.Start();
        for (const auto& side : Document().GetScenario()->GetSides())
            for (const auto& force : side->GetForces()) {
                auto* icon = new PlainForceIcon(*force.Get(), &GameAnimManager::Instance());
                GameAnimManager::AddObject(icon, 0);
                m_icons.push_back(icon);
                m_startLocations[icon] = force->GetLocation();
                m_startStatus[icon] = force->GetMapStatus();
            }
        Document().CreateMapDrawConfig();
        m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr);
        Document().AddMapView(&m_view);
        m_view.Create(CRect(0, 0, 320, 240), &m_parent);
    }
    ~GameAnimGameRunTest() override {
        Document().StopGame();
        Document().RemoveMapView(&m_view);
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    // The game time, read between steps.
    KSDateTime Now() const {
        ThreadResourceLock lock(Document().GetStepLock());
        return Document().GetScenario()->GetCurrentTime();
    }

    // Runs the game at full speed for the game minutes, painting the view between notifications.
    void PlayMinutes(int32_t minutes) {
        const KSDateTime start = Now();
        Document().SetGameSpeed(4);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Now() - start < KSDuration(minutes) && std::chrono::steady_clock::now() < deadline) {
            KSObserver::DrainQueue();
            m_view.DrawMap(&m_canvas.dc);
            ++paints;
        }
        Document().SetGameSpeed(0);
        KSObserver::DrainQueue();
    }

    platform::test::HeadlessSession m_session;
    SinglePlayerGame m_game{AddReinforcement};
    std::vector<PlainForceIcon*> m_icons;
    std::map<const GameAnimForce*, KSPoint<int32_t>> m_startLocations;
    std::map<const GameAnimForce*, int32_t> m_startStatus;
    CWnd m_parent;
    Win32ScenarioView m_view;
    MemoryCanvas m_canvas{320, 240};
    int paints = 0;
};

} // namespace

// A reinforcement that arrives is placed where it arrives, not glided in from where it waited; the
// view draws the icons over and over while the game runs and changes them.
TEST_F(GameAnimGameRunTest, ArrivalsJumpWhileTheViewPaints) {
    // Where each arrival's glide starts, and where its force stands, at its first sub-step on the map.
    std::map<const GameAnimForce*, std::pair<KSPoint<int32_t>, KSPoint<int32_t>>> arrivedAt;
    SubStepWatcher watcher([&] {
        for (const PlainForceIcon* icon : m_icons)
            if (m_startStatus[icon] == kMapStatusReinforcement && icon->GetForce().IsOnMap() &&
                !arrivedAt.contains(icon))
                arrivedAt[icon] = {icon->GetGlideStart(), icon->GetForce().GetLocation()};
    });
    Document().Attach(&watcher);
    PlayMinutes(5);
    Document().Detach(&watcher);

    ASSERT_EQ(arrivedAt.size(), 1u);
    for (const auto& [icon, places] : arrivedAt) {
        EXPECT_NE(places.first, m_startLocations[icon]);
        EXPECT_EQ(places.first, places.second);
        EXPECT_TRUE(icon->IsShown());
    }
    EXPECT_GT(paints, 0);
    size_t drawn = 0;
    for (const PlainForceIcon* icon : m_icons)
        drawn += icon->drawn.size();
    EXPECT_GT(drawn, 0u);
}

// A force whose move event runs glides there on the map: from the minute the event runs, the icon
// moves sub-step by sub-step from where the force stood towards where the event left it, never
// beyond.
TEST_F(GameAnimGameRunTest, AMovingForcesIconGlidesToWhereItsMoveLeavesIt) {
    PlainForceIcon* icon = nullptr;
    KSPoint<int32_t> start;
    KSPoint<int32_t> destination;
    {
        ThreadResourceLock step(Document().GetStepLock());
        for (PlainForceIcon* candidate : m_icons)
            if (icon == nullptr && m_startStatus[candidate] == kMapStatusOnMap) {
                icon = candidate;
            }
        ASSERT_NE(icon, nullptr);
        auto& force = dynamic_cast<ScenRealForce&>(icon->GetForce());
        ASSERT_NE(force.GetCurrentTask(), nullptr);
        start = force.GetLocation();
        destination = start + KSPoint<int32_t>(1000, 0);
        auto* move = new ScenMoveEvent;
        Document().GetScenarioDatabase().Add(move);
        move->AttachToForce(*force.GetCurrentTask());
        move->SetDestination(destination);
        ASSERT_EQ(force.GetMoveEnd(), destination);
        Document().GetScenario()->ScheduleEvent(move);
    }
    // The icon's place at each sub-step once the force stands at its destination.
    std::vector<KSPoint<int32_t>> glide;
    SubStepWatcher watcher([&] {
        if (icon->GetForce().GetLocation() == destination && icon->GetGlideStart() == start)
            glide.push_back(icon->GetDrawPosition());
    });
    Document().Attach(&watcher);
    PlayMinutes(3);
    Document().Detach(&watcher);

    ASSERT_GE(glide.size(), 42u);
    EXPECT_EQ(icon->GetGlideEnd(), destination);
    for (size_t index = 0; index < glide.size(); ++index) {
        EXPECT_EQ(glide[index].GetY(), start.GetY());
        EXPECT_GT(glide[index].GetX(), index == 0 ? start.GetX() : glide[index - 1].GetX() - 1) << index;
        EXPECT_LE(glide[index].GetX(), destination.GetX()) << index;
    }
    EXPECT_EQ(glide.front().GetX() - start.GetX(), 24);
    EXPECT_EQ(glide[41].GetX() - start.GetX(), 995);
}

// The summary's terrain line names what lies under the force; a record without a location names
// nothing.
TEST_F(GameAnimGameRunTest, TheTerrainTextIsThatOfTheForcesMapCell) {
    ThreadResourceLock lock(Document().GetStepLock());
    const MapTerrainTable* terrain = Document().GetScenario()->GetTerrainTable();
    ASSERT_NE(terrain, nullptr);
    int checked = 0;
    for (PlainForceIcon* icon : m_icons) {
        ScenBaseForce* force = &icon->GetForce();
        if (force->GetMapStatus() != kMapStatusOnMap)
            continue;
        force->SetDisplayChanged(true);
        icon->UpdateFromForce(force, true);
        const std::string text = icon->GetData().GetTerrainText();
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text, terrain->GetTerrainText(force->GetLocation()));
        ++checked;
    }
    EXPECT_GT(checked, 0);
    GameAnimForceData unplaced(nullptr);
    unplaced.location = kNullLocation;
    EXPECT_EQ(unplaced.GetTerrainText(), "");
}
