/*
 * Builds one battle group on the sample map and keeps it for the whole program. The constructor
 * opens the battle, sorts the stored templates by combat class, places the forces under one
 * headquarters and then wraps them in a group and a task. If the templates do not suffice it stops
 * early and the task stays null, so callers must check GetTask before using it. Add puts further
 * objects into the same scenario database.
 */
#pragma once

// A division-sized group of the sample establishment on the sample map for the staff's benchmarks:
// a headquarters over twelve direct sub-units of the sample's line, support and headquarters
// templates, each with three sub-units of its own, on a Defend task of the whole group.
#include "ai/planning/ScenForceFormation.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kDirectSubUnits = 12;
inline constexpr int32_t kSubUnitsEach = 3;

class DivisionOnTheMap {
public:
    DivisionOnTheMap() {
        m_battle.Open();
        std::vector<EstabForce*> line;
        std::vector<EstabForce*> others;
        EstabForce* headquarters = nullptr;
        // Only the first headquarters template is kept; later ones match no branch and are passed
        // over.
        ForEachStored<EstabForce>(&m_battle.GetEstablishment(), EstabForce::kClassID, [&](EstabForce& estab) {
            const int32_t combatClass = estab.GetFigures().combatClass;
            if (combatClass == kCombatHQ && !headquarters)
                headquarters = &estab;
            else if (combatClass == kCombatLine)
                line.push_back(&estab);
            else if (combatClass == kCombatSupport || combatClass == kCombatLineSupport)
                others.push_back(&estab);
        });
        if (!headquarters || line.empty())
            return;
        ScenRealForce* head = AddForce(nullptr, headquarters, {4000, 3500});
        for (int32_t index = 0; index < kDirectSubUnits; ++index) {
            // Sub-units 3, 7 and 11 take a support or headquarters-line template; with none
            // stored, line templates fill those places too.
            const bool support = !others.empty() && index % 4 == 3;
            EstabForce* estab = support ? others[static_cast<size_t>(index) % others.size()]
                                        : line[static_cast<size_t>(index) % line.size()];
            // The direct sub-units run from x 3200 to 4850 in three staggered rows, y 3800, 3840
            // and 3880.
            ScenRealForce* unit = AddForce(head, estab, {3200 + 150 * index, 3800 + 40 * (index % 3)});
            for (int32_t below = 0; below < kSubUnitsEach; ++below)
                AddForce(unit, line.front(), {3200 + 150 * index + 30 * below, 3900});
        }
        auto* group = Add(new ScenForceGroup);
        group->SetForceAlone(head);
        for (const CKepIDPtr<ScenRealForce>& subUnit : head->GetSubUnits())
            group->RemoveDetachment(subUnit.Get());
        // The rebuild follows the last removal, so that it works from the final detachments.
        group->RebuildDirectSubUnits();
        m_task = Add(new ScenTask);
        m_task->SetForceGroup(group);
        m_task->SetTaskType(kTaskDefend);
        m_task->SetLocation({4000, 3000});
        m_task->SetFormation(Add(new ScenForceFormation));
    }

    ScenTask* GetTask() const { return m_task; }

    template <class T>
    T* Add(T* object) {
        m_battle.GetScenarioDatabase().Add(object);
        return object;
    }

private:
    // A null parent makes a force without a superior, as for the head. The template must not be
    // null, since its personnel figure sets the count.
    ScenRealForce* AddForce(ScenRealForce* parent, EstabForce* estab, const KSPoint<int32_t>& at) {
        auto* force = Add(new ScenRealForce);
        force->SetEstabForce(estab);
        force->SetCount(estab->GetFigures().personnel);
        force->SetMapStatus(kMapStatusOnMap);
        if (parent)
            parent->TransferSubUnit(force, true);
        force->SetLocation(at);
        return force;
    }

    SampleBattleFixture m_battle;
    ScenTask* m_task = nullptr;
};

// The division is built on the first call and shared by all later ones, so whatever a caller adds
// stays in it.
inline DivisionOnTheMap& Division() {
    static DivisionOnTheMap division;
    return division;
}
