/*
 * Copies a scenario task or a game task into one flat record and writes that record back to a game
 * task. Both fills overwrite the same order fields, so a reader need not know which kind of task
 * supplied them. A scenario task then branches by class: an objective looks up its scoring
 * details, while other tasks replace a zero frontage or depth by the size of the formation or
 * force. The way back works for an owner with a game task alone and ends with the notifications
 * that make the change known.
 */
#include "mapview/GameAnimTaskData.h"

#include "ai/planning/ScenForceFormation.h"
#include "ai/tasks/TaskDoctrine.h"
#include "game/GameDocument.h"
#include "game/GameTask.h"
#include "mapview/GameAnimTask.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {
// Names and descriptions shorter than this are the editor's placeholders.
constexpr size_t kShortestDescription = 2;
} // namespace

GameAnimTaskData::GameAnimTaskData() = default;
GameAnimTaskData::~GameAnimTaskData() = default;

void GameAnimTaskData::FillFromScenTask(GameAnimTask* taskOwner, ScenTask* task) {
    owner = taskOwner;
    taskType = task->GetTaskType();
    status = task->GetStatus();
    // A task without a group leaves the force null, which FillFootprint allows for.
    force = task->GetForceGroup() != nullptr ? task->GetForceGroup()->GetSubject() : nullptr;
    formationType = task->GetFormationType();
    startTime = task->GetStartTime();
    endTime = task->GetEndTime();
    hHour = task->GetObjectiveTime();
    assaultWhenReady = task->HasHHourWindow();
    routeType = task->GetRouteType();
    // The flag is held as 1 or 0 and becomes a flag again in ApplyToTask by a test against zero.
    modeWord = task->GetFullDepth() ? 1 : 0;
    aggression = task->GetAggression();
    moveMode = task->GetMoveRate();
    rateOfFire = task->GetRateOfFire();
    lossTolerance = task->GetCasualtyLevel();
    supplyLevel = task->GetSupplyLevel();
    facing = task->GetFacing().GetRaw();
    // These two must be read before FillFootprint runs, since it replaces only the values that are
    // zero here.
    frontage = task->GetStoredFrontage();
    depth = task->GetStoredDepth();
    artyDirectSupportOnly = task->GetArtyDirectSupportOnly();
    // An objective keeps a stored zero size as it is; its area comes from the doctrine's radius
    // instead.
    if (task->GetTaskClass() == ScenTask::kClassObjective) {
        autoFacing = task->GetAutoFacing();
        FillObjective(*task);
    } else {
        autoFacing = false;
        FillFootprint(*task);
    }
}

void GameAnimTaskData::FillObjective(const ScenTask& task) {
    // The subject force decides the side when there is one; the task's own side is only the
    // fallback.
    const ScenRealForce* subject = task.GetSubjectForce();
    const ScenSide* side = subject != nullptr ? subject->GetSide() : task.GetSide();
    if (side == nullptr || !side->HasScoringObjective(&task))
        return;
    // Way points keep the address of this pointer and not of the record, so a record made here
    // reaches them without refilling them.
    if (!objective)
        objective = std::make_unique<GameAnimObjectiveData>(this);
    const ScenVictoryCondition* condition = side->FindVictoryCondition(&task);
    const char* typeName = kTaskTypeNames[task.GetTaskType()];
    const TaskDoctrine* doctrine = TaskDoctrine::ForEstabTaskType(
        task.GetTaskType(), subject != nullptr ? subject->GetEstabForce() : nullptr);
    // HasScoringObjective found the condition; the check keeps a damaged list from crashing.
    if (condition == nullptr) {
        *objective = GameAnimObjectiveData(this);
        // The record has just been replaced by a fresh one, so its numbers are zero and only the
        // name needs a value.
        objective->name = typeName;
        return;
    }
    objective->name = condition->GetName().empty() ? typeName : condition->GetName();
    // A text of no or one character gives way to the standard sentence, while one of two
    // characters is kept. The name above is replaced only when empty.
    objective->description = condition->GetText2().size() < kShortestDescription
                                 ? std::string(GameAnimObjectiveData::kNoDescription)
                                 : condition->GetText2();
    objective->pointsSoFar = condition->GetPointsSoFar();
    objective->heldMarker = condition->GetHeldMarker();
    objective->maxPoints = condition->GetMaxPoints();
    objective->conditionValue = condition->GetPointsPerMinute();
    // Without a doctrine the radius is 0.
    objective->areaRadius = doctrine != nullptr ? doctrine->GetSecondaryValue(task) : 0;
    objective->held = condition->IsAchieved();
}

// Frontage and depth are settled separately. With a stored frontage of 250 and depth of 0, the 250
// stays and the depth comes from the formation. The force is asked only when there is no
// formation, so a formation that answers 0 leaves 0.
void GameAnimTaskData::FillFootprint(const ScenTask& task) {
    const ScenForceFormation* formation = task.GetFormation();
    if (frontage == 0)
        frontage =
            formation != nullptr ? formation->GetFrontage() : (force != nullptr ? force->GetFrontage() : 0);
    if (depth == 0)
        depth = formation != nullptr ? formation->GetDepth() : (force != nullptr ? force->GetDepth() : 0);
}

// The game task's options A, B and C are the formation type, frontage and depth, and its extra
// value is the facing; ApplyToTask writes them back through the matching setters.
void GameAnimTaskData::FillFromGameTask(GameAnimTask* taskOwner, GameTask* task) {
    owner = taskOwner;
    status = 0;
    taskType = task->GetType();
    force = task->GetForce();
    formationType = task->GetOptionA();
    startTime = task->GetStartTime();
    endTime = task->GetEndTime();
    hHour = task->GetHHour();
    assaultWhenReady = task->IsHHourSet();
    routeType = task->GetRouteType();
    modeWord = task->GetFlagA() ? 1 : 0;
    aggression = task->GetAggressionLevel();
    moveMode = task->GetMoveRate();
    rateOfFire = task->GetRateOfFire();
    lossTolerance = task->GetCasualtyLevel();
    supplyLevel = task->GetSupplyLevel();
    autoFacing = task->GetFlagB();
    facing = task->GetExtraValue();
    // A zero size stays zero here, unlike for a scenario task, so writing the record back does not
    // turn an automatic size into a fixed one.
    frontage = task->GetOptionB();
    depth = task->GetOptionC();
    artyDirectSupportOnly = task->GetFlagC();
    // Emptying the pointer makes the way points' GetObjective return null from now on.
    objective.reset();
}

// Does nothing before the first fill, when there is no owner, or when the owner shows a scenario
// task.
void GameAnimTaskData::ApplyToTask() {
    GameTask* task = owner != nullptr ? owner->GetGameTask() : nullptr;
    if (task == nullptr)
        return;
    task->SetStartTime(startTime);
    task->SetEndTime(endTime);
    task->SetHHour(hHour);
    task->SetHHourSet(assaultWhenReady);
    task->SetType(taskType);
    task->SetFlagA(modeWord != 0);
    task->SetRouteType(routeType);
    task->SetFormationType(formationType);
    task->SetFrontage(frontage);
    task->SetDepth(depth);
    task->SetFlagC(artyDirectSupportOnly);
    task->SetFlagB(autoFacing);
    task->SetExtraValue(facing);
    task->SetAggressionLevel(aggression);
    task->SetCasualtyLevel(lossTolerance);
    task->SetSupplyLevel(supplyLevel);
    task->SetMoveRate(moveMode);
    task->SetRateOfFire(rateOfFire);
    // Comes after the last setter, so that observers told here find the whole order in place.
    task->NotifyChanged();
    // The cast gives null when the current document is not a game, and then no orders are
    // announced.
    if (auto* game = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()))
        game->NotifyOrdersChanged();
}
