/*
 * Builds a two-sided battle out of the constant table kSides and stores its objects in a scenario
 * database. BuildFixtureScenario makes the root with its times and weather first, then runs one
 * SideBuilder for each of the two rows, links the sides as enemies and adds the optional air
 * entries. A SideBuilder reads its templates from the establishment and its positions from the
 * map, and its first task copies the root's start and end, so those times must be set before a
 * side is built. WriteFixtureScenario does the same in a database of its own and passes it on to
 * be saved.
 */
#include "tools/sample/SampleScenario.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabSide.h"
#include "data/map/Map.h"
#include "foundation/KSDateTime.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenDailyAirEvent.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tools/sample/SampleObjects.h"
#include "tools/sample/ScenarioParts.h"

#include <array>
#include <cstdint>

namespace {
// 15 May 1951, 06:00, for a day and a half.
constexpr KSDateTimeParts kFixtureStart{1951, 5, 15, 6, 0, 0};
// 2160 minutes, the length used when the options ask for no whole days.
constexpr int32_t kLengthMinutes = 36 * 60;
constexpr int32_t kFixtureMinutesPerDay = 1440;

// One force of the table. AddForce turns x and y into a map point by multiplying them by the map's
// size, so 0.50 on a map 9000 high gives 4500.
struct ForceSpec {
    const char* name;
    const char* fullName;
    // Where the force stands, as fractions of the map's width and height.
    double x;
    double y;
    // The commander's rank index and his five ratings.
    int32_t rank;
    std::array<double, ScenCommander::kRatingCount> ratings;
};

// Everything that differs between the two sides. The side, service and template names are looked
// up in the establishment by exact match, and a name that isn't there makes the build throw.
struct FixtureSideSpec {
    const char* estabSide;
    const char* service;
    const char* headquartersTemplate;
    const char* companyTemplate;
    const char* playerName;
    KSColor firstColour;
    KSColor secondColour;
    // The side faces the enemy across the map: east for the west side, west for the east side.
    double facing;
    ForceSpec headquarters;
    std::array<ForceSpec, 3> companies;
    int32_t taskType;
    // The first task's location, as fractions of the map's extent.
    double taskX;
    double taskY;
};

// Facings are in radians: a quarter turn, about half of pi, with opposite signs for the two
// directions.
constexpr double kFixtureFacingEast = -1.5708;
constexpr double kFixtureFacingWest = 1.5708;

// The order counts: row 0 becomes sides[0] and row 1 sides[1], and row 0's objects enter the
// database first. BuildFixtureScenario reads exactly two rows, so a further row needs a change
// there too.
const FixtureSideSpec kSides[] = {
    {"Axis",
     "Drovanian Army",
     "Battalion Headquarters",
     "Rifle Company",
     "Drovanian Staff",
     KSColor(0x90, 0xA8, 0xC0),
     KSColor(0x30, 0x40, 0x58),
     kFixtureFacingEast,
     {"II/14 Rifles",
      "Headquarters, 2nd Battalion, 14th Drovanian Rifles",
      0.22,
      0.50,
      6,
      {0.70, 0.60, 0.65, 0.55, 0.60}},
     {{{"5th Company", "5th Company, 14th Drovanian Rifles", 0.28, 0.40, 5, {0.60, 0.70, 0.55, 0.50, 0.45}},
       {"6th Company", "6th Company, 14th Drovanian Rifles", 0.29, 0.50, 5, {0.55, 0.50, 0.60, 0.60, 0.50}},
       {"7th Company", "7th Company, 14th Drovanian Rifles", 0.28, 0.60, 4, {0.45, 0.65, 0.50, 0.40, 0.55}}}},
     kTaskAttack,
     0.62,
     0.50},
    {"Coalition",
     "Aubrian Army",
     "Battalion Headquarters",
     "Infantry Company",
     "Aubrian Staff",
     KSColor(0xD8, 0xB0, 0x80),
     KSColor(0x70, 0x48, 0x20),
     kFixtureFacingWest,
     {"1st Lanne Rangers",
      "Headquarters, 1st Battalion, the Lanne Rangers",
      0.78,
      0.50,
      8,
      {0.65, 0.50, 0.70, 0.60, 0.65}},
     {{{"A Company", "A Company, 1st Lanne Rangers", 0.72, 0.42, 6, {0.55, 0.45, 0.65, 0.50, 0.60}},
       {"B Company", "B Company, 1st Lanne Rangers", 0.71, 0.52, 6, {0.60, 0.55, 0.60, 0.55, 0.50}},
       {"C Company", "C Company, 1st Lanne Rangers", 0.72, 0.62, 7, {0.50, 0.40, 0.70, 0.45, 0.55}}}},
     kTaskDefend,
     0.70,
     0.50},
};

// Builds one side from one row. It keeps references only, so the databases, the map and the row
// must outlive it. Build sets m_side before it calls the helpers, which all rely on it or on the
// forces it holds.
class SideBuilder {
public:
    SideBuilder(CKepDatabase& database, CKepDatabase& establishment, const Map& map,
                const FixtureSideSpec& spec)
        : m_database(database), m_establishment(establishment), m_map(map), m_spec(spec) {}

    // The steps depend on each other: the side must exist before its forces, the forces must be
    // linked before groups are made of them, and the command is given to the forces the side
    // already holds.
    ScenSide* Build(ScenScenario& root) {
        m_side = AddObject<ScenSide>(m_database);
        m_side->SetEstabSide(FindSide(m_establishment, m_spec.estabSide));
        root.AddSide(m_side);
        ScenRealForce* headquarters = AddForce(m_spec.headquarters, m_spec.headquartersTemplate);
        // Each company is linked in both directions: the headquarters takes it as a sub unit, and
        // the company names the headquarters as its superior.
        for (const ForceSpec& company : m_spec.companies) {
            ScenRealForce* force = AddForce(company, m_spec.companyTemplate);
            headquarters->TransferSubUnit(force, true);
            force->SetSuperior(headquarters);
        }
        // This waits for a loop of its own because AddOpPlan makes a group from the force's sub
        // units. Done inside AddForce, the headquarters' group would be made before it had any
        // companies.
        for (const CKepIDPtr<ScenRealForce>& force : m_side->GetForces())
            AddOpPlan(*force.Get());
        m_side->SetTopForce(headquarters);
        AddCommand(root, *headquarters);
        AddFirstTask(root, *headquarters);
        return m_side;
    }

private:
    // The template is looked up first, so a missing one throws before a force object is made. The
    // new force joins m_side at the end, and the later loops over GetForces reach it that way.
    ScenRealForce* AddForce(const ForceSpec& spec, const char* templateName) {
        EstabForce* estab = FindTemplate(m_establishment, m_spec.service, templateName);
        auto* force = AddObject<ScenRealForce>(m_database);
        force->SetEstabForce(estab);
        force->SetName(spec.name);
        force->SetText2(spec.fullName);
        force->SetSide(m_side);
        force->SetMapStatus(kMapStatusOnMap);
        force->SetLocation(AtFraction(m_map, spec.x, spec.y));
        force->SetFacing(Fixed(m_spec.facing));
        // The force's count is the template's personnel figure.
        force->SetCount(estab->GetFigures().personnel);
        force->InitFromEstab();
        // Set after InitFromEstab, so the template's two ratings stand as the supply levels
        // whatever that call has put there.
        force->SetSupplyLevelA(estab->GetRatingA());
        force->SetSupplyLevelB(estab->GetRatingB());
        AddCommander(m_database, *force, spec.rank, spec.ratings);
        m_side->AddForce(force);
        return force;
    }

    // The plan and the force are set to point at each other, and each plan gets a new group of its
    // own.
    void AddOpPlan(ScenRealForce& force) {
        auto* plan = AddObject<ScenOpPlan>(m_database);
        plan->SetForce(&force);
        plan->SetForceGroup(AddGroupOf(m_database, force));
        force.SetOpPlan(plan);
    }

    // Makes one command for the whole side, led by a computer player. The loop hands the same
    // command to the headquarters and the companies, so all of them must have joined the side by
    // now.
    void AddCommand(ScenScenario& root, ScenRealForce& headquarters) {
        auto* command = AddObject<ScenCommand>(m_database);
        command->SetForce(&headquarters);
        command->SetSide(m_side);
        command->SetFirstColour(m_spec.firstColour);
        command->SetSecondColour(m_spec.secondColour);
        auto* player = AddObject<ScenComputerPlayer>(m_database);
        player->SetName(m_spec.playerName);
        player->SetCommand(command);
        for (const CKepIDPtr<ScenRealForce>& force : m_side->GetForces())
            force->SetCommand(command);
        root.AddCommand(command);
    }

    // The side's command task: the whole battalion, from the start to the end.
    void AddFirstTask(const ScenScenario& root, ScenRealForce& headquarters) {
        // The times come from the root, not from the constants, so a longer battle stretches the
        // task with it. H-hour is the start itself.
        auto* task = AddObject<ScenTask>(m_database);
        task->SetTaskType(m_spec.taskType);
        task->SetTaskClass(ScenTask::kClassObjective);
        // A second group of the headquarters, separate from the one its op plan holds.
        task->SetForceGroup(AddGroupOf(m_database, headquarters));
        task->SetStartMinutes(root.GetStartTime());
        task->SetEndMinutes(root.GetEndTime());
        task->SetHHourMinutes(root.GetStartTime());
        task->SetLocation(AtFraction(m_map, m_spec.taskX, m_spec.taskY));
        m_side->AddTask(task);
    }

    CKepDatabase& m_database;
    CKepDatabase& m_establishment;
    const Map& m_map;
    const FixtureSideSpec& m_spec;
    ScenSide* m_side = nullptr;
};
} // namespace

// Throws when the establishment lacks a side or template that kSides names; the objects made up to
// then stay in the scenario database.
ScenScenario* BuildFixtureScenario(CKepDatabase& scenario, CKepDatabase& establishment, const Map& map,
                                   const FixtureScenarioOptions& options) {
    // The root is added before anything else, which makes it the database's first object.
    auto* root = AddObject<ScenScenario>(scenario);
    root->SetName("Fixture");
    root->SetText(2, "Two battalions meet at the river Lanne for a day and a half. II/14 Drovanian Rifles "
                     "(Axis) attack eastward across the river; the 1st Lanne Rangers (Coalition) hold the "
                     "far bank.\r\n"
                     "You command one battalion. Without staff support its companies wait for your "
                     "orders: click a company, pick a task on the Orders tab, click its goal on the map.\r\n"
                     "The victory meter weighs the losses each side inflicts.");
    KSDateTime start;
    start.SetFromParts(kFixtureStart);
    root->SetStartTime(start);
    // With days at 0 the battle ends 2160 minutes after the start, on 16 May at 18:00. With days
    // at 2 it ends after 2880 minutes, on 17 May at 06:00.
    root->SetEndTime(start +
                     KSDuration(options.days > 0 ? options.days * kFixtureMinutesPerDay : kLengthMinutes));
    root->SetCurrentTime(start);
    root->SetOption1(CKepFloat(1));
    // The region is both added to the root's regions and set as the one in force; these are
    // separate calls.
    auto* region = AddObject<ScenWeatherRegion>(scenario);
    root->AddWeatherRegion(region);
    root->SetWeatherRegion(region);
    // Adds one default weather day for each whole day, so the day and a half of the default
    // options gets none.
    for (int32_t day = 0; day < options.days; ++day)
        region->AddDay(ScenDailyWeather());
    ScenSide* sides[2] = {};
    for (size_t index = 0; index < 2; ++index)
        sides[index] = SideBuilder(scenario, establishment, map, kSides[index]).Build(*root);
    // Each side needs the other's pointer, so the links wait until both are built.
    sides[0]->SetEnemySide(sides[1]);
    sides[1]->SetEnemySide(sides[0]);
    // Every day gets the same entry: with 3 arrivals and 2 days, each side receives two entries of
    // 3. With days at 0 the inner loop adds nothing, even when arrivals are given.
    if (options.closeSupportArrivals > 0) {
        ScenAirAvailability day;
        day.SetWord(0, ScenAirAvailability::kCloseSupportArrivals, options.closeSupportArrivals);
        for (ScenSide* side : sides)
            for (int32_t index = 0; index < options.days; ++index)
                side->AddAirAvailability(day);
    }
    // One event for each side, set for day 1 at the battle's start, whatever the number of days.
    if (options.dailyAirEvents)
        for (ScenSide* side : sides) {
            auto* event = AddObject<ScenDailyAirEvent>(scenario);
            event->SetTime(start);
            event->SetSide(side);
            event->SetDay(1);
            root->ScheduleEvent(event);
        }
    return root;
}

// Uses the default options, so the file holds the day and a half without air entries. False
// reports only a failed save; a missing side or template leaves here as an exception.
bool WriteFixtureScenario(const std::string& path, CKepDatabase& establishment, const Map& map) {
    CKepDatabase database;
    BuildFixtureScenario(database, establishment, map);
    return SaveScenarioFile(database, path, establishment, map, kSampleFirstSaveCounter);
}
