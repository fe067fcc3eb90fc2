/*
 * Tests the tree of commands and the forces assigned to it. Commands link to a parent and to
 * sub-commands, while forces form a separate tree in which each force points to its command, so
 * the two need not match. Deleting or reassigning a command has to update both, and most of the
 * cases set up a small pair of trees and check who ends up with what. The last tests store
 * commands, reopen the database and compare what is read back.
 */
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/ReopenedDatabase.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {
// Builds small trees of commands and forces. The two helpers take a parent of null to make the top
// of a tree.
class CommandTest : public ::testing::Test {
protected:
    // A force under the parent (none for a head force) in the command.
    ScenRealForce* AddForce(ScenRealForce* parent, ScenCommand* command) {
        ScenRealForce* force = fixture.AddForce(nullptr, 10);
        if (parent)
            parent->TransferSubUnit(force, true);
        // The command is set after the transfer, so the force ends up with the one passed in
        // whatever command its parent has.
        force->SetCommand(command);
        return force;
    }

    ScenCommand* AddCommand(ScenCommand* parent = nullptr) {
        auto* command = fixture.Add<ScenCommand>();
        if (parent)
            ScenCommand::AddSubCommand(parent, command);
        return command;
    }

    ScenarioFixture fixture;
};
} // namespace

TEST_F(CommandTest, ACommandWithoutAForceHasNoForceName) {
    ScenCommand* command = AddCommand();
    EXPECT_EQ(command->GetForceName(), "No Force");
    EXPECT_EQ(command->GetFirstColour(), KSColor(KSColor::kWhite));
    EXPECT_EQ(command->GetSecondColour(), KSColor(KSColor::kBlack));
    ScenRealForce* head = AddForce(nullptr, command);
    command->SetForce(head);
    // The placeholder name stands for a missing force only. A force that is there but has no text
    // gives an empty name.
    EXPECT_EQ(command->GetForceName(), "");
    head->SetText2("2nd Rifle Battalion");
    EXPECT_EQ(command->GetForceName(), "2nd Rifle Battalion");
}

TEST_F(CommandTest, SubCommandsKnowTheirParent) {
    ScenCommand* parent = AddCommand();
    // Made without the helper's parent argument, so that the link is added after both change
    // counters have been read. Linking changes both commands, each by exactly one.
    ScenCommand* child = fixture.Add<ScenCommand>();
    const int32_t parentChanges = parent->GetChangeCounter();
    const int32_t childChanges = child->GetChangeCounter();
    ScenCommand::AddSubCommand(parent, child);
    ASSERT_EQ(parent->GetSubCommands().size(), 1u);
    EXPECT_EQ(parent->GetSubCommands()[0].Get(), child);
    EXPECT_EQ(child->GetParentCommand(), parent);
    EXPECT_EQ(parent->GetChangeCounter(), parentChanges + 1);
    EXPECT_EQ(child->GetChangeCounter(), childChanges + 1);
}

// The forces of the command go to the other command; a force of a third command keeps its command
// and so does everything below it, even forces of the first command.
TEST_F(CommandTest, ReassigningTakesOnlyTheCommandsOwnForces) {
    ScenCommand* first = AddCommand();
    ScenCommand* third = AddCommand();
    ScenCommand* to = AddCommand();
    // The head has a company with a platoon below it, and an attached force of the third command
    // with a force of the first below that. The attached force cuts off its branch, so the lowest
    // force is not reached although it belongs to the first command.
    ScenRealForce* head = AddForce(nullptr, first);
    ScenRealForce* company = AddForce(head, first);
    ScenRealForce* platoon = AddForce(company, first);
    ScenRealForce* attached = AddForce(head, third);
    ScenRealForce* below = AddForce(attached, first);
    first->ReassignForces(head, to);
    for (ScenRealForce* force : {head, company, platoon})
        EXPECT_EQ(force->GetCommand(), to);
    EXPECT_EQ(attached->GetCommand(), third);
    EXPECT_EQ(below->GetCommand(), first);
    // Having no head force is allowed and must simply return, as for a command whose force was
    // never set.
    first->ReassignForces(nullptr, to);
}

TEST_F(CommandTest, DeletingATopCommandLeavesItsForcesAndSubCommandsWithout) {
    ScenCommand* top = AddCommand();
    ScenCommand* sub = AddCommand(top);
    ScenRealForce* head = AddForce(nullptr, top);
    ScenRealForce* company = AddForce(head, top);
    ScenRealForce* other = AddForce(head, sub);
    top->SetForce(head);
    auto* player = fixture.Add<ScenHumanPlayer>();
    player->SetCommand(top);
    NotificationLog log(*top);
    // The ID is read before the deletion, because the command must not be used afterwards. The
    // check on the log below compares just the pointer.
    const int32_t topID = top->GetObjectID();
    top->Delete();
    EXPECT_EQ(log.Codes(), std::vector<int32_t>{ScenCommand::kCommandDeleted});
    EXPECT_EQ(log.received[0].second, top);
    EXPECT_EQ(sub->GetParentCommand(), nullptr);
    EXPECT_EQ(head->GetCommand(), nullptr);
    EXPECT_EQ(company->GetCommand(), nullptr);
    // This force hangs below the deleted command's head but belongs to the sub-command, so it
    // keeps its command.
    EXPECT_EQ(other->GetCommand(), sub);
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenCommand::kClassID, topID), nullptr);
    // The player whose command was deleted stays in the database.
    EXPECT_NE(fixture.GetScenarioDatabase().LoadByID(ScenHumanPlayer::kClassID, player->GetObjectID()),
              nullptr);
}

TEST_F(CommandTest, DeletingACommandHandsItsSubCommandsAndForcesToItsParent) {
    ScenCommand* parent = AddCommand();
    ScenCommand* middle = AddCommand(parent);
    ScenCommand* low = AddCommand(middle);
    ScenRealForce* head = AddForce(nullptr, middle);
    ScenRealForce* company = AddForce(head, middle);
    middle->SetForce(head);
    middle->Delete();
    EXPECT_EQ(low->GetParentCommand(), parent);
    // The parent had one entry, for the middle command, and the low command is added behind it.
    // The deleted command's entry is not removed, so the length of this list is not the number of
    // live sub-commands.
    ASSERT_EQ(parent->GetSubCommands().size(), 2u);
    EXPECT_EQ(parent->GetSubCommands()[1].Get(), low);
    EXPECT_EQ(head->GetCommand(), parent);
    EXPECT_EQ(company->GetCommand(), parent);
}

TEST_F(CommandTest, DeletingACommandWhoseHeadForceIsAnothersMovesNoForce) {
    ScenCommand* parent = AddCommand();
    ScenCommand* command = AddCommand(parent);
    ScenCommand* owner = AddCommand();
    ScenRealForce* head = AddForce(nullptr, owner);
    ScenRealForce* company = AddForce(head, command);
    command->SetForce(head);
    command->Delete();
    EXPECT_EQ(head->GetCommand(), owner);
    // Handing on starts at the head force and stops there, because the head belongs to another
    // command. The company below it is not reached, even though it is the deleted command's own.
    EXPECT_NE(company->GetCommand(), parent);
}

// A damaged file may make the force tree a cycle; handing the forces on still ends.
TEST_F(CommandTest, ReassigningEndsOnACycleOfForces) {
    ScenCommand* command = AddCommand();
    ScenRealForce* head = AddForce(nullptr, command);
    ScenRealForce* company = AddForce(head, command);
    // Puts the head below its own company, which closes the cycle. A walk that simply followed the
    // sub-units would never come back.
    company->TransferSubUnit(head, false);
    command->ReassignForces(head, nullptr);
    EXPECT_EQ(head->GetCommand(), nullptr);
    EXPECT_EQ(company->GetCommand(), nullptr);
}

TEST_F(CommandTest, ACommandReadsBackAsStored) {
    ScenCommand* parent = AddCommand();
    ScenCommand* command = AddCommand(parent);
    ScenCommand* sub = AddCommand(command);
    ScenRealForce* head = AddForce(nullptr, command);
    auto* side = fixture.Add<ScenSide>();
    auto* player = fixture.Add<ScenComputerPlayer>();
    command->SetForce(head);
    command->SetSide(side);
    command->SetPlayer(player);
    command->SetFirstColour(KSColor(0x123456));
    command->SetSecondColour(KSColor(0xABCDEF));
    // The reopened copy is made after the last setter, so it has all the values to compare.
    ReopenedDatabase reopened(fixture.GetScenarioDatabase());
    const ScenCommand* read = reopened.Load(command);
    ASSERT_NE(read, nullptr);
    // The objects read back are compared by ID, since they are new objects and not the ones made
    // above.
    EXPECT_EQ(read->GetForce()->GetObjectID(), head->GetObjectID());
    EXPECT_EQ(read->GetSide()->GetObjectID(), side->GetObjectID());
    EXPECT_EQ(read->GetPlayer()->GetObjectID(), player->GetObjectID());
    EXPECT_EQ(read->GetParentCommand()->GetObjectID(), parent->GetObjectID());
    ASSERT_EQ(read->GetSubCommands().size(), 1u);
    EXPECT_EQ(read->GetSubCommands()[0].GetObjectID(), sub->GetObjectID());
    EXPECT_EQ(read->GetFirstColour(), KSColor(0x123456));
    EXPECT_EQ(read->GetSecondColour(), KSColor(0xABCDEF));
}

// Commands 960 and 961 of the shipped scenarios are drawn in fixed colours, whatever was stored.
TEST_F(CommandTest, TwoCommandsReadBackInFixedColours) {
    CKepDatabase& database = fixture.GetScenarioDatabase();
    for (const int32_t id : {960, 961, 962}) {
        auto* command = new ScenCommand;
        // The ID is set before the command is added, as the test needs these exact numbers. 962 is
        // the comparison case that must keep its stored colours.
        command->SetObjectID(id);
        database.Add(command);
        command->SetFirstColour(KSColor(0x102030));
        command->SetSecondColour(KSColor(0x405060));
    }
    ReopenedDatabase reopened(database);
    const auto colours = [&](int32_t id) {
        const auto* command = dynamic_cast<ScenCommand*>(reopened.Get().LoadByID(ScenCommand::kClassID, id));
        return std::pair{command->GetFirstColour().GetValue(), command->GetSecondColour().GetValue()};
    };
    // The stored colours are replaced in the command that is read back, and the second colour
    // becomes 0 for both special IDs.
    EXPECT_EQ(colours(960), std::pair(0x5CB0E9u, 0u));
    EXPECT_EQ(colours(961), std::pair(0xC0C0C0u, 0u));
    EXPECT_EQ(colours(962), std::pair(0x102030u, 0x405060u));
}
