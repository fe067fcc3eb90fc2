#pragma once

#include "data/route/KSRouteInput.h"
#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSSubject.h"
#include "foundation/ToolSelectable.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepIDPtrVector.h"
#include "persistence/CKepList.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"
#include "scenario/core/PositionCandidate.h"
#include "scenario/core/ScenEstabPtr.h"
#include "scenario/core/VictoryLevel.h"
#include "scenario/forces/ScenAirAvailability.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EstabEquipment;
class EstabForce;
class EstabSide;
class GameAnimEnemyForceHandler;
class GameAnimRealForceHandler;
class KSImage;
class KSRouteOutput;
class Map;
class ScenCASArrivalEvent;
class ScenForceGroup;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenReinforcementSchedule;
class ScenStrikeEvent;
class ScenStrikeRequest;
class ScenSideIntel;
class ScenTask;
class ScenVictoryCondition;
class ScenWithdrawalSchedule;

// One of the two sides of the battle. It ties its establishment side to the forces and tasks it
// commands, knows its enemy side, keeps its picture of the enemy (known enemy forces, two
// influence grids and a control grid of square kilometres), its daily air availability and the
// close air support at hand, its objectives and the score of the battle, its surrender state, its
// reinforcement and withdrawal schedules and its supply level. Its observers hear of its task list,
// its victory ratios, its air support and its surrender.
class ScenSide : public CKepPersistent, public ToolSelectable, public KSSubject {
    KEP_DECLARE_PERSISTENT(ScenSide)

public:
    static constexpr int32_t kClassID = 90;

    enum Notification : int32_t {
        // The data is a TaskNotice.
        kTaskAdded = 78000,
        kTaskRemoved = 78001,
        // The data is the side.
        kVictoryRatiosUpdated = 78002,
        kAirSupportChanged = 78003,
        kSurrenderChanged = 78004,
    };
    // The data of the task notifications: the side, then the task.
    using TaskNotice = std::pair<CKepPtr<ScenSide>, CKepPtr<ScenTask>>;

    enum SurrenderState : int32_t {
        kSurrenderNone = 0,
        kSurrenderOffered = 1,
        kSurrendered = 2,
    };
    enum SupplyLevel : int32_t {
        kSupplyHistorical = 0,
        kSupplyMore = 1,
        kSupplyLess = 2,
    };
    // The side's own force templates, filed by branch; the marked list takes every template whose
    // symbol carries the extra mark.
    enum TemplateList : int32_t {
        kArtilleryTemplates,
        kArmourTemplates,
        kInfantryTemplates,
        kOtherTemplates,
        kMarkedTemplates,
        kTemplateLists
    };
    // Kinds 0-2 are the kinds of the reinforcement schedules; this one is the choice of none.
    static constexpr int32_t kNoReinforcements = 3;

    // The losses the side inflicts on the enemy, by kind: personnel, combat vehicles and
    // indirect-fire weapons (also those carried by self-propelled artillery).
    enum LossKind : int32_t { kLossPersonnel = 1, kLossVehicles = 2, kLossIndirectFire = 3 };
    static constexpr int32_t kLossKinds = 3;
    // The most known enemies a force engages at once.
    static constexpr size_t kMaxEnemiesNear = 20;

    // A side's victory ratio (0..1.0, how much of the full score it has), the same with the
    // objectives it holds now counted as taken, and the ratio in percent.
    struct VictoryRatios {
        CKepFloat ratio;
        CKepFloat secondRatio;
        int32_t percent = 0;
    };

    ScenSide();
    ~ScenSide() override;

    void Serialize(CKepArchive& archive) override;
    virtual void Delete() { DeleteFromDatabase(); }

    // The sides of the current scenario in its order, leaving out any that cannot be loaded; none
    // without a scenario.
    static std::vector<ScenSide*> GetScenarioSides();

    // The record.
    // Null when unset or not in the open establishment.
    EstabSide* GetEstabSide() const;
    void SetEstabSide(EstabSide* side);
    // The establishment side's name; empty without one.
    const std::string& GetName() const;
    // False only for the side whose establishment side is named exactly "Axis"; it picks the
    // resupply factors and the end-of-game letters.
    bool IsNotAxis() const;
    ScenRealForce* GetTopForce() const;
    void SetTopForce(ScenRealForce* force);
    ScenSide* GetEnemySide() const;
    void SetEnemySide(ScenSide* side);
    // Every real force of the side.
    const CKepVector<CKepIDPtr<ScenRealForce>>& GetForces() const { return m_forces; }
    void AddForce(ScenRealForce* force);
    // A force not listed leaves the list as it is.
    void RemoveForce(const ScenRealForce* force);
    const CKepIDPtrVector<EstabForce>& GetEstabForceList(TemplateList list) const {
        return m_templateLists[static_cast<size_t>(list)];
    }
    // Files every force template of the establishment side in the lists by branch.
    void RebuildEstabForceLists();
    const CKepVector<CKepIDPtr<ScenIntelEnemyForce>>& GetKnownEnemies() const { return m_knownEnemies; }
    void AddKnownEnemy(ScenIntelEnemyForce* record);

    // The control grid, one state byte (ControlCellState) per square kilometre of the map, row by
    // row.
    const CKepVector<uint8_t>& GetControlGrid() const { return m_controlGrid; }
    int32_t GetControlGridWidth() const { return m_controlGridWidth; }
    int32_t GetControlGridHeight() const { return m_controlGridHeight; }
    // New cells start empty, or else as enemy seen before.
    bool ControlCellsStartEmpty() const { return m_controlStartsEmpty; }
    void SetControlCellsStartEmpty(bool empty);
    // Sizes the grid to the map; every cell takes the start state. A map of the same size keeps
    // the cells. Sizing is no edit of the side: the scenario's fit to a changed map does it.
    void ResizeControlGrid(const Map& map);
    // The state of the control cell holding the point (a ControlCellState); a point off the map
    // counts as the nearest cell on it. Empty without a grid.
    int32_t GetCellState(const KSPoint<int32_t>& point) const;
    // Ages the cells, then marks the known enemies and the side's own forces on the map.
    void UpdateControlGrid();

    // The grid the planners read, and the one filled during the current minute.
    ScenSideIntel& GetPlannerIntel() const { return *m_plannerIntel; }
    ScenSideIntel& GetWorkIntel() const { return *m_workIntel; }
    int32_t GetIntelGridWidth() const { return m_intelGridWidth; }
    int32_t GetIntelGridHeight() const { return m_intelGridHeight; }
    // Sizes both influence grids to the scenario's map in coarse-grid cells, clearing them.
    void ResizeIntelGrids();
    // The cells of the influence grid in the block of 3 x 3 around the cell that lie in the grid,
    // column by column.
    void GetNeighbourCells(const GridLoc& cell, std::vector<GridLoc>& cells) const;
    // The planners' questions to their grid, leaving out ground the side's attacks already aim
    // at: the cells holding known enemy within the range (none nearer than the minimum distance,
    // 0: any); every third cell within the range around whose block the enemy is; the same along
    // a path from the start distance up to the maximum distance (0: to its end).
    void QueryIntel(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells,
                    int32_t minimumDistance) const;
    void GetIntelCellSummary(const GridLoc& cell, int32_t range, std::vector<GridLoc>& cells) const;
    void QueryIntelRect(const std::vector<KSPoint<int32_t>>& path, int32_t range, std::vector<GridLoc>& cells,
                        int32_t startDistance, int32_t maximumDistance) const;

    // The side's picture of the enemy. Records of forces that are gone or off the map count for
    // nothing; fresh means a record whose age is still fresh, asked here on the game thread.
    // The known enemies on the map in the block of 3 x 3 around the influence cell, in list order.
    void FindKnownEnemiesInCells(std::vector<ScenIntelEnemyForce*>& records, const GridLoc& cell) const;
    // The record of the most men within about 0.71 of an influence cell of the point; null when none
    // holds any.
    ScenIntelEnemyForce* FindStrongestKnownEnemyNear(const KSPoint<int32_t>& point) const;
    // The distance to the nearest known enemy, respectively control cell held or last seen held by
    // the enemy, nearer than the range; the range when there is none.
    int32_t GetNearestKnownEnemyDistance(const KSPoint<int32_t>& point, int32_t range) const;
    int32_t GetNearestEnemyCellDistance(const KSPoint<int32_t>& point, int32_t range) const;
    // The nearest fresh, well seen contact of the last ten minutes within the range; null when none.
    ScenIntelEnemyForce* FindNearestFreshEnemy(const KSPoint<int32_t>& point, int32_t range) const;
    // The fresh contacts within the range of the force that threaten it: those seen at most five
    // minutes ago assaulting, reorganising, firing or bombarding, and by a draw that fades over
    // twenty minutes those within 500 m of the point (none for the null location).
    void CollectThreatsToForce(const ScenRealForce& force, std::vector<ScenIntelEnemyForce*>& threats,
                               int32_t range, const KSPoint<int32_t>& point) const;
    // Whether a fresh contact seen at most five minutes ago assaulting in good order stands within
    // the range of the point (of the force's place for the null location).
    bool HasRecentAssaultNear(const ScenRealForce& force, int32_t range, const KSPoint<int32_t>& point) const;
    // Takes the record of the enemy force out of the known enemies; one change in any case.
    void RemoveKnownEnemy(const ScenRealForce& force);
    // The centre of a control cell held by the enemy now, else last seen held, in the nearest ring
    // around the point's cell within the radius that has one, drawn among that ring's; the null
    // location when none has.
    KSPoint<int32_t> SearchCellsAround(const KSPoint<int32_t>& point, int32_t radius) const;
    // Places for the force around the reference point, one per control cell not held by the enemy
    // now whose centre lies from the minimum up to the maximum distance, row by row, each scored.
    void CollectPositionCandidates(const ScenRealForce& force, const KSPoint<int32_t>& start,
                                   const KSPoint<int32_t>& reference, int32_t minDist, int32_t maxDist,
                                   CKepFloat facing, std::vector<PositionCandidate>& candidates) const;
    // Stores and returns the score, 0 to 1.0: a place is better the more it lies along the facing,
    // the farther it is from the enemy and his ground, the more open its ground, and when the straight
    // way to it is blocked; a place behind the start counts less the nearer it is.
    static CKepFloat ScorePositionCandidate(PositionCandidate& candidate);
    // The cosine of the angle between the facing and the way from one point to another; 0 for
    // equal points.
    static CKepFloat ComputeFacingFactor(CKepFloat facing, const KSPoint<int32_t>& from,
                                         const KSPoint<int32_t>& to);

    // Two figures the scenario carries for the planners.
    CKepFloat GetFirstPlanningFactor() const { return m_firstPlanningFactor; }
    CKepFloat GetSecondPlanningFactor() const { return m_secondPlanningFactor; }
    // The one-byte planning option the plan scheduler reads.
    int32_t GetStaffPlanChoice() const { return m_staffPlanChoice; }
    void SetStaffPlanChoice(uint8_t choice);

    // Air support: one availability record per scenario day, the first day first; the flights at
    // the player's and at the staff's disposal, each entry the time until which it is available;
    // the lead time of a strike request.
    const CKepVector<ScenAirAvailability>& GetAirAvailability() const { return m_airAvailability; }
    void AddAirAvailability(const ScenAirAvailability& day);
    const CKepList<KSDateTime>& GetAvailableAirSupport() const { return m_availableAirSupport; }
    const CKepList<KSDateTime>& GetStaffAirSupport() const { return m_staffAirSupport; }
    KSDuration GetStrikeDelay() const { return m_strikeDelay; }

    // Reinforcements and withdrawals: the schedules, and the one chosen for the game; null when
    // none is.
    const CKepVector<CKepIDPtr<ScenReinforcementSchedule>>& GetReinforcementSchedules() const {
        return m_reinforcementSchedules;
    }
    void AddReinforcementSchedule(ScenReinforcementSchedule* schedule);
    ScenReinforcementSchedule* GetCurrentReinforcementSchedule() const;
    void SetCurrentReinforcementSchedule(ScenReinforcementSchedule* schedule);
    // The choices the game set-up offers, in order: each schedule kind 0-2 the side has, then
    // kNoReinforcements when a force of the side is on the map.
    void GetScheduleKinds(std::vector<int32_t>& kinds) const;
    // Makes a schedule of the kind, drawn at random among those of the kind, the current one;
    // kNoReinforcements, or a kind the side has no schedule of, leaves none current and draws
    // nothing.
    void ChooseReinforcementSchedule(int32_t kind);
    const CKepVector<CKepIDPtr<ScenWithdrawalSchedule>>& GetWithdrawalSchedules() const {
        return m_withdrawalSchedules;
    }
    void AddWithdrawalSchedule(ScenWithdrawalSchedule* schedule);
    ScenWithdrawalSchedule* GetCurrentWithdrawalSchedule() const;
    void SetCurrentWithdrawalSchedule(ScenWithdrawalSchedule* schedule);
    const CKepVector<CKepIDPtr<KSImage>>& GetImages() const { return m_images; }

    // 0 Historical, 1 More Supply, 2 Less Supply, as the game set-up chose.
    int32_t GetSupplyLevel() const { return m_supplyLevel; }
    void SetSupplyLevel(int32_t level);
    // The share of its full holdings a force of the side gains at the daily resupply, by the
    // supply level and side; 0 for a level outside the three.
    CKepFloat GetResupplyFactor() const;

    // The map display's handlers of the side's forces and known enemies; not the side's to own.
    GameAnimRealForceHandler* GetForceAnimHandler() const { return m_forceAnimHandler; }
    void SetForceAnimHandler(GameAnimRealForceHandler* handler) { m_forceAnimHandler = handler; }
    GameAnimEnemyForceHandler* GetEnemyAnimHandler() const { return m_enemyAnimHandler; }
    void SetEnemyAnimHandler(GameAnimEnemyForceHandler* handler) { m_enemyAnimHandler = handler; }

    // The task lists. Every task of the side in the order added, the first being the side's
    // command task; and the three selections the planners search: attack tasks, tasks of the
    // marked plan role and Delay tasks, which a task keeps up to date as its type changes.
    const CKepVector<CKepIDPtr<ScenTask>>& GetTasks() const { return m_tasks; }
    const CKepVector<CKepIDPtr<ScenTask>>& GetAttackTasks() const { return m_attackTasks; }
    const CKepVector<CKepIDPtr<ScenTask>>& GetMarkedTasks() const { return m_markedTasks; }
    const CKepVector<CKepIDPtr<ScenTask>>& GetDelayTasks() const { return m_delayTasks; }
    void AddTask(ScenTask* task);
    void RemoveTask(ScenTask* task);
    void AddAttackTask(ScenTask* task);
    void RemoveAttackTask(const ScenTask* task);
    void AddMarkedTask(ScenTask* task);
    void RemoveMarkedTask(const ScenTask* task);
    void AddDelayTask(ScenTask* task);
    void RemoveDelayTask(const ScenTask* task);
    // A new task of the type in the side's database with a group of its own, marked as a changed
    // order given now. The caller lists it with AddTask.
    ScenTask* CreateTask(int32_t taskType);
    // The force group of the first task; null without one.
    ScenForceGroup* GetFirstCommandForce() const;
    // The subject force of that group, the side's command force; null without one.
    ScenRealForce* GetTopForceOfFirstCommand() const;
    // The first task standing for the player's game task; null when none does.
    ScenTask* FindTaskByGameTaskId(int32_t gameTaskId) const;
    // Tasks that are Current or Future.
    int32_t CountOpenTasks() const;

    // Proximity queries. Nearer means strictly nearer.
    // A force of the side on the map, not routing, nearer than the distance.
    bool HasForceNear(const KSPoint<int32_t>& point, int32_t distance) const;
    bool HasEnemyForceNear(const KSPoint<int32_t>& point, int32_t distance) const;
    // The nearest enemy the side has seen well and lately, on the map and nearer than the
    // distance; the earlier record of equals, null when none.
    ScenIntelEnemyForce* FindNearestSeenEnemy(const KSPoint<int32_t>& point, int32_t distance) const;
    // The side's known enemies believed on the map nearer than the reach to the point (the null
    // location: to the force), at most the first 20 in list order.
    void FindEnemiesNear(const KSPoint<int32_t>& point, int32_t reach, const ScenRealForce& force,
                         std::vector<ScenIntelEnemyForce*>& records) const;
    // The side's forces on the map nearer than the distance, in list order.
    bool FindForcesNearPoint(std::vector<CKepPtr<ScenRealForce>>& forces, const KSPoint<int32_t>& point,
                             int32_t distance) const;
    // An attack task whose location is nearer than the distance plus half its frontage.
    bool HasAttackTaskNear(const KSPoint<int32_t>& point, int32_t distance) const;
    // Whether a cell around the point's influence cell has an attack task within about half a
    // cell's diagonal of its centre and, when cells are given, lies near none of them.
    bool IsCellNearAttackTask(const KSPoint<int32_t>& point, const std::vector<GridLoc>* cells) const;
    // Marked-role and attack tasks in the ring between the inner and outer distances (widened by
    // half their frontage) around p that are not within the inner distance of q, as circles; none
    // when q is unset.
    void FindMarkedTaskNear(const KSPoint<int32_t>& p, int32_t innerDistance, int32_t outerDistance,
                            std::vector<KSRouteCircle>& circles, const KSPoint<int32_t>& q) const;
    // Whether the route passes near a marked-role or attack task of other forces than the force
    // whose location is p or lies at least the minimum distance from p; any such task when p is
    // unset.
    bool IsRouteNearOtherTask(const ScenRealForce* force, const KSRouteOutput& route, int32_t extraRadius,
                              const KSPoint<int32_t>& p, int32_t minimumDistance) const;
    // Whether the route passes near the destination of a Delay task that does not lie near the
    // route's end.
    bool IsRouteNearDelayTask(const KSRouteOutput& route, int32_t extraRadius, int32_t minimumDistance) const;

    // Objectives.
    const CKepVector<CKepIDPtr<ScenVictoryCondition>>& GetVictoryConditions() const {
        return m_victoryConditions;
    }
    void AddVictoryCondition(ScenVictoryCondition* condition);
    // Takes the condition out of the list and clears its side; nothing for one not listed.
    void RemoveVictoryCondition(ScenVictoryCondition* condition);
    // The last objective whose task is the task; null when none is.
    ScenVictoryCondition* FindVictoryCondition(const ScenTask* task) const;
    // Whether that objective exists and scores.
    bool HasScoringObjective(const ScenTask* task) const;
    // The minute's check of every objective, then the points earned and held.
    void UpdateVictoryConditions();
    int32_t GetObjectivePointsEarned() const { return m_objectivePointsEarned; }
    int32_t GetObjectivePointsHeld() const { return m_objectivePointsHeld; }

    // Victory accounting. Values, maxima and totals come from the scenario; the counts are the
    // enemy's losses credited to this side.
    int32_t GetLossValue(int32_t kind) const { return m_lossValues[LossIndex(kind)]; }
    void SetLossValue(int32_t kind, int32_t value);
    int32_t GetLossCount(int32_t kind) const { return m_lossCounts[LossIndex(kind)]; }
    int32_t GetLossMaximum(int32_t kind) const { return m_lossMaxima[LossIndex(kind)]; }
    void SetLossMaximum(int32_t kind, int32_t maximum);
    int32_t GetObjectivePointsTotal() const { return m_objectivePointsTotal; }
    void SetObjectivePointsTotal(int32_t points);
    // When not 0, the full score in place of the computed one.
    int32_t GetExplicitMaximum() const { return m_explicitMaximum; }
    void SetExplicitMaximum(int32_t points);
    void AddFirstKindLosses(int32_t count);
    // Credits the side with n items of the equipment lost by the enemy.
    void AddEquipmentLoss(const EstabEquipment* item, int32_t n);
    void ResetLossCounts();
    int32_t GetLossPoints1() const { return GetLossPoints(kLossPersonnel); }
    int32_t GetLossPoints2() const { return GetLossPoints(kLossVehicles); }
    int32_t GetLossPoints3() const { return GetLossPoints(kLossIndirectFire); }
    int32_t GetMaxLossPoints() const;
    int32_t GetFullVictoryPoints() const;
    int32_t GetMaxVictoryPoints() const;
    VictoryRatios ComputeVictoryRatios() const;
    // The differences between this side's ratios and the enemy's, refreshed every minute.
    void UpdateVictoryRatio();
    CKepFloat GetVictoryRatioDifference() const { return m_victoryRatioDifference; }
    CKepFloat GetSecondRatioDifference() const { return m_secondRatioDifference; }
    VictoryLevel GetResultLevel() const;
    VictoryLevel GetSecondResultLevel() const;
    void FillEndGameResult(EndGameResult& result) const;
    // The superior commander's letter for the side's result, and his signature.
    void GetEndGameLetter(std::string& letter, std::string& signature) const;

    // Surrender. A stored state outside the three counts as none.
    static constexpr int32_t kSurrenderOfferMinutes = 60;
    int32_t GetSurrenderState() const;
    KSDuration GetSurrenderCountdown() const { return m_surrenderCountdown; }
    // Against an enemy the computer commands the side surrenders at once and the game ends;
    // against a human enemy the offer stands for an hour, and a new offer restarts the hour.
    void OfferSurrender();
    // The enemy accepts the pending offer: the side surrenders and the game ends. With no offer
    // pending nothing happens, so that a late or stray acceptance cannot end the battle.
    void Surrender();
    // The personnel of the side's command group together with every reinforcement group of its
    // current schedule: what the side could still field.
    int32_t GetStrengthWithReinforcements() const;

    // The passes of the game on the side. The minute pass swaps the influence grids (the planners
    // read what was stamped during the minute before), drops the flights that were not used in
    // time and renews the control grid.
    void MinuteUpdate();
    // Drops the flights of both lists whose time ran out before now, counting the player's, and
    // tells the lists' observers every minute.
    void ExpireTimedLists();
    // Every force on the map gets a share of its full basics, fuel and ammunition by the side's
    // supply level, at least one unit of each it lacks; weapons that take their count from their
    // ammunition follow it.
    void DailyResupply();
    // The day's close air support: the arrivals of the day's sorties, and one sortie arriving.
    void StartDailyAir();
    // One sortie arriving at a random minute from first to half an hour before last.
    void ScheduleCASArrival(const KSDateTime& first, const KSDateTime& last);
    void OnCASArrival(ScenCASArrivalEvent* event);
    // A due strike request becomes a strike event of as many aircraft as the side can spare, or
    // of none (null): flights of the player's or the staff's list, or sorties of the day. A
    // player's request that gets none is reported to him as called off.
    ScenStrikeEvent* ExecuteStrikeRequest(ScenStrikeRequest* request);
    ScenStrikeEvent* CreateStrikeEvent(ScenStrikeRequest* request, const KSDateTime& time,
                                       const KSPoint<int32_t>& target, int32_t size, int32_t type,
                                       int32_t count, const KSDuration& passInterval);
    // The template the side believes the recorded enemy force to have.
    EstabForce* PickIntelEstabForce(const ScenIntelEnemyForce& record) const;

private:
    // The work grid becomes the planners' grid; the old planners' grid, cleared, the work grid.
    void SwapIntelGrids();
    // The control cell holding the point, or the nearest one.
    size_t ControlCellIndex(const KSPoint<int32_t>& point) const;
    static size_t LossIndex(int32_t kind) { return static_cast<size_t>(kind - kLossPersonnel); }
    int32_t GetLossPoints(int32_t kind) const;
    // Tallies held to the 32-bit range.
    void AddLosses(int32_t kind, int64_t count);
    // The personnel of the side's command force; 0 without one.
    int32_t GetCommandPersonnel() const;
    using TaskList = CKepVector<CKepIDPtr<ScenTask>>;
    // Each counts one change; removing takes the task's first entry when there is one.
    void AddToTaskList(TaskList& list, ScenTask* task);
    void RemoveFromTaskList(TaskList& list, const ScenTask* task);
    void NotifyTaskChange(int32_t code, ScenTask* task);
    // The countdown of a pending offer, a minute at a time; at its end the battle goes on.
    void CountDownSurrenderOffer();
    // The air availability of the scenario's current day; null outside the side's days.
    const ScenAirAvailability* GetAirAvailabilityToday() const;
    // Sorties of the day's entry still to be flown for the player's or the staff's requests.
    int32_t GetSortiesLeft(int32_t entry, bool staff) const;

    ScenEstabPtr<EstabSide> m_estabSide;
    CKepIDPtr<ScenRealForce> m_topForce;
    CKepVector<CKepIDPtr<ScenRealForce>> m_forces;
    CKepVector<CKepIDPtr<ScenTask>> m_tasks;
    CKepVector<CKepIDPtr<ScenTask>> m_attackTasks;
    CKepVector<CKepIDPtr<ScenTask>> m_markedTasks;
    CKepVector<CKepIDPtr<ScenTask>> m_delayTasks;
    std::array<CKepIDPtrVector<EstabForce>, kTemplateLists> m_templateLists;
    CKepIDPtr<ScenSide> m_enemySide;
    CKepVector<CKepIDPtr<ScenIntelEnemyForce>> m_knownEnemies;
    CKepVector<uint8_t> m_controlGrid;
    bool m_controlStartsEmpty = true;
    std::unique_ptr<ScenSideIntel> m_plannerIntel;
    std::unique_ptr<ScenSideIntel> m_workIntel;
    int32_t m_controlGridWidth = 0;
    int32_t m_controlGridHeight = 0;
    int32_t m_intelGridWidth = 0;
    int32_t m_intelGridHeight = 0;
    CKepFloat m_firstPlanningFactor = CKepFloat(5);
    CKepFloat m_secondPlanningFactor = CKepFloat(9);
    CKepVector<ScenAirAvailability> m_airAvailability;
    CKepList<KSDateTime> m_availableAirSupport;
    CKepList<KSDateTime> m_staffAirSupport;
    KSDuration m_strikeDelay = KSDuration(5);
    CKepVector<CKepIDPtr<ScenVictoryCondition>> m_victoryConditions;
    std::array<int32_t, kLossKinds> m_lossValues{};
    std::array<int32_t, kLossKinds> m_lossCounts{};
    std::array<int32_t, kLossKinds> m_lossMaxima{};
    int32_t m_objectivePointsEarned = 0;
    int32_t m_objectivePointsHeld = 0;
    int32_t m_objectivePointsTotal = 0;
    int32_t m_explicitMaximum = 0;
    CKepFloat m_victoryRatioDifference;
    CKepFloat m_secondRatioDifference;
    int32_t m_surrenderState = kSurrenderNone;
    KSDuration m_surrenderCountdown;
    uint8_t m_staffPlanChoice = 0;
    CKepIDPtr<ScenReinforcementSchedule> m_currentReinforcementSchedule;
    CKepVector<CKepIDPtr<ScenReinforcementSchedule>> m_reinforcementSchedules;
    CKepIDPtr<ScenWithdrawalSchedule> m_currentWithdrawalSchedule;
    CKepVector<CKepIDPtr<ScenWithdrawalSchedule>> m_withdrawalSchedules;
    CKepVector<CKepIDPtr<KSImage>> m_images;
    int32_t m_supplyLevel = kSupplyHistorical;
    GameAnimRealForceHandler* m_forceAnimHandler = nullptr;
    GameAnimEnemyForceHandler* m_enemyAnimHandler = nullptr;
};
