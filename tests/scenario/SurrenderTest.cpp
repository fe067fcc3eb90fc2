/*
 * Checks how a side's offer to surrender runs from the offer to acceptance or expiry, and how a
 * side's strength is summed. OfferSurrender either ends the game at once or, when the enemy has a
 * human player, opens a countdown of 60 minutes. From there Surrender takes the offer up, or
 * MinuteUpdate counts it down to nothing. The tests watch this through the side's state, the
 * notifications, the posted reports and the document's event counts. The clock and the minute pass
 * are separate in the fixture, so a test must move both, which PlayUntil does.
 */
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenReport.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/SideReportGenerators.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The statistics kinds of the test file.
constexpr int32_t kOffered = 4;
constexpr int32_t kExpired = 5;
constexpr int32_t kSurrendered = 6;

const std::string kOfferReceived = "Sir, your offer to surrender has been received by the enemy.";
// The texts are compared whole, so the two spaces after the full stop belong to the expectation.
const std::string kOfferIgnored = "Sir, your offer to surrender has been ignored.  The battle will continue.";

// The coalition offers to surrender to the axis; each side's top force is its command force.
class SurrenderTest : public testing::Test {
protected:
    // The members below are initialised before this body runs, so both top forces already exist.
    // The names matter later: a side without a human player is reported under its top force's
    // name.
    SurrenderTest() {
        axisTop->SetText2("1st Panzer Division");
        coalitionTop->SetText2("3rd Rifle Corps");
        axis.SetTopForce(axisTop);
        coalition.SetTopForce(coalitionTop);
    }

    int32_t Counted(int32_t kind) { return fixture.GetDocument().GetEventCount(kind); }

    // The coalition's minute passes from the minute after the clock's to the one given.
    void PlayUntil(int16_t hour, int16_t minute) {
        ScenScenario& root = fixture.GetRoot();
        // The clock moves before the pass, so going from 10:00 to 10:59 makes 59 passes, the last
        // one at 10:59. A clock already at or past the given time makes none.
        while (root.GetCurrentTime() < AtClock(hour, minute)) {
            root.SetCurrentTime(root.GetCurrentTime() + KSDuration(1));
            coalition.MinuteUpdate();
        }
    }

    static KSDateTime AtClock(int16_t hour, int16_t minute) {
        // The day is fixed, so two clock times compare by hour and minute alone, and PlayUntil
        // cannot be used to cross midnight.
        return SidesFixture::AtDate(1944, 6, 12, hour, minute);
    }

    static std::vector<std::string> Texts(const ReportLog& log) {
        std::vector<std::string> texts;
        for (const PostedReport& report : log.reports)
            texts.push_back(report.text);
        return texts;
    }

    // The order of these members matters: the sides are taken from the fixture and the top forces
    // are given to the sides, so each must be declared after what it is built from.
    SidesFixture fixture;
    ScenSide& axis = fixture.Axis();
    ScenSide& coalition = fixture.Coalition();
    ScenRealForce* axisTop = fixture.GiveCommand(axis, 500);
    // The 300 returns as the coalition's whole strength in the reinforcement test.
    ScenRealForce* coalitionTop = fixture.GiveCommand(coalition, 300);
};

// Nobody has a human player here, so there is no one to answer: the offer goes straight to
// surrendered, is counted as a surrender and not as an offer, and starts no countdown.
TEST_F(SurrenderTest, AgainstTheComputerTheOfferEndsTheGameAtOnce) {
    NotificationLog heard(coalition);
    // Taken before the offer, so that the check below shows exactly one change for the whole step.
    const int32_t changes = coalition.GetChangeCounter();
    coalition.OfferSurrender();
    EXPECT_EQ(coalition.GetSurrenderState(), ScenSide::kSurrendered);
    EXPECT_EQ(coalition.GetSurrenderCountdown(), KSDuration(0));
    EXPECT_TRUE(fixture.GetRoot().IsEnded());
    EXPECT_EQ(heard.Codes(), std::vector<int32_t>{ScenSide::kSurrenderChanged});
    EXPECT_EQ(coalition.GetChangeCounter(), changes + 1);
    EXPECT_EQ(Counted(kSurrendered), 1);
    EXPECT_EQ(Counted(kOffered), 0);
    // The surrendered side has lost outright.
    axis.UpdateVictoryRatio();
    coalition.UpdateVictoryRatio();
    EXPECT_EQ(coalition.GetResultLevel(), kDecisiveDefeat);
    EXPECT_EQ(axis.GetResultLevel(), kDecisiveVictory);
}

TEST_F(SurrenderTest, AnOfferMadeAtTenExpiresAtElevenWithBothReports) {
    ScenHumanPlayer* victor = fixture.GiveHumanPlayer(*axisTop, "Rommel");
    ScenHumanPlayer* offering = fixture.GiveHumanPlayer(*coalitionTop, "Konev");
    ReportLog toVictor(*victor);
    ReportLog toOffering(*offering);
    // The clock is set before the offer because PlayUntil counts its passes from here.
    fixture.GetRoot().SetCurrentTime(AtClock(10, 0));
    coalition.OfferSurrender();
    EXPECT_EQ(coalition.GetSurrenderState(), ScenSide::kSurrenderOffered);
    EXPECT_EQ(coalition.GetSurrenderCountdown(), KSDuration(60));
    EXPECT_FALSE(fixture.GetRoot().IsEnded());
    EXPECT_EQ(Counted(kOffered), 1);
    EXPECT_EQ(Texts(toVictor),
              std::vector<std::string>{"Sir, Konev offers to surrender. To accept, select the "
                                       "\"Accept Surrender\" button in the Game tab view. "});
    EXPECT_EQ(Texts(toOffering), std::vector<std::string>{kOfferReceived});
    // Neither report points at a force or a place on the map, so both carry the null force and the
    // location (-1, -1).
    for (const PostedReport* report : {&toVictor.reports[0], &toOffering.reports[0]}) {
        EXPECT_EQ(report->force, nullptr);
        EXPECT_EQ(report->location, KSPoint<int32_t>(-1, -1));
    }
    EXPECT_EQ(toVictor.reports[0].type, kReportEnemySurrenderOffer);
    EXPECT_EQ(toVictor.reports[0].value, 0);
    EXPECT_EQ(toOffering.reports[0].type, kReportOwnSurrenderOffer);
    EXPECT_EQ(toOffering.reports[0].value, 1);

    // 59 passes take the countdown from 60 to 1, so the offer is still open; the sixtieth pass, at
    // 11:00, ends it.
    PlayUntil(10, 59);
    EXPECT_EQ(coalition.GetSurrenderState(), ScenSide::kSurrenderOffered);
    EXPECT_EQ(coalition.GetSurrenderCountdown(), KSDuration(1));
    // Made only now, so that the log holds the codes of the last pass alone and not those of the
    // 59 before it.
    NotificationLog heard(coalition);
    PlayUntil(11, 0);
    EXPECT_EQ(coalition.GetSurrenderState(), ScenSide::kSurrenderNone);
    EXPECT_EQ(coalition.GetSurrenderCountdown(), KSDuration(0));
    // The minute pass tells of the air lists first, every minute.
    EXPECT_EQ(heard.Codes(),
              (std::vector<int32_t>{ScenSide::kAirSupportChanged, ScenSide::kSurrenderChanged}));
    EXPECT_EQ(Counted(kExpired), 1);
    EXPECT_EQ(Texts(toVictor).back(),
              "Sir, Konev's offer to surrender has expired.  The battle will continue.");
    EXPECT_EQ(Texts(toOffering).back(), kOfferIgnored);
    // The expiry reuses the report types of the offer; only the text tells the two apart.
    EXPECT_EQ(toVictor.reports.back().type, kReportEnemySurrenderOffer);
    EXPECT_EQ(toOffering.reports.back().type, kReportOwnSurrenderOffer);
    EXPECT_FALSE(fixture.GetRoot().IsEnded());
}

// Only the axis has a player, so the offer stays pending and one report is posted. With no player
// to name on the offering side, the text falls back to the top force's name.
TEST_F(SurrenderTest, AComputerSidesOfferIsToldOnlyToTheEnemyUnderItsForcesName) {
    ReportLog toVictor(*fixture.GiveHumanPlayer(*axisTop, "Rommel"));
    coalition.OfferSurrender();
    ASSERT_EQ(toVictor.reports.size(), 1U);
    EXPECT_EQ(toVictor.reports[0].text, "Sir, 3rd Rifle Corps offers to surrender. To accept, select the "
                                        "\"Accept Surrender\" button in the Game tab view. ");
}

TEST_F(SurrenderTest, ASecondOfferRestartsTheHour) {
    fixture.GiveHumanPlayer(*axisTop, "Rommel");
    fixture.GetRoot().SetCurrentTime(AtClock(10, 0));
    coalition.OfferSurrender();
    // Thirty passes leave 30 minutes. The second offer sets the countdown back to 60 and is
    // counted as an offer of its own.
    PlayUntil(10, 30);
    coalition.OfferSurrender();
    EXPECT_EQ(coalition.GetSurrenderCountdown(), KSDuration(60));
    EXPECT_EQ(Counted(kOffered), 2);
    // 59 passes after the second offer one minute is left, although the first offer's hour would
    // have ended at 11:00.
    PlayUntil(11, 29);
    EXPECT_EQ(coalition.GetSurrenderState(), ScenSide::kSurrenderOffered);
}

// The acceptance arrives from the other machine: only a pending offer can be taken up.
TEST_F(SurrenderTest, OnlyAPendingOfferCanBeAccepted) {
    // The axis needs a human player, or the offer below would end the game by itself and leave
    // nothing to accept.
    ReportLog toVictor(*fixture.GiveHumanPlayer(*axisTop, "Rommel"));
    NotificationLog heard(coalition);
    // With no offer open the call changes nothing: no state, no end of the game, no notification.
    coalition.Surrender();
    EXPECT_EQ(coalition.GetSurrenderState(), ScenSide::kSurrenderNone);
    EXPECT_FALSE(fixture.GetRoot().IsEnded());
    EXPECT_TRUE(heard.Codes().empty());

    coalition.OfferSurrender();
    coalition.Surrender();
    EXPECT_EQ(coalition.GetSurrenderState(), ScenSide::kSurrendered);
    EXPECT_TRUE(fixture.GetRoot().IsEnded());
    EXPECT_EQ(Counted(kSurrendered), 1);
    // One notification comes from the offer and one from its acceptance.
    EXPECT_EQ(heard.Codes(),
              (std::vector<int32_t>{ScenSide::kSurrenderChanged, ScenSide::kSurrenderChanged}));

    // A second acceptance of the same offer counts nothing more.
    coalition.Surrender();
    EXPECT_EQ(Counted(kSurrendered), 1);
    EXPECT_EQ(heard.Codes().size(), 2U);
}

TEST_F(SurrenderTest, OutsideAPendingOfferTheMinutePassClearsTheCountdown) {
    fixture.GiveHumanPlayer(*axisTop, "Rommel");
    coalition.OfferSurrender();
    coalition.Surrender();
    // Accepting does not touch the countdown, so it still shows the full hour until the next
    // minute pass.
    EXPECT_EQ(coalition.GetSurrenderCountdown(), KSDuration(60));
    coalition.MinuteUpdate();
    EXPECT_EQ(coalition.GetSurrenderCountdown(), KSDuration(0));
    EXPECT_EQ(coalition.GetSurrenderState(), ScenSide::kSurrendered);
    // The pass zeroes the countdown without treating it as an expired offer, so the state stays
    // surrendered.
    EXPECT_EQ(Counted(kExpired), 0);
}

TEST_F(SurrenderTest, StrengthCountsTheCommandAndTheCurrentSchedulesReinforcements) {
    EXPECT_EQ(coalition.GetStrengthWithReinforcements(), 300);
    auto* schedule = fixture.Add<ScenReinforcementSchedule>();
    coalition.AddReinforcementSchedule(schedule);
    for (const int32_t count : {40, 25}) {
        ScenRealForce* arriving = fixture.AddSideForce(coalition, {3000, 3000}, count);
        arriving->SetMapStatus(kMapStatusReinforcement);
        auto* reinforcement = fixture.Add<ScenReinforcement>();
        reinforcement->SetForce(arriving);
        // Both ends of the window are the same minute, which leaves one possible arrival time for
        // ScheduleArrival to set.
        reinforcement->SetArrivalWindow(SidesFixture::AtMinute(30), SidesFixture::AtMinute(30));
        reinforcement->ScheduleArrival();
        schedule->AddReinforcement(reinforcement);
    }
    // A reinforcement that has no arrival counts nothing.
    schedule->AddReinforcement(fixture.Add<ScenReinforcement>());
    // The arriving forces belong to the side and their schedule has been added, but neither is
    // enough: only the current schedule counts.
    EXPECT_EQ(coalition.GetStrengthWithReinforcements(), 300);
    coalition.SetCurrentReinforcementSchedule(schedule);
    // 300 of the command plus 40 and 25 that are due to arrive; the reinforcement without an
    // arrival adds 0.
    EXPECT_EQ(coalition.GetStrengthWithReinforcements(), 365);
}

// A side that was never given a top force answers 0 and needs no command to be asked.
TEST_F(SurrenderTest, ASideWithoutCommandHasNoStrength) {
    ScenSide* lonely = fixture.AddSide("Neutral");
    EXPECT_EQ(lonely->GetStrengthWithReinforcements(), 0);
}
} // namespace
