/*
 * Decides whether a scenario or saved game may be played, and words the reasons when it may not.
 * CheckFileKind tests version and kind first, throwing at the first failure, and only then runs
 * Validate over the content. Validate visits the sides and then the forces, and each check appends
 * a sentence to one shared list, so the player sees the problems together.
 */
#include "game/ScenarioValidation.h"

#include "game/DatabaseObjects.h"
#include "game/GameStartupException.h"
#include "game/ScenarioVersion.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

namespace {

// Sorts the side's loaded tasks by start and sweeps through them, pushing coveredEnd forward until
// a gap appears. The tasks count together, whichever force they belong to. At most one problem is
// reported for a side, so a late start hides a later gap.
void ValidateTaskCoverage(const ScenSide& side, const ScenScenario* scenario, const std::string& quoted,
                          std::vector<std::string>& problems) {
    std::vector<const ScenTask*> tasks;
    for (const CKepIDPtr<ScenTask>& task : side.GetTasks()) {
        if (const ScenTask* loaded = task.Get()) {
            tasks.push_back(loaded);
        }
    }
    if (tasks.empty()) {
        problems.push_back("Side " + quoted + " has no orders!");
        return;
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const ScenTask* first, const ScenTask* second) {
        return first->GetStartTime() < second->GetStartTime();
    });
    KSDateTime coveredEnd = tasks.front()->GetEndTime();
    for (size_t i = 1; i < tasks.size(); ++i) {
        // A task that ends within the covered time adds nothing; skipping it also keeps coveredEnd
        // from moving back.
        if (tasks[i]->GetEndTime() <= coveredEnd) {
            continue;
        }
        // One minute between tasks is no gap: after an end at 10:00, a start at 10:01 continues
        // the cover and one at 10:02 breaks it. After the break coveredEnd stays at 10:00, which
        // is a problem only if the scenario ends later.
        if (coveredEnd + KSDuration(1) < tasks[i]->GetStartTime()) {
            break;
        }
        coveredEnd = tasks[i]->GetEndTime();
    }
    if (scenario == nullptr) {
        return;
    }
    if (tasks.front()->GetStartTime() > scenario->GetStartTime()) {
        problems.push_back("Side " + quoted +
                           " does not have any task that starts at the beginning of the scenario!");
    } else if (coveredEnd < scenario->GetEndTime()) {
        problems.push_back("Side " + quoted +
                           " does not have tasks that cover the whole period of the scenario!");
    }
}

bool ArrivesFromTheStart(const ScenSide& side) {
    const auto& schedules = side.GetReinforcementSchedules();
    // The test for an empty list is needed because all_of is true for an empty range, and a side
    // without schedules must not pass. One schedule that cannot be loaded fails the side as well.
    return !schedules.empty() && std::all_of(schedules.begin(), schedules.end(), [](const auto& schedule) {
        return schedule.Get() != nullptr && schedule.Get()->CheckTimes();
    });
}

void ValidateSide(ScenSide& side, const ScenScenario* scenario, std::vector<std::string>& problems) {
    const std::string name = side.GetName();
    const std::string quoted = "'" + name + "'";
    ValidateTaskCoverage(side, scenario, quoted, problems);
    if (side.GetTopForce() == nullptr) {
        problems.push_back("Side " + quoted + " has no forces at all!");
    } else {
        const auto& forces = side.GetForces();
        const bool anyOnMap =
            std::any_of(forces.begin(), forces.end(), [](const CKepIDPtr<ScenRealForce>& force) {
                return force.Get() != nullptr && force.Get()->IsOnMap();
            });
        // A side with nothing on the map is still accepted when its reinforcement schedules all
        // pass.
        if (!anyOnMap && !ArrivesFromTheStart(side)) {
            problems.push_back("Side " + quoted + " has no units on map at all!");
        }
    }
    // Runs even for a side without forces, so schedule problems are listed beside that one.
    for (const auto& schedule : side.GetReinforcementSchedules()) {
        if (const ScenReinforcementSchedule* loaded = schedule.Get()) {
            loaded->Validate(name, problems);
        }
    }
}

void ValidateForce(const ScenRealForce& force, std::vector<std::string>& problems) {
    const std::string quoted = "'" + force.GetName() + "'";
    if (force.GetEstabForce() == nullptr) {
        problems.push_back("Unit " + quoted + " has no Establishment!");
    } else if (force.GetCount() == 0 && force.GetMapStatus() != kMapStatusDestroyed) {
        problems.push_back("Unit " + quoted + " has no Personnel!");
    }
    const ScenRealForce* superior = force.GetParentForce();
    // Compares the unit with each superior up the chain, not just the nearest, and adds a problem
    // for each one it outranks. The step limit ends the walk even if the parent links form a ring.
    for (int32_t walked = 0; superior != nullptr && walked < ScenRealForce::kParentWalkLimit; ++walked) {
        if (force.IsSeniorTo(*superior)) {
            problems.push_back("Unit " + quoted + " is senior to its organic superior " +
                               superior->GetName());
        }
        superior = superior->GetParentForce();
    }
}

std::string KindMismatchMessage(int32_t expectedKind) {
    switch (expectedKind) {
    case ScenarioValidation::kScenario:
        return "This is not an Corvane Ridge scenario!";
    case ScenarioValidation::kSinglePlayerGame:
        return "This is not an Corvane Ridge single player saved game!";
    default:
        return "This is not an Corvane Ridge multiplayer saved game!";
    }
}

} // namespace

// Returns true when there are problems, not when the scenario is sound. The list is not cleared
// first, so entries already in it also make the result true.
bool ScenarioValidation::Validate(CKepDatabase& database, std::vector<std::string>& problems) {
    // A missing scenario root is not reported here; it only leaves out the comparison of task
    // times with the scenario's period.
    const auto* scenario = dynamic_cast<const ScenScenario*>(database.LoadByID(ScenScenario::kClassID, 1));
    for (ScenSide* side : ObjectsOf<ScenSide>(database)) {
        ValidateSide(*side, scenario, problems);
    }
    for (const ScenRealForce* force : ObjectsOf<ScenRealForce>(database)) {
        ValidateForce(*force, problems);
    }
    return !problems.empty();
}

void ScenarioValidation::CheckFileKind(CKepDatabase& database, int32_t expectedKind) {
    ScenarioVersion version;
    if (!version.CheckPlayable(database)) {
        throw GameStartupException("This is not a valid Corvane Ridge scenario!");
    }
    if (std::string message; !version.IsPlayable(message)) {
        throw GameStartupException(message);
    }
    // The kind doubles as the exact number of human player objects the file must hold.
    if (database.GetObjectCount(ScenHumanPlayer::kClassID) != expectedKind) {
        throw GameStartupException(KindMismatchMessage(expectedKind));
    }
    std::vector<std::string> problems;
    if (!Validate(database, problems)) {
        return;
    }
    std::string message = "This scenario cannot be played for the following ";
    message += problems.size() >= 2 ? "reasons:\n" : "reason:\n";
    for (const std::string& problem : problems) {
        // The heading already ends in a line break, so this one leaves a blank line before the
        // first problem and puts each later problem on its own line.
        message += "\n" + problem;
    }
    throw GameStartupException(message);
}
