#include "tools/sample/SampleBattle.h"

#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "data/map/Map.h"
#include "foundation/KSDateTime.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenDailyAirEvent.h"
#include "scenario/core/ScenDailyWeather.h"
#include "scenario/core/ScenHeadlessDocument.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/core/ScenWithdrawal.h"
#include "scenario/core/ScenWithdrawalSchedule.h"
#include "scenario/forces/ScenAirAvailability.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tools/sample/SampleObjects.h"
#include "tools/sample/ScenarioParts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {
// 15 May 1951, 05:00, for three days.
constexpr KSDateTimeParts kStart{1951, 5, 15, 5, 0, 0};
constexpr int32_t kDays = 3;
constexpr int32_t kMinutesPerDay = 1440;
// Seasonal weather: the days' patterns are drawn at the start.
constexpr int32_t kSeasonalWeather = 2;

constexpr double kFacingEast = -1.5708;
constexpr double kFacingWest = 1.5708;

// Places on the map, as fractions of its width and height.
struct Place {
    double x;
    double y;
};
constexpr Place kVessenford{0.72, 0.47};
constexpr Place kLanneRoadBridge{0.53, 0.497};
constexpr Place kHighwayBridge{0.465, 0.248};
constexpr Place kRailBridge{0.603, 0.577};
// Where the defender's covering battalion stands ahead of the river.
constexpr Place kCoveringPosition{0.40, 0.49};
// An objective is a place: a town or a bridge and the ground around it, judged within its own
// small area rather than the whole division's.
constexpr int32_t kObjectiveSide = 600;

// What a force is told to do: the task type and where; a headquarters' task may take its whole
// group along. An attack may be timed: its H-hour, in minutes after the start (none when 0).
struct Order {
    int32_t type;
    Place target;
    bool wholeGroup = false;
    int32_t hHourMinute = 0;
};

// The attacker's H-hour, 17:00 on the first day, leaves its brigades the day to close up on the
// river; the defender's counter-attack on the road bridge goes in an hour after it. Before that,
// at 09:00, the attacker drives in the covering force ahead of the river.
constexpr int32_t kCoveringForceAttackHHour = 4 * 60;
constexpr int32_t kAttackHHour = 12 * 60;
constexpr int32_t kCounterAttackHHour = 13 * 60;

// A battalion: its headquarters' order and each company's, around the place it stands.
struct BattalionSpec {
    const char* name;
    const char* fullName;
    Place place;
    Order order;
    std::array<Order, 3> companies;
};

struct BrigadeSpec {
    const char* name;
    const char* fullName;
    Place place;
    Order order;
    std::vector<BattalionSpec> battalions;
};

// The templates an army's forces are made of, by role.
struct ArmyTemplates {
    const char* division;
    const char* brigade;
    const char* battalion;
    const char* company;
    const char* artillery;
    const char* battery;
    const char* engineers;
    const char* supply;
};

// The armoured battalion that comes as the division's reinforcement: its headquarters is the army's
// battalion headquarters, its companies tank companies.
struct ArmouredReserve {
    const char* name;
    const char* company;
    std::array<const char*, 3> companyNames;
};

struct SideSpec {
    const char* estabSide;
    const char* service;
    ArmyTemplates templates;
    KSColor firstColour;
    KSColor secondColour;
    double facing;
    const char* division;
    const char* divisionFullName;
    Place divisionPlace;
    Order divisionOrder;
    // Further tasks the side gives its division beside its first: the division's staff shares its
    // forces among them.
    std::vector<Order> furtherDivisionOrders;
    std::vector<BrigadeSpec> brigades;
    // The artillery, engineers and supply under the division.
    const char* artillery;
    Place artilleryPlace;
    Order artilleryOrder;
    std::array<Order, 3> batteries;
    const char* engineers;
    Place engineerPlace;
    Order engineerOrder;
    const char* supply;
    Place supplyPlace;
    // The name the reinforcements come under.
    const char* reserve;
    ArmouredReserve armouredReserve;
    // Company names by position, and the objectives: their names, places and task types.
    std::array<const char*, 3> companyNames;
    struct Objective {
        const char* name;
        Place place;
        int32_t type;
        int32_t bonus;
        int32_t pointsPerMinute;
    };
    std::array<Objective, 2> objectives;
    // The most of each kind of enemy loss that scores, in the order personnel, vehicles, guns:
    // about a third of the enemy's men and of his tanks, and half his guns.
    std::array<int32_t, ScenSide::kLossKinds> lossMaxima;
};

Order Hold(Place place) {
    return {kTaskHold, place};
}

// The attacker: three rifle brigades of the 9th Drovanian Division come from the west. The centre
// brigade attacks for Vessenford over the Lanne road bridge, the northern brigade probes for the
// highway bridge and means to take it intact, the southern brigade waits in reserve. In the morning
// the division drives in the enemy's covering force ahead of the river; its attack on Vessenford is
// timed for the late afternoon, once its brigades have closed up.
SideSpec MakeAttacker() {
    return {
        "Axis",
        "Drovanian Army",
        {"Division Headquarters", "Brigade Headquarters", "Battalion Headquarters", "Rifle Company",
         "Artillery Headquarters", "Field Battery", "Pioneer Company", "Supply Company"},
        KSColor(0x90, 0xA8, 0xC0),
        KSColor(0x30, 0x40, 0x58),
        kFacingEast,
        "9 Div",
        "Headquarters, 9th Drovanian Division",
        {0.08, 0.47},
        {kTaskAttack, kVessenford, true, kAttackHHour},
        {{kTaskAttack, kCoveringPosition, true, kCoveringForceAttackHHour}},
        {
            {"17 Bde",
             "Headquarters, 17th Rifle Brigade",
             {0.22, 0.48},
             {kTaskAttack, kVessenford},
             {
                 {"I/51 Rifles",
                  "1st Battalion, 51st Drovanian Rifles",
                  {0.30, 0.45},
                  {kTaskMove, {0.60, 0.50}, true},
                  {{{kTaskMove, {0.59, 0.47}}, {kTaskMove, {0.60, 0.50}}, {kTaskMove, {0.59, 0.53}}}}},
                 {"II/51 Rifles",
                  "2nd Battalion, 51st Drovanian Rifles",
                  {0.30, 0.55},
                  {kTaskDefend, {0.30, 0.55}},
                  {{{kTaskAssault, {0.40, 0.52}}, {kTaskDefend, {0.31, 0.55}}, {kTaskMove, {0.36, 0.58}}}}},
                 {"III/51 Rifles",
                  "3rd Battalion, 51st Drovanian Rifles",
                  {0.24, 0.50},
                  Hold({0.24, 0.50}),
                  {{Hold({0.25, 0.48}), Hold({0.25, 0.50}), Hold({0.25, 0.52})}}},
             }},
            {"18 Bde",
             "Headquarters, 18th Rifle Brigade",
             {0.24, 0.26},
             {kTaskProbe, kHighwayBridge},
             {
                 {"I/53 Rifles",
                  "1st Battalion, 53rd Drovanian Rifles",
                  {0.32, 0.25},
                  {kTaskSecureBridge, kHighwayBridge, true},
                  {{{kTaskMove, {0.44, 0.24}},
                    {kTaskSecureBridge, kHighwayBridge},
                    {kTaskDefend, {0.33, 0.27}}}}},
                 {"II/53 Rifles",
                  "2nd Battalion, 53rd Drovanian Rifles",
                  {0.30, 0.33},
                  {kTaskDefend, {0.30, 0.33}},
                  {{{kTaskMove, {0.38, 0.34}}, {kTaskDefend, {0.31, 0.33}}, {kTaskDefend, {0.30, 0.35}}}}},
                 {"III/53 Rifles",
                  "3rd Battalion, 53rd Drovanian Rifles",
                  {0.22, 0.30},
                  Hold({0.22, 0.30}),
                  {{Hold({0.23, 0.28}), Hold({0.23, 0.30}), Hold({0.23, 0.32})}}},
             }},
            {"24 Bde",
             "Headquarters, 24th Rifle Brigade",
             {0.18, 0.68},
             Hold({0.18, 0.68}),
             {
                 {"I/60 Rifles",
                  "1st Battalion, 60th Drovanian Rifles",
                  {0.24, 0.66},
                  {kTaskDefend, {0.24, 0.66}},
                  {{{kTaskDefend, {0.25, 0.64}}, {kTaskDefend, {0.25, 0.66}}, {kTaskDefend, {0.25, 0.68}}}}},
                 {"II/60 Rifles",
                  "2nd Battalion, 60th Drovanian Rifles",
                  {0.22, 0.74},
                  Hold({0.22, 0.74}),
                  {{Hold({0.23, 0.72}), Hold({0.23, 0.74}), Hold({0.23, 0.76})}}},
                 {"III/60 Rifles",
                  "3rd Battalion, 60th Drovanian Rifles",
                  {0.15, 0.72},
                  Hold({0.15, 0.72}),
                  {{Hold({0.16, 0.70}), Hold({0.16, 0.72}), Hold({0.16, 0.74})}}},
             }},
        },
        "9 Arty",
        {0.14, 0.44},
        {kTaskOnCallSupport, {0.40, 0.50}},
        {{{kTaskBombard, {0.40, 0.50}}, {kTaskBombard, {0.41, 0.46}}, {kTaskOnCallSupport, {0.40, 0.52}}}},
        "9 Pioneers",
        {0.20, 0.46},
        {kTaskMove, {0.45, 0.49}},
        "9 Supply",
        {0.06, 0.52},
        "Drovanian Army Reserve",
        {"Tank Bn", "Tank Company", {"1st Coy", "2nd Coy", "3rd Coy"}},
        {"1st Coy", "2nd Coy", "3rd Coy"},
        {{{"Vessenford", kVessenford, kTaskSecure, 300, 1},
          {"Lanne Road Bridge", kLanneRoadBridge, kTaskSecureBridge, 150, 1}}},
        {1500, 17, 6},
    };
}

// The defender: the 3rd Aubrian Division holds the east bank and Vessenford with one brigade, a
// covering battalion ahead of the river to delay, and one to withdraw behind it; the second
// brigade stands ready to counter-attack at the road bridge. The division is also to deny the rail
// bridge: its staff gives the bridge to forces of its own, which prepare it for demolition. And it
// is to counter-attack the road bridge in the evening, an hour after the enemy's attack is due: its
// staff gives that attack to forces of its own as well.
SideSpec MakeDefender() {
    return {
        "Coalition",
        "Aubrian Army",
        {"Division Headquarters", "Brigade Headquarters", "Battalion Headquarters", "Infantry Company",
         "Regimental Headquarters", "Field Battery", "Field Company", "Transport Company"},
        KSColor(0xD8, 0xB0, 0x80),
        KSColor(0x70, 0x48, 0x20),
        kFacingWest,
        "3 Div",
        "Headquarters, 3rd Aubrian Division",
        {0.86, 0.45},
        {kTaskDefend, kVessenford, true},
        {{kTaskDenyBridge, kRailBridge, true}, {kTaskAttack, kLanneRoadBridge, true, kCounterAttackHHour}},
        {
            {"5 Bde",
             "Headquarters, 5th Aubrian Brigade",
             {0.70, 0.42},
             {kTaskDefend, {0.64, 0.48}},
             {
                 {"1 Marrow Bdrs",
                  "1st Battalion, the Marrow Borderers",
                  kCoveringPosition,
                  {kTaskDelay, kLanneRoadBridge, true},
                  {{{kTaskDelay, {0.50, 0.47}}, {kTaskDelay, kLanneRoadBridge}, {kTaskDelay, {0.50, 0.52}}}}},
                 {"2 Marrow Bdrs",
                  "2nd Battalion, the Marrow Borderers",
                  {0.50, 0.30},
                  {kTaskWithdraw, {0.62, 0.34}, true},
                  {{{kTaskWithdraw, {0.61, 0.32}},
                    {kTaskWithdraw, {0.62, 0.34}},
                    {kTaskWithdraw, {0.61, 0.36}}}}},
                 {"1 Coldane Fus",
                  "1st Battalion, the Coldane Fusiliers",
                  {0.63, 0.56},
                  {kTaskDefend, {0.63, 0.56}},
                  {{{kTaskDefend, {0.62, 0.53}}, {kTaskHold, kRailBridge}, {kTaskDefend, {0.63, 0.60}}}}},
             }},
            {"6 Bde",
             "Headquarters, 6th Aubrian Brigade",
             {0.80, 0.55},
             {kTaskAttack, kLanneRoadBridge},
             {
                 {"1 Vell Rifles",
                  "1st Battalion, the Vell Rifles",
                  {0.76, 0.52},
                  {kTaskMove, {0.66, 0.50}, true},
                  {{{kTaskMove, {0.65, 0.48}}, {kTaskAssault, kLanneRoadBridge}, {kTaskMove, {0.65, 0.52}}}}},
                 {"2 Vell Rifles",
                  "2nd Battalion, the Vell Rifles",
                  {0.73, 0.45},
                  {kTaskSecure, kVessenford},
                  {{{kTaskSecure, {0.71, 0.45}}, {kTaskSecure, kVessenford}, {kTaskDefend, {0.73, 0.49}}}}},
                 {"2 Coldane Fus",
                  "2nd Battalion, the Coldane Fusiliers",
                  {0.82, 0.62},
                  Hold({0.82, 0.62}),
                  {{Hold({0.81, 0.60}), Hold({0.81, 0.62}), Hold({0.81, 0.64})}}},
             }},
        },
        "3 RA",
        {0.84, 0.40},
        {kTaskOnCallSupport, {0.55, 0.48}},
        {{{kTaskBombard, {0.30, 0.46}},
          {kTaskOnCallSupport, {0.45, 0.50}},
          {kTaskOnCallSupport, {0.48, 0.28}}}},
        "3 Field Coy",
        {0.66, 0.58},
        {kTaskDenyBridge, kRailBridge},
        "3 Transport",
        {0.90, 0.50},
        "Aubrian Home Reserve",
        {"Armd Regt", "Tank Squadron", {"A Sqn", "B Sqn", "C Sqn"}},
        {"A Coy", "B Coy", "C Coy"},
        // Defended, both count as held while the division's forces stand at them; a Hold never does.
        {{{"Vessenford", kVessenford, kTaskDefend, 300, 1},
          {"Lanne Road Bridge", kLanneRoadBridge, kTaskDefend, 150, 1}}},
        {2000, 17, 6},
    };
}

class BattleSideBuilder {
public:
    BattleSideBuilder(CKepDatabase& database, CKepDatabase& establishment, const Map& map,
                      const SideSpec& spec)
        : m_database(database), m_establishment(establishment), m_map(map), m_spec(spec) {}

    ScenSide* Build(ScenScenario& root) {
        m_side = AddObject<ScenSide>(m_database);
        m_side->SetEstabSide(FindSide(m_establishment, m_spec.estabSide));
        root.AddSide(m_side);
        const ArmyTemplates& templates = m_spec.templates;
        ScenRealForce* division = AddForce(templates.division, m_spec.division, m_spec.divisionFullName,
                                           nullptr, m_spec.divisionPlace, m_spec.divisionOrder);
        for (const BrigadeSpec& brigade : m_spec.brigades)
            AddBrigade(*division, brigade);
        // The artillery's headquarters is the artillery battalion's headquarters, not the whole
        // battalion: the battalion's template carries its batteries' guns as well, which would stand
        // on the map twice.
        ScenRealForce* artillery =
            AddForce(templates.artillery, m_spec.artillery, std::string(m_spec.artillery) + " artillery",
                     division, m_spec.artilleryPlace, m_spec.artilleryOrder);
        for (size_t index = 0; index < m_spec.batteries.size(); ++index) {
            const std::string name = std::string(m_spec.companyNames[index]) + " Bty, " + m_spec.artillery;
            AddForce(templates.battery, name, name, artillery, Offset(m_spec.artilleryPlace, index),
                     m_spec.batteries[index]);
        }
        AddForce(templates.engineers, m_spec.engineers, m_spec.engineers, division, m_spec.engineerPlace,
                 m_spec.engineerOrder);
        ScenRealForce* supply = AddForce(templates.supply, m_spec.supply, m_spec.supply, division,
                                         m_spec.supplyPlace, Hold(m_spec.supplyPlace));
        AddReinforcements(root, *division);
        AddWithdrawals(root, *supply);
        for (const CKepIDPtr<ScenRealForce>& force : m_side->GetForces())
            AddOpPlan(*force.Get());
        m_side->SetTopForce(division);
        AddCommand(root, *division);
        GiveOrders(root);
        AddObjectives(root, *division);
        return m_side;
    }

    // One record of each enemy force on the map, never seen yet.
    void AddEnemyRecords(ScenSide& enemy) {
        for (const CKepIDPtr<ScenRealForce>& entry : m_side->GetForces()) {
            ScenRealForce& force = *entry.Get();
            auto* record = AddObject<ScenIntelEnemyForce>(m_database);
            record->SetRealForce(&force);
            record->SetObservingSide(&enemy);
            record->SetEstabForce(force.GetEstabForce());
            force.SetIntelRecord(record);
            enemy.AddKnownEnemy(record);
        }
    }

private:
    // The companies of a battalion stand in a line across its front.
    static Place Offset(Place place, size_t index) {
        return {place.x + 0.01, place.y + (static_cast<double>(index) - 1.0) * 0.02};
    }

    void AddBrigade(ScenRealForce& division, const BrigadeSpec& spec) {
        const ArmyTemplates& templates = m_spec.templates;
        ScenRealForce* brigade =
            AddForce(templates.brigade, spec.name, spec.fullName, &division, spec.place, spec.order);
        for (const BattalionSpec& battalion : spec.battalions) {
            ScenRealForce* headquarters = AddForce(templates.battalion, battalion.name, battalion.fullName,
                                                   brigade, battalion.place, battalion.order);
            for (size_t index = 0; index < battalion.companies.size(); ++index)
                AddForce(templates.company, std::string(m_spec.companyNames[index]) + " " + battalion.name,
                         std::string(m_spec.companyNames[index]) + ", " + battalion.fullName, headquarters,
                         Offset(battalion.place, index), battalion.companies[index]);
        }
    }

    // Every force is led by a commander of its own. A force with orders stands on the map; one
    // without is a reinforcement, waiting at its place to arrive.
    ScenRealForce* AddForce(const char* templateName, const std::string& name, const std::string& fullName,
                            ScenRealForce* parent, Place place, const std::optional<Order>& order) {
        EstabForce* estab = FindTemplate(m_establishment, m_spec.service, templateName);
        auto* force = AddObject<ScenRealForce>(m_database);
        force->SetEstabForce(estab);
        force->SetName(name);
        force->SetText2(fullName);
        force->SetSide(m_side);
        force->SetMapStatus(order ? kMapStatusOnMap : kMapStatusReinforcement);
        force->SetLocation(AtFraction(m_map, place.x, place.y));
        force->SetFacing(Fixed(m_spec.facing));
        force->SetCount(estab->GetFigures().personnel);
        force->InitFromEstab();
        force->SetSupplyLevelA(estab->GetRatingA());
        force->SetSupplyLevelB(estab->GetRatingB());
        if (parent) {
            parent->TransferSubUnit(force, true);
            force->SetSuperior(parent);
        }
        AddCommander(m_database, *force, RankOf(*estab), RatingsOf(m_side->GetForces().size()));
        m_side->AddForce(force);
        if (order)
            m_orders.push_back({force, *order});
        return force;
    }

    // The side's reinforcements, all in one schedule made current: a company at the start, the
    // armoured battalion with its companies and companies in windows of each arrival kind over the
    // first two days, and one company that never arrives. They come in by the division's back edge
    // of the map and arrive far enough inside it that a battalion's defence around its arrival point
    // stays clear of the edge.
    void AddReinforcements(const ScenScenario& root, ScenRealForce& division) {
        auto* schedule = AddObject<ScenReinforcementSchedule>(m_database);
        schedule->SetName(std::string(m_spec.division) + " reinforcements");
        schedule->SetKind(0);
        struct Arrival {
            const char* name;
            int32_t kind;
            int32_t fromMinute;
            int32_t untilMinute;
            bool armoured;
        };
        const Arrival arrivals[] = {
            {"Escort Coy", 0, 0, 0, false},
            {m_spec.armouredReserve.name, 1, 120, 240, true},
            {"Depot Coy", 2, 420, 540, false},
            {"Relief Coy", 3, 1500, 1680, false},
            {"Garrison Coy", ScenReinforcement::kKindNoArrival, 0, 4320, false},
        };
        for (const Arrival& arrival : arrivals) {
            const std::string name = std::string(arrival.name) + " " + m_spec.division;
            ScenRealForce* force = arrival.armoured ? AddArmouredReserve(name, division)
                                                    : AddReserve(m_spec.templates.company, name, division);
            auto* reinforcement = AddObject<ScenReinforcement>(m_database);
            reinforcement->SetForce(force);
            reinforcement->SetArrivalLocation(force->GetLocation());
            reinforcement->SetKind(arrival.kind);
            reinforcement->SetArrivalWindow(root.GetStartTime() + KSDuration(arrival.fromMinute),
                                            root.GetStartTime() + KSDuration(arrival.untilMinute));
            schedule->AddReinforcement(reinforcement);
        }
        m_side->AddReinforcementSchedule(schedule);
        m_side->SetCurrentReinforcementSchedule(schedule);
    }

    ScenRealForce* AddReserve(const char* templateName, const std::string& name, ScenRealForce& superior) {
        return AddForce(templateName, name, name + ", " + m_spec.reserve, &superior, GetArrivalPlace(),
                        std::nullopt);
    }

    // Its companies come with it: they wait inactive under it, not on their own way.
    ScenRealForce* AddArmouredReserve(const std::string& name, ScenRealForce& division) {
        const ArmouredReserve& armour = m_spec.armouredReserve;
        ScenRealForce* battalion = AddReserve(m_spec.templates.battalion, name, division);
        for (const char* company : armour.companyNames)
            AddReserve(armour.company, std::string(company) + " " + name, *battalion)
                ->SetMapStatus(kMapStatusInactive);
        return battalion;
    }

    // The side's withdrawal schedule, made current: its supply column is to leave by the back edge
    // of the map on the third day. The game only carries it: nothing leaves the map because of it.
    void AddWithdrawals(const ScenScenario& root, ScenRealForce& force) {
        auto* withdrawal = AddObject<ScenWithdrawal>(m_database);
        withdrawal->SetForce(&force);
        const Place exit = GetBackEdge();
        withdrawal->SetPoint(AtFraction(m_map, exit.x, exit.y));
        withdrawal->SetTimes(root.GetStartTime() + KSDuration(2880), root.GetStartTime() + KSDuration(3600));
        auto* schedule = AddObject<ScenWithdrawalSchedule>(m_database);
        schedule->AddWithdrawal(withdrawal);
        m_side->AddWithdrawalSchedule(schedule);
        m_side->SetCurrentWithdrawalSchedule(schedule);
    }

    // The edge of the map behind the division, beside it.
    Place GetBackEdge() const { return {m_spec.divisionPlace.x < 0.5 ? 0.02 : 0.98, m_spec.divisionPlace.y}; }
    Place GetArrivalPlace() const {
        return {m_spec.divisionPlace.x < 0.5 ? 0.06 : 0.94, m_spec.divisionPlace.y};
    }

    // A division's commander is a general, a brigade's a colonel, a battalion's a major.
    static int32_t RankOf(const EstabForce& estab) { return std::min(11 - estab.GetFigures().echelon, 8); }

    // Invented ratings that differ from force to force in a fixed pattern.
    static std::array<double, ScenCommander::kRatingCount> RatingsOf(size_t index) {
        std::array<double, ScenCommander::kRatingCount> ratings{};
        for (size_t rating = 0; rating < ratings.size(); ++rating)
            ratings[rating] = 0.40 + static_cast<double>((index * 7 + rating * 13) % 31) / 100.0;
        return ratings;
    }

    void AddOpPlan(ScenRealForce& force) {
        auto* plan = AddObject<ScenOpPlan>(m_database);
        plan->SetForce(&force);
        plan->SetForceGroup(AddGroupOf(m_database, force));
        force.SetOpPlan(plan);
    }

    // The side's command. A scenario has no players: the game's set-up gives them.
    void AddCommand(ScenScenario& root, ScenRealForce& division) {
        auto* command = AddObject<ScenCommand>(m_database);
        command->SetForce(&division);
        command->SetSide(m_side);
        command->SetFirstColour(m_spec.firstColour);
        command->SetSecondColour(m_spec.secondColour);
        for (const CKepIDPtr<ScenRealForce>& force : m_side->GetForces())
            force->SetCommand(command);
        root.AddCommand(command);
    }

    // Every force's current task, given by its superior (the division's by itself), running from
    // the start to the end; the division's is also the side's command task, and the side's further
    // tasks follow it. Each task's first event is due at once, so that every force acts from the
    // first minute.
    void GiveOrders(const ScenScenario& root) {
        ScenRealForce& division = *m_orders.front().first;
        for (const auto& [force, order] : m_orders) {
            ScenTask* task = AddTask(root, *force, order);
            if (force == &division)
                m_side->AddTask(task);
            force->SetCurrentTask(task);
            TaskDoctrine::ScheduleDefendEvent(*task);
        }
        for (const Order& order : m_spec.furtherDivisionOrders)
            m_side->AddTask(AddTask(root, division, order));
    }

    ScenTask* AddTask(const ScenScenario& root, ScenRealForce& force, const Order& order) {
        auto* task = AddObject<ScenTask>(m_database);
        task->SetTaskType(order.type);
        task->SetTaskClass(ScenTask::kClassOther);
        task->SetForceGroup(order.wholeGroup ? AddGroupOf(m_database, force) : AddAlone(force));
        ScenRealForce* superior = force.GetCurrentSuperior();
        task->SetAssigner(superior ? superior : &force);
        task->SetStartMinutes(root.GetStartTime());
        task->SetEndMinutes(root.GetEndTime());
        task->SetHHourMinutes(root.GetStartTime() + KSDuration(order.hHourMinute));
        if (order.type == kTaskDelay || order.type == kTaskWithdraw || order.type == kTaskMove)
            task->AddPoint(force.GetLocation());
        task->AddPoint(AtFraction(m_map, order.target.x, order.target.y));
        task->SetStatus(kTaskCurrent);
        return task;
    }

    ScenForceGroup* AddAlone(ScenRealForce& force) {
        auto* group = AddObject<ScenForceGroup>(m_database);
        group->SetForceAlone(&force);
        return group;
    }

    // Each objective: a task of the division's whole group on the place, scoring its bonus at
    // the end and its points each minute held. It is one of the side's tasks, after the division's
    // orders, so the player sees it among his objectives and the division's staff plans for it.
    void AddObjectives(const ScenScenario& root, ScenRealForce& division) {
        int32_t total = 0;
        for (const SideSpec::Objective& objective : m_spec.objectives) {
            ScenTask* task = AddTask(root, division, {objective.type, objective.place, true});
            task->SetTaskClass(ScenTask::kClassObjective);
            task->SetFrontage(kObjectiveSide);
            task->SetDepth(kObjectiveSide);
            m_side->AddTask(task);
            auto* condition = AddObject<ScenVictoryCondition>(m_database);
            condition->SetName(objective.name);
            condition->SetTask(task);
            condition->SetBonus(objective.bonus);
            condition->SetPointsPerMinute(objective.pointsPerMinute);
            m_side->AddVictoryCondition(condition);
            total += objective.bonus + objective.pointsPerMinute * kDays * kMinutesPerDay;
        }
        m_side->SetObjectivePointsTotal(total);
        m_side->SetLossValue(ScenSide::kLossPersonnel, 1);
        m_side->SetLossValue(ScenSide::kLossVehicles, 12);
        m_side->SetLossValue(ScenSide::kLossIndirectFire, 30);
        for (int32_t kind = ScenSide::kLossPersonnel; kind <= ScenSide::kLossIndirectFire; ++kind)
            m_side->SetLossMaximum(kind,
                                   m_spec.lossMaxima[static_cast<size_t>(kind - ScenSide::kLossPersonnel)]);
        m_side->SetSupplyLevel(ScenSide::kSupplyHistorical);
    }

    CKepDatabase& m_database;
    CKepDatabase& m_establishment;
    const Map& m_map;
    const SideSpec& m_spec;
    ScenSide* m_side = nullptr;
    std::vector<std::pair<ScenRealForce*, Order>> m_orders;
};

// Three days of air support for each side: close air support arriving and strike sorties, the
// attacker richer in both; each side's first daily air event at the start.
void AddAirSupport(ScenScenario& root, CKepDatabase& database, ScenSide& side, int32_t arrivals,
                   int32_t sorties) {
    ScenAirAvailability day;
    day.SetWord(0, ScenAirAvailability::kCloseSupportArrivals, arrivals);
    day.SetWord(0, ScenAirAvailability::kStrikeSorties, sorties);
    for (int32_t index = 0; index < kDays; ++index)
        side.AddAirAvailability(day);
    auto* event = AddObject<ScenDailyAirEvent>(database);
    event->SetTime(root.GetStartTime());
    event->SetSide(&side);
    event->SetDay(1);
    root.ScheduleEvent(event);
}
} // namespace

ScenScenario* BuildSampleScenario(CKepDatabase& scenario, CKepDatabase& establishment, Map& map) {
    auto* root = AddObject<ScenScenario>(scenario);
    root->SetName("Sample");
    root->SetText(2, "Three days from 15 May 1951. The 9th Drovanian Division (Axis) attacks from the west "
                     "across the river Lanne: its covering-force attack goes in at 09:00, its attack on "
                     "Vessenford at 17:00. The 3rd Aubrian Division (Coalition) holds the east bank and "
                     "counter-attacks the Lanne Road Bridge at 18:00.\r\n"
                     "You command one division. Without staff support your units wait for your orders: "
                     "select a brigade headquarters, add its battalions and companies (Shift+Down, "
                     "twice) and give them an Attack.\r\n"
                     "Points come from holding Vessenford and the Lanne Road Bridge and from the losses "
                     "each side inflicts; the victory meter shows who leads.");
    KSDateTime start;
    start.SetFromParts(kStart);
    root->SetStartTime(start);
    root->SetEndTime(start + KSDuration(kDays * kMinutesPerDay));
    root->SetCurrentTime(start);
    root->SetOption1(CKepFloat(1));
    root->SetOption2(kSeasonalWeather);
    auto* region = AddObject<ScenWeatherRegion>(scenario);
    region->SetName("Lanne Valley");
    root->AddWeatherRegion(region);
    root->SetWeatherRegion(region);
    for (int32_t day = 0; day < kDays; ++day)
        region->AddDay(ScenDailyWeather());

    const SideSpec specs[] = {MakeAttacker(), MakeDefender()};
    std::array<ScenSide*, 2> sides{};
    std::vector<BattleSideBuilder> builders;
    builders.reserve(sides.size());
    for (size_t index = 0; index < sides.size(); ++index) {
        builders.emplace_back(scenario, establishment, map, specs[index]);
        sides[index] = builders.back().Build(*root);
    }
    sides[0]->SetEnemySide(sides[1]);
    sides[1]->SetEnemySide(sides[0]);
    builders[0].AddEnemyRecords(*sides[1]);
    builders[1].AddEnemyRecords(*sides[0]);
    AddAirSupport(*root, scenario, *sides[0], 3, 4);
    AddAirSupport(*root, scenario, *sides[1], 2, 2);
    // Fitted to the map once, the scenario keeps its forces and tasks on passable ground and its
    // crossing points until the map file changes.
    const ScenHeadlessDocument document(&establishment, map.GetDatabase());
    root->SetMap(&map);
    root->SetMap(nullptr);
    return root;
}

bool WriteSampleScenario(const std::string& path, CKepDatabase& establishment, Map& map) {
    CKepDatabase database;
    BuildSampleScenario(database, establishment, map);
    return SaveScenarioFile(database, path, establishment, map, kSampleBattleFirstSaveCounter);
}
