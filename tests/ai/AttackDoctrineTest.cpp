#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskAttack.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/RandomDraws.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace {

constexpr int32_t kFormingUp = 2;
constexpr int32_t kAssaulting = 3;
constexpr int32_t kReorganising = 4;
constexpr int32_t kConsolidating = 5;
constexpr int32_t kSubUnitAttack = 8;
const KSPoint<int32_t> kObjective{1000, 1000};

KSDateTime At(int32_t minute) {
    return StaffFixture::AtMinute(minute);
}

// The clock time of a date-time, "hh:mm".
std::string ClockOf(const KSDateTime& time) {
    std::string text;
    time.Format(text);
    return text.substr(text.size() - 5);
}

// One sub-unit's share of a delegated attack: the Attack handed to it in its superior's plan, the
// plan it carries that out with, and its current task there.
struct SubUnitAttack {
    ScenTask* order = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* current = nullptr;
};

// The Axis companies attack the objective under plans of their own; the headquarters, when its
// attack is delegated, hands them their attacks. Minute 0 is 10:00.
class AttackDoctrineTest : public StaffTest {
protected:
    explicit AttackDoctrineTest(StaffFixture::Ground ground = StaffFixture::Ground::Bare)
        : StaffTest(ground) {
        SetNow(0);
        company = axis.companies[0];
        company->SetCommander(commander);
        commander->SetRating3(CKepFloat(1));
        commander->SetRating5(CKepFloat(1));
        Intel().SetSize(20, 20);
    }

    KSDateTime Minute(int32_t minute) const { return At(base + minute); }
    void SetNow(int32_t minute) { fixture.SetNow(base + minute); }

    // An attack plan of the force's own on the objective, H-hour at the given minute.
    ScenMissionPlan* AttackPlan(ScenRealForce* force, int32_t hHour, int32_t end) {
        ScenMissionPlan* plan = fixture.AddOwnPlan(force, kTaskAttack, kObjective, base - 60, base + end,
                                                   ScenMissionPlan::kCurrent);
        plan->GetMissionTask()->SetHHourMinutes(Minute(hHour));
        plan->GetObjectiveTask()->SetHHourMinutes(Minute(hHour));
        return plan;
    }

    // A step of the plan for the force at the place, Future.
    ScenTask* Step(ScenMissionPlan* plan, ScenRealForce* force, int32_t type, int32_t planTaskType,
                   int32_t start, int32_t end, const KSPoint<int32_t>& at) {
        ScenTask* task = StaffFixture::AddPlanTask(plan, force, type, at, base + start, base + end);
        task->SetPlanTaskType(planTaskType);
        return task;
    }

    // The step becomes its force's current task.
    static ScenTask* MakeCurrent(ScenTask* task) {
        task->SetStatus(kTaskCurrent);
        task->GetSubjectForce()->SetCurrentTask(task);
        return task;
    }

    // The force forms up where it stands, reorganised long since.
    ScenTask* FormedUp(ScenMissionPlan* plan, ScenRealForce* force) {
        return MakeCurrent(Step(plan, force, kTaskReorg, kFormingUp, -500, 30, force->GetLocation()));
    }

    // The sub-unit's Attack in the superior's plan, its own plan for it timed to the same H-hour,
    // and its current step there.
    SubUnitAttack HandDown(ScenMissionPlan* superiorPlan, ScenRealForce* subUnit, int32_t step) {
        SubUnitAttack attack;
        attack.order = Step(superiorPlan, subUnit, kTaskAttack, kSubUnitAttack, -60, 240, kObjective);
        const ScenTask* mission = superiorPlan->GetMissionTask();
        attack.plan = AttackPlan(subUnit, (mission->GetObjectiveTime() - Minute(0)).GetMinutes(),
                                 (mission->GetEndTime() - Minute(0)).GetMinutes());
        attack.plan->SetBossTask(attack.order);
        const int32_t type = step == kAssaulting ? kTaskAssault : kTaskReorg;
        attack.current =
            MakeCurrent(Step(attack.plan, subUnit, type, step, -60, 240, subUnit->GetLocation()));
        return attack;
    }

    ScenSideIntel& Intel() { return *company->GetSideIntel(); }
    void SetCell(int32_t layer, const GridLoc& cell, int32_t value) {
        Intel().GetLayer(layer)[cell.GetY() * Intel().GetWidth() + cell.GetX()] =
            static_cast<uint16_t>(value);
    }

    // The fixture's scenario starts at 16:00; the attack is fought the next morning.
    static constexpr int32_t base = 18 * 60;
    ScenRealForce* company = nullptr;
    ScenCommander* commander = fixture.Add<ScenCommander>();
    RandomDraws draws;
};
} // namespace

// A company formed up half an hour early starts a minute from now: its H-hour of 10:30 becomes
// 10:01, its end of 14:00 becomes 13:31 and the plan's later steps come 29 minutes earlier. With
// the objective an Attack itself, nothing moves.
TEST_F(AttackDoctrineTest, AFormedUpAttackStartsAMinuteFromNow) {
    for (const int32_t objectiveType : {kTaskDefend, kTaskAttack}) {
        ScenMissionPlan* plan = AttackPlan(company, 30, 240);
        plan->GetObjectiveTask()->SetTaskType(objectiveType);
        ScenTask* formingUp = FormedUp(plan, company);
        ScenTask* assault = Step(plan, company, kTaskAssault, kAssaulting, 30, 120, kObjective);
        ScenTask* mission = plan->GetMissionTask();
        ASSERT_TRUE(TaskAttack::Instance().IsUnitReadyToAttack(*formingUp));
        draws.ResetCount();
        const int32_t verdict = TaskAttack::Instance().ReassessAttack(*formingUp);
        EXPECT_EQ(draws.GetCount(), 0);
        if (objectiveType == kTaskAttack) {
            EXPECT_EQ(verdict, kReassessContinue);
            EXPECT_EQ(ClockOf(mission->GetObjectiveTime()), "10:30");
            continue;
        }
        EXPECT_EQ(verdict, kReassessRetime);
        EXPECT_EQ(ClockOf(mission->GetObjectiveTime()), "10:01");
        EXPECT_EQ(ClockOf(mission->GetEndTime()), "13:31");
        EXPECT_EQ(mission->GetChangeState(), ScenTask::kChangeOrder);
        EXPECT_EQ(mission->GetChangeTime(), Minute(0));
        EXPECT_EQ(assault->GetStartTime(), Minute(1));
        EXPECT_EQ(assault->GetEndTime(), Minute(91));
    }
}

// An early start never ends the mission before now, and a force that bunkers down or withdraws
// is not reassessed at all.
TEST_F(AttackDoctrineTest, AnEarlyStartEndsNoSoonerThanNowAndReactingForcesAreLeftAlone) {
    ScenMissionPlan* plan = AttackPlan(company, 30, 20);
    plan->GetObjectiveTask()->SetTaskType(kTaskDefend);
    ScenTask* mission = plan->GetMissionTask();
    mission->SetEndMinutes(Minute(20));
    ScenTask* formingUp = FormedUp(plan, company);
    for (const int32_t reaction : {kReactionBunkeringDown, kReactionWithdrawing}) {
        company->SetReactionStatus(reaction);
        EXPECT_EQ(TaskAttack::Instance().ReassessAttack(*formingUp), kReassessContinue) << reaction;
    }
    company->SetReactionStatus(kReactionNone);
    EXPECT_EQ(TaskAttack::Instance().ReassessAttack(*formingUp), kReassessRetime);
    EXPECT_EQ(mission->GetEndTime(), Minute(0));
}

// A lone force has taken its objective on the place with no enemy known there; a delegated attack
// once one sub-unit Attack has, while no enemy is known there, and never through Probes alone.
TEST_F(AttackDoctrineTest, TheObjectiveIsReachedOnAClearPlaceOnceASubUnitAttackStandsOnIt) {
    ScenMissionPlan* plan = AttackPlan(company, 30, 240);
    ScenTask* mission = plan->GetMissionTask();
    mission->SetLocation(company->GetLocation());
    EXPECT_TRUE(TaskAttack::Instance().IsObjectiveReached(*mission));
    Intel().AddAt(ScenSideIntel::kEnemyTotal, GridLoc(company->GetLocation()), 1);
    EXPECT_FALSE(TaskAttack::Instance().IsObjectiveReached(*mission)) << "enemy on the place";

    ScenMissionPlan* delegated = AttackPlan(axis.hq, 30, 240);
    const SubUnitAttack first = HandDown(delegated, axis.companies[1], kAssaulting);
    const SubUnitAttack second = HandDown(delegated, axis.companies[2], kAssaulting);
    ScenTask* whole = delegated->GetMissionTask();
    EXPECT_FALSE(TaskAttack::Instance().IsObjectiveReached(*whole)) << "neither there";
    axis.companies[1]->SetLocation(kObjective);
    EXPECT_TRUE(TaskAttack::Instance().IsObjectiveReached(*whole)) << "one there";
    axis.companies[2]->SetLocation(kObjective);
    EXPECT_TRUE(TaskAttack::Instance().IsObjectiveReached(*whole)) << "both there";
    first.order->SetTaskType(kTaskProbe);
    second.order->SetTaskType(kTaskProbe);
    EXPECT_FALSE(TaskAttack::Instance().IsObjectiveReached(*whole)) << "probes alone";
    second.order->SetTaskType(kTaskAttack);
    axis.companies[2]->SetLocation(company->GetLocation());
    EXPECT_FALSE(TaskAttack::Instance().IsObjectiveReached(*whole)) << "the one there probes";
    axis.companies[2]->SetLocation(kObjective);
    Intel().AddAt(ScenSideIntel::kEnemyTotal, GridLoc(kObjective), 1);
    EXPECT_FALSE(TaskAttack::Instance().IsObjectiveReached(*whole)) << "an enemy there";
}

// A headquarters' own attack, through once its companies stand on the objective, is over for it
// while it has another mission: the order ends now and the plan goes, so that the staff shares the
// companies among the missions left. With no other mission the headquarters holds what it took.
TEST_F(AttackDoctrineTest, AnOwnAttackThroughEndsWhenTheHeadquartersHasAnotherMission) {
    ScenMissionPlan* delegated = AttackPlan(axis.hq, 30, 240);
    HandDown(delegated, axis.companies[1], kAssaulting);
    HandDown(delegated, axis.companies[2], kAssaulting);
    axis.companies[1]->SetLocation(kObjective);
    axis.companies[2]->SetLocation(kObjective);
    ScenTask* holding =
        MakeCurrent(Step(delegated, axis.hq, kTaskDefend, kConsolidating, -60, 240, axis.hq->GetLocation()));
    ASSERT_TRUE(TaskAttack::Instance().IsObjectiveReached(*delegated->GetMissionTask()));
    // The plan and its tasks are let go when the plan ends: held here to be looked at.
    const CPtr<ScenMissionPlan> held(delegated);
    const CPtr<ScenTask> objective(delegated->GetObjectiveTask());
    StaffOf(axis.hq).Update(*holding);
    EXPECT_EQ(delegated->GetStatus(), ScenMissionPlan::kCurrent) << "no other mission";
    EXPECT_EQ(objective->GetEndTime(), Minute(240));

    fixture.AddOwnPlan(axis.hq, kTaskDefend, {1500, 1500}, base - 60, base + 480, ScenMissionPlan::kCurrent);
    StaffOf(axis.hq).Update(*holding);
    EXPECT_FALSE(OpPlanOf(axis.hq).HasMissionPlan(delegated));
    EXPECT_EQ(objective->GetStatus(), kTaskCompleted);
    EXPECT_EQ(objective->GetEndTime(), Minute(0));
}

// The follow-through looks no further, and draws nothing, while the mission ends within four
// minutes, the reorganisation is due, no own force stands around the objective, or the enemy is
// known on it or next to it. A mission that ended ten minutes ago is looked at.
TEST_F(AttackDoctrineTest, TheFollowThroughWaitsForAClearObjectiveWithOwnForcesOnIt) {
    ScenMissionPlan* plan = AttackPlan(company, 30, 240);
    ScenTask* mission = plan->GetMissionTask();
    ScenTask* current = FormedUp(plan, company);
    ScenTask* reorganisation = Step(plan, company, kTaskReorg, kReorganising, 60, 240, kObjective);
    const GridLoc cell(kObjective);
    struct Case {
        const char* what;
        int32_t endMinute;
        int32_t reorganisationStart;
        int32_t own;
        GridLoc enemyCell;
        int32_t draws;
    };
    const GridLoc none(-1, -1);
    const Case cases[] = {
        {"ends in 3 minutes", 3, 60, 30, none, 0},
        {"ends now", 0, 60, 30, none, 0},
        {"ended 10 minutes ago", -10, 60, 30, none, 1},
        {"reorganisation in a minute", 240, 1, 30, none, 0},
        {"no own forces", 240, 60, 0, none, 0},
        {"enemy next to it", 240, 60, 30, GridLoc(cell.GetX() + 1, cell.GetY() - 1), 0},
        {"enemy on it", 240, 60, 30, cell, 0},
        {"clear", 240, 60, 30, none, 1},
    };
    for (const Case& c : cases) {
        mission->SetEndMinutes(Minute(c.endMinute));
        reorganisation->SetStartMinutes(Minute(c.reorganisationStart));
        SetCell(ScenSideIntel::kOwnTotal, cell, c.own);
        if (c.enemyCell.GetX() >= 0)
            SetCell(ScenSideIntel::kEnemyTotal, c.enemyCell, 5);
        company->SetCohesion(CKepFloat());
        current->GetForceGroupValues(true);
        draws.ResetCount();
        TaskAttack::Instance().CheckObjectiveTaken(*current);
        EXPECT_EQ(draws.GetCount(), c.draws) << c.what;
        if (c.enemyCell.GetX() >= 0)
            SetCell(ScenSideIntel::kEnemyTotal, c.enemyCell, 0);
    }
}

// The assault never exploits: its reorganisation, due in 20 minutes, comes to a minute from now
// where the company stands, and the mission ends 19 minutes earlier with its H-hour now. Without a
// reorganisation step, a force below the threshold reorganises in all-round defence where it
// stands, from a minute from now to the mission's end; looked at again, it is left to reorganise
// rather than given another reorganisation, and new orders, at every look.
TEST_F(AttackDoctrineTest, ATakenObjectiveIsReorganisedSoonerOrOnTheSpot) {
    ScenMissionPlan* plan = AttackPlan(company, 30, 240);
    ScenTask* mission = plan->GetMissionTask();
    ScenTask* assault = MakeCurrent(Step(plan, company, kTaskAssault, kAssaulting, -30, 20, kObjective));
    ScenTask* reorganisation = Step(plan, company, kTaskReorg, kReorganising, 20, 240, kObjective);
    SetCell(ScenSideIntel::kOwnTotal, GridLoc(kObjective), 30);
    draws.ResetCount();
    EXPECT_EQ(TaskAttack::Instance().CheckObjectiveTaken(*assault), kReassessRetime);
    EXPECT_EQ(draws.GetCount(), 1);
    EXPECT_EQ(reorganisation->GetStartTime(), Minute(1));
    EXPECT_EQ(reorganisation->GetLocation(), company->GetLocation());
    EXPECT_EQ(mission->GetEndTime(), Minute(221));
    EXPECT_EQ(mission->GetObjectiveTime(), Minute(0));
    EXPECT_EQ(mission->GetChangeState(), ScenTask::kChangeOrder);

    ScenRealForce* other = axis.companies[1];
    ScenMissionPlan* alone = AttackPlan(other, 30, 240);
    ScenTask* formingUp = FormedUp(alone, other);
    other->SetCohesion(CKepFloat());
    EXPECT_EQ(TaskAttack::Instance().CheckObjectiveTaken(*formingUp), kReassessOrdersChanged);
    ScenTask* made = alone->GetPlanTasks().back().Get();
    ASSERT_NE(made, formingUp);
    EXPECT_EQ(made->GetTaskType(), kTaskReorg);
    EXPECT_EQ(made->GetFormationType(), kFormationAllRoundDefense);
    EXPECT_EQ(made->GetLocation(), other->GetLocation());
    EXPECT_EQ(made->GetStartTime(), Minute(1));
    EXPECT_EQ(made->GetEndTime(), Minute(240));
    EXPECT_EQ(made->GetSubjectForce(), other);

    MakeCurrent(made);
    const size_t planned = alone->GetPlanTasks().size();
    EXPECT_EQ(TaskAttack::Instance().CheckObjectiveTaken(*made), kReassessContinue);
    EXPECT_EQ(alone->GetPlanTasks().size(), planned);
}

// A company on a mission of any kind, reorganised in place once its objective was taken, is left
// to it when looked at again: no second reorganisation, and no new orders, at every look.
TEST_F(AttackDoctrineTest, AReorganisationInPlaceIsMadeOnceWhateverTheMission) {
    SetCell(ScenSideIntel::kOwnTotal, GridLoc(kObjective), 30);
    company->SetCohesion(CKepFloat());
    for (const int32_t type : {kTaskAttack, kTaskSecure}) {
        ScenMissionPlan* plan =
            fixture.AddOwnPlan(company, type, kObjective, base - 60, base + 240, ScenMissionPlan::kCurrent);
        ScenTask* formingUp = FormedUp(plan, company);
        formingUp->GetForceGroupValues(true);
        plan->GetMissionTask()->GetForceGroupValues(true);
        ASSERT_EQ(TaskAttack::Instance().CheckObjectiveTaken(*formingUp), kReassessOrdersChanged) << type;
        ScenTask* made = plan->GetPlanTasks().back().Get();
        MakeCurrent(made);
        const size_t planned = plan->GetPlanTasks().size();
        EXPECT_EQ(TaskAttack::Instance().CheckObjectiveTaken(*made), kReassessContinue) << type;
        EXPECT_EQ(plan->GetPlanTasks().size(), planned) << type;
    }
}

// The lowest draw sets the threshold at 0.7 x 0.75 (2150 in 20.12): a cohesion of exactly that is
// not above it and the company reorganises; one more and it exploits by starting its plan afresh.
TEST_F(AttackDoctrineTest, AFitnessEqualToTheThresholdDoesNotExploit) {
    SetCell(ScenSideIntel::kOwnTotal, GridLoc(kObjective), 30);
    for (const auto& [cohesion, verdict] :
         {std::pair{2150, kReassessOrdersChanged}, std::pair{2151, kReassessReplan}}) {
        ScenMissionPlan* plan = AttackPlan(company, 30, 240);
        ScenTask* formingUp = FormedUp(plan, company);
        company->SetCohesion(FixedRaw(cohesion));
        formingUp->GetForceGroupValues(true);
        plan->GetMissionTask()->GetForceGroupValues(true);
        RandomDraws::SetNextDraw(0);
        EXPECT_EQ(TaskAttack::Instance().CheckObjectiveTaken(*formingUp), verdict) << cohesion;
    }
}

// The headquarters hands its attack to the three companies; the H-hour comes forward to when the
// last of them will be ready, but never while it is 9 minutes away or less, never past the timing
// of a superior's attack, not while a company approaches, reacts or has no current plan, and not
// while the headquarters' own assault, timed to the H-hour, is still to come.
// On open ground, where an attack started afresh finds the routes of its moves.
class HHourTest : public AttackDoctrineTest {
protected:
    // The headquarters' plan commands the three companies it hands attacks to.
    HHourTest() : AttackDoctrineTest(StaffFixture::Ground::Open) {
        for (int32_t index = 0; index < 3; ++index) {
            attacks[index] = HandDown(plan, axis.companies[index], kAssaulting);
            plan->GetCoreForceGroup()->RemoveDetachment(axis.companies[index]);
        }
    }

    // Every plan of the attack timed to the minute again.
    void TimeAt(int32_t hHour) {
        plan->GetMissionTask()->SetHHourMinutes(Minute(hHour));
        for (const SubUnitAttack& attack : attacks)
            attack.plan->GetMissionTask()->SetHHourMinutes(Minute(hHour));
    }

    int32_t Advance() {
        TimeAt(30);
        return TaskAttack::Instance().AdvanceHHour(*own);
    }

    KSDateTime HHour() const { return plan->GetMissionTask()->GetObjectiveTime(); }

    // The minutes the company's forming up takes, as the reorganisation plan estimates them.
    KSDuration FormingUpOf(const ScenTask& task) const {
        return PlanDoctrine::ForTaskType(kTaskReorg)
            ->GetPhaseDurationA(task, task.GetMissionPlan(), false, task.GetRouteType(), nullptr, nullptr);
    }

    ScenMissionPlan* plan = AttackPlan(axis.hq, 30, 240);
    ScenTask* own = MakeCurrent(Step(plan, axis.hq, kTaskReorg, kFormingUp, -60, 30, axis.hq->GetLocation()));
    SubUnitAttack attacks[3];
};

TEST_F(HHourTest, TheHHourComesForwardToWhenTheLastCompanyIsReady) {
    EXPECT_EQ(Advance(), kReassessRetime) << "assaulting companies are ready now";
    EXPECT_EQ(HHour(), Minute(0));
    EXPECT_EQ(plan->GetMissionTask()->GetChangeState(), ScenTask::kChangeOrder);

    for (const auto& [ahead, verdict] : {std::pair{9, kReassessContinue}, std::pair{10, kReassessRetime}}) {
        TimeAt(ahead);
        EXPECT_EQ(TaskAttack::Instance().AdvanceHHour(*own), verdict) << ahead;
    }

    ScenTask* formingUp = attacks[1].current;
    formingUp->SetPlanTaskType(kFormingUp);
    const KSDuration takes = FormingUpOf(*formingUp);
    formingUp->SetStartMinutes(Minute(31) - takes);
    EXPECT_EQ(Advance(), kReassessContinue) << "ready at the H-hour itself";
    formingUp->SetStartMinutes(Minute(30) - takes);
    EXPECT_EQ(Advance(), kReassessRetime);
    EXPECT_EQ(HHour(), Minute(29));
}

TEST_F(HHourTest, TheHHourStaysWhileACompanyCannotBeReady) {
    struct Case {
        const char* what;
        std::function<void()> shape;
        std::function<void()> undo;
    };
    ScenRealForce* middle = axis.companies[1];
    ScenTask* ownAssault = nullptr;
    const Case cases[] = {
        {"approaching", [&] { attacks[1].current->SetPlanTaskType(1); },
         [&] { attacks[1].current->SetPlanTaskType(kAssaulting); }},
        {"resting", [&] { middle->SetReactionStatus(kReactionResting); },
         [&] { middle->SetReactionStatus(kReactionNone); }},
        {"plan not current", [&] { attacks[1].plan->SetStatus(ScenMissionPlan::kFuture); },
         [&] { attacks[1].plan->SetStatus(ScenMissionPlan::kCurrent); }},
        {"own assault to come",
         [&] { ownAssault = Step(plan, axis.hq, kTaskAssault, kAssaulting, 30, 240, kObjective); },
         [&] { ownAssault->SetStatus(kTaskCompleted); }},
    };
    for (const Case& c : cases) {
        c.shape();
        draws.ResetCount();
        EXPECT_EQ(Advance(), kReassessContinue) << c.what;
        EXPECT_EQ(HHour(), Minute(30)) << c.what;
        c.undo();
    }
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(Advance(), kReassessRetime);
    ScenTask* boss = fixture.AddSideTask(fixture.Axis(), kTaskAttack, axis.hq, kObjective);
    boss->SetHHourMinutes(Minute(30));
    plan->SetBossTask(boss);
    EXPECT_EQ(Advance(), kReassessContinue) << "the superior's timed attack";
}

// A force that bunkers down is still ready, one that reacts while retreating is not; a company
// stands in place 99 m from its forming-up place, not 100 m; a fresh forming up is not finished.
TEST_F(AttackDoctrineTest, AFormedUpForceIsReorganisedAndInPlace) {
    ScenMissionPlan* plan = AttackPlan(company, 30, 240);
    ScenTask* formingUp = FormedUp(plan, company);
    struct Case {
        int32_t reaction;
        int32_t rout;
        bool ready;
    };
    for (const Case& c :
         {Case{kReactionBunkeringDown, kRoutNormal, true}, Case{kReactionNone, kRoutRetreating, true},
          Case{kReactionBunkeringDown, kRoutRetreating, false}}) {
        company->SetReactionStatus(c.reaction);
        company->SetRoutStatus(c.rout);
        EXPECT_EQ(TaskAttack::Instance().IsReadyToAttack(*formingUp), c.ready) << c.reaction << " " << c.rout;
    }
    company->SetReactionStatus(kReactionNone);
    company->SetRoutStatus(kRoutNormal);
    const KSPoint<int32_t> place = company->GetLocation();
    for (const auto& [east, ready] : {std::pair{99, true}, std::pair{100, false}}) {
        formingUp->SetLocation({place.GetX() + east, place.GetY()});
        EXPECT_EQ(TaskAttack::Instance().IsUnitReadyToAttack(*formingUp), ready) << east;
    }
    formingUp->SetLocation(place);
    formingUp->SetStartMinutes(Minute(0));
    EXPECT_FALSE(TaskAttack::Instance().IsUnitReadyToAttack(*formingUp)) << "still reorganising";
    formingUp->SetPlanTaskType(kConsolidating);
    EXPECT_FALSE(TaskAttack::Instance().IsUnitReadyToAttack(*formingUp)) << "not forming up";
}

// One of three sub-unit attacks failed (its company rests) under a commander of full
// determination: the chance of starting afresh is 1/3 / 2 x 0.67, 456 in 20.12 (about 0.11), for
// one draw; none failed, nothing is drawn.
TEST_F(HHourTest, FailingSubUnitAttacksMayStartThePlanAfresh) {
    axis.hq->SetCommander(commander);
    draws.ResetCount();
    EXPECT_EQ(TaskAttack::Instance().CheckSubAttacksFailing(*own), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    axis.companies[1]->SetReactionStatus(kReactionResting);
    for (const auto& [draw, verdict] : {std::pair{457, kReassessContinue}, std::pair{456, kReassessReplan}}) {
        RandomDraws::SetNextDraw(draw);
        draws.ResetCount();
        EXPECT_EQ(TaskAttack::Instance().CheckSubAttacksFailing(*own), verdict) << draw;
        if (verdict == kReassessContinue) {
            EXPECT_EQ(draws.GetCount(), 1) << "the restart draws on its own";
        }
    }
}

// The restart above plans the attack afresh, so every attack failing is set up on its own.
TEST_F(HHourTest, WhenEverySubUnitAttackFailedTheRestartIsCertain) {
    axis.hq->SetCommander(commander);
    axis.companies[1]->SetReactionStatus(kReactionResting);
    attacks[0].order->SetTaskType(kTaskDefend);
    axis.companies[2]->SetRoutStatus(kRoutRetreating);
    RandomDraws::SetNextDraw(4095);
    EXPECT_EQ(TaskAttack::Instance().CheckSubAttacksFailing(*own), kReassessReplan) << "all failed";
}

// A restart would give the same plan again for two kinds of task, so neither counts as a failed
// attack: the headquarters' own stand, which a last-minute attack gives the step of its sub-units'
// attacks, and the attack, long since turned into a defence, of a company that has left the plan's
// group, which no restart tasks anew. Either kept the plan starting afresh at every reassessment.
TEST_F(HHourTest, OnlyTheAttacksOfSubUnitsThePlanCommandsCanFail) {
    axis.hq->SetCommander(commander);
    const struct {
        const char* what;
        std::function<void()> shape;
    } cases[] = {
        {"the headquarters' own stand",
         [&] { Step(plan, axis.hq, kTaskDefend, kSubUnitAttack, 1, 240, axis.hq->GetLocation()); }},
        {"a company gone from the plan's group",
         [&] {
             attacks[1].order->SetTaskType(kTaskDefend);
             plan->GetCoreForceGroup()->AddDetachment(axis.companies[1]);
         }},
    };
    for (const auto& [what, shape] : cases) {
        shape();
        draws.ResetCount();
        EXPECT_EQ(TaskAttack::Instance().CheckSubAttacksFailing(*own), kReassessContinue) << what;
        EXPECT_EQ(draws.GetCount(), 0) << what;
    }
}

// The objective is held by a force standing on it, whatever its mission; away from it, by a
// defending headquarters when more than half of its sub-unit attacks hold theirs. A defending
// company with no sub-unit attacks does not hold it from afar.
TEST_F(HHourTest, TheObjectiveIsHeldOnItOrByMostSubUnitAttacks) {
    own->SetTaskType(kTaskDefend);
    EXPECT_FALSE(IsAttackObjectiveHeld(plan)) << "none of three";
    axis.companies[1]->SetLocation(kObjective);
    EXPECT_FALSE(IsAttackObjectiveHeld(plan)) << "one of three";
    axis.companies[2]->SetLocation(kObjective);
    EXPECT_TRUE(IsAttackObjectiveHeld(plan)) << "two of three";
    own->SetTaskType(kTaskReorg);
    EXPECT_FALSE(IsAttackObjectiveHeld(plan)) << "not defending";

    attacks[0].current->SetTaskType(kTaskDefend);
    EXPECT_FALSE(IsAttackObjectiveHeld(attacks[0].plan)) << "no sub-unit attacks";
    ScenMissionPlan* defence =
        fixture.AddOwnPlan(company, kTaskDefend, kObjective, 0, 300, ScenMissionPlan::kCurrent);
    company->SetLocation(kObjective);
    EXPECT_TRUE(IsAttackObjectiveHeld(defence)) << "on it, defending";
}

// The company at its loss limit under indirect fire, felt outmatched ten to one, of the lowest
// standing, under a commander of full determination and judgement: it presses on with a chance of
// 0.505 x 0.75 x 1.2 x 0.25 (465 in 20.12). Its task tolerates no losses, so the casualty ratio is
// taken as 1.0 rather than divided by nothing, and without a formation no guard term applies.
class UnderFireTest : public AttackDoctrineTest {
protected:
    UnderFireTest() {
        mission->SetStartStrength(0);
        company->SetTimeStamp(ScenRealForce::kLastBombard, Minute(0));
    }

    // The situation of this minute, as the test shapes it.
    void ShapeSituation() {
        ScenForceSituation& situation = mission->GetSituation(false);
        situation.Reset();
        situation.forceRatioA = FixedRaw(410);
        situation.forceRating = CKepFloat();
    }

    int32_t Check() {
        ShapeSituation();
        draws.ResetCount();
        return TaskAttack::Instance().CheckUnderFire(*task);
    }

    // The verdict with the press-on draw given, after a judgement draw either way, and the draw
    // for holding on within the test given.
    int32_t CheckWithDraws(int32_t pressOn, const std::function<bool(int32_t)>& holdOn) {
        ShapeSituation();
        EXPECT_TRUE(draws.SetFirstStateWhoseDraws(
            3, [&](const std::vector<int32_t>& next) { return next[1] == pressOn && holdOn(next[2]); }));
        draws.ResetCount();
        return TaskAttack::Instance().CheckUnderFire(*task);
    }

    ScenMissionPlan* plan = AttackPlan(company, 30, 240);
    ScenTask* mission = plan->GetMissionTask();
    ScenTask* task = FormedUp(plan, company);
};

TEST_F(UnderFireTest, AnAttackAtItsLossLimitUnderIndirectFireMayBreakOff) {
    const auto any = [](int32_t) { return true; };
    EXPECT_EQ(CheckWithDraws(465, any), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 2) << "presses on";
    // Not pressing on, it gives up its mission and defends when the third draw is within the same
    // chance, the guards having taken nothing off it.
    EXPECT_EQ(CheckWithDraws(466, [](int32_t draw) { return draw <= 465; }), kReassessReplan);
    const auto& plans = OpPlanOf(company).GetMissionPlans();
    EXPECT_TRUE(std::any_of(plans.begin(), plans.end(), [](const CKepIDPtr<ScenMissionPlan>& entry) {
        const ScenTask* objective = entry.Get() ? entry.Get()->GetObjectiveTask() : nullptr;
        return objective && objective->GetTaskType() == kTaskDefend;
    })) << "a Defend mission in its place";
}

// Above that chance it withdraws from contact instead; where its side knows of no enemy the
// withdrawal starts no Withdraw task, and the attack goes on.
TEST_F(UnderFireTest, ABreakOffAboveTheChanceWithdrawsFromContact) {
    EXPECT_EQ(CheckWithDraws(466, [](int32_t draw) { return draw > 465; }), kReassessContinue);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_NE(company->GetReactionStatus(), kReactionWithdrawing);
}

// Nothing is drawn at the reorganisation after the assault, below the loss limit, without
// indirect fire lately, or when the force feels no weaker than when its mission started.
TEST_F(UnderFireTest, TheBreakOffNeedsLossesFireAndAWorseningRatio) {
    struct Case {
        const char* what;
        std::function<void()> shape;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"reorganising", [&] { task->SetPlanTaskType(kReorganising); },
         [&] { task->SetPlanTaskType(kFormingUp); }},
        {"below the limit",
         [&] {
             mission->SetStartStrength(100);
             mission->SetCasualtyLevel(FixedRaw(2048));
         },
         [&] { mission->SetStartStrength(0); }},
        {"no indirect fire", [&] { company->SetTimeStamp(ScenRealForce::kLastBombard, Minute(-2)); },
         [&] { company->SetTimeStamp(ScenRealForce::kLastBombard, Minute(0)); }},
        {"no weaker than at the start", [&] { plan->SetGroupValue(FixedRaw(400)); },
         [&] { plan->SetGroupValue(CKepFloat(1)); }},
    };
    for (const Case& c : cases) {
        c.shape();
        EXPECT_EQ(Check(), kReassessContinue) << c.what;
        EXPECT_EQ(draws.GetCount(), 0) << c.what;
        c.undo();
    }
}

// The headquarters' plan hands an attack to the company whose plan hands one back to the
// headquarters: every question down the chain of command meets the first plan again and stops
// with a cycle's answer.
TEST_F(AttackDoctrineTest, AttackPlansThatFormACycleAnswerNotReachedReadyOrHeld) {
    ScenRealForce* hq = axis.hq;
    ScenMissionPlan* top = AttackPlan(hq, 30, 240);
    ScenTask* down = Step(top, company, kTaskAttack, kSubUnitAttack, -60, 240, kObjective);
    ScenMissionPlan* below = AttackPlan(company, 30, 240);
    below->SetBossTask(down);
    ScenTask* back = Step(below, hq, kTaskAttack, kSubUnitAttack, -60, 240, kObjective);
    top->SetBossTask(back);
    ScenTask* hqTask = MakeCurrent(Step(top, hq, kTaskDefend, kConsolidating, -60, 240, hq->GetLocation()));
    MakeCurrent(Step(below, company, kTaskDefend, kConsolidating, -60, 240, company->GetLocation()));

    EXPECT_FALSE(TaskAttack::Instance().IsObjectiveReached(*top->GetMissionTask()));
    KSDateTime ready = Minute(0);
    TaskAttack::Instance().ComputeReadyTime(*top, Minute(30), ready);
    EXPECT_EQ(ready, KSDateTime::FromMinutes(0));
    EXPECT_FALSE(TaskAttack::Instance().IsReadyToAttack(*hqTask));
    EXPECT_FALSE(IsAttackObjectiveHeld(top));
    EXPECT_EQ(TaskAttack::Instance().AdvanceHHour(*hqTask), kReassessContinue);
}

// A chain of command deeper than a hundred plans is not walked to its end: the objective held at
// the bottom of a chain of 101 plans holds at the top, that of a chain of 102 does not.
TEST_F(AttackDoctrineTest, AChainOfMoreThanAHundredPlansIsNotWalkedToItsEnd) {
    std::vector<ScenMissionPlan*> plans;
    ScenRealForce* force = axis.hq;
    plans.push_back(AttackPlan(force, 30, 240));
    MakeCurrent(Step(plans.back(), force, kTaskDefend, kConsolidating, -60, 240, force->GetLocation()));
    for (int32_t level = 1; level < 102; ++level) {
        ScenRealForce* below = fixture.AddStaffForce(fixture.Axis(), {400, 1500});
        ScenTask* order = Step(plans.back(), below, kTaskAttack, kSubUnitAttack, -60, 240, kObjective);
        plans.push_back(AttackPlan(below, 30, 240));
        plans.back()->SetBossTask(order);
        MakeCurrent(Step(plans.back(), below, kTaskDefend, kConsolidating, -60, 240, below->GetLocation()));
        force = below;
    }
    force->SetLocation(kObjective);
    EXPECT_TRUE(IsAttackObjectiveHeld(plans[1]));
    EXPECT_FALSE(IsAttackObjectiveHeld(plans[0]));
}

// Near its objective the company feels a quarter stronger, 1.25 at even odds, and presses on
// without a draw; with one of its two guards falling back it feels half that and the break-off
// is drawn for. A formation of fillers alone has no guard share to take off.
TEST_F(UnderFireTest, FailingGuardsWeakenTheFeltRatio) {
    auto* formation = fixture.Add<ScenForceFormation>();
    task->SetFormation(formation);
    const auto addGroup = [&](int32_t role, ScenRealForce* head) {
        auto* group = fixture.Add<ScenFormationSubGroup>();
        group->SetRole(role);
        group->SetForceAlone(head);
        formation->AddSubGroup(group);
    };
    addGroup(kRoleLineFiller, axis.companies[2]);
    const auto checkAtEvenOdds = [&] {
        ScenForceSituation& situation = mission->GetSituation(false);
        situation.Reset();
        situation.forceRatioA = CKepFloat(1);
        EXPECT_TRUE(draws.SetFirstStateWhoseDraws(
            2, [](const std::vector<int32_t>& next) { return next[1] > 2048; }));
        draws.ResetCount();
        TaskAttack::Instance().CheckUnderFire(*task);
        return draws.GetCount();
    };
    EXPECT_EQ(checkAtEvenOdds(), 0) << "fillers only";
    addGroup(kRoleAdvanceGuard, axis.companies[1]);
    addGroup(kRoleInSituGuard, axis.companies[2]);
    EXPECT_EQ(checkAtEvenOdds(), 0) << "guards in good order";
    axis.companies[1]->SetRoutStatus(kRoutRetreating);
    EXPECT_EQ(checkAtEvenOdds(), 3) << "one of two guards falling back";
}

// A headquarters that reports to a player still has its H-hour brought forward to its companies,
// but no early start of its own once they are formed up. The failing sub-attacks are weighed before
// the H-hour moves: a restart leaves it.
TEST_F(HHourTest, TheReassessmentWeighsFailuresBeforeTheHHour) {
    axis.hq->SetCommander(commander);
    axis.hq->SetReportsToPlayer(true);
    TimeAt(30);
    EXPECT_EQ(TaskAttack::Instance().ReassessAttack(*own), kReassessRetime);
    EXPECT_EQ(HHour(), Minute(0));
    // Every company formed up, and the H-hour too close to bring forward to them.
    plan->GetObjectiveTask()->SetTaskType(kTaskDefend);
    for (const SubUnitAttack& attack : attacks) {
        attack.current->SetPlanTaskType(kFormingUp);
        attack.current->SetStartMinutes(Minute(-500));
    }
    TimeAt(9);
    EXPECT_EQ(TaskAttack::Instance().ReassessAttack(*own), kReassessContinue) << "no early start";
    axis.hq->SetReportsToPlayer(false);
    EXPECT_EQ(TaskAttack::Instance().ReassessAttack(*own), kReassessRetime);
    EXPECT_EQ(HHour(), Minute(1));

    TimeAt(30);
    axis.companies[1]->SetReactionStatus(kReactionResting);
    RandomDraws::SetNextDraw(0);
    EXPECT_EQ(TaskAttack::Instance().ReassessAttack(*own), kReassessReplan);
    EXPECT_EQ(HHour(), Minute(30));
}
