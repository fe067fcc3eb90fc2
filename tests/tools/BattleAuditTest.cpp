#include "tools/run_scenario/BattleAudit.h"
#include "ai/tasks/AttackPlanSteps.h"
#include "scenario/events/ScenRoutRecoveryEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
// The 2 km square of the staff fixture, its Axis companies at x 400 and its Coalition at x 1600.
class BattleAuditTest : public ::testing::Test {
protected:
    // Looks at the battle at each of the minutes after the start, in order.
    void ObserveAt(std::initializer_list<int32_t> minutes) {
        for (const int32_t minute : minutes) {
            fixture.SetNow(minute);
            audit.Observe(fixture.GetRoot());
        }
    }

    std::string Figures() const {
        std::ostringstream out;
        audit.Print(out);
        return out.str();
    }

    StaffFixture fixture;
    BattleAudit audit;
    ScenRealForce* company = fixture.GetAxis().companies[0];
};

TEST_F(BattleAuditTest, AQuietBattlePasses) {
    ObserveAt({0, 1, 600});
    EXPECT_TRUE(audit.Passed()) << Figures();
    EXPECT_NE(Figures().find("audit passed\n"), std::string::npos);
}

// The longest recovery, 10 minutes and 5 for each per cent of losses up to 50, is 260 minutes:
// a force still recovering a minute later fails the audit; one that left the map does not.
TEST_F(BattleAuditTest, ARecoveryLongerThanAnyThePartsAllowFails) {
    company->SetRoutStatus(kRoutRoutRecovery);
    fixture.GetCoalition().companies[0]->SetRoutStatus(kRoutRetreatRecovery);
    fixture.GetCoalition().companies[0]->SetMapStatus(kMapStatusDestroyed);
    ObserveAt({0, 260});
    EXPECT_TRUE(audit.Passed()) << Figures();
    ObserveAt({261});
    EXPECT_FALSE(audit.Passed());
    EXPECT_NE(Figures().find("recoveries over 260 min: 1, first " + company->GetName()), std::string::npos)
        << Figures();
}

// A force routed anew between two looks recovers again, till a new recovery event: the spell
// starts afresh with that event, and a recovery whose event is gone goes on counting.
TEST_F(BattleAuditTest, ARecoveryCountsFromTheEventThatEndsIt) {
    const auto recoverUntilAnEvent = [this](ScenRoutRecoveryEvent* previous) {
        if (previous)
            previous->SetForce(nullptr);
        CKepPtr<ScenRoutRecoveryEvent> event = new ScenRoutRecoveryEvent;
        fixture.GetRoot().GetDatabase()->Add(event);
        event->SetForce(company);
        return event.Get();
    };
    company->SetRoutStatus(kRoutRoutRecovery);
    ScenRoutRecoveryEvent* first = recoverUntilAnEvent(nullptr);
    ObserveAt({0, 200});
    recoverUntilAnEvent(first);
    ObserveAt({201, 461});
    EXPECT_TRUE(audit.Passed()) << Figures();
    EXPECT_NE(Figures().find("audit longest recovery: 260 min\n"), std::string::npos) << Figures();
    ObserveAt({462});
    EXPECT_FALSE(audit.Passed());
}

// Six hours within 300 m of a map edge the force was not placed on fail; placed there, it may stay.
TEST_F(BattleAuditTest, AForceParkedOnAMapEdgeFails) {
    ScenRealForce* placed = fixture.GetCoalition().companies[1];
    placed->SetLocation({1900, 1000});
    ObserveAt({0});
    company->SetLocation({250, 500});
    ObserveAt({1, 361});
    EXPECT_TRUE(audit.Passed()) << Figures();
    ObserveAt({362});
    EXPECT_NE(Figures().find("placed on: 1, first " + company->GetName()), std::string::npos) << Figures();
}

// On a 12 km square, an Axis headquarters 5.4 km east of both its companies, towards the enemy it
// faced at the start, is ahead of them all: for an hour it passes, a minute longer it fails. With one
// company 5 km from it, with the enemy behind it, with both companies pushed on past it and past the
// enemy's centre, or with the headquarters lent to another or assaulting, it is not ahead: its task
// sends it forward. A company lent to another headquarters or falling back is not one it commands.
TEST(HeadquartersAheadTest, AHeadquartersFarAheadOfAllItsForcesFails) {
    enum class Twist { kNone, kNearerCompanyLent, kNearerCompanyFallingBack, kHeadquartersLent, kAssaulting };
    struct Case {
        const char* what;
        KSPoint<int32_t> nearerCompany;
        KSPoint<int32_t> enemy;
        // How far both companies have gone after the first look.
        KSSize<int32_t> advance;
        Twist twist;
        bool passes;
    };
    const Case cases[] = {
        {"ahead of both", {600, 6500}, {7000, 6000}, {}, Twist::kNone, false},
        {"a company 5 km away", {1000, 6000}, {7000, 6000}, {}, Twist::kNone, true},
        {"the enemy behind", {600, 6500}, {0, 6000}, {}, Twist::kNone, true},
        {"both companies past it and the enemy", {600, 6500}, {7000, 6000}, {10900, 0}, Twist::kNone, true},
        {"the company 5 km away lent", {1000, 6000}, {7000, 6000}, {}, Twist::kNearerCompanyLent, false},
        {"the company 5 km away falling back",
         {1000, 6000},
         {7000, 6000},
         {},
         Twist::kNearerCompanyFallingBack,
         false},
        {"ahead of both, lent to another", {600, 6500}, {7000, 6000}, {}, Twist::kHeadquartersLent, true},
        {"ahead of both, assaulting", {600, 6500}, {7000, 6000}, {}, Twist::kAssaulting, true},
    };
    for (const Case& c : cases) {
        SidesFixture sides;
        const ScopedGridMap map(sides.GetRoot(), {12000, 12000}, 300);
        ScenRealForce* division = sides.AddSideForce(sides.Axis(), {6000, 6400});
        ScenRealForce* hq = sides.AddSideForce(sides.Axis(), {6000, 6000});
        division->TransferSubUnit(hq, true);
        hq->SetSuperior(division);
        std::vector<ScenRealForce*> companies;
        for (const KSPoint<int32_t>& at : {KSPoint<int32_t>{600, 5000}, c.nearerCompany}) {
            companies.push_back(sides.AddSideForce(sides.Axis(), at));
            hq->TransferSubUnit(companies.back(), true);
            companies.back()->SetSuperior(hq);
        }
        ScenRealForce* other = sides.AddSideForce(sides.Axis(), {6000, 9000});
        if (c.twist == Twist::kNearerCompanyLent)
            companies.back()->SetSuperior(other);
        if (c.twist == Twist::kNearerCompanyFallingBack)
            companies.back()->SetRoutStatus(kRoutRetreating);
        if (c.twist == Twist::kHeadquartersLent)
            hq->SetSuperior(other);
        if (c.twist == Twist::kAssaulting) {
            ScenTask* assault = sides.AddTask(kTaskAssault, hq);
            assault->SetEndTime(KSDateTime::FromMinutes(sides.GetRoot().GetStartTime().GetMinutes() + 120));
            hq->SetCurrentTask(assault);
        }
        sides.AddSideForce(sides.Coalition(), c.enemy);
        BattleAudit audit;
        audit.Observe(sides.GetRoot());
        for (ScenRealForce* company : companies) {
            KSPoint<int32_t> place = company->GetLocation();
            place += c.advance;
            company->SetLocation(place);
        }
        sides.SetNow(60);
        audit.Observe(sides.GetRoot());
        EXPECT_TRUE(audit.Passed()) << c.what;
        sides.SetNow(61);
        audit.Observe(sides.GetRoot());
        EXPECT_EQ(audit.Passed(), c.passes) << c.what;
    }
}

// A company whose orders swing between a Hold and a Reorg on the same spot every four minutes has a
// change undone at each swing after the first: twelve in an hour pass, the thirteenth fails.
TEST_F(BattleAuditTest, OrdersUndoneAgainAndAgainFail) {
    ScenMissionPlan* plan = fixture.AddOwnPlan(company, kTaskHold, 600);
    int32_t minute = 0;
    const auto swing = [&] {
        const int32_t type = minute % 8 == 0 ? kTaskHold : kTaskReorg;
        company->SetCurrentTask(
            StaffFixture::AddPlanTask(plan, company, type, company->GetLocation(), minute, minute + 10));
        ObserveAt({minute});
        minute += 4;
    };
    while (minute <= 52)
        swing();
    EXPECT_TRUE(audit.Passed()) << Figures();
    EXPECT_NE(Figures().find("for one force in an hour: 12\n"), std::string::npos) << Figures();
    swing();
    EXPECT_NE(Figures().find("over 12 task changes undone in an hour: 1, first " + company->GetName()),
              std::string::npos)
        << Figures();
}

// A current task without an end, a plan task outlasting its objective, and a forming-up point
// farther from the objective than its force stood each fail.
TEST_F(BattleAuditTest, UnsetEndsPlansOutOfOrderAndFormingUpBehindFail) {
    ScenMissionPlan* plan =
        fixture.AddOwnPlan(company, kTaskAttack, {400, 1900}, 0, 100, ScenMissionPlan::kCurrent);
    ScenTask* formUp = StaffFixture::AddPlanTask(plan, company, kTaskReorg, {400, 100}, 1, 50);
    formUp->SetPlanTaskType(attack_plan::kFormingUp);
    ObserveAt({0});
    EXPECT_NE(Figures().find("behind the attacker: 1, first " + company->GetName()), std::string::npos)
        << Figures();
    EXPECT_NE(Figures().find("inconsistent task times: 0\n"), std::string::npos) << Figures();
    formUp->SetEndMinutes(StaffFixture::AtMinute(200));
    fixture.GetCoalition().companies[2]->SetCurrentTask(StaffFixture::AddPlanTask(
        plan, fixture.GetCoalition().companies[2], kTaskDefend, {1600, 1500}, 0, 100));
    fixture.GetCoalition().companies[2]->GetCurrentTask()->SetEndMinutes(KSDateTime());
    ObserveAt({1});
    EXPECT_NE(Figures().find("plans with inconsistent task times: 1\n"), std::string::npos) << Figures();
    EXPECT_NE(Figures().find("no end time: 1, first " + fixture.GetCoalition().companies[2]->GetName()),
              std::string::npos)
        << Figures();
}
} // namespace
