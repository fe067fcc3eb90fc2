#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSObserver.h"
#include "foundation/KSSubject.h"
#include "foundation/ToolSelectable.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepStorable.h"
#include "scenario/core/ScenGamePlanView.h"

#include <cstdint>
#include <vector>

class GameAnimTask;
class GamePlan;
class ScenForceGroup;
class ScenRealForce;
class ScenTask;

// One order of the local player as the interface edits it. It mirrors a scenario task without
// touching the simulation; every change records how deep it goes (its modification level), so that
// the receiving side knows how much to plan again. Copies of the changed tasks travel to the game
// event thread inside a send-orders action.
class GameTask : public KSSubject,
                 public KSObserver,
                 public CKepStorable,
                 public ToolSelectable,
                 public ScenGameTaskView {
public:
    static constexpr int32_t kDestroyed = 161601;
    static constexpr int32_t kChanged = 161602;
    static constexpr int32_t kNewId = -1;
    // The ranges the wire form accepts.
    static constexpr int32_t kTypeCount = 27;
    static constexpr int32_t kStatusCount = 4;
    static constexpr int32_t kRouteTypeCount = 6;
    static constexpr int32_t kFormationTypeCount = 13;
    static constexpr int32_t kMoveRateCount = 2;
    static constexpr int32_t kRateOfFireCount = 3;
    static constexpr int32_t kLevelCount = 6;

    enum Level : int32_t {
        kNoChange = 0,
        kSetting = 1,
        kRouteType = 2,
        kFormation = 3,
        kWayPoint = 4,
        kOrder = 5
    };

    // A new task with the defaults; kNewId takes the next id of the game's counter.
    GameTask(GamePlan* plan, int32_t id);
    // A copy of every member but the drawing, for the given plan.
    GameTask(GamePlan* plan, const GameTask& other);
    ~GameTask() override;

    // The process-wide game-task id counter, started at 1 with each game.
    static int32_t NextGameTaskId();
    static void ResetGameTaskIds();

    // Takes every order field of the scenario task, then clears the modification marks.
    void LoadFromScenTask(const ScenTask& task);

    // The wire form; reading throws CKepException for values outside their ranges.
    void Serialize(CKepArchive& archive) override;

    // The scenario's view.
    int32_t GetTaskId() const override { return m_taskId; }
    ScenRealForce* GetForce() const override;
    int32_t GetType() const override { return m_type; }
    bool IsModified() const override { return m_modified != 0; }
    // The apply step on the game event thread: the scenario task takes the order, without the
    // forces that are no longer on the map; then this task's marks are cleared.
    void CopyToTask(ScenTask& task) const override;

    GamePlan* GetOwner() const { return m_owner; }
    ScenForceGroup& GetForceGroup() const { return *m_forceGroup; }
    int32_t GetStatus() const { return m_status; }
    KSDateTime GetStartTime() const { return m_start; }
    KSDateTime GetEndTime() const { return m_end; }
    KSDateTime GetHHour() const { return m_hHour; }
    bool IsHHourSet() const { return m_hHourSet != 0; }
    KSPoint<int32_t> GetWayPoint(int32_t index) const;
    int32_t GetWayPointCount() const { return static_cast<int32_t>(m_points.size()); }
    // The last way point; the null point without any.
    KSPoint<int32_t> GetLocation() const;
    KSPoint<int32_t> GetFirstPoint() const { return m_firstPoint; }
    KSPoint<int32_t> GetSecondPoint() const { return m_secondPoint; }
    KSPoint<int32_t> GetThirdPoint() const { return m_thirdPoint; }
    CKepFloat GetOrderValue() const { return m_orderValue; }
    int32_t GetRouteType() const { return m_routeType; }
    int32_t GetOptionA() const { return m_formationType; }
    int32_t GetOptionB() const { return m_frontage; }
    int32_t GetOptionC() const { return m_depth; }
    bool GetFlagA() const { return m_flagA != 0; }
    bool GetFlagB() const { return m_flagB != 0; }
    bool GetFlagC() const { return m_flagC != 0; }
    int32_t GetExtraValue() const { return m_extraValue; }
    CKepFloat GetAggressionLevel() const { return m_aggression; }
    CKepFloat GetCasualtyLevel() const { return m_casualty; }
    CKepFloat GetSupplyLevel() const { return m_supply; }
    int32_t GetMoveRate() const { return m_moveRate; }
    int32_t GetRateOfFire() const { return m_rateOfFire; }
    int32_t GetModificationLevel() const { return m_level; }
    // The task's drawing on the map; null while it has none.
    GameAnimTask* GetAnimation() const { return m_animation; }
    void SetAnimation(GameAnimTask* animation) { m_animation = animation; }

    // True when the task is not completed, has not run out and is not a Hold.
    bool HasStarted() const;
    // The same at the given game time.
    bool HasStarted(const KSDateTime& now) const;

    // Level 0 leaves the level; another raises it; the flag then says whether the level is above 0.
    void SetModified(int32_t level);
    void ClearModified();
    // Puts back a level and flag taken before, lower or not: a change that was not the player's.
    void RestoreModification(int32_t level, bool modified);
    // Raises the level without touching the flag.
    void RaiseLevel(int32_t level);
    void NotifyChanged();

    // The setters store only a changed value and raise the level their change is worth.
    void SetStatus(int32_t status);
    void SetType(int32_t type);
    // Held within the scenario's start and end.
    void SetStartTime(const KSDateTime& time);
    void SetEndTime(const KSDateTime& time);
    // Held within the task's start and end.
    void SetHHour(const KSDateTime& time);
    void SetHHourSet(bool set) { m_hHourSet = set ? 1 : 0; }
    void SetLocation(const KSPoint<int32_t>& point);
    // The level of the change, 0 when the point was there already.
    int32_t SetWayPoint(int32_t index, const KSPoint<int32_t>& point);
    void InsertWayPoint(const KSPoint<int32_t>& point, int32_t afterIndex);
    void RemoveWayPoint(int32_t index);
    void ClearWayPoints();
    void SetOrderValue(CKepFloat value);
    void SetRouteType(int32_t type);
    void SetFormationType(int32_t type);
    void SetFrontage(int32_t frontage);
    void SetDepth(int32_t depth);
    void SetFlagA(bool flag);
    void SetFlagB(bool flag);
    void SetFlagC(bool flag);
    void SetExtraValue(int32_t value);
    void SetAggressionLevel(CKepFloat level);
    void SetCasualtyLevel(CKepFloat level);
    void SetSupplyLevel(CKepFloat level);
    void SetMoveRate(int32_t rate);
    void SetRateOfFire(int32_t rate);

    // Its scenario task was deleted: the plan lets the task go.
    void ReceiveNotification(int32_t code, void* data) override;

private:
    template <typename Value>
    void Store(Value& member, const Value& value, int32_t level);
    bool IsAttackType() const;
    // The level of a change to the point at index: the last point moves the order, and for Probe and
    // Attack the last but one too.
    int32_t WayPointLevel(int32_t index, int32_t countAfter) const;

    GamePlan* m_owner;
    CKepPtr<ScenForceGroup> m_forceGroup;
    int32_t m_taskId;
    int32_t m_status;
    KSDateTime m_start = KSDateTime::FromMinutes(0);
    KSDateTime m_end = KSDateTime::FromMinutes(0);
    KSDateTime m_hHour = KSDateTime::FromMinutes(0);
    uint8_t m_hHourSet = 0;
    int32_t m_type = 0;
    std::vector<KSPoint<int32_t>> m_points;
    KSPoint<int32_t> m_firstPoint;
    KSPoint<int32_t> m_secondPoint;
    KSPoint<int32_t> m_thirdPoint;
    CKepFloat m_orderValue = CKepFloat(1);
    int32_t m_routeType = 5;
    int32_t m_formationType = 11;
    int32_t m_frontage = 0;
    int32_t m_depth = 0;
    uint8_t m_flagB = 1;
    uint8_t m_flagA = 1;
    int32_t m_extraValue = 0;
    CKepFloat m_aggression;
    CKepFloat m_casualty;
    CKepFloat m_supply;
    int32_t m_moveRate = 1;
    int32_t m_rateOfFire = 1;
    uint8_t m_flagC = 0;
    uint8_t m_modified = 0;
    int32_t m_level = 0;
    GameAnimTask* m_animation = nullptr;
};
