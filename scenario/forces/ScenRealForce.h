#pragma once

#include "data/route/MapSightMemo.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"
#include "scenario/forces/ScenBaseForce.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class EstabVehicle;
class EstabWeapon;
class ForceGroupValues;
class MapTerrainTable;
class ScenEvent;
class ScenForceGroup;
class ScenHumanPlayer;
class ScenIntelEnemyForce;
class ScenMissionPlan;
class ScenOpPlan;
class ScenPlanScheduling;
class ScenPlanSlippage;
class ScenSideIntel;
class ScenTask;
class ScenVisibleThreats;
struct DirectFireRecord;
struct ForceInArea;
struct CrewSlot;
struct FiringWeaponLine;
struct MapSightRequest;
struct SingleVehicle;
struct WeaponEffect;
struct WeaponQuantity;

// A vehicle of a force's equipment and how many of it the force holds.
struct ScenVehicleCount {
    EstabVehicle* vehicle = nullptr;
    int32_t quantity = 0;
};

// A unit of one side: a battalion, a company, a headquarters, a battery. Beyond the base force it
// has names, its place in the chain of command, its current task and events, its equipment and
// ammunition with their totals and supplies, its combat state, and three planning objects it owns.
class ScenRealForce : public ScenBaseForce {
    KEP_DECLARE_PERSISTENT(ScenRealForce)

public:
    static constexpr int32_t kClassID = 92;
    // The bombardment ammunition ratio of a force that is not artillery or has nothing to fire.
    static constexpr CKepFloat kNoBombardRatio = CKepFloat::FromRaw(-4095);
    // Walks up the chain of command give up after this many steps: a damaged file can make a
    // cycle of it.
    static constexpr int32_t kParentWalkLimit = 100;
    static constexpr int32_t kSuperiorWalkLimit = 99;
    // The most fire, damage or air attack a counter records.
    static constexpr int16_t kCounterCap = 255;

    // The time stamps of the force's combat events, in their stored order.
    enum TimeStamp : int32_t {
        kLastMove,
        kLastEngaged,
        kLastTaskEvent,
        kLastStrike,
        kLastBombard,
        kLastFireA,
        kLastFireB,
        kLastCasualties,
        kLastLoss,
        kArrival,
        kTimeStampCount,
    };

    // Which vehicles CollectVehicles takes; any other selector takes the vehicles of that kind.
    enum VehicleSelector : int32_t {
        kCombatVehicles = 11,
        kSoftVehicles = 12,
        kLightVehicles = 13,
        kAllVehicles = 14,
    };

    ScenRealForce();
    ~ScenRealForce() override;

    // The base part, then the force's own fields; older data versions lack some of them.
    void Serialize(CKepArchive& archive) override;
    // Unlinks the force from everything that refers to it and deletes what depends on it, its
    // whole subtree included, before it leaves the database.
    void Delete() override;

    bool IsRealForce() const override { return true; }
    char* CopyName(char* buffer, size_t size) const override;
    std::string GetName() const override { return m_name; }
    std::string GetFullName() const override { return m_fullName; }
    std::string GetHistory() const override { return m_history; }
    ScenCommander* GetCommander() const override;
    EstabService* GetService() const override;
    EstabNation* GetNation() const override;
    ScenSide* GetSide() const override;
    ScenCommand* GetCommand() const override;
    int32_t GetTaskType() const override;
    CKepFloat GetLevelValue() const override { return m_levelValue; }

    int32_t GetEquipmentQuantity(const EstabEquipment* item) const override;
    void ListEquipment(std::vector<ScenUnitEquipment>& lines) const override;
    int32_t GetAfvCount() const override { return m_afvCount; }
    int32_t GetOtherVehicleCount() const override { return m_otherVehicleCount; }
    int32_t GetGunCount() const override { return m_gunCount; }
    int32_t GetSmallArmsCount() const override { return m_smallArmsCount; }
    int32_t GetAmmoTotal() const override { return m_ammoTotal; }
    int32_t GetAmmoQuantity(const EstabAmmo* item) const override;
    void ListAmmo(std::vector<ScenUnitAmmo>& lines) const override;
    CKepFloat GetBasics() const override { return m_basics; }
    CKepFloat GetFuel() const override { return m_fuel; }

    ScenRealForce* GetFirstSibling() const override;
    ScenRealForce* GetPreviousSibling() const override;
    ScenRealForce* GetNextSibling() const override;
    ScenRealForce* GetLastSibling() const override;
    ScenRealForce* GetSuperiorInCommand() const override;
    ScenRealForce* GetFirstSubordinate() const override;
    int32_t GetActivity() const override;
    KSPoint<int32_t> GetLocationPoint() const override { return GetLocation(); }
    KSPoint<int32_t> GetDestination() const override;
    int32_t GetHeadingDirection() const override;
    KSColor GetPrimaryColour() const override;
    KSColor GetSecondaryColour() const override;
    int32_t GetFacingDirection() const override;
    int32_t GetSuperiorTaskType() const override;
    int32_t GetRecentEventTaskType() const override;
    // The force in whose sub-unit list this force stands; null at the top.
    virtual ScenRealForce* GetParentForce() const;

    // Texts and flags.
    void SetName(std::string name);
    // The full designation; the force's command hears of it when this is its head force.
    void SetText2(std::string fullName);
    // The history.
    void SetText3(std::string history);
    bool ReportsToPlayer() const { return m_reportsToPlayer; }
    void SetReportsToPlayer(bool reports);
    // Held within 0 to 1.0.
    void SetLevelValue(CKepFloat level);
    int32_t GetBridgeCount() const { return m_bridgeCount; }
    // Only a force with an engineering value carries bridging equipment.
    void SetBridgeCount(int32_t count);
    int32_t GetReactionStatus() const { return m_reactionStatus; }
    void SetReactionStatus(int32_t status);
    // How far the force draws on its stocks while short of them: 1.0 when made or reset.
    CKepFloat GetStockFactor() const { return m_supplyFactor; }
    // Where the force falls back to, and where and when its rout or retreat began.
    KSPoint<int32_t> GetFallbackPoint() const { return m_fallbackPoint; }
    void SetFallbackPoint(const KSPoint<int32_t>& point) { StoreField(m_fallbackPoint, point); }
    KSPoint<int32_t> GetRoutStartPoint() const { return m_routStartPoint; }
    KSDateTime GetRoutStartTime() const { return m_routStartTime; }
    CKepFloat GetSuppression() const { return m_suppression; }
    // The second state value is the suppression; the unit icons read it under this name.
    CKepFloat GetStateValue2() const { return m_suppression; }
    ScenPlanScheduling& GetPlanScheduling() const { return *m_planScheduling; }
    ScenPlanSlippage& GetPlanSlippage() const { return *m_planSlippage; }
    ScenVisibleThreats& GetVisibleThreats() const { return *m_visibleThreats; }

    // Time stamps: each setter stamps the scenario's current time.
    KSDateTime GetTimeStamp(TimeStamp stamp) const { return m_timeStamps[stamp]; }
    void SetTimeStamp(TimeStamp stamp, const KSDateTime& time);
    KSDateTime GetLastEngagedTime() const { return m_timeStamps[kLastEngaged]; }
    KSDateTime GetLastStrikeTime() const { return m_timeStamps[kLastStrike]; }
    KSDateTime GetLastBombardTime() const { return m_timeStamps[kLastBombard]; }
    // The latest time the force came under strike, bombardment or fire of either kind.
    KSDateTime GetLastUnderFireTime() const;
    // The later of the last strike and the last bombardment.
    KSDateTime GetLastIndirectFireTime() const;
    // When the force last took casualties, and last lost men by surrender.
    KSDateTime GetLastCasualtiesTime() const { return m_timeStamps[kLastCasualties]; }
    KSDateTime GetLastSurrenderTime() const { return m_timeStamps[kLastLoss]; }
    void SetLastMoveTime() { StampNow(kLastMove); }
    void SetLastEngagedTime() { StampNow(kLastEngaged); }
    void SetLastTaskEventTime() { StampNow(kLastTaskEvent); }
    void SetLastTaskEventTime(const KSDateTime& time) { StoreField(m_timeStamps[kLastTaskEvent], time); }
    void SetLastStrikeTime() { StampNow(kLastStrike); }
    void SetLastBombardTime() { StampNow(kLastBombard); }
    void SetLastFireTimeA() { StampNow(kLastFireA); }
    void SetLastFireTimeB() { StampNow(kLastFireB); }
    void SetArrivalTime() { StampNow(kArrival); }
    // When the force came onto the map: at the start, or when it arrived as a reinforcement.
    KSDateTime GetArrivalTime() const { return m_timeStamps[kArrival]; }

    // Links. Each getter is null when the link is unset or cannot be loaded.
    void SetCommander(ScenCommander* commander);
    void SetSide(ScenSide* side);
    void SetCommand(ScenCommand* command);
    ScenIntelEnemyForce* GetIntelRecord() const;
    void SetIntelRecord(ScenIntelEnemyForce* record);
    // Shows the state 0-4 on the force's map icon and on the icon the enemy keeps of it.
    void SetAnimationState(int32_t state) const;
    ScenOpPlan* GetOpPlan() const;
    void SetOpPlan(ScenOpPlan* opPlan);
    ScenRealForce* GetCurrentSuperior() const;
    // Serves the superior from now on; a superior that served this force stops doing so.
    void SetSuperior(ScenRealForce* superior);
    const CKepVector<CKepIDPtr<ScenRealForce>>& GetSubUnits() const { return m_subUnits; }
    // Makes the force a sub-unit of this one, taking it out of its old parent's list if asked.
    void TransferSubUnit(ScenRealForce* subUnit, bool removeFromOldParent);
    // Takes the force out of this one's sub-units and out of any superior's service.
    void DetachFromSuperior(ScenRealForce* subUnit);
    // Whether this force stands above the other on its chain of parents.
    bool IsAncestorOf(const ScenRealForce* force) const;
    // Whether the unit stands on the map, serves this force now and obeys its orders: not one lent
    // to another headquarters, nor one falling back or routed, which goes its own way till it
    // recovers.
    bool Commands(const ScenRealForce& unit) const;
    // Headquarters first, then line units, then all others; then larger echelons, higher ranks,
    // older objects.
    bool IsSeniorTo(const ScenRealForce& other) const;

    // Current task, current event and pending events.
    ScenTask* GetCurrentTask() const;
    // Detaches the old task and its event first.
    void SetCurrentTask(ScenTask* task);
    ScenEvent* GetCurrentEvent() const;
    // The replaced event is deleted unless it is running now.
    void SetCurrentEvent(ScenEvent* event);
    int32_t GetRecentEventType() const { return m_recentEventType; }
    const CKepVector<CKepIDPtr<ScenEvent>>& GetPendingEvents() const { return m_pendingEvents; }
    void AddPendingEvent(ScenEvent* event);
    void RemovePendingEvent(ScenEvent* event);
    // The last pending reassessment of the force's task; null when none is pending.
    CPtr<ScenEvent> FindReassessTaskEvent() const;
    // The first pending change of facing, and of formation; null when none is pending.
    CPtr<ScenEvent> FindChangeFacingEvent() const;
    CPtr<ScenEvent> FindChangeFormationEvent() const;
    // Whether orders for this force are on their way; orders it issued do not count.
    bool HasPendingOrders() const;
    // Removes the pending events the test picks, each through its own removal.
    void RemovePendingEventsWhere(const std::function<bool(const ScenEvent&)>& picks);
    // Removes the pending reports of the reporting force about the plan that are not running.
    void DeleteAbandonMissionEvents(const ScenMissionPlan* plan, const ScenRealForce* reporting);
    // The force's own step under fire on its current task; false leaves it to the task doctrine's
    // shared step. A force has no conduct under fire apart from its task's doctrine, so every force
    // leaves it there.
    bool ProcessTask() const { return false; }

    // Staff load and effectiveness.
    // How many units the force's staff can command well, a whole number.
    CKepFloat GetRatingComponentA() const;
    // How many units the force's op plan gives its staff to command, weighted by distance.
    CKepFloat GetRatingComponentC() const;
    // The base effectiveness, lowered when the staff is overloaded. It hides the base force's
    // mean of the condition ratings, which a real force calls its strength ratio.
    CKepFloat GetEffectiveness() const;
    CKepFloat GetStrengthRatio() const { return ScenBaseForce::GetEffectiveness(); }
    // Whether the template lets the force take a task type.
    bool HasCapability(int32_t taskType) const;

    // Holdings.
    const ScenUnitHoldings<EstabEquipment>& GetEquipment() const { return m_equipment; }
    const ScenUnitHoldings<EstabAmmo>& GetAmmo() const { return m_ammo; }
    void AddEquipment(const ScenUnitEquipment& line);
    void ClearEquipment();
    void AddAmmo(const ScenUnitAmmo& line);
    void ClearAmmo();
    // Men, supplies, equipment and ammunition from the template at the stored strength, then the
    // state update.
    void InitFromEstab();
    // Store in the first line of the item; nothing without one. Counted as a change, so that a
    // save writes it.
    void SetEquipmentValue(const EstabEquipment* item, int32_t quantity);
    void SetAmmoValue(const EstabAmmo* item, int32_t quantity);
    int32_t CountWeaponsUsingAmmo(const EstabAmmo* ammo) const;
    // Recounts the holdings and the strength ratios against the template.
    void ComputeStrengths();
    CKepFloat GetBombardAmmoRatio() const { return m_bombardAmmoRatio; }
    // Basics and fuel; the levels follow against the template.
    void SetSupplyLevelA(CKepFloat basics);
    void SetSupplyLevelB(CKepFloat fuel);
    // Basics used per minute.
    CKepFloat GetBasicsConsumption() const;
    // Fuel used per minute by an activity (an event type code) at a move rate and speed.
    CKepFloat GetSupplyNeed(int32_t activity, int32_t moveRate, CKepFloat speed) const;
    void CollectVehicles(int32_t selector, std::vector<ScenVehicleCount>& vehicles) const;
    // Whether a vehicle selector takes vehicles of the kind.
    static bool SelectsVehicleKind(int32_t selector, int32_t kind);

    // Combat lists, built from the equipment lines in order and from what their items carry, the
    // counts scaled by the force's quality and state with random rounding. Each appends to the
    // caller's list. A negative quantity counts as none.
    // The weapons that fire this minute with the share of the force.
    void BuildFiringWeaponList(std::vector<FiringWeaponLine>& list, CKepFloat share) const;
    // How many of the weapons can fire in the force's deployment.
    int32_t GetWeaponsReadyToFire(const EstabWeapon& weapon, int32_t number) const;
    // The bombardment weapons with the passes they fire.
    void BuildBombardWeaponList(std::vector<WeaponEffect>& list) const;
    // Every weapon with a range in the fire mode (1 vehicles, 2 personnel, 3 bombardment); draws
    // nothing.
    void CollectWeapons(int32_t fireMode, std::vector<WeaponQuantity>& list) const;
    // The combat vehicles exposed to direct fire, one record each.
    void ListExposedVehicles(std::vector<SingleVehicle>& list, CKepFloat exposure) const;
    // Every vehicle of the selected kinds, one record each.
    void ListVehiclesOfKind(int32_t selector, std::vector<SingleVehicle>& list) const;
    // A slot for every two crew men of every item but the combat vehicles, at least one per item.
    void ListCrewSlots(std::vector<CrewSlot>& list) const;
    // Loses items with the men who crewed them; the enemy side counts each item lost.
    void ApplyRandomEquipmentLosses(int32_t menLost);

    // Queries on task, command, sighting and weather.
    bool IsDoingTaskType(int32_t taskType) const;
    bool IsMissionTaskType(int32_t taskType) const;
    // Whether the task (the current one for null) serves a mission of the type, or a superior is
    // doing one.
    bool IsUnderTaskType(int32_t taskType, const ScenTask* task) const;
    bool IsTaskTypeInMission() const;
    bool IsResting() const;
    bool IsActivityStateOne() const;
    bool IsReadyForOnCallSupport() const;
    ScenHumanPlayer* GetHumanPlayer() const;
    // 1 under the staff; for a side's top force under a human player, the staff support.
    int32_t IsAIControlled() const;
    bool IsAutonomous() const;
    bool IsSideTopForce() const;
    bool IsStatic() const;
    bool IsLongRangeArtillery() const;
    // Whether the force is out of the fight, so that its carried troops count as exposed.
    bool IsUnengaged() const;
    // 2 artillery, 1 other mounted forces, 0 forces on foot.
    int32_t GetCombatRole() const;
    // The bombardment ammunition of artillery; kNoBombardRatio for every other branch.
    CKepFloat GetDisplayStrength() const;
    // 2 firing, 1 on the move or taking cover, 0 otherwise.
    int32_t GetCommandStatus() const;
    // The sighting class 0-8 of the role and the activity.
    int32_t GetOverallStatus() const;
    ScenSideIntel* GetSideIntel() const;
    ScenSideIntel* GetSideWorkIntel() const;
    ScenSideIntel* GetLinkedSideWorkIntel() const;
    // Enters the force into its side's grid of this minute, and the enemy's record of it into the
    // enemy side's.
    void StampIntoIntelGrids();
    bool CanSeeForce(const ScenRealForce& target) const;
    CKepFloat GetVisibilityTo(const ScenRealForce& target) const;
    // The visibility of the target as if it stood at the point with a footprint of the extent.
    CKepFloat GetVisibilityTo(const ScenRealForce& target, const KSPoint<int32_t>& at, int32_t extent) const;
    // The footprint's extent, and a little more when dug in.
    int32_t GetObserverExtent() const;
    bool CanSeePoint(const KSPoint<int32_t>& point) const;
    // How far one sees now, in metres.
    int32_t GetWeatherVisibilityFactor() const;

    // State after losses: supplies capped by strength, equipment the men cannot crew lost to the
    // enemy, ammunition capped by the weapons left. Touches no rating.
    void UpdateState();
    // Adds the crews the equipment lines need and the personal weapons they hold.
    void GetCrewNeeds(int32_t& combatVehicleCrews, int32_t& heavyWeaponCrews, int32_t& otherVehicleCrews,
                      int32_t& personalWeapons) const;

    // Casualties and losses.
    // Removes up to n men and credits them to the enemy; below 1 nothing happens.
    void ApplyCasualties(int32_t men);
    // The men on foot, in open-topped and in closed vehicles, and the vehicles, added to the record.
    void FillIndirectFireRecord(ForceInArea& record) const;
    void FillDirectFireRecord(DirectFireRecord& record) const;
    // The nearest, centre and farthest distance between this force's footprint and another's.
    void GetExposedExtent(int32_t ownFormation, int32_t otherFormation, const KSPoint<int32_t>& otherLocation,
                          int32_t otherWidth, int32_t otherDepth, std::array<int32_t, 3>& range) const;
    // Mode 0 a bombardment, 1 a demolition.
    void ApplyBombardmentResult(const ForceInArea& record, int32_t mode);
    void ApplyCombatStress(CKepFloat fraction, bool heavy, bool severe);
    // The terrain factor of a use (0 fire, 1 cover) where the force stands, in its deployment and
    // formation; 1.0 without terrain.
    CKepFloat GetCoverFactor(int32_t use) const;
    enum SurrenderResult : int32_t { kSurrenderedWhole = 0, kReformed = 1, kSurrenderedPart = 2 };
    SurrenderResult CheckSurrender(CKepFloat fraction);
    CKepFloat GetRecentCasualties() const { return m_recentCasualties; }
    void AddRecentCasualties(int32_t men);
    // Anti-personnel (A) and anti-armour (B) fire received, by direction 0-7, each 0-255.
    const std::array<int16_t, 8>& GetIncomingFireA() const { return m_incomingFireA; }
    const std::array<int16_t, 8>& GetIncomingFireB() const { return m_incomingFireB; }
    void AddIncomingFireByDirection(int32_t direction, int16_t amount);
    void AddIncomingFireByDirection2(int32_t direction, int16_t amount);
    int16_t GetDamageCounter() const { return m_damageCounter; }
    int16_t GetAirAttackCount() const { return m_airAttackCounter; }
    void AddAirAttackCount(int16_t amount);
    void DecayFireCounters();
    void DecayRecentCasualties();
    // The direction the fire that matters to the force comes from most, and its largest counter.
    int32_t GetMostPressedDirection() const;
    int32_t GetMaxIncomingFire() const;
    CKepFloat GetFirePressure() const;
    CKepFloat GetBombardPressure() const;
    CKepFloat GetAirPressure() const;
    bool IsUnderBombardment() const { return m_contactFlags[2]; }
    bool IsEngaged() const { return m_contactFlags[3]; }
    void SetUnderBombardment();
    void ClearContactFlags();
    void SetEngagedFlag(uint8_t engaged);
    // Suppression, unclamped.
    void SetCombatState(CKepFloat suppression);

    // Condition, by the rating of the force's current task.
    void UpdateSuppression(CKepFloat rating);
    void UpdateFatigue(CKepFloat exertion);
    void UpdateMorale();
    // True while the force holds, false when it breaks.
    bool CheckBreak();
    // What the break test weighs: the force's steadiness R, the bonus of its cover within it, and
    // the chance B that it breaks.
    CKepFloat GetSteadiness() const;
    CKepFloat GetCoverBonus() const;
    CKepFloat GetBreakChance() const;
    // True when the force is not pinned down.
    bool RollChance(CKepFloat rating);
    // True when the force is fit to go on.
    bool RollRecovery(CKepFloat rating);
    CKepFloat GetThreatPenalty() const;
    void AddSuperiorSteadiness(CKepFloat& steadiness) const;
    CKepFloat GetIntelRating() const;
    KSDuration GetStrengthDuration() const;
    KSDuration GetStrengthDuration2() const;
    KSDuration GetRestDuration() const;
    KSDuration GetReorgDuration() const;
    void ResumeFromHalt();

    // Rout and fallback.
    void MarkRoutStart();
    void ResetRoutStart();
    // Whether a routing force has stalled, or a recovering one is still in its first hour.
    bool CheckRoutTimeout() const;
    // How unsafe a direction sector 0-7 is for a fleeing force: the enemy fire its side sees
    // reaching the cells that bound it and the fire the force takes from around it.
    CKepFloat GetRoutSectorScore(int32_t sector) const;
    // Chooses the next fallback point; false when no step is safe, the force's own place then
    // being the point.
    bool PrepareRoutMove();

    // Reorganisation after the last man is lost, and transfers between forces.
    static bool IsReorganising();
    void Reorganise();
    bool ReformFromGroup(ScenForceGroup* group);
    void ResetAfterReform(const ForceGroupValues& values);
    void MergeInto(ScenRealForce& other);
    void TransferEquipmentAndSupplies(CKepFloat fraction, ScenRealForce& receiver);

private:
    struct SightTarget;

    void DeletePendingEvents();
    void DeleteSubUnits();
    void LeaveParent();

    void StampNow(TimeStamp stamp);
    static KSDateTime Now();
    // The enemy of the force's side; null without a side or an enemy.
    ScenSide* GetEnemySide() const;
    void HoldCountersAtCap();
    CPtr<ScenEvent> FindFirstPendingEvent(int32_t type) const;
    void LeavePlans(ScenSide* side);
    ScenRealForce* FindReformBase(const ScenForceGroup& group) const;
    KSPoint<int32_t> ChooseReformPoint(const ScenForceGroup& group, const ScenRealForce* base) const;
    // Whether one of the seen enemies stands close ahead of the force in the direction.
    bool IsSectorBlocked(const std::vector<CKepPtr<ScenIntelEnemyForce>>& seen, CKepFloat angle) const;
    void RetireCurrentEvent();
    CKepFloat GetStaffLoadWeight(const ScenRealForce& member) const;
    void ComputeBombardRatio();
    // Each ammunition line at most what the weapons held may carry.
    void CapAmmunition(const EstabForce& estab);
    CKepFloat SumVehicleFuelUse(const std::vector<ScenVehicleCount>& vehicles, int32_t moveRate,
                                CKepFloat speed, CKepFloat useFactor) const;
    // The scenario's terrain table with the request from this force to the target filled in; null
    // without one.
    const MapTerrainTable* PrepareSight(const SightTarget& target, MapSightRequest& request) const;
    bool CanSee(const SightTarget& target) const;
    SightTarget AsSightTarget() const;

    // Not stored: a force's looks are worked out again after a resume.
    mutable MapSightMemo m_sightMemo;
    CKepIDPtr<ScenIntelEnemyForce> m_intelRecord;
    bool m_reportsToPlayer = false;
    std::string m_name;
    std::string m_fullName;
    std::string m_history;
    CKepIDPtr<ScenCommander> m_commander;
    CKepIDPtr<ScenSide> m_side;
    CKepIDPtr<ScenTask> m_currentTask;
    CKepIDPtr<ScenOpPlan> m_opPlan;
    int32_t m_reactionStatus = kReactionNone;
    CKepIDPtr<ScenEvent> m_currentEvent;
    int32_t m_recentEventType;
    CKepVector<CKepIDPtr<ScenEvent>> m_pendingEvents;
    KSPoint<int32_t> m_fallbackPoint = kNullLocation;
    KSDateTime m_routStartTime = KSDateTime::FromMinutes(0);
    KSPoint<int32_t> m_routStartPoint = kNullLocation;
    CKepFloat m_bombardAmmoRatio = kNoBombardRatio;
    // Stored and carried; nothing reads them.
    int32_t m_spareValueA = 0;
    int32_t m_spareValueB = 0;
    CKepFloat m_levelValue = CKepFloat(1);
    CKepIDPtr<ScenCommand> m_command;
    CKepIDPtr<ScenRealForce> m_currentSuperior;
    CKepIDPtr<ScenRealForce> m_parentForce;
    CKepVector<CKepIDPtr<ScenRealForce>> m_subUnits;
    int32_t m_spareValueC = 0;
    ScenUnitHoldings<EstabEquipment> m_equipment;
    int32_t m_afvCount = 0;
    int32_t m_otherVehicleCount = 0;
    int32_t m_gunCount = 0;
    int32_t m_smallArmsCount = 0;
    int32_t m_bridgeCount = 0;
    ScenUnitHoldings<EstabAmmo> m_ammo;
    int32_t m_ammoTotal = 0;
    CKepFloat m_basics;
    CKepFloat m_fuel;
    CKepFloat m_supplyFactor = CKepFloat(1);
    CKepFloat m_suppression;
    std::array<bool, 4> m_contactFlags{};
    std::array<KSDateTime, kTimeStampCount> m_timeStamps;
    std::array<int16_t, 8> m_incomingFireA{};
    std::array<int16_t, 8> m_incomingFireB{};
    int16_t m_damageCounter = 0;
    int16_t m_airAttackCounter = 0;
    CKepFloat m_recentCasualties;
    std::unique_ptr<ScenPlanScheduling> m_planScheduling;
    std::unique_ptr<ScenPlanSlippage> m_planSlippage;
    std::unique_ptr<ScenVisibleThreats> m_visibleThreats;
};
