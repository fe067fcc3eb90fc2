#include "GameArtFixture.h"

#include "foundation/KSMapViewOptions.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimManager.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The Axis knows two Coalition forces: one just seen, one whose picture has long expired; both
// handlers of the Axis are built in the manager.
class GameAnimEnemyForceHandlerTest : public GameArtTest {
protected:
    GameAnimEnemyForceHandlerTest() {
        m_seen->SetRealForce(m_seenForce);
        m_seen->UpdateFromObservation(CKepFloat(1));
        m_expired->SetRealForce(m_expiredForce);
        m_fixture.Axis().AddKnownEnemy(m_seen);
        m_fixture.Axis().AddKnownEnemy(m_expired);
        m_records = new GameAnimEnemyForceHandler(m_fixture.Axis(), 0);
        GameAnimManager::AddObject(m_records, -128);
        m_records->Build();
        m_own = new GameAnimRealForceHandler(m_fixture.Axis(), 0);
        GameAnimManager::AddObject(m_own, 0);
        m_own->Build();
    }
    ~GameAnimEnemyForceHandlerTest() override { GameAnimManager::DestroyInstance(); }

    SidesFixture m_fixture;
    ScenRealForce* m_ownForce = m_fixture.AddSideForce(m_fixture.Axis(), {2000, 2000});
    ScenRealForce* m_seenForce = m_fixture.AddSideForce(m_fixture.Coalition(), {6000, 2000});
    ScenRealForce* m_expiredForce = m_fixture.AddSideForce(m_fixture.Coalition(), {8000, 5000});
    ScenIntelEnemyForce* m_seen = m_fixture.Add<ScenIntelEnemyForce>();
    ScenIntelEnemyForce* m_expired = m_fixture.Add<ScenIntelEnemyForce>();
    GameAnimEnemyForceHandler* m_records = nullptr;
    GameAnimRealForceHandler* m_own = nullptr;
};

} // namespace

// A record whose picture has expired is not drawn when the scene is built; at the end of the game
// every enemy force on the map shows at its true place with its record refreshed.
TEST_F(GameAnimEnemyForceHandlerTest, ExpiredRecordsWaitAndTheEndRevealsAll) {
    ASSERT_EQ(m_records->GetIcons().size(), 2u);
    GameAnimForce* seen = m_seen->GetAnimationObject();
    GameAnimForce* expired = m_expired->GetAnimationObject();
    EXPECT_TRUE(seen->IsShown());
    EXPECT_FALSE(expired->IsShown());
    EXPECT_EQ(expired->GetData().ageState, 2);

    m_records->RevealAll();
    EXPECT_TRUE(expired->IsShown());
    EXPECT_EQ(expired->GetDrawPosition(), KSPoint<int32_t>(8000, 5000));
    EXPECT_EQ(expired->GetData().ageState, 0);
    EXPECT_EQ(seen->GetDrawPosition(), KSPoint<int32_t>(6000, 2000));
}

// A destroyed unit is drawn as a marker at its last place only while "Eliminated Units" is on;
// a walk of the records runs from the last to the first.
TEST_F(GameAnimEnemyForceHandlerTest, EliminatedUnitsAndTheOrderOfRecords) {
    m_ownForce->SetMapStatus(kMapStatusDestroyed);
    m_own->Step();
    GameAnimEliminatedUnitsHandler markers(m_own, m_records);
    KSMapViewOptions options;
    const auto draw = [&](bool on) {
        options.SetShowsEliminatedUnits(on);
        MemoryCanvas canvas(40, 40, kField);
        // The origin puts the unit's place at (20, 30).
        Win32GameAnimRefreshContext context(&canvas.dc, (2000 >> options.GetZoomShift()) - 20,
                                            (2000 >> options.GetZoomShift()) - 30, &options);
        markers.Refresh(context);
        return 40 * 40 - canvas.CountPixels(kField);
    };
    EXPECT_EQ(draw(false), 0);
    EXPECT_GT(draw(true), 0);

    struct Recorder : GameAnimObjectVisitor {
        void Visit(GameAnimObject& object) override { icons.push_back(&object); }
        std::vector<GameAnimObject*> icons;
    };
    Recorder forward;
    m_records->Accept(forward, false);
    EXPECT_EQ(forward.icons,
              (std::vector<GameAnimObject*>{m_expired->GetAnimationObject(), m_seen->GetAnimationObject()}));
    Recorder reverse;
    m_records->Accept(reverse, true);
    EXPECT_EQ(reverse.icons,
              (std::vector<GameAnimObject*>{m_seen->GetAnimationObject(), m_expired->GetAnimationObject()}));
}
