#include "tools/run_scenario/BattleAudit.h"
#include "ai/tasks/AttackPlanSteps.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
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

// On a 12 km square: an Axis battalion headquarters, whose echelon's distance is 2 km, with two
// companies, the enemy it faced at the start in the east.
// A 12 km square for the audit's rules that look at kilometres.
struct WideBattle {
    std::string Figures() const {
        std::ostringstream out;
        audit.Print(out);
        return out.str();
    }

    void ObserveAt(std::initializer_list<int32_t> minutes) {
        for (const int32_t minute : minutes) {
            sides.SetNow(minute);
            audit.Observe(sides.GetRoot());
        }
    }

    SidesFixture sides;
    const ScopedGridMap map{sides.GetRoot(), {12000, 12000}, 300};
    BattleAudit audit;
};

// Within 1.5 km of its own side's map edge, the west edge for the Axis facing east, a force fails
// after six hours there unless the scenario placed it there or ordered it there at the start; a
// reinforcement may stand there its first two hours on the map. The enemy's edge is not its own.
TEST(MapEdgeTest, AForceParkedNearItsOwnMapEdgeFails) {
    enum class Start { kPlaced, kOrderedThere, kAway, kReinforcement };
    struct Case {
        const char* what;
        Start start;
        KSPoint<int32_t> there;
        // The last minute it passes, and whether it fails a minute later.
        int32_t lastPassing;
        bool fails;
    };
    const Case cases[] = {
        {"moved there", Start::kAway, {1499, 6000}, 361, true},
        {"moved to 1.5 km", Start::kAway, {1500, 6000}, 1000, false},
        {"moved to the enemy's edge", Start::kAway, {11500, 6000}, 1000, false},
        {"placed there", Start::kPlaced, {1000, 6000}, 1000, false},
        {"ordered there", Start::kOrderedThere, {1000, 6000}, 1000, false},
        {"a reinforcement", Start::kReinforcement, {500, 6000}, 481, true},
    };
    for (const Case& c : cases) {
        WideBattle battle;
        battle.sides.AddSideForce(battle.sides.Axis(), {3000, 5000});
        battle.sides.AddSideForce(battle.sides.Coalition(), {9000, 6000});
        ScenRealForce* force = battle.sides.AddSideForce(
            battle.sides.Axis(), c.start == Start::kPlaced ? c.there : KSPoint<int32_t>{3000, 6000});
        if (c.start == Start::kOrderedThere) {
            ScenTask* task = battle.sides.AddTask(kTaskDefend, force);
            task->SetLocation(c.there);
            task->SetEndTime(battle.sides.AtMinute(4000));
            force->SetCurrentTask(task);
        }
        if (c.start == Start::kReinforcement)
            force->SetMapStatus(kMapStatusReinforcement);
        battle.ObserveAt({0});
        if (c.start == Start::kReinforcement)
            force->SetMapStatus(kMapStatusOnMap);
        force->SetLocation(c.there);
        battle.ObserveAt({1, 10, 121, 300, c.lastPassing});
        EXPECT_TRUE(battle.audit.Passed()) << c.what << battle.Figures();
        battle.ObserveAt({c.lastPassing + 1});
        EXPECT_EQ(battle.audit.Passed(), !c.fails) << c.what << battle.Figures();
    }
}

struct HeadquartersBattle : WideBattle {
    HeadquartersBattle() {
        division = sides.AddSideForce(sides.Axis(), {6000, 6400});
        hq = sides.AddSideForce(sides.Axis(), {6000, 6000});
        hq->SetEstabForce(sides.AddTemplate({.echelon = kEchelonBattalion}));
        division->TransferSubUnit(hq, true);
        hq->SetSuperior(division);
        other = sides.AddSideForce(sides.Axis(), {6000, 9000});
    }

    void AddCompanies(std::initializer_list<KSPoint<int32_t>> places) {
        for (const KSPoint<int32_t>& at : places) {
            companies.push_back(sides.AddSideForce(sides.Axis(), at));
            hq->TransferSubUnit(companies.back(), true);
            companies.back()->SetSuperior(hq);
        }
    }

    // Whether the audit passes after an hour and after a minute more, looking every ten minutes
    // from the start; the first company fights at each look when it is to.
    std::pair<bool, bool> PassesAfterAnHour(bool fighting = false) {
        std::pair<bool, bool> passed;
        for (const int32_t minute : {0, 10, 20, 30, 40, 50, 60, 61}) {
            sides.SetNow(minute);
            if (fighting)
                companies.front()->SetLastEngagedTime();
            audit.Observe(sides.GetRoot());
            (minute == 60 ? passed.first : passed.second) = audit.Passed();
        }
        return passed;
    }

    ScenRealForce* division = nullptr;
    ScenRealForce* hq = nullptr;
    ScenRealForce* other = nullptr;
    std::vector<ScenRealForce*> companies;
};

// A headquarters over 2 km east of both its companies, towards the enemy it faced at the start, is
// ahead of them all: for an hour it passes, a minute longer it fails. With one company 2 km from it,
// with the enemy behind it, with both companies pushed on past it and past the enemy's centre, or
// with the headquarters lent to another or assaulting, it is not ahead: its task sends it forward. A
// company lent to another headquarters or falling back is not one it commands.
TEST(HeadquartersApartTest, AHeadquartersFarAheadOfAllItsForcesFails) {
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
        {"ahead of both", {3900, 6500}, {7000, 6000}, {}, Twist::kNone, false},
        {"a company 2 km away", {4000, 6000}, {7000, 6000}, {}, Twist::kNone, true},
        {"the enemy behind", {3900, 6500}, {0, 6000}, {}, Twist::kNone, true},
        {"both companies past it and the enemy", {3900, 6500}, {7000, 6000}, {7600, 0}, Twist::kNone, true},
        {"the company 2 km away lent", {4000, 6000}, {7000, 6000}, {}, Twist::kNearerCompanyLent, false},
        {"the company 2 km away falling back",
         {4000, 6000},
         {7000, 6000},
         {},
         Twist::kNearerCompanyFallingBack,
         false},
        {"ahead of both, lent to another", {3900, 6500}, {7000, 6000}, {}, Twist::kHeadquartersLent, true},
        {"ahead of both, assaulting", {3900, 6500}, {7000, 6000}, {}, Twist::kAssaulting, true},
    };
    for (const Case& c : cases) {
        HeadquartersBattle test;
        test.AddCompanies({{600, 5000}, c.nearerCompany});
        if (c.twist == Twist::kNearerCompanyLent)
            test.companies.back()->SetSuperior(test.other);
        if (c.twist == Twist::kNearerCompanyFallingBack)
            test.companies.back()->SetRoutStatus(kRoutRetreating);
        if (c.twist == Twist::kHeadquartersLent)
            test.hq->SetSuperior(test.other);
        if (c.twist == Twist::kAssaulting) {
            ScenTask* assault = test.sides.AddTask(kTaskAssault, test.hq);
            assault->SetEndTime(
                KSDateTime::FromMinutes(test.sides.GetRoot().GetStartTime().GetMinutes() + 120));
            test.hq->SetCurrentTask(assault);
        }
        test.sides.AddSideForce(test.sides.Coalition(), c.enemy);
        test.sides.SetNow(0);
        test.audit.Observe(test.sides.GetRoot());
        for (ScenRealForce* company : test.companies) {
            KSPoint<int32_t> place = company->GetLocation();
            place += c.advance;
            company->SetLocation(place);
        }
        EXPECT_EQ(test.PassesAfterAnHour(), std::make_pair(true, c.passes)) << c.what;
    }
}

// A headquarters over 2 km west of both its companies, away from the enemy, fails after an hour while
// one of them fights; not while none does, nor with a company within 2 km of it.
TEST(HeadquartersApartTest, AHeadquartersFarBehindItsFightingForcesFails) {
    struct Case {
        const char* what;
        KSPoint<int32_t> nearerCompany;
        bool fighting;
        bool passes;
    };
    const Case cases[] = {
        {"behind both, fighting", {8100, 6000}, true, false},
        {"behind both, not fighting", {8100, 6000}, false, true},
        {"a company 2 km away", {8000, 6000}, true, true},
    };
    for (const Case& c : cases) {
        HeadquartersBattle test;
        test.AddCompanies({{9000, 5000}, c.nearerCompany});
        test.sides.AddSideForce(test.sides.Coalition(), {11000, 6000});
        EXPECT_EQ(test.PassesAfterAnHour(c.fighting), std::make_pair(true, c.passes)) << c.what;
        if (!c.passes) {
            EXPECT_NE(test.Figures().find("behind all their fighting forces for over 60 min: 1, first " +
                                          test.hq->GetName()),
                      std::string::npos)
                << test.Figures();
        }
    }
}

// A company whose orders swing between a Hold and a Reorg on the same spot every four minutes has a
// change undone at each swing after the first: eleven in an hour pass, the twelfth fails.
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
    while (minute <= 48)
        swing();
    EXPECT_TRUE(audit.Passed()) << Figures();
    EXPECT_NE(Figures().find("for one force in an hour: 11\n"), std::string::npos) << Figures();
    swing();
    EXPECT_NE(Figures().find("12 or more task changes undone in an hour: 1, first " + company->GetName()),
              std::string::npos)
        << Figures();
}

// Orders reach a force as receive-orders events: one new each five minutes, eleven in an hour pass
// and the twelfth fails; an event seen pending at several looks counts once, and one the force
// issued to another counts for that other, not for it.
TEST_F(BattleAuditTest, OrdersReceivedOnceEachFiveMinutesForAnHourFail) {
    ScenRealForce* hq = fixture.GetAxis().hq;
    const auto receive = [&](int32_t minute) {
        CKepPtr<ScenReceiveOrdersEvent> event = new ScenReceiveOrdersEvent;
        fixture.GetRoot().GetDatabase()->Add(event);
        event->SetReceiver(company);
        event->SetIssuer(hq);
        company->AddPendingEvent(event.Get());
        hq->AddPendingEvent(event.Get());
        ObserveAt({minute, minute + 1});
        company->RemovePendingEvent(event.Get());
        hq->RemovePendingEvent(event.Get());
    };
    for (int32_t minute = 0; minute < 55; minute += 5)
        receive(minute);
    EXPECT_TRUE(audit.Passed()) << Figures();
    EXPECT_NE(Figures().find("most orders received by one force in an hour: 11\n"), std::string::npos)
        << Figures();
    receive(59);
    EXPECT_NE(Figures().find("12 or more orders received in an hour: 1, first " + company->GetName()),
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
// A forming-up point beyond the objective, as its force saw it when the plan was made, fails; so does
// one behind the force. A game resumed from a save holds plans made before it: those are not judged
// against where their forces stand now, a plan made after the resume is.
TEST_F(BattleAuditTest, AFormingUpPointBeyondTheObjectiveFailsWhenThePlanIsMade) {
    const auto formUpAt = [&](const KSPoint<int32_t>& point) {
        ScenMissionPlan* plan =
            fixture.AddOwnPlan(company, kTaskAttack, {400, 1900}, 0, 300, ScenMissionPlan::kCurrent);
        StaffFixture::AddPlanTask(plan, company, kTaskReorg, point, 1, 50)
            ->SetPlanTaskType(attack_plan::kFormingUp);
    };
    formUpAt({400, 1800});
    formUpAt({1000, 1950});
    formUpAt({400, 1950});
    ObserveAt({0});
    EXPECT_NE(Figures().find("behind the attacker: 0\n"), std::string::npos) << Figures();
    EXPECT_NE(Figures().find("beyond the objective: 1, first " + company->GetName() +
                             " forming up at 400,1950 from 400,500 for 400,1900\n"),
              std::string::npos)
        << Figures();

    BattleAudit resumed;
    formUpAt({400, 100});
    fixture.SetNow(100);
    resumed.Observe(fixture.GetRoot());
    EXPECT_TRUE(resumed.Passed());
    formUpAt({400, 2000});
    fixture.SetNow(101);
    resumed.Observe(fixture.GetRoot());
    EXPECT_FALSE(resumed.Passed());
}

// A company whose attack took its objective, its mission now the objective's defence, out of contact
// and with no other mission to come, is idle: while another force of its side still has an attack to
// deliver, twelve hours pass and a minute more fails. Without that attack, with that attack's
// objective taken too, in contact, or with a mission of its own to come, it is not idle.
TEST_F(BattleAuditTest, AForceIdleOnATakenObjectiveWhileItsSideAttacksFails) {
    enum class Twist { kNone, kNoOtherAttack, kOtherAttackTaken, kInContact, kMissionToCome };
    for (const Twist twist : {Twist::kNone, Twist::kNoOtherAttack, Twist::kOtherAttackTaken,
                              Twist::kInContact, Twist::kMissionToCome}) {
        StaffFixture battle;
        BattleAudit idleAudit;
        const auto attack = [&battle](ScenRealForce* force, const KSPoint<int32_t>& at, bool taken) {
            ScenMissionPlan* plan =
                battle.AddOwnPlan(force, kTaskAttack, at, 0, 2000, ScenMissionPlan::kCurrent);
            if (taken) {
                plan->GetMissionTask()->SetTaskType(kTaskDefend);
                force->SetCurrentTask(plan->GetMissionTask());
            }
        };
        ScenRealForce* taker = battle.GetAxis().companies[0];
        attack(taker, taker->GetLocation(), true);
        if (twist != Twist::kNoOtherAttack)
            attack(battle.GetAxis().companies[1], {1600, 1000}, false);
        if (twist == Twist::kOtherAttackTaken)
            attack(battle.GetAxis().companies[2], {1600, 1000}, true);
        if (twist == Twist::kMissionToCome)
            battle.AddOwnPlan(taker, kTaskMove, {800, 500}, 1000, 2000, ScenMissionPlan::kFuture);
        for (const int32_t minute : {0, 300, 600, 720, 721}) {
            battle.SetNow(minute);
            if (twist == Twist::kInContact)
                taker->SetLastEngagedTime();
            idleAudit.Observe(battle.GetRoot());
            EXPECT_EQ(idleAudit.Passed(), minute < 721 || twist != Twist::kNone) << static_cast<int>(twist);
        }
    }
}

// Two enemies 500 m apart, neither routed nor in contact, pass for an hour and fail a minute later;
// 501 m apart, with one of them in contact or routed, they pass.
TEST_F(BattleAuditTest, EnemiesSideBySideUnseenForOverAnHourFail) {
    enum class Twist { kNone, kFarther, kInContact, kRouted };
    for (const Twist twist : {Twist::kNone, Twist::kFarther, Twist::kInContact, Twist::kRouted}) {
        StaffFixture battle;
        BattleAudit unseenAudit;
        ScenRealForce* enemy = battle.GetCoalition().companies[0];
        enemy->SetLocation({twist == Twist::kFarther ? 901 : 900, 500});
        if (twist == Twist::kRouted)
            enemy->SetRoutStatus(kRoutRouting);
        for (const int32_t minute : {0, 10, 20, 30, 40, 50, 60, 61}) {
            battle.SetNow(minute);
            if (twist == Twist::kInContact)
                enemy->SetLastEngagedTime();
            unseenAudit.Observe(battle.GetRoot());
            EXPECT_EQ(unseenAudit.Passed(), minute < 61 || twist != Twist::kNone) << static_cast<int>(twist);
        }
        if (twist == Twist::kNone) {
            std::ostringstream out;
            unseenAudit.Print(out);
            EXPECT_NE(out.str().find("unseen for over 60 min: 1, first " +
                                     battle.GetAxis().companies[0]->GetName() + " and " + enemy->GetName() +
                                     " at "),
                      std::string::npos)
                << out.str();
        }
    }
}

// A company goes into an assault alone, its battalion's other company 1.8 km away: when that one
// assaults an hour later, the battalion commits its companies piecemeal. Within the hour they attack
// together; with the other within 1 km, a company's distance, neither is alone. Companies that a
// division holds by itself are no battalion's: each goes where it is sent.
TEST_F(BattleAuditTest, CompaniesSentIntoAssaultsAloneHoursApartFail) {
    struct Case {
        KSPoint<int32_t> other;
        int32_t otherAssaultsAt;
        bool passes;
        int32_t parent = kEchelonBattalion;
    };
    const Case cases[] = {{{100, 1900}, 60, false},
                          {{100, 1900}, 59, true},
                          {{100, 1100}, 120, true},
                          {{100, 1900}, 60, true, kEchelonDivision}};
    for (const Case& c : cases) {
        StaffFixture battle;
        BattleAudit piecemealAudit;
        const StaffFixture::Formation& axis = battle.GetAxis();
        axis.hq->SetEstabForce(battle.AddTemplate({.echelon = c.parent}));
        EstabForce* companyTemplate = battle.AddTemplate({.echelon = kEchelonCompany});
        for (ScenRealForce* each : axis.companies)
            each->SetEstabForce(companyTemplate);
        axis.companies[0]->SetLocation({100, 100});
        axis.companies[1]->SetLocation(c.other);
        axis.companies[2]->SetMapStatus(kMapStatusDestroyed);
        axis.battery->SetMapStatus(kMapStatusDestroyed);
        const auto assault = [&](ScenRealForce* company, int32_t minute) {
            ScenMissionPlan* plan = battle.AddOwnPlan(company, kTaskAssault, {1600, 1000}, minute,
                                                      minute + 100, ScenMissionPlan::kCurrent);
            company->SetCurrentTask(plan->GetMissionTask());
            battle.SetNow(minute);
            piecemealAudit.Observe(battle.GetRoot());
        };
        assault(axis.companies[0], 0);
        assault(axis.companies[1], c.otherAssaultsAt);
        EXPECT_EQ(piecemealAudit.Passed(), c.passes) << c.otherAssaultsAt << " " << c.parent;
    }
}

// Two companies 1.8 km apart, each alone by distance, go into their assaults on separate axes, stand
// down, and go in again two hours later. Sent together both times, they are not piecemeal; the first
// company sent in by itself, with the other following two hours later, is, unless another
// headquarters it was lent to sent it.
TEST(BattleAuditAssaultWavesTest, CompaniesSentInTogetherOrByAnotherHeadquartersAreNotPiecemeal) {
    struct Case {
        const char* what;
        bool bothFirst;
        bool firstLent;
        bool passes;
    };
    const Case cases[] = {{"together both times", true, false, true},
                          {"the first alone, hours before the second", false, false, false},
                          {"the first alone, sent by another headquarters", false, true, true}};
    for (const Case& c : cases) {
        StaffFixture battle;
        BattleAudit audit;
        const StaffFixture::Formation& axis = battle.GetAxis();
        axis.hq->SetEstabForce(battle.AddTemplate({.echelon = kEchelonBattalion}));
        EstabForce* companyTemplate = battle.AddTemplate({.echelon = kEchelonCompany});
        for (ScenRealForce* each : axis.companies)
            each->SetEstabForce(companyTemplate);
        axis.companies[0]->SetLocation({100, 100});
        axis.companies[1]->SetLocation({100, 1900});
        axis.companies[2]->SetMapStatus(kMapStatusDestroyed);
        axis.battery->SetMapStatus(kMapStatusDestroyed);
        const auto give = [&](ScenRealForce* company, int32_t type, int32_t minute) {
            ScenMissionPlan* plan = battle.AddOwnPlan(company, type, {1600, 1000}, minute, minute + 100,
                                                      ScenMissionPlan::kCurrent);
            company->SetCurrentTask(plan->GetMissionTask());
        };
        const auto look = [&](int32_t minute) {
            battle.SetNow(minute);
            audit.Observe(battle.GetRoot());
        };
        if (c.firstLent)
            axis.companies[0]->SetSuperior(battle.AddStaffForce(battle.Axis(), {300, 300}));
        give(axis.companies[0], kTaskAssault, 0);
        if (c.bothFirst)
            give(axis.companies[1], kTaskAssault, 0);
        look(0);
        axis.companies[0]->SetSuperior(axis.hq);
        for (ScenRealForce* company : {axis.companies[0], axis.companies[1]})
            give(company, kTaskHold, 60);
        look(60);
        for (ScenRealForce* company : {axis.companies[0], axis.companies[1]})
            give(company, kTaskAssault, 120);
        look(120);
        EXPECT_EQ(audit.Passed(), c.passes) << c.what;
    }
}
} // namespace
