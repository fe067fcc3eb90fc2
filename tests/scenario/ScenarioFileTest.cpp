/*
 * Writes the fixture scenario to a file and checks it in two ways: through the listing of the
 * separate database tool, and by opening the file and following the links between the loaded
 * objects. The battle fixture supplies the establishment and the map for writing, and the
 * establishment must stay open afterwards because the loaded forces find their templates in it.
 */
#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/SampleBattleFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tools/sample/SampleScenario.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {
// What a program prints on its standard output.
std::string RunAndRead(const std::string& command) {
    // Gives an empty string if the command cannot be started. The exit status is dropped, so a
    // caller can judge by the text alone.
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 4096> buffer{};
    // fgets takes at most 4095 characters at a time. A longer line arrives in pieces, which the
    // appending joins again.
    while (pipe && fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()))
        output += buffer.data();
    return output;
}
} // namespace

// The database tool names every stored class of a scenario, and the file reads back into a
// scenario the game can open.
TEST(ScenarioFile, TheFixtureScenarioIsListedByClassNameAndReadsBack) {
    // Declared before the database below and so destroyed after it, which keeps the establishment
    // available to the loaded forces.
    SampleBattleFixture battle;
    TempDir folder;
    const std::string path = folder.File("Fixture.crs");
    ASSERT_TRUE(WriteFixtureScenario(path, battle.GetEstablishment(), battle.GetMap()));

    // The quotes keep a path with spaces together as one argument for the shell.
    const std::string listing = RunAndRead(std::string(KEPDUMP_PATH) + " '" + path + "'");
    for (const char* line :
         {"class 75 (ScenScenario)  object 1 ", "(ScenSide)", "(ScenRealForce)", "(ScenTask)",
          "(ScenForceGroup)", "(ScenCommand)", "(ScenCommander)", "(ScenOpPlan)", "(ScenComputerPlayer)",
          "(ScenWeatherRegion)", "Integrity check: passed"})
        EXPECT_NE(listing.find(line), std::string::npos) << line;
    EXPECT_EQ(listing.find("unknown"), std::string::npos);

    CKepDatabase database;
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    // The cast gives null for an object of another class, so the check below covers that as well
    // as a missing root.
    const auto* root = dynamic_cast<ScenScenario*>(database.LoadByID(ScenScenario::kClassID, 1));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetDisplayName(), "Fixture");
    EXPECT_EQ(root->GetOrdersDelay(), CKepFloat(1));
    EXPECT_EQ(root->GetEndTime() - root->GetStartTime(), KSDuration(36 * 60));
    ASSERT_EQ(root->GetSides().size(), 2U);
    // Forces, tasks and groups keep their links; their templates are found in the open establishment.
    const ScenRealForce* headquarters = nullptr;
    // Walks the stored forces and picks the headquarters by name, so the test does not depend on
    // object numbers.
    ForEachStored<ScenRealForce>(&database, ScenRealForce::kClassID, [&headquarters](ScenRealForce& force) {
        if (force.GetName() == "II/14 Rifles")
            headquarters = &force;
    });
    ASSERT_NE(headquarters, nullptr);
    EXPECT_EQ(headquarters->GetSubUnits().size(), 3U);
    ASSERT_NE(headquarters->GetEstabForce(), nullptr);
    EXPECT_EQ(headquarters->GetEstabForce()->GetName(), "Battalion Headquarters");
    EXPECT_EQ(headquarters->GetCount(), headquarters->GetEstabForce()->GetFigures().personnel);
    // So do its commander, op plan and command.
    ASSERT_NE(headquarters->GetCommander(), nullptr);
    EXPECT_NE(headquarters->GetCommander()->GetRating1(), CKepFloat());
    ASSERT_NE(headquarters->GetOpPlan(), nullptr);
    // The link is followed there and back: the op plan, like the command below, must name the same
    // force object, not a second copy of it.
    EXPECT_EQ(headquarters->GetOpPlan()->GetForce(), headquarters);
    ASSERT_NE(headquarters->GetCommand(), nullptr);
    EXPECT_EQ(headquarters->GetCommand()->GetForce(), headquarters);
    // A sub-unit shares its headquarters' command object.
    EXPECT_EQ(headquarters->GetSubUnits().front()->GetCommand(), headquarters->GetCommand());
    int32_t tasksOfTheBattalion = 0;
    ForEachStored<ScenTask>(&database, ScenTask::kClassID, [&](ScenTask& task) {
        const ScenForceGroup* group = task.GetForceGroup();
        // A task may have no force group. One counts here if its group is led by the headquarters
        // and has exactly three direct sub-units.
        if (group && group->GetSubject() == headquarters && group->GetDirectSubUnits().size() == 3)
            ++tasksOfTheBattalion;
    });
    EXPECT_EQ(tasksOfTheBattalion, 1);
}
