/*
 * Runs a side's air support over a scenario day. StartDailyAir schedules close support arrivals at
 * random times, OnCASArrival turns each arrival into an expiry time in either the player's or the
 * staff's list, and ExecuteStrikeRequest draws on the matching list, or on the day's sortie
 * allotment for other strikes, to schedule a strike event. Each flight gets the same lifetime and
 * joins at the back, so while the clock runs forward both lists stay sorted by expiry, and
 * expiring and spending can work from the front.
 */
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "scenario/core/SideReportGenerators.h"
#include "scenario/events/ScenCASArrivalEvent.h"
#include "scenario/events/ScenStrikeEvent.h"
#include "scenario/forces/ScenRealForce.h"

namespace {
// A flight stays at its side's disposal for half an hour; a list holds no more than 20.
const KSDuration kFlightAvailable(30);
constexpr size_t kMostFlights = 20;
// The player's share of the day's sorties; the staff's is the rest.
constexpr CKepFloat kPlayerSortieShare = CKepFloat::FromRaw(2048);

// The statistics kinds of a player's flight expired unused and spent.
constexpr int32_t kCountFlightExpired = 0;
constexpr int32_t kCountFlightSpent = 1;

// Flights expire in list order, the oldest first; the player's are counted.
void DropExpiredFlights(CKepList<KSDateTime>& flights, const KSDateTime& now, bool counted) {
    // The comparison is strict, so a flight whose expiry equals the current time is still kept.
    // The loop stops at the first flight that is still good and relies on the list order for the
    // rest.
    while (!flights.empty() && flights.front() < now) {
        if (counted)
            CountCurrentDocumentEvent(kCountFlightExpired);
        flights.pop_front();
    }
}

// Flights are spent from the front, the ones that expire first; the player's are counted.
void SpendFlights(CKepList<KSDateTime>& flights, int32_t count, bool counted) {
    // The loop does not test for an empty list, so count must not exceed its size;
    // ExecuteStrikeRequest ensures this by capping the count at flights.size().
    for (int32_t flight = 0; flight < count; ++flight) {
        flights.pop_front();
        if (counted)
            CountCurrentDocumentEvent(kCountFlightSpent);
    }
}
} // namespace

void ScenSide::ExpireTimedLists() {
    const ScenScenario* scenario = ScenScenario::Get();
    if (scenario) {
        DropExpiredFlights(m_availableAirSupport, scenario->GetCurrentTime(), true);
        DropExpiredFlights(m_staffAirSupport, scenario->GetCurrentTime(), false);
    }
    Changed();
    Notify(kAirSupportChanged, this);
}

const ScenAirAvailability* ScenSide::GetAirAvailabilityToday() const {
    const ScenScenario* scenario = ScenScenario::Get();
    // Days count from 1 and the table from 0, so day 1 reads entry 0. Without a scenario the index
    // is -1, which takes the same null return as a day beyond the table.
    const int32_t index = scenario ? scenario->GetDay() - 1 : -1;
    if (index < 0 || static_cast<size_t>(index) >= m_airAvailability.size())
        return nullptr;
    return &m_airAvailability[static_cast<size_t>(index)];
}

// The sorties fly from high sun until the sun sets.
void ScenSide::StartDailyAir() {
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenAirAvailability* today = GetAirAvailabilityToday();
    if (!scenario || !today)
        return;
    const KSDateTime first = scenario->GetHighSunTime();
    const KSDateTime last = scenario->GetSunSettingTime();
    const int32_t arrivals = today->GetWord(0, ScenAirAvailability::kCloseSupportArrivals);
    for (int32_t arrival = 0; arrival < arrivals; ++arrival)
        ScheduleCASArrival(first, last);
}

void ScenSide::ScheduleCASArrival(const KSDateTime& first, const KSDateTime& last) {
    ScenScenario* scenario = ScenScenario::Get();
    CKepDatabase* database = GetDatabase();
    if (!scenario || !database)
        return;
    CKepPtr<ScenCASArrivalEvent> event = new ScenCASArrivalEvent;
    database->Add(event);
    // An arrival at this time expires exactly at last, so the flight's half hour still fits into
    // the window.
    const KSDateTime latest = last - kFlightAvailable;
    const int32_t span = (latest + KSDuration(1) - first).GetMinutes();
    // With first at 12:00 and last at 18:00, latest is 17:30 and span is 331 minutes. A draw of
    // 331 would give 17:31, which std::min brings back to 17:30.
    event->SetTime(std::min(first + KSDuration(RandomInt(span)), latest));
    event->SetSide(this);
    scenario->ScheduleEvent(event);
}

// A player who gives his own orders is told of his flight; the staff's flights come silently.
void ScenSide::OnCASArrival(ScenCASArrivalEvent*) {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const KSDateTime expiry = scenario->GetCurrentTime() + kFlightAvailable;
    const ScenRealForce* top = GetTopForce();
    const ScenHumanPlayer* player = top ? top->GetHumanPlayer() : nullptr;
    // A side without a top force or a human player is handled like one whose player has staff
    // support: the flight goes to the staff's list.
    if (!player || player->GetStaffSupport() != 0) {
        if (m_staffAirSupport.size() < kMostFlights)
            m_staffAirSupport.push_back(expiry);
        return;
    }
    // A flight that arrives while the list is full is lost, and the player gets neither a
    // notification nor a report of it.
    if (m_availableAirSupport.size() >= kMostFlights)
        return;
    m_availableAirSupport.push_back(expiry);
    Notify(kAirSupportChanged, this);
    ReportAirstrikeAvailable(this);
}

// Splits the entry's sorties into two complementary shares and subtracts what that party has used.
// The result can fall to zero or below once the share is used up, so callers must treat any value
// that is not positive as none left.
int32_t ScenSide::GetSortiesLeft(int32_t entry, bool staff) const {
    const ScenAirAvailability* today = GetAirAvailabilityToday();
    if (!today)
        return 0;
    const CKepFloat sorties(today->GetWord(entry, ScenAirAvailability::kStrikeSorties));
    const CKepFloat share = staff ? CKepFloat(1) - kPlayerSortieShare : kPlayerSortieShare;
    const int32_t used = today->GetWord(entry, staff ? ScenAirAvailability::kStaffSortiesUsed
                                                     : ScenAirAvailability::kPlayerSortiesUsed);
    return ToInt(sorties * share - CKepFloat(used));
}

ScenStrikeEvent* ScenSide::ExecuteStrikeRequest(ScenStrikeRequest* request) {
    if (!request || !request->IsValid())
        return nullptr;
    const bool staff = request->GetStaffFlag();
    const int32_t size = request->GetAirAvailabilityIndex();
    const int32_t kind = request->GetStrikeKind();
    // This must be a reference, because SpendFlights below has to shorten the side's own list.
    CKepList<KSDateTime>& flights = staff ? m_staffAirSupport : m_availableAirSupport;
    const int32_t available = kind == ScenStrikeRequest::kCloseAirSupport
                                  ? static_cast<int32_t>(flights.size())
                                  : GetSortiesLeft(size, staff);
    // A request is filled in part when supply is short: asking for 3 with 2 flights waiting gives
    // a strike of 2.
    const int32_t count = std::min(request->GetCount(), available);
    if (count <= 0) {
        // The player's flight may have run out between his click and the minute that carries it out.
        if (!staff)
            ReportAirstrikeCalledOff(this, request->GetTargetPoint());
        return nullptr;
    }
    ScenStrikeEvent* strike = CreateStrikeEvent(request, request->GetTime(), request->GetTargetPoint(), size,
                                                kind, count, KSDuration(0));
    if (kind == ScenStrikeRequest::kCloseAirSupport) {
        SpendFlights(flights, count, !staff);
        if (!staff)
            Notify(kAirSupportChanged, this);
    }
    return strike;
}

ScenStrikeEvent* ScenSide::CreateStrikeEvent(ScenStrikeRequest* request, const KSDateTime& time,
                                             const KSPoint<int32_t>& target, int32_t size, int32_t type,
                                             int32_t count, const KSDuration& passInterval) {
    ScenScenario* scenario = ScenScenario::Get();
    CKepDatabase* database = GetDatabase();
    if (!scenario || !database)
        return nullptr;
    CKepPtr<ScenStrikeEvent> strike = new ScenStrikeEvent;
    database->Add(strike);
    strike->SetStrikeRequest(request);
    strike->SetTime(time);
    strike->SetSide(this);
    strike->SetTargetPoint(target);
    strike->SetStrikeSize(size);
    strike->SetStrikeType(type);
    strike->SetStrikeCount(count);
    strike->SetPassInterval(passInterval);
    // Scheduling comes last, so the scenario receives an event whose time, side, target and strike
    // data are already set.
    scenario->ScheduleEvent(strike);
    return strike;
}
