/*
 * Checks a strike request in three states: freshly created through the class registry, stored and
 * loaded again, and loaded from bytes with an out-of-range index or kind. The stored form is
 * compared with bytes assembled by hand, so a store and a load that share the same mistake cannot
 * hide it. Loading and validity are separate steps: a damaged request still loads, and IsValid
 * then turns it down.
 */
#include "persistence/CKepClassRegistry.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(StrikeRequest, ANewRequestAsksForOneStaffFlight) {
    // The unique_ptr takes ownership of the object that Create returns.
    const std::unique_ptr<CKepPersistent> made(CKepClassRegistry::Instance()->GetClass(89)->Create());
    const auto* request = dynamic_cast<const ScenStrikeRequest*>(made.get());
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->GetClass().GetName(), "ScenStrikeRequest");
    EXPECT_EQ(request->GetSide(), nullptr);
    EXPECT_EQ(request->GetAirAvailabilityIndex(), 0);
    EXPECT_EQ(request->GetStrikeKind(), ScenStrikeRequest::kCloseAirSupport);
    EXPECT_EQ(request->GetCount(), 1);
    EXPECT_EQ(request->GetTime(), KSDateTime());
    EXPECT_TRUE(request->GetStaffFlag());
    EXPECT_TRUE(request->IsValid());
}

// Side, target and time, the index, kind and staff flag as one byte each, then the count.
TEST(StrikeRequest, StoredFormRestoresTheOneByteFieldsWhole) {
    ScenarioFixture fixture;
    auto* side = fixture.Add<ScenSide>();
    auto* request = fixture.Add<ScenStrikeRequest>();
    // The index, kind, staff flag and count set below all differ from a new request's 0,
    // kCloseAirSupport, true and 1, so a field the load skipped would show up in the comparisons
    // at the end.
    request->SetSide(side);
    request->SetTargetPoint({1200, 3400});
    request->SetTime(ScenarioFixture::AtMinute(7));
    request->SetAirAvailabilityIndex(2);
    request->SetStrikeKind(ScenStrikeRequest::kSorties);
    request->SetStaffFlag(false);
    request->SetCount(4);
    // Seven setters have run by now, one for each stored field.
    EXPECT_EQ(request->GetChangeCounter(), 7);
    VersionedArchive expected(46, &fixture.GetScenarioDatabase());
    expected.Reference(ScenSide::kClassID, side->GetObjectID())
        .Point(1200, 3400)
        .Long(ScenarioFixture::AtMinute(7).GetMinutes())
        .Byte(2)
        .Byte(3)
        .Byte(0)
        .Long(4);
    const std::string bytes = StoreAtVersion(*request, 46, &fixture.GetScenarioDatabase());
    EXPECT_EQ(bytes, expected.GetBytes());

    ScenStrikeRequest loaded;
    // Loading gets the same database as storing, because the side is stored as a class and object
    // ID and must resolve to the very same object.
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, 46, &fixture.GetScenarioDatabase()));
    EXPECT_EQ(loaded.GetSide(), side);
    EXPECT_EQ(loaded.GetTargetPoint(), (KSPoint<int32_t>{1200, 3400}));
    EXPECT_EQ(loaded.GetTime(), ScenarioFixture::AtMinute(7));
    EXPECT_EQ(loaded.GetAirAvailabilityIndex(), 2);
    EXPECT_EQ(loaded.GetStrikeKind(), ScenStrikeRequest::kSorties);
    EXPECT_FALSE(loaded.GetStaffFlag());
    EXPECT_EQ(loaded.GetCount(), 4);
}

// A damaged byte reads back as the whole number 0 to 255; such a request names no strike.
TEST(StrikeRequest, DamagedIndexOrKindNamesNoStrike) {
    struct Case {
        uint8_t index;
        uint8_t kind;
        bool valid;
    };
    // Each failing row spoils one field and keeps the other acceptable, so the rejection can be
    // traced to that field. Read as signed bytes, 255 would become -1 and 200 would become -56.
    for (const Case& c : std::vector<Case>{{0, 2, true},
                                           {2, 3, true},
                                           {3, 2, false},
                                           {255, 2, false},
                                           {1, 4, false},
                                           {1, 0, false},
                                           {1, 200, false}}) {
        // With no side reference to resolve, no database is needed.
        VersionedArchive bytes(46, nullptr);
        bytes.NoReference().Point(0, 0).Long(0).Byte(c.index).Byte(c.kind).Byte(1).Long(1);
        ScenStrikeRequest request;
        ASSERT_TRUE(LoadAtVersion(request, bytes.GetBytes(), 46, nullptr));
        EXPECT_EQ(request.GetAirAvailabilityIndex(), c.index);
        EXPECT_EQ(request.GetStrikeKind(), c.kind);
        // The int casts make a failure print numbers, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(request.IsValid(), c.valid) << int{c.index} << " " << int{c.kind};
    }
}
