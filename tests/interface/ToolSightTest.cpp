#include "data/map/Map.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/MapSightRequest.h"
#include "game/DatabaseObjects.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolLOS.h"
#include "interface/ToolLOSArea.h"
#include "interface/ToolSelections.h"
#include "interface/ToolUnitToUnitLOS.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/GameAnimManager.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/CountingToolView.h"
#include "tests/fixtures/LockHeldElsewhere.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/SinglePlayerGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kSightOwnForce = 4;
constexpr int32_t kSightEnemyForce = 5;

// The fixture battle as a single-player game with the arrow tool current in a view at zoom shift 1.
class ToolSightTest : public ::testing::Test {
protected:
    ToolSightTest() {
        m_game.Start();
        m_view.SetZoomShift(1);
        ToolState::SetTool(kToolArrow);
    }
    ~ToolSightTest() override {
        ToolState::Shutdown();
        ToolSelections::Destroy();
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    static ScenScenario& Scenario() { return *ScenScenario::Get(); }
    ToolMouseEvent At(const KSPoint<int32_t>& point) {
        return {point.GetX() >> 1, point.GetY() >> 1, false, false, &m_view};
    }
    // What the terrain answers for the sight from the origin to the cell under the hour's weather.
    static int32_t Visibility(const KSPoint<int32_t>& origin, const KSPoint<int32_t>& cell) {
        MapSightRequest request;
        request.observer = origin;
        request.target = cell;
        Scenario().GetWeatherIndicesNow(request.weatherIndex, request.lightIndex);
        request.targetExposure = 1;
        request.sightClass = 1;
        request.targetFormation = 1;
        return Scenario().GetTerrainTable()->ComputeLineOfSight(request, 150, 150).GetRaw();
    }
    template <class Gesture>
    void Dispatch(Gesture gesture) {
        ToolDispatchScope dispatch;
        gesture(*ToolState::GetCurrent());
    }
    std::vector<ScenRealForce*> OwnForcesWithIcons() const {
        std::vector<ScenRealForce*> forces;
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document().GetScenarioDatabase()))
            if (force->GetSide() == Document().GetLocalSide() && force->GetAnimationObject() != nullptr)
                forces.push_back(force);
        return forces;
    }

    SinglePlayerGame m_game;
    Win32ToolFactory m_factory;
    CountingToolView m_view;
};

// A drag from a point off the map starts at the map's edge; a line of more than 50 cells shows its
// first 50, each with the terrain's visibility under the hour's weather and light, until the button
// comes up. A double click returns to the arrow tool.
TEST_F(ToolSightTest, TheLineToolShowsTheFirst50CellsWhileDragging) {
    ToolState::SetTool(kToolLOS);
    const KSPoint<int32_t> target(7500, 3200);
    Dispatch([&](ToolState& tool) { tool.OnLeftDragBegin(At({-400, 3000})); });
    const KSPoint<int32_t> origin(0, 3000);
    EXPECT_EQ(dynamic_cast<ToolLOS&>(*ToolState::GetCurrent()).GetOrigin(), origin);
    Dispatch([&](ToolState& tool) { tool.OnLeftDrag(At(target)); });

    const std::vector<ToolView::SightRecord>& lines = m_view.GetSightLines();
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_LT(lines.back().cell.GetX(), 5200);
    bool someSeen = false;
    for (const ToolView::SightRecord& record : lines) {
        EXPECT_EQ(record.visibility, Visibility(origin, record.cell));
        someSeen = someSeen || record.visibility > 0;
    }
    EXPECT_TRUE(someSeen);

    Dispatch([&](ToolState& tool) { tool.OnLeftDragEnd(At(target)); });
    EXPECT_TRUE(m_view.GetSightLines().empty());
    Dispatch([&](ToolState& tool) { tool.OnLeftDoubleClick(At(target)); });
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
}

// A click shows the cells within 3000 m seen from the point, the clicked cell as the origin; the
// computation waits for a step that holds the step lock. The area goes with the tool, and a double
// click returns to the palette's tool.
TEST_F(ToolSightTest, TheAreaToolShowsWhatIsSeenAroundAClick) {
    ToolState::SetTool(kToolLOSArea);
    const KSPoint<int32_t> point(2000, 3000);
    {
        LockHeldElsewhere step(Document().GetStepLock(), std::chrono::milliseconds(30));
        Dispatch([&](ToolState& tool) { tool.OnLeftSingleClick(At(point)); });
        EXPECT_TRUE(step.Released());
    }
    const std::vector<ToolView::SightRecord>& area = m_view.GetSightArea();
    ASSERT_GT(area.size(), 1u);
    EXPECT_EQ(std::count(area.begin(), area.end(), ToolView::SightRecord{point, -4095}), 1);
    for (const ToolView::SightRecord& record : area) {
        if (record.cell == point)
            continue;
        EXPECT_GT(record.visibility, 0);
        EXPECT_EQ(record.visibility, Visibility(point, record.cell));
        EXPECT_TRUE(MapTerrainTable::IsWithinRadius(record.cell.GetX() - point.GetX(),
                                                    record.cell.GetY() - point.GetY(), 3000));
    }

    Dispatch([&](ToolState& tool) { tool.OnLeftDoubleClick(At(point)); });
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    EXPECT_TRUE(m_view.GetSightArea().empty());
}

// A click off the map is taken at its nearest corner, the origin of an area clipped to the map.
TEST_F(ToolSightTest, AnAreaClickOffTheMapIsTakenAtItsCorner) {
    ToolState::SetTool(kToolLOSArea);
    Dispatch([&](ToolState& tool) { tool.OnLeftSingleClick(At({90000, 90000})); });
    const KSSize<int32_t> size = Scenario().GetMap()->GetSize();
    const KSPoint<int32_t> corner(size.GetCX() - 1, size.GetCY() - 1);
    const std::vector<ToolView::SightRecord>& area = m_view.GetSightArea();
    EXPECT_EQ(std::count(area.begin(), area.end(), ToolView::SightRecord{corner, -4095}), 1);
    for (const ToolView::SightRecord& record : area)
        EXPECT_TRUE(Scenario().GetMap()->IsInside(record.cell));
}

// The threat tool keeps one selected own unit without its way points; a click on an own unit picks
// it, on an enemy or on nothing clears the selection.
TEST_F(ToolSightTest, TheThreatToolPicksOneOwnUnit) {
    const std::vector<ScenRealForce*> own = OwnForcesWithIcons();
    ASSERT_GE(own.size(), 2u);
    ToolSelections& selections = ToolSelections::Instance();
    selections.Select(ToolSelectedForce(own[0]->GetAnimationObject(), kSightOwnForce));
    ToolState::SetTool(kToolUnitToUnitLOS);
    ASSERT_EQ(selections.GetForces().size(), 1u);
    EXPECT_EQ(ToolState::GetCurrent()->GetCursor(), 28);

    const KSPoint<int32_t> second = own[1]->GetAnimationObject()->GetDrawPosition();
    Dispatch([&](ToolState& tool) { tool.OnLeftClick(At(second)); });
    ASSERT_EQ(selections.GetForces().size(), 1u);
    const auto* picked = dynamic_cast<const ToolSelectedForce*>(selections.GetForces().front().Get());
    ASSERT_NE(picked, nullptr);
    // A stack answers with its last unit; every unit of it stands under the pointer.
    const KSPoint<int32_t> at = picked->GetForce()->GetDrawPosition();
    EXPECT_LE(std::abs(at.GetX() - second.GetX()), 2 * ToolSelections::kHitHalfWidth);
    EXPECT_LE(std::abs(at.GetY() - second.GetY()), 2 * ToolSelections::kHitHalfHeight);
    EXPECT_EQ(picked->GetKind(), kSightOwnForce);

    auto* record = new ScenIntelEnemyForce;
    Document().GetScenarioDatabase().Add(record);
    Document().GetLocalSide()->AddKnownEnemy(record);
    auto* enemy = new PlainForceIcon(*record);
    enemy->PlaceAt({7900, 6900});
    GameAnimManager::AddObject(enemy, 0);
    Dispatch([&](ToolState& tool) { tool.OnLeftClick(At({7900, 6900})); });
    EXPECT_FALSE(selections.HasSelection(kSightOwnForce));
    EXPECT_FALSE(selections.HasSelection(kSightEnemyForce));

    selections.Select(ToolSelectedForce(own[0]->GetAnimationObject(), kSightOwnForce));
    selections.Select(ToolSelectedForce(own[1]->GetAnimationObject(), kSightOwnForce));
    ToolState::SetTool(kToolUnitToUnitLOS);
    EXPECT_TRUE(selections.GetForces().empty());
}

// A click on the information popup only hides it.
TEST_F(ToolSightTest, AThreatClickOnThePopupOnlyHidesIt) {
    const std::vector<ScenRealForce*> own = OwnForcesWithIcons();
    ASSERT_FALSE(own.empty());
    ToolState::SetTool(kToolUnitToUnitLOS);
    m_view.popupUnderPointer = true;
    Dispatch([&](ToolState& tool) { tool.OnLeftClick(At(own[0]->GetAnimationObject()->GetDrawPosition())); });
    EXPECT_TRUE(ToolSelections::Instance().GetForces().empty());
    EXPECT_EQ(m_view.calls.back(), "hide popup");
}

} // namespace
