#pragma once

#include "foundation/KSDateTime.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/ScenTask.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ScenRealForce;
class ScenScenario;

// Follows every force on the map while it carries out an Assault, minute by minute, and keeps the
// assaults that took a contested objective: its side saw the enemy in the objective's grid cell
// while the force closed, the force came to stand on the objective once the cell was clear, and its
// task ended completed. It only reads the game.
class AssaultWatch {
public:
    struct Taken {
        std::string side;
        std::string force;
        // Metres from the objective when the assault was first seen.
        int32_t closedFrom = 0;
        // Minutes in which the side saw the enemy in the objective's cell.
        int32_t contestedMinutes = 0;
        // Looks after the first at which the force had fired or come under fire since the last.
        int32_t fightingMinutes = 0;
        int32_t menAtStart = 0;
        int32_t men = 0;
        // When it first stood on the objective with the cell clear, and when its task was seen ended.
        KSDateTime clearedAt;
        KSDateTime endedAt;
    };

    // Looks at the minute just played: every side's forces in order.
    void Observe(const ScenScenario& scenario);
    // The assaults taken since the last call, in the order they were seen ended.
    std::vector<Taken> TakeTaken();

private:
    struct Assault {
        // Held so that the task's status can be read once its force has gone on to another.
        CPtr<ScenTask> task;
        Taken record;
        bool onClearedObjective = false;
        // When the force had last fired and come under fire, at the last look.
        std::pair<KSDateTime, KSDateTime> fireStamps;
    };

    void Follow(Assault& assault, const ScenRealForce& force, const KSDateTime& now);
    void Close(const Assault& assault, const KSDateTime& now);

    // By the force's object ID.
    std::map<int32_t, Assault> m_assaults;
    std::vector<Taken> m_taken;
};
