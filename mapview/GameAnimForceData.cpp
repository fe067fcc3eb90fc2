/*
 * Takes a snapshot of a force or intelligence record for the map interface, works out its place in
 * the player's command tree and totals several snapshots into one. Update and UpdateReinforcement
 * decide whether a refresh runs; Refresh then copies identity, colours and counts in that order
 * and derives the situation and deployment icons last, from values it has just stored. UpdateLinks
 * rebuilds the tree neighbours from the game plan, and the level, sibling and tint queries follow
 * those links from icon to icon, so they are as current as the last UpdateLinks on each icon
 * passed. SelectionSummary works purely on snapshots already taken.
 */
#include "mapview/GameAnimForceData.h"

#include "data/estab/EstabForce.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/KSDuration.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/ScenarioDocument.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GetCursorUnitsFunction.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
constexpr int32_t kRecentMinutes = 5;
constexpr int32_t kNoTaskIcon = 26;
constexpr int32_t kStaticTaskIcon = 13;
// A raw 20.12 value, so just above -1.0; Reset stores it to tell "no ammunition figure yet" apart
// from a real 0.
constexpr int32_t kNoArtilleryAmmo = -4095;
// The level before GetLevelChange has run; the first call reports it as the old level.
constexpr int32_t kInitialLevel = 12;
constexpr int32_t kFormationNoneIndex = 11;
constexpr int32_t kVeryOld = 2;
constexpr int32_t kOld = 1;
// 1.3 in 20.12.
constexpr CKepFloat kThreatScale = CKepFloat::FromRaw(5325);
const KSColor kTintYellow(255, 255, 0);
const KSColor kTintGrey(128, 128, 128);
const KSColor kTintWhite(255, 255, 255);
const KSColor kTintBlack(0, 0, 0);
// A damaged tree may loop; no chain of command is deeper than this.
constexpr int kLinkWalkLimit = 100;
// Plan task type of a mission planned around securing a bridge, which a defence shows as scouted.
constexpr int32_t kScoutedPlanTaskType = 5;
// A group's fire values are shown against target kind 1 at 100 metres.
constexpr int32_t kGroupTargetKind = 1;
constexpr int32_t kGroupValueRange = 100;

// (a x 257 + b x 257) >> 9 on every channel.
KSColor HalfAndHalf(KSColor a, KSColor b) {
    // Multiplying by 257 widens 8 bits to 16 so that the top of the range survives the shift: 255
    // with 255 gives 131070 >> 9 = 255, and 0 with 255 gives 65535 >> 9 = 127.
    auto mix = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * 257 + y * 257) >> 9); };
    return KSColor(mix(a.GetRed(), b.GetRed()), mix(a.GetGreen(), b.GetGreen()),
                   mix(a.GetBlue(), b.GetBlue()));
}

// Passes null through, and a force may have no icon, so the neighbour links built from this can be
// null.
GameAnimForce* IconOf(const ScenRealForce* force) {
    return force ? force->GetAnimationObject() : nullptr;
}

GameAnimForce* SubjectIcon(const ScenForceGroup& group) {
    return IconOf(group.GetSubject());
}

// No open document counts as not running, so Update then refreshes forces off the map as well.
bool IsGameRunning() {
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document != nullptr && document->IsGameRunning();
}

// Looks at the current task's own plan type first, then at the boss task of the mission it belongs
// to. A missing task, plan or boss task gives false.
bool IsScoutedMission(const ScenRealForce& force) {
    const ScenTask* task = force.GetCurrentTask();
    if (task == nullptr)
        return false;
    if (task->GetPlanTaskType() == kScoutedPlanTaskType)
        return true;
    const ScenMissionPlan* plan = task->GetMissionPlan();
    const ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    return boss != nullptr && boss->GetPlanTaskType() == kScoutedPlanTaskType;
}
} // namespace

GameAnimForceData::GameAnimForceData(GameAnimForce* owner) : owner(owner) {
    // Must come before isReal is set from the owner, because Reset turns isReal back to true. Data
    // without an owner stays real, which keeps GetIconPainter from tinting a summary by its age
    // state.
    Reset();
    if (owner != nullptr)
        isReal = owner->GetForce().IsRealForce();
}

// SelectionSummary::Compute adds onto the zeros stored here, so a count or combat value it sums
// has to be cleared in this method too.
void GameAnimForceData::Reset() {
    isReal = true;
    ordersPending = false;
    recentActivity = kNoActivity;
    mapStatus = kMapStatusInactive;
    combatRole = 0;
    commandStatus = 1;
    overallStatus = 1;
    combatPower = 0;
    personnel = cohesion = fatigue = morale = CKepFloat();
    personnelCount = 0;
    formation = kFormationNoneIndex;
    footprintWidth = footprintDepth = 0;
    suppression = CKepFloat();
    taskIcon = taskState = kNoTaskIcon;
    artilleryAmmo = CKepFloat::FromRaw(kNoArtilleryAmmo);
    estabRating = extraValue1 = extraValue2 = extraValue3 = equipmentValue = CKepFloat();
    afvCount = gunCount = 0;
    armour = combatValueA = combatValueB = combatValueC = 0;
    hasGroupValues = false;
    groupTotalPersonnel = groupTotalAfvs = groupTotalGuns = 0;
    groupArmour = groupAntiPersonnel = groupAntiArmour = groupBombardment = 0;
    attachedTo = superior = previous = next = firstSubordinate = nullptr;
    ageState = kVeryOld;
    quality = CKepFloat();
    ageText = "Current";
    qualityText = "Actual";
    level = kInitialLevel;
    equipment.clear();
    ammunition.clear();
    threats.clear();
    basicsLevel = fuelLevel = CKepFloat();
    experience = training = fitness = aggro = stubbornness = CKepFloat();
    leadership = aggression = determination = efficiency = judgement = CKepFloat();
    history.clear();
    commanderName.clear();
    commanderRank.clear();
    commanderText.clear();
    commanderBio.clear();
}

void GameAnimForceData::Update(ScenBaseForce* force, bool always) {
    // A force off the map is still refreshed when no game runs or when always is set. The force is
    // used without a test and must not be null.
    if (!always && force->GetMapStatus() != kMapStatusOnMap && IsGameRunning())
        return;
    Refresh(*force);
}

void GameAnimForceData::UpdateReinforcement(ScenBaseForce* force) {
    // Goes round the test in Update, which would turn a force that is not on the map away during a
    // running game. Forces in another status are left untouched.
    if (force->GetMapStatus() == kMapStatusReinforcement)
        Refresh(*force);
}

// Works in stages with two early exits, so what stands above an exit is refreshed even for a force
// that is gone, and what stands below keeps its last values. The map status and establishment
// record are stored first because the exits test them.
void GameAnimForceData::Refresh(ScenBaseForce& force) {
    mapStatus = force.GetMapStatus();
    estabForce = force.GetEstabForce();
    side = force.GetSide();
    auto* real = dynamic_cast<ScenRealForce*>(&force);
    auto* record = dynamic_cast<ScenIntelEnemyForce*>(&force);
    if (real != nullptr) {
        ordersPending = real->HasPendingOrders();
        experience = real->ReadExperience();
        location = real->GetLocation();
        recentActivity = ComputeRecentActivity({real->GetLastEngagedTime(), real->GetLastIndirectFireTime(),
                                                real->GetLastCasualtiesTime(), real->GetLastSurrenderTime()},
                                               ScenScenario::NowOrStart());
    } else if (record != nullptr) {
        // A record gets no location of its own here; GetPosition takes the place of its icon
        // instead.
        location = kNullLocation;
        ageText = record->GetAgeText();
        qualityText = record->GetQualityText();
    }
    icon = force.GetForceIcon();
    RefreshSideColours(force);
    name = force.GetShortName();
    if (real != nullptr) {
        ageState = 0;
        quality = CKepFloat(1);
        // A destroyed or inactive force has its colours, short name, location and recent activity
        // brought up to date, but keeps the full name, strengths and icons of its last complete
        // refresh.
        if (mapStatus == kMapStatusDestroyed || mapStatus == kMapStatusInactive)
            return;
    } else if (record != nullptr) {
        ageState = static_cast<int32_t>(record->PeekAgeState());
        quality = record->GetQuality();
        // The counts of a very old record, or of one without an establishment record, are left as
        // they were last shown.
        if (ageState == kVeryOld || estabForce == nullptr)
            return;
    }
    fullName = force.GetFullName();
    if (real != nullptr)
        RefreshRealForce(*real);
    // Has to run before RefreshSituation, which reads the rout status, task state and deployment
    // stored here.
    RefreshCounts(force);
    RefreshSituation(force);
}

// A record borrows the colours of the command of the real force it stands for. A real force with a
// task of its own in the game plan gets no command colours. Wherever no command is found, the pair
// falls back to white and black.
void GameAnimForceData::RefreshSideColours(ScenBaseForce& force) {
    const ScenCommand* command = nullptr;
    if (auto* record = dynamic_cast<ScenIntelEnemyForce*>(&force)) {
        const ScenRealForce* stands = record->GetRealForce();
        command = stands ? stands->GetCommand() : nullptr;
    } else if (auto* real = dynamic_cast<ScenRealForce*>(&force)) {
        ScenarioDocument* document = ScenarioDocument::GetCurrent();
        // A destroyed force does not count as tasked, so it returns to its command's colours even
        // if the plan still lists a task for it.
        const bool tasked = real->GetMapStatus() != kMapStatusDestroyed && document != nullptr &&
                            document->GetGamePlan().FindTaskForForce(real) != nullptr;
        command = tasked ? nullptr : real->GetCommand();
    }
    sideColour1 = command ? command->GetFirstColour() : KSColor(KSColor::kWhite);
    sideColour2 = command ? command->GetSecondColour() : KSColor(KSColor::kBlack);
}

void GameAnimForceData::RefreshRealForce(ScenRealForce& force) {
    combatRole = force.GetCombatRole();
    commandStatus = force.GetCommandStatus();
    overallStatus = force.GetOverallStatus();
    suppression = force.GetStateValue2();
    artilleryAmmo = force.GetDisplayStrength();
    RefreshGroupValues(force);
}

// The group of the force's own order, when the force heads it and it differs from the force's tree.
void GameAnimForceData::RefreshGroupValues(ScenRealForce& force) {
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GameTask* task = document != nullptr ? document->GetGamePlan().FindTaskForForce(&force) : nullptr;
    ScenForceGroup* group = task != nullptr ? &task->GetForceGroup() : nullptr;
    hasGroupValues = group != nullptr && group->GetSubject() == &force &&
                     !(group->GetAttachments().empty() && group->GetDetachments().empty());
    // The group totals are not cleared here and may be left from an earlier refresh, so readers
    // must test hasGroupValues before using them.
    if (!hasGroupValues)
        return;
    const ForceGroupValues& values = *group->GetValues();
    groupTotalPersonnel = values.personnel;
    groupTotalAfvs = values.afvHeld;
    groupTotalGuns = values.gunHeld;
    groupArmour = static_cast<int16_t>(values.armour);
    groupAntiPersonnel = values.GetRangeValueA(kGroupTargetKind, kGroupValueRange);
    groupAntiArmour = values.GetRangeValueB(kGroupTargetKind, kGroupValueRange);
    groupBombardment = static_cast<int16_t>(values.bombardment);
}

// Runs for real forces and records alike through the common base; the static test is the one point
// where a real force differs.
void GameAnimForceData::RefreshCounts(ScenBaseForce& force) {
    combatPower = static_cast<uint8_t>(force.ComputeValues());
    personnel = force.GetPersonnelStrength();
    personnelCount = force.GetCount();
    cohesion = force.GetCohesion();
    fatigue = force.GetFatigue();
    morale = force.GetMorale();
    routStatus = force.GetRoutStatus();
    facing = force.GetFacing();
    deployment = force.GetDeployment();
    formation = force.GetFormation();
    footprintWidth = force.GetFrontage();
    footprintDepth = force.GetDepth();
    const auto* real = dynamic_cast<const ScenRealForce*>(&force);
    // The task type doubles as the icon number, except that a static real force gets the static
    // icon whatever its task. RefreshSituation therefore asks the force for its task type again
    // instead of reading taskIcon.
    taskIcon = real != nullptr && real->IsStatic() ? kStaticTaskIcon : force.GetTaskType();
    taskState = force.GetRecentEventTaskType();
    estabRating = force.GetEstabRating();
    // The further values the icon's three spare gauges show: how fit the force is to fight, its
    // ammunition, and the level the force editor gave it.
    extraValue1 = force.GetEffectiveness();
    extraValue2 = force.GetAmmoLevel();
    extraValue3 = force.GetLevelValue();
    equipmentValue = force.GetEstabValue();
    afvCount = force.GetAfvCount();
    gunCount = force.GetGunCount();
    armour = force.GetStrengthA();
    // Both lists are emptied before they are filled, so nothing from the last refresh can remain.
    equipment.clear();
    force.ListEquipment(equipment);
    ammunition.clear();
    force.ListAmmo(ammunition);
    basicsLevel = force.GetBasicsLevel();
    fuelLevel = force.GetFuelLevel();
}

void GameAnimForceData::RefreshSituation(ScenBaseForce& force) {
    const auto* real = dynamic_cast<const ScenRealForce*>(&force);
    // A record has no reaction status, static flag or mission to read, so its situation icon
    // follows from rout status and task type alone.
    const int32_t activity = real ? real->GetReactionStatus() : 0;
    situationIcon = ComputeSituationIcon(routStatus, activity, force.GetTaskType(), real && real->IsStatic(),
                                         real && IsScoutedMission(*real));
    deploymentIcon = ComputeDeploymentIcon(taskState, deployment);
}

// The first source with something to say wins. Rout status 1 gives icon 4 whatever the task; with
// rout status 0, activity 3 gives 3 + 4 = 7; with both at 0 the task type decides.
int32_t GameAnimForceData::ComputeSituationIcon(int32_t routStatus, int32_t activityState, int32_t taskType,
                                                bool isStatic, bool scoutedMission) {
    // Indexed directly by rout status. Entry 0 is a filler that the range test below keeps from
    // being returned.
    static constexpr int32_t kByRout[] = {-1, 4, 2, 0, 3, 1};
    if (routStatus > 0 && routStatus < 6)
        return kByRout[routStatus];
    // Must be tested before the next condition: activity 5 would otherwise give 5 + 4 = 9, the
    // icon of a move task.
    if (activityState > 4)
        return 15;
    if (activityState > 0)
        return activityState + 4;
    switch (taskType) {
    case kTaskMove:
        return 9;
    case kTaskAssault:
        return 10;
    case kTaskBombard:
        return 11;
    case kTaskOnCallSupport:
        return 12;
    case kTaskFire:
        return 13;
    case kTaskHold:
        return isStatic ? 19 : 14;
    case kTaskDefend:
        return scoutedMission ? 18 : 15;
    case kTaskRest:
        return 16;
    case kTaskReorg:
        return 17;
    // Unlisted task types share icon 15 with an ordinary defence.
    default:
        return 15;
    }
}

int32_t GameAnimForceData::ComputeDeploymentIcon(int32_t taskState, int32_t deployment) {
    if (taskState == kTaskMove)
        return 2;
    if (taskState == kTaskBombard)
        return 1;
    if (taskState == kTaskFire)
        return 0;
    // Postures 0 to 5 map to icons 3 to 8, so posture 2 gives 5. Anything outside that range is
    // shown as posture 0, which keeps the result a valid icon number.
    return deployment >= 0 && deployment <= 5 ? deployment + 3 : 3;
}

// Finds the latest of the four times, then lets each kind that happened at that moment overwrite
// the one before. With now at 10:05, engaged and indirect fire both at 10:03 and casualties at
// 10:01, the latest is 10:03; engaged sets 1, indirect fire replaces it with 2, and casualties are
// too early to count.
int32_t GameAnimForceData::ComputeRecentActivity(const ActivityTimes& times, const KSDateTime& now) {
    const KSDateTime window = now - KSDuration(kRecentMinutes);
    const KSDateTime latest =
        std::max({times.surrender, times.casualties, times.indirectFire, times.engaged});
    // The comparison is strict, so an event exactly five minutes old still counts.
    if (latest < window)
        return kNoActivity;
    int32_t activity = kNoActivity;
    // These tests must stay in rising order of code, because the last one that holds decides the
    // result on equal times.
    if (times.engaged >= latest)
        activity = kEngaged;
    if (times.indirectFire >= latest)
        activity = kUnderIndirectFire;
    if (times.casualties >= latest)
        activity = kTookCasualties;
    if (times.surrender >= latest)
        activity = kSurrendered;
    return activity;
}

// A value of 0.5 becomes about 0.65, while 0.8 would become 1.04 and is cut to 1.0; full intensity
// is reached from about 0.77 upwards.
CKepFloat GameAnimForceData::ThreatIntensity(CKepFloat threatValue) {
    return std::min(threatValue * kThreatScale, CKepFloat(1));
}

// Fills the personal ratings, history and commander texts, which Refresh does not touch apart from
// experience, so a pane showing them needs this call as well. The force must not be null.
void GameAnimForceData::UpdateCommander(ScenRealForce* force) {
    training = force->ReadTraining();
    fitness = force->ReadFitness();
    aggro = force->ReadAggro();
    stubbornness = force->GetStubbornness();
    history = force->GetHistory();
    // Stands in for an empty history so that the pane has something to show; the commander's bio
    // is treated the same way below.
    if (history.empty())
        history = "No unit history available.";
    // A force may have no commander; its texts then become empty and its ratings 0, so nothing of
    // an earlier commander stays on show.
    const ScenCommander* commander = force->GetCommander();
    commanderName = commander ? commander->GetName() : std::string();
    // The rank name is asked for only when the force has an establishment record.
    commanderRank = commander && force->GetEstabForce() ? commander->GetRankName() : std::string();
    commanderText = commander ? commander->GetTitle() : std::string();
    commanderBio = commander ? commander->GetBio() : std::string();
    if (commanderBio.empty())
        commanderBio = "No Commander Bio available.";
    leadership = commander ? commander->GetRating1() : CKepFloat();
    aggression = commander ? commander->GetRating2() : CKepFloat();
    determination = commander ? commander->GetRating3() : CKepFloat();
    efficiency = commander ? commander->GetRating4() : CKepFloat();
    judgement = commander ? commander->GetRating5() : CKepFloat();
}

void GameAnimForceData::UpdateThreats() {
    auto* real = dynamic_cast<ScenRealForce*>(OwnerForce());
    if (real == nullptr)
        return;
    threats.clear();
    for (const ScenUnitThreat& threat : real->GetVisibleThreats().GetThreatList()) {
        const ScenIntelEnemyForce* record = threat.GetForce();
        // Keeps fresh records with a threat level above 0, so an ageing sighting drops out of the
        // list at the next update.
        if (record == nullptr || record->PeekAgeState() != IntelAgeState::Fresh ||
            threat.GetLevel() <= CKepFloat())
            continue;
        // A record without an icon has nothing to point at.
        if (GameAnimForce* recordIcon = record->GetAnimationObject())
            threats.emplace_back(recordIcon, ThreatIntensity(threat.GetLevel()));
    }
}

// Treats the player's forces as a row of groups: one for each task in plan order, then whatever
// the tasks leave of the master group. The walk over the group holding the force gives its links
// inside that group, and a group's head gets the heads of the neighbouring groups as siblings.
void GameAnimForceData::UpdateLinks() {
    superior = previous = next = firstSubordinate = nullptr;
    auto* force = dynamic_cast<ScenRealForce*>(OwnerForce());
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    if (force == nullptr || document == nullptr)
        return;
    const GamePlan& plan = document->GetGamePlan();
    if (plan.GetMasterGroup().GetSubject() == nullptr)
        return;
    // Tasks are taken out of a copy because Remove changes the group, and the plan's master group
    // must stay whole.
    CKepPtr<ScenForceGroup> copy = new ScenForceGroup;
    ScenForceGroup& rest = *copy;
    plan.GetMasterGroup().CopyTo(rest);
    const auto& tasks = plan.GetTasks();
    GetCursorUnitsFunction links(force);
    GetCursorAfterSubUnitsFunction after(links);
    bool inTask = false;
    for (size_t i = 0; i < tasks.size() && !inTask; ++i) {
        const ScenForceGroup& group = tasks[i]->GetForceGroup();
        // Done before the membership test, so that when the last task is reached the copy holds
        // just the forces without a task and its subject can serve as the next sibling.
        rest.Remove(group);
        if (!group.Contains(force))
            continue;
        inTask = true;
        ForceGroupWalk(group, links, false, &after);
        previous = links.previous;
        next = links.next;
        // The walk sees a single group and cannot know what stands beside it, so the head's
        // siblings are replaced here. With tasks A and B and a remainder R, B's head gets A's head
        // as previous and R's head as next; A's head has no previous.
        if (group.GetSubject() == force) {
            previous = i > 0 ? SubjectIcon(tasks[i - 1]->GetForceGroup()) : nullptr;
            next = i + 1 < tasks.size() ? SubjectIcon(tasks[i + 1]->GetForceGroup()) : SubjectIcon(rest);
        }
    }
    // The force is in no task, so by now every task group has been removed from the copy. The head
    // of the remainder closes the row: its previous is the last task's head and it has no next.
    if (!inTask) {
        ForceGroupWalk(rest, links, false, &after);
        previous = links.previous;
        next = links.next;
        if (rest.GetSubject() == force) {
            previous = tasks.empty() ? nullptr : SubjectIcon(tasks.back()->GetForceGroup());
            next = nullptr;
        }
    }
    superior = links.superior;
    firstSubordinate = links.firstSubordinate;
    attachedTo = nullptr;
    // Set for a force at the top of its group during a running game, from the first task whose
    // group contains it.
    if (superior == nullptr && IsGameRunning()) {
        for (const auto& task : tasks)
            if (task->GetForceGroup().Contains(force)) {
                attachedTo = IconOf(task->GetForce());
                break;
            }
    }
}

// With 12 stored and two superiors above, the first call returns 12 and 2 and stores 2; a second
// call returns 2 and 2. The result depends on the superior links of this icon and of those above
// it, so they must be updated first.
void GameAnimForceData::GetLevelChange(int& oldLevel, int& newLevel) {
    oldLevel = level;
    newLevel = 0;
    for (const GameAnimForce* at = superior; at != nullptr && newLevel < kLinkWalkLimit;
         at = at->GetData().superior)
        ++newLevel;
    level = newLevel;
}

// Follows either previous or next, chosen by the member pointer. Stops at the end of the row, on
// coming back to the owner, or after the step limit if the links loop without passing it. Without
// an owner the result is null.
GameAnimForce* GameAnimForceData::OutermostSibling(GameAnimForce* GameAnimForceData::*link) const {
    GameAnimForce* at = owner;
    for (int steps = 0; at != nullptr && steps < kLinkWalkLimit; ++steps) {
        GameAnimForce* step = at->GetData().*link;
        if (step == nullptr || step == owner)
            break;
        at = step;
    }
    return at;
}

GameAnimForce* GameAnimForceData::GetFirstSibling() const {
    return OutermostSibling(&GameAnimForceData::previous);
}

GameAnimForce* GameAnimForceData::GetLastSibling() const {
    return OutermostSibling(&GameAnimForceData::next);
}

// The one place that guards against a missing or dead icon. Callers rely on null here, and a
// dynamic_cast of null stays null, so one test after the cast covers both a missing force and one
// of the wrong kind.
ScenBaseForce* GameAnimForceData::OwnerForce() const {
    return owner != nullptr && !owner->IsDead() ? &owner->GetForce() : nullptr;
}

// Writes to the simulation's force, not to this copy; the stored location follows at the next
// refresh.
void GameAnimForceData::MoveForceTo(const KSPoint<int32_t>& where) const {
    if (ScenBaseForce* force = OwnerForce())
        force->SetLocation(where);
}

KSPoint<int32_t> GameAnimForceData::GetPosition() const {
    // An icon's drawing position takes precedence over the copied location, which is null for a
    // record.
    return owner != nullptr ? owner->GetDrawPosition() : location;
}

KSColor GameAnimForceData::GetPrimaryColour() const {
    const ScenBaseForce* force = OwnerForce();
    // For a destroyed real force the command is asked at the time of the call instead of using the
    // copied colour; without an owner or a command the copy serves.
    if (isReal && mapStatus == kMapStatusDestroyed && force != nullptr && force->GetCommand() != nullptr)
        return force->GetCommand()->GetFirstColour();
    return sideColour1;
}

KSColor GameAnimForceData::GetSecondaryColour() const {
    const ScenBaseForce* force = OwnerForce();
    if (isReal && mapStatus == kMapStatusDestroyed && force != nullptr && force->GetCommand() != nullptr)
        return force->GetCommand()->GetSecondColour();
    return sideColour2;
}

// The order of the tests is the order of precedence: own selection, then a selected superior, then
// age. An old record that is selected is therefore tinted yellow, not grey. When the result is
// false the painter is left as the caller passed it.
bool GameAnimForceData::GetIconPainter(ColourFunction& painter) const {
    if (owner != nullptr && owner->IsSelected()) {
        painter = [](KSColor colour) { return HalfAndHalf(colour, kTintYellow); };
        return true;
    }
    int steps = 0;
    // Climbs the whole chain, so selecting a headquarters tints the forces several levels below it
    // too; the limit ends the climb if the links loop.
    for (const GameAnimForce* at = superior; at != nullptr && steps < kLinkWalkLimit;
         at = at->GetData().superior, ++steps) {
        if (at->IsSelected()) {
            painter = [](KSColor colour) { return KSColor(colour, kTintWhite, 0.35); };
            return true;
        }
    }
    // Age tints are for intelligence records; a real force has no outdated picture.
    if (isReal)
        return false;
    if (ageState == kOld) {
        painter = [](KSColor colour) { return HalfAndHalf(colour, kTintGrey); };
        return true;
    }
    if (ageState == kVeryOld) {
        painter = [](KSColor colour) { return KSColor(colour, kTintBlack, 0.7); };
        return true;
    }
    return false;
}

// Scales the establishment's figure by the personnel strength as a fraction: a value of 200 at
// strength 0.5 gives 100.
int16_t GameAnimForceData::EstimateCombatValueA() const {
    return estabForce
               ? static_cast<int16_t>(ToInt(CKepFloat(estabForce->GetRangeBandValue(1, 0)) * personnel))
               : 0;
}

int16_t GameAnimForceData::EstimateCombatValueB() const {
    return estabForce
               ? static_cast<int16_t>(ToInt(CKepFloat(estabForce->GetRangeBandValue2(1, 0)) * personnel))
               : 0;
}

int16_t GameAnimForceData::EstimateCombatValueC() const {
    return estabForce
               ? static_cast<int16_t>(ToInt(CKepFloat(estabForce->GetFireValues(1).bombardValue) * personnel))
               : 0;
}

// Here 0 means "nothing stored". Refresh does not fill the combat values, so a force's own data
// normally answers with the estimate, while a summary answers with its stored sum.
int16_t GameAnimForceData::GetCombatValueA() const {
    return combatValueA != 0 ? combatValueA : EstimateCombatValueA();
}

int16_t GameAnimForceData::GetCombatValueB() const {
    return combatValueB != 0 ? combatValueB : EstimateCombatValueB();
}

int16_t GameAnimForceData::GetCombatValueC() const {
    return combatValueC != 0 ? combatValueC : EstimateCombatValueC();
}

void SelectionSummary::Compute(GameAnimForceData& summary) {
    std::vector<const GameAnimForceData*> forces;
    // Selections of other kinds, and handles whose force is gone, are passed over. With nothing
    // left the list is empty and the summary comes out as zeros.
    for (const ToolSelectedHandle& held : ToolSelections::Instance().GetForces())
        if (const auto* selected = dynamic_cast<const ToolSelectedForce*>(held.Get());
            selected && selected->GetForce())
            forces.push_back(&selected->GetForce()->GetData());
    Compute(summary, forces);
}

void SelectionSummary::Compute(GameAnimForceData& summary,
                               const std::vector<const GameAnimForceData*>& forces) {
    // Men times a 20.12 value overflows 32 bits for a large selection.
    using Weighted = CKepFloat GameAnimForceData::*;
    // A condition value is averaged by being listed here; the loops below take their size from
    // this table.
    static constexpr Weighted kWeighted[] = {
        &GameAnimForceData::personnel,   &GameAnimForceData::cohesion,    &GameAnimForceData::fatigue,
        &GameAnimForceData::morale,      &GameAnimForceData::estabRating, &GameAnimForceData::extraValue1,
        &GameAnimForceData::extraValue2, &GameAnimForceData::extraValue3, &GameAnimForceData::equipmentValue,
    };
    // Clears the target before anything is read, so the summary must not itself be in the list of
    // forces.
    summary.Reset();
    int64_t sums[std::size(kWeighted)] = {};
    int64_t men = 0;
    for (const GameAnimForceData* data : forces) {
        summary.personnelCount += data->personnelCount;
        summary.afvCount += data->afvCount;
        summary.gunCount += data->gunCount;
        summary.armour = static_cast<int16_t>(summary.armour + data->armour);
        // Uses the getters so that a force without stored combat values adds its estimate instead
        // of 0.
        summary.combatValueA = static_cast<int16_t>(summary.combatValueA + data->GetCombatValueA());
        summary.combatValueB = static_cast<int16_t>(summary.combatValueB + data->GetCombatValueB());
        summary.combatValueC = static_cast<int16_t>(summary.combatValueC + data->GetCombatValueC());
        men += data->personnelCount;
        // Each raw value is weighted by the men of its force. With 100 men at 0.5 (raw 2048) and
        // 300 men at 1.0 (raw 4096) the sum is 1433600, and dividing by 400 below gives raw 3584,
        // or 0.875.
        for (size_t i = 0; i < std::size(kWeighted); ++i)
            sums[i] += int64_t{data->personnelCount} * (data->*kWeighted[i]).GetRaw();
    }
    // Without any men the averages become 0, which also avoids a division by zero. The division
    // drops the remainder.
    for (size_t i = 0; i < std::size(kWeighted); ++i)
        summary.*kWeighted[i] = CKepFloat::FromRaw(men > 0 ? static_cast<int32_t>(sums[i] / men) : 0);
}

// Reads the copied location, not the icon's drawing position that GetPosition prefers.
std::string GameAnimForceData::GetTerrainText() const {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario != nullptr ? scenario->GetTerrainTable() : nullptr;
    return terrain != nullptr ? terrain->GetTerrainText(location) : std::string();
}
