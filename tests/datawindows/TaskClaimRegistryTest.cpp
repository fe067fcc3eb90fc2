/*
 * Checks how claims on a task stack up and are handed back. A plain claim shuts out a second plain
 * claim, whereas a holder that loses the task to a later claim waits its turn and gets it back on
 * release. Holders learn of this through TaskClaimTold, with code 0 on losing the task and 2 on
 * regaining it. NamedHolder writes those calls into one shared log, so their order across holders
 * can be compared.
 */
#include "datawindows/TaskClaimRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Each told code with the holder's name, in order, shared by the holders of a test.
using Told = std::vector<std::pair<std::string, int>>;

class NamedHolder : public TaskClaimHolder {
public:
    NamedHolder(std::string name, Told& told) : m_name(std::move(name)), m_told(told) {}
    void TaskClaimTold(ScenTask*, int code) override { m_told.emplace_back(m_name, code); }

private:
    std::string m_name;
    Told& m_told;
};

// Only the address counts: the registry never looks into a task.
ScenTask* const kTask = reinterpret_cast<ScenTask*>(0x1000);

TEST(TaskClaimRegistryTest, ClaimWithoutHolderRefusesASecondClaimUntilReleased) {
    TaskClaimRegistry registry;
    EXPECT_TRUE(registry.Claim(kTask));
    EXPECT_TRUE(registry.IsClaimed(kTask));
    EXPECT_FALSE(registry.Claim(kTask));
    registry.Release(kTask);
    EXPECT_FALSE(registry.IsClaimed(kTask));
    EXPECT_TRUE(registry.Claim(kTask));
}

TEST(TaskClaimRegistryTest, HoldersLoseTheTaskToAClaimAndRegainItInTurnWhenReleased) {
    TaskClaimRegistry registry;
    Told told;
    NamedHolder first("first", told);
    NamedHolder second("second", told);
    registry.Hold(kTask, &first);
    registry.Hold(kTask, &second);
    EXPECT_TRUE(registry.Claim(kTask));
    EXPECT_EQ(registry.GetHolder(kTask), nullptr);
    EXPECT_EQ(told, (Told{{"first", 0}, {"second", 0}}));

    // Emptied so that the next comparison covers the releases alone.
    told.clear();
    registry.Release(kTask);
    EXPECT_EQ(registry.GetHolder(kTask), &second);
    registry.Release(kTask);
    EXPECT_EQ(registry.GetHolder(kTask), &first);
    registry.Release(kTask);
    // The first release ends the plain claim and gives second its 2. The next takes the task from
    // second and passes it to first, and the last leaves first with a 0.
    EXPECT_EQ(told, (Told{{"second", 2}, {"second", 0}, {"first", 2}, {"first", 0}}));
    EXPECT_FALSE(registry.IsClaimed(kTask));
    // Nothing is left to hand back.
    registry.Release(kTask);
    EXPECT_EQ(told.size(), 4u);
}

} // namespace
