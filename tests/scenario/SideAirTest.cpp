#include "foundation/KSRandom.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenReport.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/core/SideReportGenerators.h"
#include "scenario/events/ScenCASArrivalEvent.h"
#include "scenario/events/ScenStrikeEvent.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// The statistics kinds of a player's flight expired unused and spent.
constexpr int32_t kFlightExpired = 0;
constexpr int32_t kFlightSpent = 1;

// The axis on its second day, in a region of the fixed hourly cycle: high sun at 07:00, the sun
// setting at 18:00.
class SideAirTest : public testing::Test {
protected:
    SideAirTest() {
        fixture.GetRoot().SetWeatherRegion(fixture.Add<ScenWeatherRegion>());
        axis.SetTopForce(top);
        fixture.GetRoot().SetDay(2);
        fixture.GetRoot().SetCurrentTime(AtClock(0, 0));
        axis.AddAirAvailability(ScenAirAvailability());
        KSRandom::Seed(1944);
    }

    static KSDateTime AtClock(int16_t hour, int16_t minute) {
        return SidesFixture::AtDate(1944, 6, 12, hour, minute);
    }

    // The next day's record, with one word of one entry set.
    void AddDay(int32_t entry, int32_t word, int32_t value) {
        ScenAirAvailability day;
        day.SetWord(entry, word, value);
        axis.AddAirAvailability(day);
    }

    std::vector<KSDateTime> QueuedArrivals() {
        std::vector<KSDateTime> times;
        for (const auto& event : fixture.GetRoot().GetEventQueue()) {
            const auto* arrival = dynamic_cast<const ScenCASArrivalEvent*>(event.Get());
            if (arrival && arrival->GetSide() == &axis)
                times.push_back(arrival->GetTime());
        }
        return times;
    }

    ScenStrikeRequest* Request(int32_t kind, int32_t count, bool staff) {
        auto* request = fixture.Add<ScenStrikeRequest>();
        request->SetSide(&axis);
        request->SetTargetPoint({5200, 3100});
        request->SetStrikeKind(kind);
        request->SetCount(count);
        request->SetStaffFlag(staff);
        request->SetTime(fixture.GetRoot().GetCurrentTime());
        return request;
    }

    SidesFixture fixture;
    ScenSide& axis = fixture.Axis();
    ScenRealForce* top = fixture.GiveCommand(axis, 500);
};
} // namespace

// The day's sorties arrive between high sun and half an hour before the sun sets; a day without
// sorties, or beyond the side's records, brings none.
TEST_F(SideAirTest, TheDaysSortiesArriveInsideTheirWindow) {
    AddDay(0, ScenAirAvailability::kCloseSupportArrivals, 6);
    axis.StartDailyAir();
    const std::vector<KSDateTime> arrivals = QueuedArrivals();
    ASSERT_EQ(arrivals.size(), 6U);
    for (const KSDateTime& time : arrivals) {
        EXPECT_GE(time, AtClock(7, 0));
        EXPECT_LE(time, AtClock(17, 30));
    }
    for (int32_t day : {1, 3}) {
        SCOPED_TRACE(day);
        fixture.GetRoot().SetDay(day);
        const size_t before = QueuedArrivals().size();
        axis.StartDailyAir();
        EXPECT_EQ(QueuedArrivals().size(), before);
    }
}

// Without a player who gives his own orders, a flight goes to the staff silently; a player
// without staff support hears of his. Twenty flights fill a list.
TEST_F(SideAirTest, ArrivingFlightsStayHalfAnHourInTheirList) {
    fixture.GetRoot().SetCurrentTime(AtClock(9, 10));
    for (int32_t flight = 0; flight < 21; ++flight)
        axis.OnCASArrival(nullptr);
    EXPECT_EQ(axis.GetStaffAirSupport().size(), 20U);
    EXPECT_EQ(axis.GetStaffAirSupport().front(), AtClock(9, 40));
    EXPECT_TRUE(axis.GetAvailableAirSupport().empty());

    ScenHumanPlayer* player = fixture.GiveHumanPlayer(*top, "Rommel");
    player->SetStaffSupport(0);
    ReportLog told(*player);
    axis.OnCASArrival(nullptr);
    ASSERT_EQ(axis.GetAvailableAirSupport().size(), 1U);
    EXPECT_EQ(axis.GetAvailableAirSupport().front(), AtClock(9, 40));
    ASSERT_EQ(told.reports.size(), 1U);
    EXPECT_EQ(told.reports[0].text, "Sir, We have an airstrike available.");
    EXPECT_EQ(told.reports[0].type, kReportAirstrikeAvailable);
    EXPECT_EQ(axis.GetStaffAirSupport().size(), 20U);
}

// A flight that came at 09:10 is still at hand in the pass of 09:40 and gone in that of 09:41; the
// player's flights that expire are counted, the staff's are not, and the lists' observers hear of
// every pass.
TEST_F(SideAirTest, FlightsExpireInTheFirstPassAfterTheirHalfHour) {
    fixture.GetRoot().SetCurrentTime(AtClock(9, 10));
    axis.OnCASArrival(nullptr);
    fixture.GiveHumanPlayer(*top, "Rommel")->SetStaffSupport(0);
    axis.OnCASArrival(nullptr);
    fixture.GetRoot().SetCurrentTime(AtClock(9, 12));
    axis.OnCASArrival(nullptr);
    NotificationLog log(axis);
    struct Case {
        int16_t minute;
        size_t player;
        size_t staff;
        int32_t expired;
    };
    for (const Case& c : {Case{40, 2, 1, 0}, Case{41, 1, 0, 1}, Case{42, 1, 0, 1}, Case{43, 0, 0, 2}}) {
        fixture.GetRoot().SetCurrentTime(AtClock(9, c.minute));
        axis.MinuteUpdate();
        EXPECT_EQ(axis.GetAvailableAirSupport().size(), c.player) << c.minute;
        EXPECT_EQ(axis.GetStaffAirSupport().size(), c.staff) << c.minute;
        EXPECT_EQ(fixture.GetDocument().GetEventCount(kFlightExpired), c.expired) << c.minute;
    }
    const std::vector<int32_t> codes = log.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ScenSide::kAirSupportChanged), 4);
}

// A request for now strikes after the side's delay with the flights it can have, the first to
// expire spent first; without flights no strike is made.
TEST_F(SideAirTest, StrikeIsTimedAfterTheSidesDelay) {
    fixture.GetRoot().SetCurrentTime(AtClock(9, 10));
    axis.OnCASArrival(nullptr);
    fixture.GetRoot().SetCurrentTime(AtClock(9, 20));
    axis.OnCASArrival(nullptr);
    ScenStrikeRequest* request = Request(ScenStrikeRequest::kCloseAirSupport, 3, true);
    ScenStrikeEvent* strike = request->CheckDue();
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(request->GetTime(), AtClock(9, 25));
    EXPECT_EQ(strike->GetTime(), AtClock(9, 25));
    EXPECT_EQ(strike->GetSide(), &axis);
    EXPECT_EQ(strike->GetStrikeRequest(), request);
    EXPECT_EQ(strike->GetTargetPoint(), KSPoint<int32_t>(5200, 3100));
    EXPECT_EQ(strike->GetStrikeType(), 2);
    EXPECT_EQ(strike->GetStrikeCount(), 2);
    EXPECT_EQ(strike->GetPassInterval(), KSDuration(0));
    EXPECT_TRUE(axis.GetStaffAirSupport().empty());
    EXPECT_EQ(Request(ScenStrikeRequest::kCloseAirSupport, 1, true)->CheckDue(), nullptr);

    // A later time stands; the player's flight is counted as spent.
    fixture.GiveHumanPlayer(*top, "Rommel")->SetStaffSupport(0);
    axis.OnCASArrival(nullptr);
    ScenStrikeRequest* later = Request(ScenStrikeRequest::kCloseAirSupport, 1, false);
    later->SetTime(AtClock(10, 0));
    ASSERT_NE(later->CheckDue(), nullptr);
    EXPECT_EQ(later->GetTime(), AtClock(10, 0));
    EXPECT_TRUE(axis.GetAvailableAirSupport().empty());
    EXPECT_EQ(fixture.GetDocument().GetEventCount(kFlightSpent), 1);
}

// A player's flight that ran out between his request and the minute that carries it out leaves the
// request without aircraft: he is told, at the target; the staff's requests go unreported.
TEST_F(SideAirTest, APlayersStrikeWithoutAFlightIsReportedCalledOff) {
    ScenHumanPlayer* player = fixture.GiveHumanPlayer(*top, "Rommel");
    player->SetStaffSupport(0);
    fixture.GetRoot().SetCurrentTime(AtClock(9, 10));
    axis.OnCASArrival(nullptr);
    fixture.GetRoot().SetCurrentTime(AtClock(9, 41));
    axis.MinuteUpdate();
    ReportLog told(*player);
    EXPECT_EQ(Request(ScenStrikeRequest::kCloseAirSupport, 1, true)->CheckDue(), nullptr);
    EXPECT_TRUE(told.reports.empty());
    EXPECT_EQ(Request(ScenStrikeRequest::kCloseAirSupport, 1, false)->CheckDue(), nullptr);
    ASSERT_EQ(told.reports.size(), 1U);
    EXPECT_EQ(told.reports[0].text,
              "Sir, the airstrike we requested has been called off: no aircraft were left to fly it.");
    EXPECT_EQ(told.reports[0].type, kReportAirstrikeCalledOff);
    EXPECT_EQ(told.reports[0].value, 0);
    EXPECT_EQ(told.reports[0].location, KSPoint<int32_t>(5200, 3100));
}

// Sorties of the day: half the entry's sorties less those used for the player, the other half for
// the staff; the record keeps its counts. A damaged request strikes nothing.
TEST_F(SideAirTest, SortiesOfTheDayAreSharedBetweenPlayerAndStaff) {
    ScenAirAvailability today;
    today.SetWord(1, ScenAirAvailability::kStrikeSorties, 5);
    today.SetWord(1, ScenAirAvailability::kStaffSortiesUsed, 1);
    axis.AddAirAvailability(today);
    struct Case {
        bool staff;
        int32_t requested;
        int32_t struck;
    };
    for (const Case& c : {Case{false, 3, 2}, Case{true, 3, 1}, Case{false, 1, 1}}) {
        SCOPED_TRACE(c.staff);
        ScenStrikeRequest* request = Request(ScenStrikeRequest::kSorties, c.requested, c.staff);
        request->SetAirAvailabilityIndex(1);
        ScenStrikeEvent* strike = request->CheckDue();
        ASSERT_NE(strike, nullptr);
        EXPECT_EQ(strike->GetStrikeType(), 3);
        EXPECT_EQ(strike->GetStrikeSize(), 1);
        EXPECT_EQ(strike->GetStrikeCount(), c.struck);
    }
    EXPECT_EQ(axis.GetAirAvailability()[1].GetWord(1, ScenAirAvailability::kStrikeSorties), 5);
    // On the third day the staff has used more than its share.
    today.SetWord(1, ScenAirAvailability::kStaffSortiesUsed, 3);
    axis.AddAirAvailability(today);
    fixture.GetRoot().SetDay(3);
    ScenStrikeRequest* spent = Request(ScenStrikeRequest::kSorties, 1, true);
    spent->SetAirAvailabilityIndex(1);
    EXPECT_EQ(spent->CheckDue(), nullptr);
    EXPECT_EQ(Request(4, 1, true)->CheckDue(), nullptr);
}
