#include "ai/planning/ScenPlanScheduling.h"
#include "data/map/Map.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// The Axis's first company at (400, 500) looks out for the Coalition's first company, whose record
// the Axis holds from a sighting at the start. Both footprints reach 150 m, so they are in contact
// within 350 m. The weather lets the company see about a kilometre.
class EnemyIntelCheckTest : public ::testing::Test {
protected:
    EnemyIntelCheckTest() {
        for (int32_t weather = 0; weather < Map::kWeatherIndices; ++weather)
            fixture.GetRoot().GetMap()->SetVisibilityFactor(weather, CKepFloat::FromRaw(410));
        observer = fixture.GetAxis().companies[0];
        enemy = fixture.GetCoalition().companies[0];
        record = fixture.AddKnownEnemy(fixture.Axis(), enemy);
        fixture.SetNow(30);
    }

    // Runs the check with the first draw given (the chance to look at all), or from the state
    // set; answers the draws made.
    int32_t Check(int32_t firstDraw = 0) {
        RandomDraws draws;
        if (firstDraw >= 0)
            RandomDraws::SetNextDraw(firstDraw);
        observer->GetPlanScheduling().CheckEnemyIntel();
        return draws.GetCount();
    }

    // A sighting of this minute of the quality, whatever the record held before.
    void SightNow(int32_t raw) {
        record->UpdateFromObservation(CKepFloat());
        record->UpdateFromObservation(CKepFloat::FromRaw(raw));
    }

    void PlaceEnemy(int32_t x) { enemy->SetLocation({x, 500}); }
    bool SeenNow() { return record->GetLastSeenTime() == fixture.GetRoot().GetCurrentTime(); }
    CKepFloat ContactQuality() const {
        return std::min(CKepFloat::FromRaw(3686) * observer->GetIntelRating(), CKepFloat::FromRaw(3686));
    }

    StaffFixture fixture;
    ScenRealForce* observer = nullptr;
    ScenRealForce* enemy = nullptr;
    ScenIntelEnemyForce* record = nullptr;
};
} // namespace

// The force looks at all only with the chance of its rout status: the first draw up to the chance
// looks, the next raw value above it does not.
TEST_F(EnemyIntelCheckTest, TheRoutStatusGivesTheChanceToLook) {
    struct Case {
        int32_t status;
        int32_t lastLooking;
    };
    const Case cases[] = {
        {kRoutNormal, 3891},
        {kRoutHalted, 4095},
        {kRoutRetreating, 2458},
        {kRoutRouting, 1024},
        {kRoutRetreatRecovery, 3277},
        {kRoutRoutRecovery, 1638},
        {7, 0},
    };
    PlaceEnemy(600);
    int32_t minute = 30;
    for (const Case& each : cases) {
        observer->SetRoutStatus(each.status);
        for (const int32_t draw : {each.lastLooking, each.lastLooking + 1}) {
            if (draw > 4095)
                continue;
            fixture.SetNow(++minute);
            Check(draw);
            EXPECT_EQ(SeenNow(), draw == each.lastLooking) << each.status << " " << draw;
        }
    }
}

// In contact the enemy is always seen, at 0.9 times the force's intelligence rating at most, with
// the one draw to look; it is identified when it has lately lost men.
TEST_F(EnemyIntelCheckTest, AnEnemyInContactIsSeenAndIdentifiedByItsLosses) {
    PlaceEnemy(700);
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(SeenNow());

    // A record that had lost the force takes the contact quality.
    fixture.SetNow(31);
    record->UpdateFromObservation(CKepFloat());
    Check();
    EXPECT_TRUE(SeenNow());
    EXPECT_EQ(record->GetQuality(), ContactQuality());
    EXPECT_FALSE(record->IsIdentified());

    fixture.SetNow(32);
    enemy->AddRecentCasualties(1);
    Check();
    EXPECT_TRUE(record->IsIdentified());
}

// Beyond the visual range the enemy is not seen; out of contact but in sight it is seen only when
// the force's sight of it wins a draw, and a force on a bare map sees nothing that way. Either way
// a record that places the enemy within the contact distance is found wrong and marked lost.
TEST_F(EnemyIntelCheckTest, AnEnemyNotSeenWhereTheRecordPlacesItIsLost) {
    const int32_t range = observer->GetWeatherVisibilityFactor();
    ASSERT_GT(range, 700);
    ASSERT_LT(range, 1500);
    PlaceEnemy(1600);
    EXPECT_EQ(Check(), 1);
    EXPECT_FALSE(SeenNow());
    EXPECT_EQ(record->GetMapStatus(), kMapStatusOnMap);

    fixture.SetNow(31);
    record->SetLocation({600, 500});
    PlaceEnemy(1000);
    EXPECT_EQ(Check(), 2);
    EXPECT_EQ(record->GetQuality(), CKepFloat());
    EXPECT_EQ(record->GetMapStatus(), kMapStatusInactive);
}

// A record seen this minute at 0.5 or better is passed over, even where the force finds the place
// empty; a weaker one of this minute is looked at again only as far as a closer look could better
// it, which costs a draw.
TEST_F(EnemyIntelCheckTest, RecordsOfThisMinuteAreLookedAtOnlyWhenWeak) {
    PlaceEnemy(1000);
    SightNow(2048);
    record->SetLocation(observer->GetLocation());
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(record->GetQuality().GetRaw(), 2048);

    // 600 m off, a closer look is worth w = 1 - 600 / V; a record of 0.3 is looked at again when a
    // draw falls below w - 0.3, and then the force's sight of the enemy is rolled for.
    const CKepFloat margin = CKepFloat(1) -
                             CKepFloat(600) / CKepFloat(observer->GetWeatherVisibilityFactor()) -
                             CKepFloat::FromRaw(1229);
    ASSERT_GT(margin, CKepFloat());
    for (const bool closer : {true, false}) {
        SightNow(1229);
        RandomDraws draws;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(2, [&](const std::vector<int32_t>& raw) {
            return raw[0] < 3891 && (raw[1] < margin.GetRaw()) == closer;
        }));
        EXPECT_EQ(Check(-1), closer ? 3 : 2) << closer;
    }
    // A record as good as a closer look could make it costs no draw.
    SightNow(2047);
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(record->GetQuality().GetRaw(), 2047);
}

// A force off the map is never seen, even in contact; its record can still be found wrong.
TEST_F(EnemyIntelCheckTest, AnEnemyOffTheMapIsNeverSeen) {
    PlaceEnemy(600);
    enemy->SetMapStatus(kMapStatusWithdrawn);
    record->SetLocation({1500, 500});
    EXPECT_EQ(Check(), 1);
    EXPECT_FALSE(SeenNow());
    EXPECT_EQ(record->GetMapStatus(), kMapStatusOnMap);
    record->SetLocation({500, 500});
    Check();
    EXPECT_EQ(record->GetMapStatus(), kMapStatusInactive);
}
