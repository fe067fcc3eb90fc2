#include "data/estab/EstabCodes.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "scenario/events/ScenBombardEvent.h"
#include "scenario/events/ScenStrikeEvent.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BombardEvent, StoredFormEndsWithTheDuration) {
    ScenarioFixture fixture;
    auto* event = fixture.Add<ScenBombardEvent>();
    EXPECT_EQ(event->GetDuration().GetMinutes(), 5);
    event->SetDuration(KSDuration(12));
    const std::string bytes = StoreAtVersion(*event, 46, &fixture.GetScenarioDatabase());
    ScenBombardEvent loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, 46, &fixture.GetScenarioDatabase()));
    EXPECT_EQ(loaded.GetDuration().GetMinutes(), 12);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x0c\0\0\0", 4));
}

// Guns outrank the light shells by calibre, rockets outrank everything; the count restarts with
// the weapon that raised the kind, and weapons that do not bombard count nothing.
TEST(BombardEvent, DisplayKindFollowsTheHeaviestWeapon) {
    struct Case {
        int32_t kindBefore;
        int32_t weapon;
        int32_t calibre;
        int32_t kind;
        int32_t count;
    };
    for (const Case& c : std::vector<Case>{{4, kWeaponMortar, 81, 4, 13},
                                           {4, kWeaponGun, 50, 5, 3},
                                           {4, kWeaponGun, 88, 6, 3},
                                           {4, kWeaponGun, 105, 7, 3},
                                           {5, kWeaponGun, 50, 5, 13},
                                           {5, kWeaponGun, 75, 6, 3},
                                           {6, kWeaponGun, 88, 6, 13},
                                           {6, kWeaponGun, 155, 7, 3},
                                           {7, kWeaponGun, 155, 7, 13},
                                           {7, kWeaponRocketLauncher, 0, 8, 3},
                                           {8, kWeaponRocketLauncher, 0, 8, 13},
                                           {4, kWeaponSmallArm, 0, 4, 10},
                                           {2, kWeaponGun, 105, 2, 13}}) {
        int32_t kind = c.kindBefore;
        int32_t count = 10;
        ScenBombardEvent::UpdateDisplayKind(c.weapon, CKepFloat(c.calibre), 3, kind, count);
        EXPECT_EQ(kind, c.kind) << c.kindBefore << " " << c.weapon << " " << c.calibre;
        EXPECT_EQ(count, c.count) << c.kindBefore << " " << c.weapon << " " << c.calibre;
    }
}

TEST(BombardEvent, ExplosionLevelsByKindAndCount) {
    struct Case {
        int32_t kind;
        int32_t medium;
        int32_t heavy;
    };
    for (const Case& c : std::vector<Case>{{4, 5, 10}, {5, 12, 24}, {6, 6, 12}, {7, 4, 8}, {8, 4, 8}}) {
        EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(c.kind, c.medium - 1), 0) << c.kind;
        EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(c.kind, c.medium), 1) << c.kind;
        EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(c.kind, c.heavy - 1), 1) << c.kind;
        EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(c.kind, c.heavy), 2) << c.kind;
    }
    EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(9, 100), 0);
    EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(3, 100), 0);
}

// The event part, the request and side references, the target, size and type as one byte each,
// the aircraft as four and the pass interval.
TEST(StrikeEvent, StoredFormAndDefaults) {
    ScenarioFixture fixture;
    auto* side = fixture.Add<ScenSide>();
    auto* request = fixture.Add<ScenStrikeRequest>();
    auto* event = fixture.Add<ScenStrikeEvent>();
    EXPECT_EQ(event->GetStrikeType(), 2);
    EXPECT_EQ(event->GetStrikeCount(), 1);
    EXPECT_EQ(event->GetTargetPoint(), (KSPoint<int32_t>{0, 0}));
    EXPECT_EQ(event->GetExertion(), CKepFloat(1));
    event->SetTime(ScenarioFixture::AtMinute(9));
    event->SetStrikeRequest(request);
    event->SetSide(side);
    event->SetTargetPoint({2500, 700});
    event->SetStrikeSize(1);
    event->SetStrikeType(3);
    event->SetStrikeCount(5);
    event->SetPassInterval(KSDuration(2));
    VersionedArchive expected(46, &fixture.GetScenarioDatabase());
    expected.Long(ScenarioFixture::AtMinute(9).GetMinutes())
        .Reference(ScenStrikeRequest::kClassID, request->GetObjectID())
        .Reference(ScenSide::kClassID, side->GetObjectID())
        .Point(2500, 700)
        .Byte(1)
        .Byte(3)
        .Long(5)
        .Long(2);
    const std::string bytes = StoreAtVersion(*event, 46, &fixture.GetScenarioDatabase());
    EXPECT_EQ(bytes, expected.GetBytes());
    ScenStrikeEvent loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, 46, &fixture.GetScenarioDatabase()));
    EXPECT_EQ(loaded.GetStrikeRequest(), request);
    EXPECT_EQ(loaded.GetSide(), side);
    EXPECT_EQ(loaded.GetTargetPoint(), (KSPoint<int32_t>{2500, 700}));
    EXPECT_EQ(loaded.GetStrikeSize(), 1);
    EXPECT_EQ(loaded.GetStrikeType(), 3);
    EXPECT_EQ(loaded.GetStrikeCount(), 5);
    EXPECT_EQ(loaded.GetPassInterval().GetMinutes(), 2);
}
