#include "game/GameResumeState.h"
#include "game/DatabaseObjects.h"
#include "game/Win32GameDocument.h"
#include "persistence/CKepBlob.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"
#include "tests/fixtures/GameDataFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the first side and the first force on the map see of a game document, as far as a saved
// game keeps it.
struct Seen {
    uint16_t planned = 0;
    uint16_t worked = 0;
    KSPoint<int32_t> threatReference = kNullLocation;
};

class GameResumeStateTest : public ::testing::Test {
protected:
    std::unique_ptr<Win32GameDocument> Open(const std::string& file) {
        auto document = Win32GameDocument::Create(file, {m_folder.Path(), {}, {}});
        for (ScenSide* side : ObjectsOf<ScenSide>(document->GetScenarioDatabase())) {
            side->ResizeIntelGrids();
        }
        return document;
    }

    static ScenSide& FirstSide(Win32GameDocument& document) {
        return *ObjectsOf<ScenSide>(document.GetScenarioDatabase()).front();
    }

    static ScenRealForce& FirstForceOnMap(Win32GameDocument& document) {
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(document.GetScenarioDatabase())) {
            if (force->IsOnMap()) {
                return *force;
            }
        }
        throw std::logic_error("the fixture battle has no force on the map");
    }

    static Seen SeenIn(Win32GameDocument& document) {
        ScenSide& side = FirstSide(document);
        return {side.GetPlannerIntel().GetLayer(ScenSideIntel::kEnemyTotal)[5],
                side.GetWorkIntel().GetLayer(ScenSideIntel::kOwnTotal)[7],
                FirstForceOnMap(document).GetVisibleThreats().GetReferencePoint()};
    }

    GameDataFolder m_folder;
};

// A resumed game sees what the saved one saw: the sides' grids and the forces' visible threats.
// Damaged, the state resumes as a scenario starts, with nothing seen; never half of it.
TEST_F(GameResumeStateTest, ASavedGameSeesAgainWhatItSawAndNothingWhenDamaged) {
    const std::string saved = (m_folder.Path() / "Saved Games" / "seen.crg").string();
    std::filesystem::create_directories(m_folder.Path() / "Saved Games");
    KSPoint<int32_t> location;
    {
        auto document = Open(m_folder.ScenarioFile());
        ScenSide& side = FirstSide(*document);
        side.GetPlannerIntel().GetLayer(ScenSideIntel::kEnemyTotal)[5] = 300;
        side.GetWorkIntel().GetLayer(ScenSideIntel::kOwnTotal)[7] = 41;
        ScenRealForce& force = FirstForceOnMap(*document);
        location = force.GetLocation();
        force.GetVisibleThreats().Update(2000);
        ASSERT_TRUE(document->SaveAs(saved));
    }

    auto resumed = Open(saved);
    EXPECT_EQ(SeenIn(*resumed).planned, 0);
    ASSERT_TRUE(GameResumeState::Restore(resumed->GetScenarioDatabase()));
    const Seen seen = SeenIn(*resumed);
    EXPECT_EQ(seen.planned, 300);
    EXPECT_EQ(seen.worked, 41);
    EXPECT_EQ(seen.threatReference, location);

    CKepDatabase& database = resumed->GetScenarioDatabase();
    const CKepBlob* stored = database.GetMetaData(GameResumeState::kKey);
    ASSERT_NE(stored, nullptr);
    const std::vector<uint8_t> whole(stored->GetData(), stored->GetData() + stored->GetSize());
    const auto storeFirst = [&database, &whole](size_t size) {
        CKepBlob blob;
        blob.Resize(static_cast<int32_t>(size));
        std::memcpy(blob.Lock(), whole.data(), size);
        blob.Unlock();
        database.SetMetaData(GameResumeState::kKey, blob);
    };
    for (const size_t size : {whole.size() - 1, size_t{3}}) {
        storeFirst(whole.size());
        ASSERT_TRUE(GameResumeState::Restore(database));
        storeFirst(size);
        EXPECT_FALSE(GameResumeState::Restore(database)) << size;
        const Seen nothing = SeenIn(*resumed);
        EXPECT_EQ(nothing.planned, 0) << size;
        EXPECT_EQ(nothing.worked, 0) << size;
        EXPECT_EQ(nothing.threatReference, kNullLocation) << size;
    }

    auto scenario = Open(m_folder.ScenarioFile());
    EXPECT_FALSE(GameResumeState::Restore(scenario->GetScenarioDatabase()));
}

// A route measures its path again some minutes after it last did: the resumed game knows when, and
// so measures at the same minutes as the uninterrupted one. Without that record, or with it damaged,
// the routes measure at their first use and the rest of what was seen still comes back.
TEST_F(GameResumeStateTest, ARouteMeasuresItsPathAgainWhenTheSavedGameWould) {
    const std::string saved = (m_folder.Path() / "Saved Games" / "routes.crg").string();
    std::filesystem::create_directories(m_folder.Path() / "Saved Games");
    const KSDateTime measured = KSDateTime::FromMinutes(24913777);
    {
        auto document = Open(m_folder.ScenarioFile());
        ObjectsOf<ScenTask>(document->GetScenarioDatabase()).front()->GetRoute().SetComputedTime(measured);
        FirstSide(*document).GetPlannerIntel().GetLayer(ScenSideIntel::kEnemyTotal)[5] = 300;
        ASSERT_TRUE(document->SaveAs(saved));
    }

    auto resumed = Open(saved);
    CKepDatabase& database = resumed->GetScenarioDatabase();
    const auto measuredAt = [&database] {
        return ObjectsOf<ScenTask>(database).front()->GetRoute().GetComputedTime();
    };
    EXPECT_EQ(measuredAt(), KSDateTime::FromMinutes(0));
    ASSERT_TRUE(GameResumeState::Restore(database));
    EXPECT_EQ(measuredAt(), measured);

    CKepBlob damaged;
    damaged.Resize(3);
    std::memset(damaged.Lock(), 0, 3);
    damaged.Unlock();
    database.SetMetaData(GameResumeState::kRouteTimesKey, damaged);
    ASSERT_TRUE(GameResumeState::Restore(database));
    EXPECT_EQ(measuredAt(), KSDateTime::FromMinutes(0));
    EXPECT_EQ(SeenIn(*resumed).planned, 300);
}

} // namespace
