#pragma once

#include "foundation/KSDateTime.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/ScenTask.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ScenRealForce;
class ScenScenario;
class ScenSide;

// Follows every force on the map while it carries out an Assault, look by look, and keeps the
// assaults that took a contested objective: its side saw the enemy in the objective's grid cell
// while the force closed, the force came to stand on the objective once the cell was clear, and its
// task ended completed, or the HQ's assault it was a share of did. It changes nothing the game reads, but it
// keeps each watched task alive until the look after it ends, so it must look only while the game holds still
// and be let go before the scenario's database.
class AssaultWatch {
public:
    struct Taken {
        std::string side;
        std::string force;
        // Metres from the objective at the first look.
        int32_t closedFrom = 0;
        // Looks at which the side saw the enemy in the objective's cell.
        int32_t contestedMinutes = 0;
        // Looks after the first at which the force had fired or come under fire since the last.
        int32_t fightingMinutes = 0;
        int32_t menAtStart = 0;
        int32_t men = 0;
        // The first look at which it stood on the objective with the cell clear; always set for an
        // assault taken.
        std::optional<KSDateTime> clearedAt;
        // The look at which its force was seen on another task.
        KSDateTime endedAt;
    };

    // Looks at the game as it stands: every side's forces in order.
    void Observe(const ScenScenario& scenario);
    // The assaults taken since the last call, in the order they were seen ended.
    std::vector<Taken> DrainTaken();

private:
    // When the force last fired and last came under fire.
    struct FireStamps {
        FireStamps() = default;
        explicit FireStamps(const ScenRealForce& force);
        KSDateTime fired;
        KSDateTime underFire;
        bool operator==(const FireStamps&) const = default;
    };
    struct Assault {
        // Counted, so that the task's status can be read once its force has gone on to another.
        CPtr<ScenTask> task;
        // The HQ's assault that the task is the force's share of, if it is one: the share ends with
        // it, however the force's own plan is let go.
        CPtr<ScenTask> whole;
        Taken record;
        bool onClearedObjective = false;
        FireStamps fireStamps;
    };

    void ObserveForce(const ScenSide& side, const ScenRealForce& force, const KSDateTime& now);
    static Assault Start(const ScenSide& side, const ScenRealForce& force, ScenTask& task);
    static void Follow(Assault& assault, const ScenRealForce& force, const KSDateTime& now);
    void EndWatch(const Assault& assault, const KSDateTime& now);

    // By the force's object ID.
    std::map<int32_t, Assault> m_assaults;
    std::vector<Taken> m_taken;
};
