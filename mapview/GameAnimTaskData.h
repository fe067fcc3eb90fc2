#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"

#include <cstdint>
#include <memory>
#include <string>

class GameAnimTask;
class GameAnimTaskData;
class GameTask;
class ScenRealForce;
class ScenTask;

// What the map shows of an objective the side scores: the victory condition of the task.
class GameAnimObjectiveData {
public:
    static constexpr const char* kNoDescription = "No Objective description provided.";

    explicit GameAnimObjectiveData(GameAnimTaskData* owner) : owner(owner) {}
    virtual ~GameAnimObjectiveData() = default;

    GameAnimTaskData* owner;
    std::string name;
    std::string description;
    int32_t pointsSoFar = 0;
    int32_t heldMarker = 0;
    int32_t maxPoints = 0;
    int32_t conditionValue = 0;
    // Map units.
    int32_t areaRadius = 0;
    bool held = false;
};

// An editable copy of a task's order: the task edit pane changes it and then writes it back into
// the player's game task.
class GameAnimTaskData {
public:
    GameAnimTaskData();
    virtual ~GameAnimTaskData();
    GameAnimTaskData(const GameAnimTaskData&) = delete;
    GameAnimTaskData& operator=(const GameAnimTaskData&) = delete;

    void FillFromScenTask(GameAnimTask* owner, ScenTask* task);
    void FillFromGameTask(GameAnimTask* owner, GameTask* task);
    // Writes every field back into the owner's game task, then tells the task's observers and, in a
    // game, has the orders sent. Only the player's orders have a game task.
    void ApplyToTask();

    void SetEndTime(const KSDateTime& time) { endTime = time; }
    void SetHHour(const KSDateTime& time) { hHour = time; }
    void SetAssaultWhenReady(bool ready) { assaultWhenReady = ready; }
    void SetRouteType(int32_t type) { routeType = type; }
    void SetAggression(CKepFloat level) { aggression = level; }
    void SetMoveMode(int32_t mode) { moveMode = mode; }
    void SetLossTolerance(CKepFloat level) { lossTolerance = level; }
    void SetAutoFacing(bool automatic) { autoFacing = automatic; }
    void SetFacing(int32_t angle) { facing = angle; }
    void SetFrontage(int32_t metres) { frontage = metres; }
    void SetDepth(int32_t metres) { depth = metres; }
    void SetArtyDirectSupportOnly(bool only) { artyDirectSupportOnly = only; }

    GameAnimTask* owner = nullptr;
    // Scenario task status (0 Completed, 1 Current, 2 Future, 3 Abandoned); 0 for game tasks.
    int32_t status = 0;
    int32_t taskType = 0;
    ScenRealForce* force = nullptr;
    int32_t formationType = 0;
    KSDateTime startTime;
    KSDateTime endTime;
    KSDateTime hHour;
    bool assaultWhenReady = false;
    int32_t routeType = 0;
    // Copied unchanged between scenario and game task.
    int32_t modeWord = 0;
    // The levels are the fixed-point values the order carries.
    CKepFloat aggression;
    int32_t moveMode = 0;
    int32_t rateOfFire = 0;
    CKepFloat lossTolerance;
    CKepFloat supplyLevel;
    bool autoFacing = false;
    // 20.12 fixed point.
    int32_t facing = 0;
    // Metres, 0 automatic.
    int32_t frontage = 0;
    int32_t depth = 0;
    bool artyDirectSupportOnly = false;
    // Present for objectives the side scores.
    std::unique_ptr<GameAnimObjectiveData> objective;

private:
    void FillObjective(const ScenTask& task);
    void FillFootprint(const ScenTask& task);
};
