/*
 * Checks how a force without men is taken off the map or reformed, and how men, morale and
 * equipment pass from one force to another. The fixture builds a tree of forces with AddUnder and
 * then hands out groups and plans; the tree has to stand first, because GroupOfSubtree walks the
 * sub-units present when it is called. Several tests then call Reorganise on one force and look at
 * what the others still hold of it: groups, tasks and superiors. The rest call the merge, transfer
 * and surrender steps directly.
 */
#include "foundation/KSObserver.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "scenario/forces/TransferPersEquipAndSuppliesFunction.h"
#include "tests/fixtures/CombatFixture.h"
#include "tests/fixtures/FixtureGamePlan.h"

namespace {
// Whoever hears that a force is being reorganised asks another force to give up all its men, as a
// clean-up that makes a force surrender would; records the men it has left.
class SurrenderWhileReorganising : public KSObserver {
public:
    // Listening starts here, so the object has to be built before Reorganise is called on the
    // subject. The other force is held by reference and must outlive it.
    SurrenderWhileReorganising(KSSubject& subject, ScenRealForce& other) : m_other(other) {
        subject.Attach(this);
    }

    void ReceiveNotification(int32_t code, void*) override {
        if (code != kForceReorganised)
            return;
        // The count is taken inside the notification, so it shows what the surrender did while the
        // reorganisation was still running.
        m_other.CheckSurrender(CKepFloat(1));
        menLeft = m_other.GetCount();
    }

    // No force can count -1 men, so a test that expects 1 also fails when the notification never
    // came.
    int32_t menLeft = -1;

private:
    static constexpr int32_t kForceReorganised = 91002;
    ScenRealForce& m_other;
};

class ReorganiseTest : public CombatFixture {
protected:
    // A force of a template of 100 men under the parent, serving it.
    ScenRealForce* AddUnder(ScenRealForce* parent, int32_t men, int32_t combatClass = kCombatLine) {
        ScenRealForce* force = AddForce(AddTemplate(100, kTargetSoft, combatClass), men);
        // The link is set from both ends: GroupOfSubtree walks the parent's sub-units, while the
        // tests ask the unit for its superior. With a null parent the force stands alone.
        if (parent) {
            parent->TransferSubUnit(force, true);
            force->SetSuperior(parent);
        }
        return force;
    }

    // A group of the force with every unit below it.
    ScenForceGroup* GroupOfSubtree(ScenRealForce* force) {
        auto* group = fixture.Add<ScenForceGroup>();
        // The group starts as the force by itself; each direct sub-unit is then taken off the
        // detachments, and the direct sub-units are rebuilt last, when the detachments no longer
        // change.
        group->SetForceAlone(force);
        for (const auto& subUnit : force->GetSubUnits())
            group->RemoveDetachment(subUnit.Get());
        group->RebuildDirectSubUnits();
        return group;
    }

    // Gives the force an op plan whose group is the force with every unit below it.
    ScenForceGroup* GiveOpPlan(ScenRealForce* force) {
        ScenForceGroup* group = GroupOfSubtree(force);
        auto* plan = fixture.Add<ScenOpPlan>();
        plan->SetForce(force);
        plan->SetForceGroup(group);
        force->SetOpPlan(plan);
        return group;
    }

    // Makes the force its side's top force, the subject of the side's first task.
    void MakeTop(ScenRealForce* force) {
        ScenTask* task = fixture.AddTask(kTaskHold, force);
        ours->AddTask(task);
    }
};
} // namespace

TEST_F(ReorganiseTest, DestroyingTheTopForceWhoseGroupHasNoMenEndsTheScenario) {
    // With no men and no units below it, this HQ has nobody to be reformed from.
    ScenRealForce* top = AddUnder(nullptr, 0, kCombatHQ);
    MakeTop(top);
    top->Reorganise();
    EXPECT_TRUE(fixture.GetRoot().IsEnded());
    EXPECT_EQ(top->GetMapStatus(), kMapStatusDestroyed);
    // The flag is static and so shared by all forces: left set, it would hold back later
    // surrenders of forces that have nothing to do with this one.
    EXPECT_FALSE(ScenRealForce::IsReorganising());
}

TEST_F(ReorganiseTest, AnHqWithMenInItsGroupIsReformedFromThem) {
    ScenRealForce* hq = AddUnder(nullptr, 100, kCombatHQ);
    ScenRealForce* first = AddUnder(hq, 100);
    ScenRealForce* second = AddUnder(hq, 100);
    // Only this unit is moved, so the location check at the end shows that the HQ was set up again
    // beside it.
    first->SetLocation({6000, 5000});
    GiveOpPlan(hq);
    hq->SetCombatState(Raw(3000));
    // There has to be some fire to begin with, or the check for zero below would pass with nothing
    // cleared.
    hq->AddIncomingFireByDirection(2, 90);
    hq->ApplyCasualties(100);
    hq->Reorganise();
    EXPECT_TRUE(hq->IsOnMap());
    EXPECT_FALSE(fixture.GetRoot().IsEnded());
    // The group stood at 200 of 300 men: 66 are wanted, at least 20 needed.
    EXPECT_GE(hq->GetCount(), 20);
    // The upper bound is the HQ's 100 men at the group's strength: 100 x 200 / 300 = 66.6, cut to
    // 66.
    EXPECT_LE(hq->GetCount(), 66);
    // Reforming moves men and creates none, so the three counts still add up to the 200 who were
    // left.
    EXPECT_EQ(hq->GetCount() + first->GetCount() + second->GetCount(), 200);
    EXPECT_EQ(hq->GetSuppression(), CKepFloat());
    EXPECT_EQ(hq->GetMaxIncomingFire(), 0);
    // Raw counts in 4096ths: 819 / 4096 is just under 0.2, so a reformed HQ has at most a fifth of
    // full cohesion.
    EXPECT_LE(hq->GetCohesion(), Raw(819));
    EXPECT_EQ(hq->GetLocation(), first->GetLocation());
}

TEST_F(ReorganiseTest, ADestroyedCompanyLeavesItsSuperiorsPlansAndItsUnitsLoseIt) {
    ScenRealForce* battalion = AddUnder(nullptr, 100, kCombatHQ);
    // The company is no HQ: the 30 men of the platoon below it do not save it.
    ScenRealForce* company = AddUnder(battalion, 0);
    ScenRealForce* platoon = AddUnder(company, 30);
    ScenForceGroup* group = GiveOpPlan(battalion);
    // Checked beforehand, so that its absence afterwards proves a removal.
    ASSERT_TRUE(group->Contains(company));
    company->Reorganise();
    EXPECT_EQ(company->GetMapStatus(), kMapStatusDestroyed);
    EXPECT_FALSE(group->Contains(company));
    EXPECT_EQ(company->GetCurrentSuperior(), nullptr);
    // The platoon is not passed up to the battalion; it is left without a superior.
    EXPECT_EQ(platoon->GetCurrentSuperior(), nullptr);
    EXPECT_TRUE(battalion->IsOnMap());
}

// The player ordered the company and the battalion it belongs to: the company's task is deleted,
// the battalion's goes on without it.
TEST_F(ReorganiseTest, ADestroyedCompanyLeavesThePlayersPlan) {
    ScenRealForce* battalion = AddUnder(nullptr, 100, kCombatHQ);
    ScenRealForce* company = AddUnder(battalion, 50);
    AddUnder(battalion, 100);
    auto* command = fixture.Add<ScenCommand>();
    command->SetSide(ours);
    auto* player = fixture.Add<ScenHumanPlayer>();
    player->ApplyNetworkSetup("Varga", "");
    player->SetCommand(command);
    company->SetCommand(command);
    ScenPlayerPlan* plan = player->GetPlayerPlan();
    FixtureGamePlan orders;
    orders.Add(1, company, {6000, 5000}, ScenarioFixture::AtMinute(600));
    orders.Add(2, battalion, {6000, 5000}, ScenarioFixture::AtMinute(600));
    plan->ApplyGamePlan(orders);
    ASSERT_EQ(plan->GetPlayerTasks().size(), 2U);
    // The tasks stand in the order in which the orders were added: company first, battalion
    // second.
    ScenTask* companyTask = plan->GetPlayerTasks()[0].Get();
    ScenTask* battalionTask = plan->GetPlayerTasks()[1].Get();
    // The groups decide what happens to each task: this one holds nothing but the company and is
    // empty once it goes, while the battalion's still has the battalion and its other unit.
    companyTask->GetForceGroup()->SetForceAlone(company);
    battalionTask->SetForceGroup(GroupOfSubtree(battalion));
    // The ID is kept because the task is deleted by Reorganise; companyTask must not be used after
    // that.
    const int32_t companyTaskID = companyTask->GetObjectID();
    company->ApplyCasualties(50);
    company->Reorganise();
    ASSERT_EQ(plan->GetPlayerTasks().size(), 1U);
    EXPECT_EQ(plan->GetPlayerTasks()[0].Get(), battalionTask);
    // Looking in the database shows that the task itself is gone, not just its entry in the plan.
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenTask::kClassID, companyTaskID), nullptr);
    EXPECT_FALSE(battalionTask->GetForceGroup()->Contains(company));
    EXPECT_EQ(battalionTask->GetSubjectForce(), battalion);
}

// The battalion's current mission counts on the company: its groups let go of it, and its mission
// task, which the company alone carried out, is deleted.
TEST_F(ReorganiseTest, ADestroyedCompanyLeavesTheMissionsOfItsSuperior) {
    ScenRealForce* battalion = AddUnder(nullptr, 100, kCombatHQ);
    ScenRealForce* company = AddUnder(battalion, 0);
    AddUnder(battalion, 100);
    GiveOpPlan(battalion);
    ScenMissionPlan* mission = fixture.AddMissionPlan(kTaskAttack, kTaskAttack);
    mission->SetStatus(ScenMissionPlan::kCurrent);
    // Core and total group are separate objects, so each has to let go of the company by itself.
    mission->SetCoreForceGroup(GroupOfSubtree(battalion));
    mission->SetTotalForceGroup(GroupOfSubtree(battalion));
    mission->GetMissionTask()->GetForceGroup()->SetForceAlone(company);
    mission->GetMissionTask()->SetEndMinutes(ScenarioFixture::AtMinute(600));
    battalion->GetOpPlan()->AddMissionPlan(mission);
    company->Reorganise();
    EXPECT_FALSE(mission->GetTotalForceGroup()->Contains(company));
    EXPECT_FALSE(mission->GetCoreForceGroup()->Contains(company));
    EXPECT_EQ(mission->GetMissionTask(), nullptr);
    // Losing its mission task does not cost the battalion the mission: the plan stays in the op
    // plan.
    EXPECT_TRUE(battalion->GetOpPlan()->HasMissionPlan(mission));
}

TEST_F(ReorganiseTest, MergingWeighsMoraleByMenWithABonus) {
    ScenRealForce* remnant = AddUnder(nullptr, 40);
    ScenRealForce* company = AddUnder(nullptr, 60);
    // In 4096ths, 2048 is 0.5 and 3277 is 0.8, so the men bring 40 x 0.5 = 20 and 60 x 0.8 = 48 to
    // the sum.
    remnant->SetMorale(Raw(2048));
    company->SetMorale(Raw(3277));
    remnant->MergeInto(*company);
    EXPECT_EQ(company->GetCount(), 100);
    EXPECT_EQ(remnant->GetCount(), 0);
    EXPECT_EQ(remnant->GetMapStatus(), kMapStatusDestroyed);
    // (48 + 20) x 1.2 / 100 = 0.816.
    EXPECT_NEAR(company->GetMorale().ToDouble(), 0.816, 1.0 / 4096);
    // The exact comparison fixes the order of the steps: the bonus of 4915 / 4096, about 1.2, is
    // multiplied in before the division by 100 men. In fixed point another order may round to a
    // different raw value.
    EXPECT_EQ(company->GetMorale(),
              ((Raw(3277) * CKepFloat(60) + Raw(2048) * CKepFloat(40)) * Raw(4915)) / CKepFloat(100));
}

// A mean weighed by men would divide by zero here, so the receiver's morale has to stay as it was.
TEST_F(ReorganiseTest, MergingTwoEmptyForcesLeavesTheMorale) {
    ScenRealForce* remnant = AddUnder(nullptr, 0);
    ScenRealForce* other = AddUnder(nullptr, 0);
    other->SetMorale(Raw(2500));
    remnant->MergeInto(*other);
    EXPECT_EQ(other->GetMorale(), Raw(2500));
}

TEST_F(ReorganiseTest, ATransferMovesWhatTheReceiverListsAndGivesItLinesItLacks) {
    EstabWeapon* rifle = AddWeapon(kWeaponSmallArm, 1);
    EstabVehicle* truck = AddVehicle(kVehicleTruck, 1);
    EstabForce* listsRifles = AddTemplate(100);
    // The receiver's template lists rifles but no trucks, and the receiver holds no rifles yet.
    // All 40 rifles move, well within the 100 listed; the 3 trucks stay with the donor.
    listsRifles->SetEquipmentQuantity(rifle, 100);
    ScenRealForce* donor = AddUnder(nullptr, 50);
    Hold(*donor, rifle, 40);
    Hold(*donor, truck, 3);
    ScenRealForce* receiver = AddForce(listsRifles, 10);
    donor->TransferEquipmentAndSupplies(CKepFloat(1), *receiver);
    EXPECT_EQ(receiver->GetEquipmentQuantity(rifle), 40);
    EXPECT_EQ(donor->GetEquipmentQuantity(rifle), 0);
    EXPECT_EQ(donor->GetEquipmentQuantity(truck), 3);
    EXPECT_EQ(receiver->GetEquipmentQuantity(truck), 0);
}

TEST_F(ReorganiseTest, StaticUnitsAndLoneMenGiveNoOne) {
    ScenRealForce* receiver = AddUnder(nullptr, 0);
    struct Case {
        int32_t men;
        int32_t combatClass;
        int32_t given;
    };
    for (const Case& c : {Case{30, kCombatStatic, 0}, Case{1, kCombatLine, 0}, Case{30, kCombatLine, 29}}) {
        ScenRealForce* unit = AddUnder(nullptr, c.men, c.combatClass);
        // Each case starts with 50 men wanted, while the receiver is shared and adds up what the
        // cases give: 0 + 0 + 29.
        TransferPersEquipAndSuppliesFunction gather(receiver, CKepFloat(1), 50);
        EXPECT_FALSE(gather(nullptr, unit, 1));
        // A unit of 30 keeps its last man and gives 29, which leaves 50 - 29 = 21 wanted; a lone
        // man is himself the last and gives none.
        EXPECT_EQ(gather.GetWanted(), 50 - c.given) << c.men << " " << c.combatClass;
    }
    EXPECT_EQ(receiver->GetCount(), 29);
}

// Inside a reorganisation a surrender always leaves the last man, so it cannot start another one; a
// lone man does not surrender at all. Outside one, the whole force surrenders.
TEST_F(ReorganiseTest, ASurrenderDuringAReorganisationLeavesTheLastMan) {
    for (const int32_t men : {10, 1}) {
        ScenRealForce* destroyed = AddUnder(nullptr, 0);
        ScenRealForce* other = AddForce(AddTemplate(10), men);
        SurrenderWhileReorganising cleanUp(*destroyed, *other);
        destroyed->Reorganise();
        // Of ten men nine surrender and one stays; the lone man stays too, so both rounds expect
        // 1.
        EXPECT_EQ(cleanUp.menLeft, 1) << men;
        EXPECT_EQ(other->GetMapStatus(), kMapStatusOnMap) << men;
    }
    // No reorganisation runs any more, so the same call now takes all ten men.
    ScenRealForce* other = AddForce(AddTemplate(10), 10);
    EXPECT_EQ(other->CheckSurrender(CKepFloat(1)), ScenRealForce::kSurrenderedWhole);
    EXPECT_EQ(other->GetCount(), 0);
}
