#pragma once

// Two sides on open ground of 60 x 60 terrain cells (a coarse grid of 20 x 20 cells of 300 units),
// each with its influence grids sized to the map, and helpers for forces and for the side's
// records of the enemy's forces.

#include "data/estab/EstabForce.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/fixtures/OpenGroundMap.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <memory>

class IntelFixture : public ScenarioFixture {
public:
    static constexpr int32_t kColumns = 60;
    static constexpr int32_t kGridCells = 20;
    static constexpr int32_t kGridCell = 300;

    // Heights are raised on the ground before Play gives it to the scenario.
    IntelFixture() : m_ground(kColumns, kColumns) {
        m_own = Add<ScenSide>();
        m_enemy = Add<ScenSide>();
        m_own->SetEnemySide(m_enemy);
        m_enemy->SetEnemySide(m_own);
        GetRoot().AddSide(m_own);
        GetRoot().AddSide(m_enemy);
        for (ScenSide* side : {m_own, m_enemy})
            for (ScenSideIntel* grid : {&side->GetPlannerIntel(), &side->GetWorkIntel()})
                grid->SetSize(kGridCells, kGridCells);
    }

    OpenGroundMap& GetGround() { return m_ground; }
    void Play() { m_played = std::make_unique<ScopedScenarioMap>(GetRoot(), m_ground.GetMap()); }

    ScenSide& Own() { return *m_own; }
    ScenSide& Enemy() { return *m_enemy; }
    ScenSideIntel& OwnGrid() { return m_own->GetWorkIntel(); }

    // A template of 100 men whose fire at personnel is the band values, at armour half of them.
    EstabForce* AddFiringTemplate(int16_t fire, int16_t armour = 0, int32_t afvs = 0) {
        EstabForce::Figures figures;
        figures.personnel = 100;
        figures.combatPower = armour;
        figures.fullTallies = {afvs, 0, 0, 0};
        EstabForce* estab = AddTemplate(figures);
        EstabFireValueRow row;
        row.soft.fill(fire);
        row.hard.fill(static_cast<int16_t>(fire / 2));
        estab->SetFireValues(1, row);
        return estab;
    }

    // A force of the side at full strength and full effectiveness at the point.
    ScenRealForce* AddSideForce(ScenSide& side, EstabForce* estab, const KSPoint<int32_t>& at) {
        ScenRealForce* force = AddForce(estab, estab->GetFigures().personnel);
        force->SetSide(&side);
        side.AddForce(force);
        force->SetLocation(at);
        force->SetExperience(CKepFloat(1));
        force->SetTraining(CKepFloat(1));
        force->SetAfvRatio(CKepFloat(1));
        return force;
    }

    // The own side's record of an enemy force, a perfect picture of it.
    ScenIntelEnemyForce* AddRecord(ScenRealForce* enemyForce) {
        auto* record = Add<ScenIntelEnemyForce>();
        record->SetRealForce(enemyForce);
        record->SetObservingSide(m_own);
        enemyForce->SetIntelRecord(record);
        record->CopyFromRealForce();
        return record;
    }

    static KSPoint<int32_t> CellCentre(int32_t x, int32_t y) {
        return {x * kGridCell + kGridCell / 2, y * kGridCell + kGridCell / 2};
    }

private:
    OpenGroundMap m_ground;
    ScenSide* m_own;
    ScenSide* m_enemy;
    std::unique_ptr<ScopedScenarioMap> m_played;
};
