/*
 * Checks a commander's default values, its change counting, its stored form and the lookup of its
 * rank name. Most commanders are made through the scenario fixture, which also makes the forces
 * and portrait they refer to. One test compares the stored bytes with a string built by hand,
 * another reads the commander back from a reopened database, and a third passes biographies
 * through bytes alone. The rank name takes a longer path: from the commander to its force, on to
 * the force's template, and then to the service that holds the list of ranks.
 */
#include "data/estab/EstabService.h"
#include "foundation/KSImage.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/ReopenedDatabase.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class CommanderTest : public ::testing::Test {
protected:
    // A force of a service whose ranks are the names given.
    ScenRealForce* AddForceOfService(std::initializer_list<std::string> ranks) {
        auto* service = fixture.AddEstab<EstabService>();
        // The order of the names matters: a commander's rank is a zero-based index into this list,
        // and an empty name still takes up a place.
        for (const std::string& rank : ranks)
            service->AddRank({rank, ""});
        EstabForce* estab = fixture.AddTemplate({});
        estab->SetService(service);
        return fixture.AddForce(estab);
    }

    ScenarioFixture fixture;
};
} // namespace

TEST_F(CommanderTest, ANewCommanderIsAverageInEverything) {
    const auto* commander = fixture.Add<ScenCommander>();
    // Raw 2048 is 0.5, as 4096 raw units make 1.
    for (const CKepFloat rating : {commander->GetRating1(), commander->GetRating2(), commander->GetRating3(),
                                   commander->GetRating4(), commander->GetRating5()})
        EXPECT_EQ(rating.GetRaw(), 2048);
    EXPECT_EQ(commander->GetRank(), 0);
    EXPECT_EQ(commander->GetBio(), "");
    EXPECT_EQ(commander->GetForce(), nullptr);
}

TEST_F(CommanderTest, EverySetterCountsAChange) {
    auto* commander = fixture.Add<ScenCommander>();
    // Only the difference counts, so the test does not depend on what the counter holds after
    // creation.
    const int32_t changes = commander->GetChangeCounter();
    commander->SetTitle("Colonel");
    commander->SetName("Varga");
    commander->SetRank(3);
    commander->SetRating1(CKepFloat(1));
    commander->SetRating5(CKepFloat());
    commander->SetBio("Served in the hills.");
    // A new commander has no force already, so this shows that setting the value it holds still
    // counts as a change.
    commander->SetForce(nullptr);
    commander->SetPortrait(nullptr);
    EXPECT_EQ(commander->GetChangeCounter(), changes + 8);
    EXPECT_EQ(commander->GetRating1(), CKepFloat(1));
    EXPECT_EQ(commander->GetRating5(), CKepFloat());
}

// Name, rank, title and biography, the force, the five ratings and the portrait, in that order.
TEST_F(CommanderTest, TheStoredFormIsTheMembersInOrder) {
    auto* commander = fixture.Add<ScenCommander>();
    ScenRealForce* force = fixture.AddForce(nullptr);
    auto* portrait = fixture.Add<KSImage>();
    commander->SetName("Ab");
    commander->SetRank(7);
    commander->SetTitle("C");
    commander->SetBio("Dee");
    commander->SetForce(force);
    commander->SetRating3(CKepFloat::FromRaw(1234));
    commander->SetPortrait(portrait);
    std::string expected;
    // Each text is preceded by its length: 2 then "Ab", and {7, 1} is the rank 7 followed by the
    // length of the title "C". The force and the portrait are each a class ID and an object ID.
    // Only the third rating was set, so 1234 stands between defaults of 2048 and would show up a
    // swapped rating.
    for (const std::vector<uint8_t>& words : std::initializer_list<std::vector<uint8_t>>{
             kepbytes::Words({2}), std::vector<uint8_t>{'A', 'b'}, kepbytes::Words({7, 1}),
             std::vector<uint8_t>{'C'}, kepbytes::Words({3}), std::vector<uint8_t>{'D', 'e', 'e'},
             kepbytes::Words({ScenRealForce::kClassID, force->GetObjectID(), 2048, 2048, 1234, 2048, 2048,
                              KSImage::kClassID, portrait->GetObjectID()})})
        expected.append(words.begin(), words.end());
    EXPECT_EQ(StoreToBytes(*commander), expected);
}

TEST_F(CommanderTest, ACommanderReadsBackAsStored) {
    auto* commander = fixture.Add<ScenCommander>();
    ScenRealForce* force = fixture.AddForce(nullptr);
    commander->SetName("Ilse Marr");
    commander->SetTitle("Major");
    commander->SetBio("Staff college, then the river line.");
    commander->SetRank(2);
    commander->SetForce(force);
    commander->SetRating2(CKepFloat::FromRaw(3000));
    commander->SetRating4(CKepFloat::FromRaw(100));
    ReopenedDatabase reopened(fixture.GetScenarioDatabase());
    const ScenCommander* read = reopened.Load(commander);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), "Ilse Marr");
    EXPECT_EQ(read->GetTitle(), "Major");
    EXPECT_EQ(read->GetBio(), "Staff college, then the river line.");
    EXPECT_EQ(read->GetRank(), 2);
    ASSERT_NE(read->GetForce(), nullptr);
    // The force is compared by object ID, since the reopened database has its own objects.
    EXPECT_EQ(read->GetForce()->GetObjectID(), force->GetObjectID());
    EXPECT_EQ(read->GetRating2().GetRaw(), 3000);
    EXPECT_EQ(read->GetRating4().GetRaw(), 100);
    // A rating and a portrait that were not set must come back as their defaults.
    EXPECT_EQ(read->GetRating5().GetRaw(), 2048);
    EXPECT_EQ(read->GetPortrait(), nullptr);
}

// The interface's placeholder and single characters were stored for no biography.
TEST_F(CommanderTest, APlaceholderBiographyReadsBackEmpty) {
    // The match is exact: without its full stop the placeholder is kept as a real biography, and
    // so is "No", which is two characters long.
    for (const auto& [stored, read] : {std::pair<std::string, std::string>{"No Commander Bio available.", ""},
                                       {"-", ""},
                                       {"", ""},
                                       {"No", "No"},
                                       {"No Commander Bio available", "No Commander Bio available"}}) {
        ScenCommander commander;
        commander.SetBio(stored);
        EXPECT_EQ(LoadFromBytes<ScenCommander>(StoreToBytes(commander)).GetBio(), read) << stored;
        // Storing must leave the commander in memory as it was; the text is blanked only in what
        // is read back.
        EXPECT_EQ(commander.GetBio(), stored);
    }
}

TEST_F(CommanderTest, TheRankNameComesFromTheServiceOfTheForce) {
    auto* commander = fixture.Add<ScenCommander>();
    EXPECT_EQ(commander->GetRankName(), "");
    // This force has a template but no service was set on it, so the lookup has to stop one step
    // later than without a force.
    commander->SetForce(fixture.AddForce(fixture.AddTemplate({})));
    EXPECT_EQ(commander->GetRankName(), "");
    commander->SetForce(AddForceOfService({"Lieutenant", "", "Captain"}));
    // Rank 1 falls on the empty name inside the list; 3 is the first index past its end. Negative
    // and very large ranks must also give an empty name rather than read outside the list.
    const std::pair<int32_t, std::string> cases[] = {{0, "Lieutenant"}, {1, ""},  {2, "Captain"},
                                                     {3, ""},           {-1, ""}, {1000000, ""}};
    for (const auto& [rank, name] : cases) {
        commander->SetRank(rank);
        EXPECT_EQ(commander->GetRankName(), name) << rank;
    }
}
