/*
 * Builds the force templates of one service, from sections up to divisions, out of a kit of
 * equipment and an army's names and colours. ForceBuilder works from the bottom up: each template
 * is described by an Element and passed to Make, which adds the holdings of its sub-forces to its
 * own and derives ammunition, fire values, figures, icon, capabilities and radios from the total.
 * Since a template reads the finished totals of its sub-forces, these must be made first. The free
 * functions above the class hold the rules by role, task type and movement class, and the
 * arithmetic for fire values.
 */
#include "tools/sample/SampleForces.h"

#include "ai/planning/FormationType.h"
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "data/estab/RangeBand.h"
#include "scenario/forces/TaskType.h"
#include "tools/sample/SampleObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {
// What a template is for. The role selects the profile, the doctrines and the attack formations,
// and decides whether a force counts as a headquarters or its men as engineers.
enum class Role {
    kRifles,
    kMachineGuns,
    kMortars,
    kAntiTank,
    kArmour,
    kGuns,
    kEngineers,
    kHeadquarters,
    // The headquarters of guns: it directs their fire and has none of its own. It is of the guns'
    // class, not a line headquarters: the staff lays out and shares out a battalion by its
    // headquarters' class, and an artillery battalion fights from behind the line, not in it.
    kArtilleryHeadquarters,
    kSupply
};

// Both kinds of headquarters share the icon flag, the staff capacity and the third radio, though
// they differ in branch and combat class.
bool IsHeadquarters(Role role) {
    return role == Role::kHeadquarters || role == Role::kArtilleryHeadquarters;
}

// Everything that follows from the role alone. Size, movement and men come from the Element
// instead, so a section and a battalion of one role share a profile.
struct RoleProfile {
    int32_t branch;
    int32_t combatClass;
    int32_t unitType;
    int32_t deploymentMinutes;
    std::vector<int32_t> tasks;
};

// Starts from the seven tasks shared by the fighting roles and appends the role's own.
// Headquarters and supply list their tasks in full in ProfileOf because they lack some of these:
// neither kind of headquarters has kTaskFire, and supply has neither kTaskFire nor kTaskDefend.
std::vector<int32_t> StandingTasksAnd(std::initializer_list<int32_t> more) {
    std::vector<int32_t> tasks = {kTaskMove,     kTaskFire, kTaskHold, kTaskDefend,
                                  kTaskWithdraw, kTaskRest, kTaskReorg};
    tasks.insert(tasks.end(), more);
    return tasks;
}

// A new role needs a case here. Without one it would get the empty profile at the end, with zero
// in each number and no task allowed.
RoleProfile ProfileOf(Role role) {
    switch (role) {
    case Role::kRifles:
        return {kBranchInfantry, kCombatLine, kUnitInfantry, 10,
                StandingTasksAnd({kTaskProbe, kTaskAttack, kTaskSecure, kTaskSecureBridge, kTaskDestroy,
                                  kTaskAssault, kTaskCrossRiverAssault, kTaskDelay})};
    case Role::kMachineGuns:
        return {kBranchInfantry, kCombatLineSupport, kUnitHeavyMachineGun, 15,
                StandingTasksAnd({kTaskDelay})};
    case Role::kMortars:
        return {kBranchInfantry, kCombatSupport, kUnitMortar, 15,
                StandingTasksAnd({kTaskBombard, kTaskOnCallSupport})};
    case Role::kAntiTank:
        return {kBranchInfantry, kCombatLineSupport, kUnitAntiTankGun, 10, StandingTasksAnd({kTaskDelay})};
    case Role::kArmour:
        return {kBranchArmour, kCombatLine, kUnitArmoured, 5,
                StandingTasksAnd({kTaskProbe, kTaskAttack, kTaskSecure, kTaskSecureBridge, kTaskDestroy,
                                  kTaskAssault, kTaskDelay})};
    case Role::kGuns:
        return {kBranchArtillery, kCombatSupport, kUnitArtillery, 30,
                StandingTasksAnd({kTaskBombard, kTaskOnCallSupport})};
    case Role::kEngineers:
        return {kBranchInfantry, kCombatLineSupport, kUnitEngineer, 15,
                StandingTasksAnd(
                    {kTaskSecure, kTaskSecureBridge, kTaskAssault, kTaskConstructBridge, kTaskDenyBridge})};
    case Role::kHeadquarters:
        return {kBranchInfantry,
                kCombatHQ,
                kUnitHQ,
                20,
                {kTaskMove, kTaskHold, kTaskDefend, kTaskWithdraw, kTaskRest, kTaskReorg}};
    case Role::kArtilleryHeadquarters:
        return {kBranchArtillery,
                kCombatSupport,
                kUnitHQ,
                20,
                {kTaskMove, kTaskHold, kTaskDefend, kTaskWithdraw, kTaskRest, kTaskReorg, kTaskBombard,
                 kTaskOnCallSupport}};
    case Role::kSupply:
        return {kBranchLogistics,
                kCombatBase,
                kUnitBase,
                30,
                {kTaskMove, kTaskHold, kTaskWithdraw, kTaskRest, kTaskReorg}};
    }
    return {};
}

// Minutes before a force may act on a task of the type again.
constexpr std::array<int32_t, kTaskTypeCount> kReadyMinutes = {
    0, 0, 20, 30, 15, 15, 30, 15, 45, 5, 10, 2, 5, 10, 15, 5, 0, 0, 0, 60, 0, 0, 120, 0, 0, 60, 0};

// Sets one bit for each formation type, so types 2 and 5 give 4 | 32 = 36. A type must be from 0
// to 15 to fit the 16-bit mask. A type listed twice changes nothing.
constexpr uint16_t FormationBits(std::initializer_list<int32_t> types) {
    uint16_t bits = 0;
    for (int32_t type : types)
        bits = static_cast<uint16_t>(bits | (1u << type));
    return bits;
}

// Chooses two sets of formations by the kind of task; the second is a subset of the first in each
// case. The role matters only for the attacking tasks. CapabilityFor calls this for allowed tasks
// only.
void SetFormations(EstabCapability& capability, int32_t taskType, Role role) {
    switch (taskType) {
    case kTaskMove:
    case kTaskWithdraw:
        capability.firstFormations = FormationBits({kFormationMob, kFormationRoadColumn});
        capability.secondFormations = FormationBits({kFormationRoadColumn});
        return;
    case kTaskProbe:
    case kTaskAttack:
    case kTaskDestroy:
    case kTaskAssault:
    case kTaskCrossRiverAssault:
        // Armour may use the two echelons where the other roles have successive lines instead.
        if (role == Role::kArmour) {
            capability.firstFormations =
                FormationBits({kFormationLine, kFormationArrowhead, kFormationLeftEchelon,
                               kFormationRightEchelon, kFormationVee});
            capability.secondFormations = FormationBits({kFormationArrowhead, kFormationVee});
        } else {
            capability.firstFormations = FormationBits(
                {kFormationLine, kFormationSuccessiveLines, kFormationArrowhead, kFormationVee});
            capability.secondFormations = FormationBits({kFormationLine, kFormationArrowhead});
        }
        return;
    case kTaskSecure:
    case kTaskSecureBridge:
    case kTaskHold:
    case kTaskDefend:
    case kTaskDelay:
    case kTaskDenyBridge:
        capability.firstFormations =
            FormationBits({kFormationLine, kFormationAllRoundDefense, kFormationInSitu});
        capability.secondFormations = FormationBits({kFormationLine, kFormationAllRoundDefense});
        return;
    // Reached by the tasks that neither move, attack nor hold ground, such as firing, resting,
    // reorganising, bombarding and building a bridge.
    default:
        capability.firstFormations = FormationBits({kFormationAllRoundDefense, kFormationInSitu});
        capability.secondFormations = FormationBits({kFormationInSitu});
    }
}

// A few task types are carried out by another type's doctrine.
void SetDoctrines(EstabCapability& capability, int32_t taskType, Role role) {
    // Each task follows its own doctrine unless one of the cases below replaces it. A case changes
    // either the plan doctrine or the task doctrine and leaves the other alone: destroying is
    // planned as an attack but keeps its own task doctrine.
    capability.planDoctrineType = taskType;
    capability.taskDoctrineType = taskType;
    if (taskType == kTaskDestroy)
        capability.planDoctrineType = kTaskAttack;
    // A headquarters holds the place it is told to defend; an artillery headquarters defends as
    // guns do, standing by on call where it is sent.
    if (taskType == kTaskDefend && role == Role::kHeadquarters)
        capability.planDoctrineType = kTaskHold;
    // Here it is the task doctrine that changes, while the plan doctrine stays that of securing a
    // bridge.
    if (taskType == kTaskSecureBridge && role == Role::kArmour)
        capability.taskDoctrineType = kTaskSecure;
}

// Makes the entry for one task type, allowed or not. A forbidden task still names itself as its
// doctrine, but keeps the defaults of EstabCapability for formations, completion rates and ready
// time.
EstabCapability CapabilityFor(Role role, int32_t taskType, bool allowed) {
    EstabCapability capability;
    capability.allowed = allowed ? 1 : 0;
    capability.planDoctrineType = taskType;
    capability.taskDoctrineType = taskType;
    if (!allowed)
        return capability;
    SetDoctrines(capability, taskType, role);
    SetFormations(capability, taskType, role);
    // The two assault tasks set their own completion rates; other tasks keep the defaults.
    if (taskType == kTaskAssault || taskType == kTaskCrossRiverAssault) {
        capability.normalCompletionRate = Fixed(0.9);
        capability.planningCompletionRate = Fixed(0.8);
    }
    // The table is indexed directly by task type without a range check, so taskType must lie from
    // 0 to kTaskTypeCount - 1. The loop in SetCapabilities keeps to that.
    capability.readyTime = KSDuration(kReadyMinutes[static_cast<size_t>(taskType)]);
    return capability;
}

// Two speeds for a movement class, the first always the higher. Movement on foot has no case of
// its own and takes the default of 5 and 4, as would an unknown class.
std::array<CKepFloat, 2> SpeedsOf(int32_t movementClass) {
    switch (movementClass) {
    case kMovementBicycle:
        return {Fixed(15.0), Fixed(10.0)};
    case kMovementHorse:
        return {Fixed(8.0), Fixed(6.0)};
    case kMovementHalfTracked:
        return {Fixed(40.0), Fixed(25.0)};
    case kMovementTracked:
        return {Fixed(35.0), Fixed(20.0)};
    case kMovementWheeled:
        return {Fixed(50.0), Fixed(30.0)};
    default:
        return {Fixed(5.0), Fixed(4.0)};
    }
}

// Rounds to the nearest whole number and limits it to 0 to 32767, so 12.5 becomes 13, -3 becomes 0
// and 40000 becomes 32767. The limit comes before the cast, which would otherwise turn a large
// total into a wrong or negative number.
int16_t ToShort(double value) {
    return static_cast<int16_t>(
        std::clamp(std::lround(value), 0L, long{std::numeric_limits<int16_t>::max()}));
}

// A weapon's direct-fire value of one kind at a range: its effect times its normal rate of fire.
double DirectValue(const EstabWeapon& weapon, int32_t fireType, int32_t range) {
    const EstabFireEntry& entry = weapon.GetFireEntry(fireType);
    // A weapon without ammunition for this kind of fire, or out of range, counts as zero before
    // any effect is looked up.
    if (entry.ammo.IsNull() || range > entry.GetMaxRange())
        return 0.0;
    // Dividing by ten only scales the result: an effect of 20 at a rate of 12 gives 24.
    return entry.GetEffectAtRange(range).ToDouble() * entry.ratesOfFire[1].ToDouble() / 10.0;
}

// The anti-armour fire value weighted by penetration as a percentage: a direct value of 24 with a
// penetration of 50 gives 12. Beyond the weapon's range the first factor is zero, and so is the
// result.
double ArmourValue(const EstabWeapon& weapon, int32_t range) {
    return DirectValue(weapon, kFireAntiArmour, range) *
           weapon.GetPenetrationAtRange(kFireAntiArmour, range).ToDouble() / 100.0;
}

// Takes no range, unlike the direct-fire values, since a force has a single bombardment value. A
// shell weight of 10 at a rate of 6 gives 10 * 6 / 4 = 15.
double BombardValue(const EstabWeapon& weapon) {
    const EstabFireEntry& entry = weapon.GetFireEntry(kFireBombard);
    return entry.ammo.IsNull() ? 0.0 : entry.shellWeight.ToDouble() * entry.ratesOfFire[1].ToDouble() / 4.0;
}

using EquipmentLines = EstabQuantityLines<EstabEquipment>;

// SetQuantity replaces the number held, so the old quantity is added in first. Without that,
// rifles brought by a sub-force would overwrite the force's own.
void Add(EquipmentLines& lines, EstabEquipment* item, int32_t count) {
    lines.SetQuantity(item, lines.GetQuantity(item) + count);
}

// Every weapon of the lines with how many there are, counting those mounted on other equipment.
template <class Visit>
void ForEachWeapon(const EquipmentLines& lines, Visit visit) {
    // Looks one level down: a weapon on a line counts itself, and anything on a line may carry
    // mounted weapons. Three vehicles with two machine guns each are reported as six. The same
    // weapon can be visited more than once, from its own line and from a mounting, so a visitor
    // must add up and not assign.
    for (const EstabUnitEquipment& line : lines) {
        const EstabEquipment* equipment = line.item.Get();
        if (const auto* weapon = dynamic_cast<const EstabWeapon*>(equipment))
            visit(*weapon, line.quantity);
        for (const EstabSubEquipment& mounted : equipment->GetSubEquipment())
            if (const auto* weapon = dynamic_cast<const EstabWeapon*>(mounted.item.Get()))
                visit(*weapon, line.quantity * mounted.quantity);
    }
}

// A force's fire values from its weapons: undeployed, weapons that must deploy do not fire and
// the others fire at three quarters.
EstabFireValueRow FireValuesOf(const EquipmentLines& lines, bool deployed) {
    // The sums are kept as doubles and rounded once at the end, so that many weapons of small
    // value do not each lose their fraction.
    std::array<double, kRangeBandCount> soft{};
    std::array<double, kRangeBandCount> hard{};
    double bombard = 0.0;
    EstabFireValueRow row;
    ForEachWeapon(lines, [&](const EstabWeapon& weapon, int32_t count) {
        // The longest bombardment range among the weapons. It does not depend on deployment, so an
        // undeployed force may show a range with a bombardment value of zero.
        if (!weapon.GetFireEntry(kFireBombard).ammo.IsNull())
            row.bombardRange = std::max(row.bombardRange, weapon.GetMaxRange(kFireBombard));
        const bool mustDeploy = weapon.GetWeaponFigures().mustDeployToFire != 0;
        // Four weapons of value 24 that need not deploy add 4 * 0.75 * 24 = 72 undeployed and 96
        // deployed. If they must deploy, they add 0 and 96.
        const double share = deployed ? 1.0 : (mustDeploy ? 0.0 : 0.75);
        // Each band is judged at its nominal range, so a weapon adds nothing to a band whose
        // nominal range lies beyond its reach.
        for (int32_t band = 0; band < kRangeBandCount; ++band) {
            const int32_t range = GetRangeBandNominalRange(band);
            soft[static_cast<size_t>(band)] += count * share * DirectValue(weapon, kFireAntiPersonnel, range);
            hard[static_cast<size_t>(band)] += count * share * ArmourValue(weapon, range);
        }
        bombard += count * share * BombardValue(weapon);
    });
    // ToShort limits each value to what the row can hold, which matters for the totals of large
    // formations.
    for (size_t band = 0; band < soft.size(); ++band) {
        row.soft[band] = ToShort(soft[band]);
        row.hard[band] = ToShort(hard[band]);
    }
    row.bombardValue = ToShort(bombard);
    return row;
}

// What one template adds of its own to the templates it is made of.
struct Element {
    const char* name;
    Role role;
    int32_t echelon;
    int32_t movementClass;
    // Men of its own, beside those of its sub-forces.
    int32_t personnel = 0;
    // Equipment of its own, without that of the sub-forces. The default here and on the other
    // members lets an Element leave them out.
    std::vector<std::pair<EstabEquipment*, int32_t>> equipment = {};
    // Sub-forces with how many there are of each. They must be finished templates, because Make
    // reads their equipment and figures through these pointers.
    std::vector<std::pair<EstabForce*, int32_t>> subForces = {};
};

// Makes one service's templates. It keeps references to its four arguments, so they must outlive
// it. Templates needed by a later step are kept in members, the others only in local variables,
// since Make has already given each one to the database and the service.
class ForceBuilder {
public:
    ForceBuilder(CKepDatabase& database, EstabService& service, const SampleKit& kit, const SampleArmy& army)
        : m_database(database), m_service(service), m_kit(kit), m_army(army) {}

    void Build() {
        // The order matters, because each step uses templates that earlier ones left in the
        // members. Supply, engineers and infantry need the battalion headquarters, artillery the
        // brigade headquarters, and the infantry division takes the artillery brigade and the
        // engineer and supply battalions. A step run too early would pass a null sub-force to
        // Make, which reads through it.
        BuildHeadquarters();
        BuildSupply();
        BuildEngineers();
        BuildArtillery();
        BuildInfantry();
        // Armour comes last because its division includes the infantry brigade.
        if (m_army.hasArmour)
            BuildArmour();
    }

private:
    // A battalion's staff with their cars, trucks and radios.
    EstabForce* MakeBattalionHeadquarters(const char* name, Role role) {
        // Serves both the line battalions and the artillery battalion. Only name and role differ;
        // the role then changes the profile, and with it the tasks and combat class.
        const SampleKit& kit = m_kit;
        return Make(
            {.name = name,
             .role = role,
             .echelon = kEchelonBattalion,
             .movementClass = kMovementWheeled,
             .personnel = 40,
             .equipment = {
                 {kit.rifle, 30}, {kit.car, 2}, {kit.truck, 2}, {kit.commandRadio, 1}, {kit.fieldRadio, 2}}});
    }

    void BuildHeadquarters() {
        const SampleKit& kit = m_kit;
        const auto& names = m_army.headquarters;
        m_battalionHeadquarters = MakeBattalionHeadquarters(names[0], Role::kHeadquarters);
        // The brigade and division headquarters are single templates without sub-forces. They are
        // shared: infantry, artillery and armoured brigades all take this same brigade
        // headquarters.
        m_brigadeHeadquarters = Make({.name = names[1],
                                      .role = Role::kHeadquarters,
                                      .echelon = kEchelonBrigade,
                                      .movementClass = kMovementWheeled,
                                      .personnel = 90,
                                      .equipment = {{kit.rifle, 70},
                                                    {kit.machineGun, 2},
                                                    {kit.car, 4},
                                                    {kit.truck, 6},
                                                    {kit.commandRadio, 2},
                                                    {kit.fieldRadio, 4}}});
        m_divisionHeadquarters = Make({.name = names[2],
                                       .role = Role::kHeadquarters,
                                       .echelon = kEchelonDivision,
                                       .movementClass = kMovementWheeled,
                                       .personnel = 220,
                                       .equipment = {{kit.rifle, 170},
                                                     {kit.machineGun, 6},
                                                     {kit.car, 10},
                                                     {kit.truck, 18},
                                                     {kit.commandRadio, 4},
                                                     {kit.fieldRadio, 10}}});
    }

    // Each level adds a little of its own to three of the level below. Trucks grow from 4 in a
    // section to 1 + 3 * 4 = 13 in a platoon, 3 + 3 * 13 = 42 in a company and 3 * 42 + 2 = 128 in
    // the battalion, the last two coming with its headquarters.
    void BuildSupply() {
        const SampleKit& kit = m_kit;
        const auto& names = m_army.supply;
        EstabForce* section = Make({.name = names[0],
                                    .role = Role::kSupply,
                                    .echelon = kEchelonSection,
                                    .movementClass = kMovementWheeled,
                                    .personnel = 8,
                                    .equipment = {{kit.truck, 4}, {kit.rifle, 8}}});
        EstabForce* platoon = Make({.name = names[1],
                                    .role = Role::kSupply,
                                    .echelon = kEchelonPlatoon,
                                    .movementClass = kMovementWheeled,
                                    .personnel = 4,
                                    .equipment = {{kit.truck, 1}, {kit.rifle, 4}},
                                    .subForces = {{section, 3}}});
        EstabForce* company = Make({.name = names[2],
                                    .role = Role::kSupply,
                                    .echelon = kEchelonCompany,
                                    .movementClass = kMovementWheeled,
                                    .personnel = 20,
                                    .equipment = {{kit.truck, 3}, {kit.rifle, 16}, {kit.fieldRadio, 1}},
                                    .subForces = {{platoon, 3}}});
        // Gives no men or equipment of its own; its headquarters is a sub-force and brings them.
        // The 352 men are 3 * 104 and the 40 of the staff.
        m_supplyBattalion = Make({.name = names[3],
                                  .role = Role::kSupply,
                                  .echelon = kEchelonBattalion,
                                  .movementClass = kMovementWheeled,
                                  .subForces = {{company, 3}, {m_battalionHeadquarters, 1}}});
    }

    // Each level keeps the engineer role, because CountMen counts a template's own men towards
    // engineering only when it has that role. The headquarters in the battalion adds men but no
    // engineering.
    void BuildEngineers() {
        const SampleKit& kit = m_kit;
        const auto& names = m_army.engineers;
        EstabForce* section = Make({.name = names[0],
                                    .role = Role::kEngineers,
                                    .echelon = kEchelonSection,
                                    .movementClass = kMovementFoot,
                                    .personnel = 10,
                                    .equipment = {{kit.rifle, 9}, {kit.machineGun, 1}}});
        EstabForce* platoon = Make({.name = names[1],
                                    .role = Role::kEngineers,
                                    .echelon = kEchelonPlatoon,
                                    .movementClass = kMovementFoot,
                                    .personnel = 4,
                                    .equipment = {{kit.rifle, 4}, {kit.truck, 1}},
                                    .subForces = {{section, 3}}});
        EstabForce* company = Make({.name = names[2],
                                    .role = Role::kEngineers,
                                    .echelon = kEchelonCompany,
                                    .movementClass = kMovementFoot,
                                    .personnel = 14,
                                    .equipment = {{kit.rifle, 12}, {kit.truck, 3}, {kit.fieldRadio, 1}},
                                    .subForces = {{platoon, 3}}});
        m_engineerBattalion = Make({.name = names[3],
                                    .role = Role::kEngineers,
                                    .echelon = kEchelonBattalion,
                                    .movementClass = kMovementFoot,
                                    .subForces = {{company, 3}, {m_battalionHeadquarters, 1}}});
    }

    // Guns double up to the battery and triple after it: 1 in a section, 2 in a platoon, 4 in a
    // battery, 12 in a battalion and 36 in a brigade.
    void BuildArtillery() {
        const SampleKit& kit = m_kit;
        const auto& names = m_army.artillery;
        const int32_t movement = m_army.artilleryMovement;
        // Horse-drawn guns have no trucks to tow them.
        const int32_t tractors = movement == kMovementHorse ? 0 : 1;
        // With horse movement the truck count is zero, and WithoutNone drops that line before Make
        // sees it.
        EstabForce* section =
            Make({.name = names[0],
                  .role = Role::kGuns,
                  .echelon = kEchelonSection,
                  .movementClass = movement,
                  .personnel = 10,
                  .equipment = WithoutNone({{kit.fieldGun, 1}, {kit.rifle, 4}, {kit.truck, tractors}})});
        EstabForce* platoon = Make({.name = names[1],
                                    .role = Role::kGuns,
                                    .echelon = kEchelonPlatoon,
                                    .movementClass = movement,
                                    .personnel = 6,
                                    .equipment = {{kit.rifle, 4}, {kit.fieldRadio, 1}},
                                    .subForces = {{section, 2}}});
        // The battery's own two trucks vanish with horse movement as well. A horse-drawn battalion
        // still has two trucks, which its headquarters brings.
        EstabForce* battery =
            Make({.name = names[2],
                  .role = Role::kGuns,
                  .echelon = kEchelonCompany,
                  .movementClass = movement,
                  .personnel = 24,
                  .equipment = WithoutNone({{kit.rifle, 16}, {kit.truck, 2 * tractors}, {kit.fieldRadio, 2}}),
                  .subForces = {{platoon, 2}}});
        // The batteries' headquarters is of the artillery, so that the staff takes the battalion for
        // guns; like every battalion headquarters it has no guns of its own.
        EstabForce* headquarters = MakeBattalionHeadquarters(names[5], Role::kArtilleryHeadquarters);
        EstabForce* battalion = Make({.name = names[3],
                                      .role = Role::kGuns,
                                      .echelon = kEchelonBattalion,
                                      .movementClass = movement,
                                      .subForces = {{battery, 3}, {headquarters, 1}}});
        // Named from index 4, since index 5 went to the battalion headquarters above. Kept in a
        // member because both kinds of division include it.
        m_artilleryBrigade = Make({.name = names[4],
                                   .role = Role::kGuns,
                                   .echelon = kEchelonBrigade,
                                   .movementClass = movement,
                                   .subForces = {{battalion, 3}, {m_brigadeHeadquarters, 1}}});
    }

    void BuildInfantry() {
        const SampleKit& kit = m_kit;
        const auto& names = m_army.infantry;
        const auto& support = m_army.support;
        EstabForce* section = Make({.name = names[0],
                                    .role = Role::kRifles,
                                    .echelon = kEchelonSection,
                                    .movementClass = kMovementFoot,
                                    .personnel = 10,
                                    .equipment = {{kit.rifle, 9}, {kit.machineGun, 1}}});
        // These values are given by position, so they must follow the order of Element's members:
        // name, role, echelon, movement class, personnel, equipment, sub-forces.
        EstabForce* platoon = Make(
            {names[1], Role::kRifles, kEchelonPlatoon, kMovementFoot, 4, {{kit.rifle, 4}}, {{section, 3}}});
        EstabForce* company = Make({.name = names[2],
                                    .role = Role::kRifles,
                                    .echelon = kEchelonCompany,
                                    .movementClass = kMovementFoot,
                                    .personnel = 12,
                                    .equipment = {{kit.rifle, 11}, {kit.fieldRadio, 1}},
                                    .subForces = {{platoon, 3}}});
        // The three support platoons have platoon size but join the battalion directly, not a
        // company. The battalion thus has 27 machine guns in its rifle sections and 6 more here,
        // 33 in all.
        EstabForce* machineGuns = Make({.name = support[0],
                                        .role = Role::kMachineGuns,
                                        .echelon = kEchelonPlatoon,
                                        .movementClass = kMovementFoot,
                                        .personnel = 30,
                                        .equipment = {{kit.machineGun, 6}, {kit.rifle, 18}}});
        EstabForce* mortars = Make({.name = support[1],
                                    .role = Role::kMortars,
                                    .echelon = kEchelonPlatoon,
                                    .movementClass = kMovementFoot,
                                    .personnel = 28,
                                    .equipment = {{kit.mortar, 4}, {kit.rifle, 16}}});
        EstabForce* antiTank = Make({.name = support[2],
                                     .role = Role::kAntiTank,
                                     .echelon = kEchelonPlatoon,
                                     .movementClass = kMovementWheeled,
                                     .personnel = 24,
                                     .equipment = {{kit.antiTankGun, 4}, {kit.truck, 4}, {kit.rifle, 12}}});
        // Men add up to 3 * 114 in the companies, 30 + 28 + 24 in the support platoons and 40 in
        // the headquarters, 464 in all.
        EstabForce* battalion = Make(
            {names[3],
             Role::kRifles,
             kEchelonBattalion,
             kMovementFoot,
             0,
             {},
             {{company, 3}, {machineGuns, 1}, {mortars, 1}, {antiTank, 1}, {m_battalionHeadquarters, 1}}});
        m_infantryBrigade = Make({.name = names[4],
                                  .role = Role::kRifles,
                                  .echelon = kEchelonBrigade,
                                  .movementClass = kMovementFoot,
                                  .subForces = {{battalion, 3}, {m_brigadeHeadquarters, 1}}});
        // The result is not kept, because no later template includes a division, and Make has
        // already added it to the service. Its men come to 3 * 1482 + 894 + 388 + 352 + 220 =
        // 6300.
        Make({.name = names[5],
              .role = Role::kRifles,
              .echelon = kEchelonDivision,
              .movementClass = kMovementFoot,
              .subForces = {{m_infantryBrigade, 3},
                            {m_artilleryBrigade, 1},
                            {m_engineerBattalion, 1},
                            {m_supplyBattalion, 1},
                            {m_divisionHeadquarters, 1}}});
    }

    // Each tank comes with five men in the section and platoon, which matches the crew size
    // CountHoldings reckons with. Tanks rise from 2 in a section to 5, 17 and 53 in platoon,
    // company and battalion.
    void BuildArmour() {
        const SampleKit& kit = m_kit;
        const auto& names = m_army.armour;
        EstabForce* section = Make({.name = names[0],
                                    .role = Role::kArmour,
                                    .echelon = kEchelonSection,
                                    .movementClass = kMovementTracked,
                                    .personnel = 10,
                                    .equipment = {{kit.tank, 2}}});
        EstabForce* platoon = Make(
            {names[1], Role::kArmour, kEchelonPlatoon, kMovementTracked, 5, {{kit.tank, 1}}, {{section, 2}}});
        EstabForce* company = Make({.name = names[2],
                                    .role = Role::kArmour,
                                    .echelon = kEchelonCompany,
                                    .movementClass = kMovementTracked,
                                    .personnel = 14,
                                    .equipment = {{kit.tank, 2}, {kit.truck, 2}, {kit.fieldRadio, 1}},
                                    .subForces = {{platoon, 3}}});
        EstabForce* battalion = Make({.name = names[3],
                                      .role = Role::kArmour,
                                      .echelon = kEchelonBattalion,
                                      .movementClass = kMovementTracked,
                                      .personnel = 12,
                                      .equipment = {{kit.tank, 2}, {kit.truck, 2}},
                                      .subForces = {{company, 3}, {m_battalionHeadquarters, 1}}});
        EstabForce* brigade = Make({.name = names[4],
                                    .role = Role::kArmour,
                                    .echelon = kEchelonBrigade,
                                    .movementClass = kMovementTracked,
                                    .subForces = {{battalion, 3}, {m_brigadeHeadquarters, 1}}});
        // Moves at foot speed though its two brigades are tracked, as the infantry brigade in it
        // goes on foot. The units it shares with the infantry division are the same templates, not
        // copies.
        Make({.name = names[5],
              .role = Role::kArmour,
              .echelon = kEchelonDivision,
              .movementClass = kMovementFoot,
              .subForces = {{brigade, 2},
                            {m_infantryBrigade, 1},
                            {m_artilleryBrigade, 1},
                            {m_engineerBattalion, 1},
                            {m_supplyBattalion, 1},
                            {m_divisionHeadquarters, 1}}});
    }

    // Removes items with a count of zero, so that a template gets no equipment line for something
    // it does not have.
    static std::vector<std::pair<EstabEquipment*, int32_t>>
    WithoutNone(std::vector<std::pair<EstabEquipment*, int32_t>> items) {
        std::erase_if(items, [](const auto& item) { return item.second == 0; });
        return items;
    }

    // Turns an Element into a finished template and registers it with the database and the
    // service. The steps depend on each other: the total equipment gives the ammunition and fire
    // values, and the figures then read both back from the force.
    EstabForce* Make(const Element& element) {
        auto* force = AddSample<EstabForce>(m_database, element.name,
                                            std::string(kEchelonNames[element.echelon]) + " of the " +
                                                m_service.GetName());
        m_service.AddForce(force);
        for (const auto& [sub, count] : element.subForces)
            force->SetSubForceQuantity(sub, count);
        const EquipmentLines equipment = TotalEquipment(element);
        for (const EstabUnitEquipment& line : equipment)
            force->SetEquipmentQuantity(line.item.Get(), line.quantity);
        // Must come before FiguresOf, which sums the stock from the force's ammunition lines.
        SetAmmo(*force, equipment);
        // Index 0 holds the undeployed values and index 1 the deployed ones; CountHoldings relies
        // on index 1 being set by now.
        force->SetFireValues(0, FireValuesOf(equipment, false));
        force->SetFireValues(1, FireValuesOf(equipment, true));
        force->SetFigures(FiguresOf(*force, element, equipment));
        force->SetIcon(IconOf(element));
        SetCapabilities(*force, element.role);
        SetRadios(*force, element);
        return force;
    }

    // One level of sub-forces is enough, because the equipment of each was itself stored as a
    // total by Make. An infantry platoon has 4 rifles of its own and 3 * 9 from its sections, 31
    // in all.
    static EquipmentLines TotalEquipment(const Element& element) {
        EquipmentLines lines;
        for (const auto& [item, count] : element.equipment)
            Add(lines, item, count);
        for (const auto& [sub, count] : element.subForces)
            for (const EstabUnitEquipment& line : sub->GetEquipment())
                Add(lines, line.item.Get(), line.quantity * count);
        return lines;
    }

    // Works from the total equipment, so ammunition of the sub-forces must not be added again.
    // Loads are matched by the weapon's address: one weapon may have several loads, and weapons
    // sharing an ammunition add to the same line. Two weapons with 60 rounds each give 120. A
    // weapon without a load gets none.
    void SetAmmo(EstabForce& force, const EquipmentLines& equipment) const {
        EstabQuantityLines<EstabAmmo> ammo;
        ForEachWeapon(equipment, [&](const EstabWeapon& weapon, int32_t count) {
            for (const SampleKit::Load& load : m_kit.loads)
                if (load.weapon == &weapon)
                    ammo.SetQuantity(load.ammo, ammo.GetQuantity(load.ammo) + count * load.perWeapon);
        });
        for (const EstabUnitAmmo& line : ammo)
            force.SetAmmoQuantity(line.item.Get(), line.quantity);
    }

    static EstabForce::Figures FiguresOf(const EstabForce& force, const Element& element,
                                         const EquipmentLines& equipment) {
        const RoleProfile profile = ProfileOf(element.role);
        EstabForce::Figures figures;
        figures.branch = profile.branch;
        figures.echelon = element.echelon;
        figures.combatClass = profile.combatClass;
        figures.movementClass = element.movementClass;
        figures.speeds = SpeedsOf(element.movementClass);
        const int32_t deployment = profile.deploymentMinutes;
        // The first two times depend on the role and the other two are the same for all: rifles
        // with 10 minutes get 10, 20, 15 and 60.
        figures.deploymentTimes = {KSDuration(deployment), KSDuration(2 * deployment), KSDuration(15),
                                   KSDuration(60)};
        // Gives 100 at the section's echelon number and 100 more for each number below it. Other
        // forces keep the default capacity.
        if (IsHeadquarters(element.role))
            figures.staffCapacity = 100 * (kEchelonSection + 1 - element.echelon);
        // Men are counted first, because CountHoldings compares the tank crews with the personnel.
        CountMen(figures, element);
        CountHoldings(figures, force, equipment);
        return figures;
    }

    // Personnel and engineers, who give the engineering value.
    static void CountMen(EstabForce::Figures& figures, const Element& element) {
        figures.personnel = element.personnel;
        // Half of an engineer force's own men count, and sub-forces pass up their value. A section
        // of 10 gives 5, a platoon 4 / 2 + 3 * 5 = 17, a company 7 + 3 * 17 = 58 and the battalion
        // 3 * 58 = 174.
        int32_t engineering = element.role == Role::kEngineers ? element.personnel / 2 : 0;
        for (const auto& [sub, count] : element.subForces) {
            figures.personnel += sub->GetFigures().personnel * count;
            engineering += sub->GetFigures().combatValue3 * count;
        }
        // Whole-number division drops the remainder, so 34 men give 3. The basics holding is 2.5 a
        // man and keeps its fraction.
        figures.combatValue2 = ToShort(figures.personnel / 10);
        figures.combatValue3 = ToShort(engineering);
        figures.basicsHolding = Fixed(figures.personnel * 2.5);
    }

    // The tallies, stock and values that follow from the equipment, ammunition and fire values; a
    // force manned mostly by tank crews is a hard target.
    static void CountHoldings(EstabForce::Figures& figures, const EstabForce& force,
                              const EquipmentLines& equipment) {
        int32_t armour = 0;
        for (const EstabUnitEquipment& line : equipment)
            CountTallies(*line.item.Get(), line.quantity, figures.fullTallies, armour);
        // Adds up rounds of different ammunition as they are, without weighting them by kind.
        for (const EstabUnitAmmo& line : force.GetAmmo())
            figures.fullStock += line.quantity;
        const int32_t afvs = figures.fullTallies[0];
        const int32_t crews = afvs * 5;
        // Reckons five men to an armoured vehicle and asks whether they are at least two thirds of
        // the force, in whole numbers to avoid fractions. Ten vehicles give 3 * 50 = 150, so a
        // force of up to 75 men is hard and one of 76 is mixed.
        figures.targetClass =
            afvs == 0 ? kTargetSoft : (3 * crews >= 2 * figures.personnel ? kTargetHard : kTargetMixed);
        figures.combatPower = ToShort(armour);
        const EstabFireValueRow& deployed = force.GetFireValues(1);
        // The mean of soft and hard fire in the second range band, plus a quarter of the armour.
        // Soft 100, hard 60 and armour 80 give 80 + 20 = 100.
        figures.engagementValue = ToShort((deployed.soft[1] + deployed.hard[1]) / 2 + armour / 4);
        // Forty for each vehicle, armoured or not; horses and guns add nothing.
        figures.fuelHolding = Fixed((afvs + figures.fullTallies[1]) * 40.0);
    }

    // Armoured fighting vehicles, other vehicles, guns and small arms; each armoured vehicle adds a
    // fifth of its front armour to the armour value.
    static void CountTallies(const EstabEquipment& equipment, int32_t count, std::array<int32_t, 4>& tallies,
                             int32_t& armour) {
        // Sees only what stands on an equipment line, so a gun mounted on a tank is not tallied as
        // a gun. Radios fall into neither branch and are not counted.
        if (const auto* vehicle = dynamic_cast<const EstabVehicle*>(&equipment)) {
            const bool combat = vehicle->IsCombatVehicleType();
            tallies[combat ? 0 : 1] += count;
            // The fifth is cut to a whole number for each vehicle before multiplying: an armour of
            // 88 gives 17, and two such vehicles add 34, not 35.
            if (combat)
                armour += count * static_cast<int32_t>(vehicle->GetArmour(0).ToDouble() / 5.0);
        } else if (const auto* weapon = dynamic_cast<const EstabWeapon*>(&equipment)) {
            tallies[weapon->IsIndirectFireType() ? 2 : 3] += count;
        }
    }

    // Colours come from the army, so all templates of a service look alike, while the glyphs
    // follow from the echelon and the role's unit type. The symbol glyph is the unit type shifted
    // by 8, so a new unit type needs its glyph at that offset.
    EstabForceIcon IconOf(const Element& element) const {
        EstabForceIcon icon;
        icon.fillColour = m_army.fillColour;
        icon.lightEdgeColour = m_army.lightEdgeColour;
        icon.darkEdgeColour = m_army.darkEdgeColour;
        icon.labelColour = m_army.labelColour;
        icon.markingGlyph = element.echelon;
        icon.unitType = ProfileOf(element.role).unitType;
        icon.symbolGlyph = icon.unitType + 8;
        icon.flag = IsHeadquarters(element.role) ? 1 : 0;
        return icon;
    }

    static void SetCapabilities(EstabForce& force, Role role) {
        const std::vector<int32_t> tasks = ProfileOf(role).tasks;
        // Runs over all task types, not just the allowed ones, so that each has an entry that says
        // whether it is allowed.
        for (int32_t taskType = 0; taskType < kTaskTypeCount; ++taskType) {
            const bool allowed = std::find(tasks.begin(), tasks.end(), taskType) != tasks.end();
            force.SetCapability(taskType, CapabilityFor(role, taskType, allowed));
        }
    }

    // Fills the radio slots, apart from any radios held as equipment. The first two depend on the
    // echelon number alone and the third also needs a headquarters role. A slot whose condition
    // fails is left as it was.
    void SetRadios(EstabForce& force, const Element& element) const {
        if (element.echelon <= kEchelonCompany)
            force.SetRadio1(m_kit.fieldRadio);
        if (element.echelon <= kEchelonBattalion)
            force.SetRadio2(m_kit.commandRadio);
        if (IsHeadquarters(element.role) && element.echelon <= kEchelonBrigade)
            force.SetRadio3(m_kit.commandRadio);
    }

    CKepDatabase& m_database;
    EstabService& m_service;
    const SampleKit& m_kit;
    const SampleArmy& m_army;
    // These stay null until their build step has run, and do not own the templates they point at.
    EstabForce* m_battalionHeadquarters = nullptr;
    EstabForce* m_brigadeHeadquarters = nullptr;
    EstabForce* m_divisionHeadquarters = nullptr;
    EstabForce* m_supplyBattalion = nullptr;
    EstabForce* m_engineerBattalion = nullptr;
    EstabForce* m_artilleryBrigade = nullptr;
    EstabForce* m_infantryBrigade = nullptr;
};
} // namespace

void BuildSampleForces(CKepDatabase& database, EstabService& service, const SampleKit& kit,
                       const SampleArmy& army) {
    // The builder is a temporary that ends with this statement, so the references it holds need to
    // stay valid only during Build.
    ForceBuilder(database, service, kit, army).Build();
}
