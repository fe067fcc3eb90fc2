#pragma once

// The fixture battle started as a single-player game whose player commands his own forces, every
// force of his side on the map with an icon, the game plan holding his whole side, and the arrow
// tool current.

#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/Win32ToolFactory.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/SinglePlayerGame.h"

#include <memory>
#include <vector>

class OwnForcesGame {
public:
    OwnForcesGame() {
        m_game.Start();
        m_game.Player().SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
        CKepPtr<ScenForceGroup> forces = new ScenForceGroup;
        forces->SetSubjectFromForce(*Document().GetLocalSide());
        Document().PruneGamePlan(forces.Get());
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document().GetScenarioDatabase()))
            if (force->GetSide() == Document().GetLocalSide() && force->IsOnMap())
                m_icons.push_back(std::make_unique<PlainForceIcon>(*force));
        ToolState::SetTool(kToolArrow);
    }
    ~OwnForcesGame() {
        ToolState::Shutdown();
        ToolSelections::Destroy();
        m_icons.clear();
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    ScenHumanPlayer& Player() const { return m_game.Player(); }
    const std::vector<std::unique_ptr<PlainForceIcon>>& GetIcons() const { return m_icons; }

    // Selects the forces as own forces in place of the selection and tells it.
    static void SelectOwn(const std::vector<ScenRealForce*>& forces) {
        ToolSelections::Instance().Clear(1);
        for (ScenRealForce* force : forces)
            ToolSelections::Instance().Select(ToolSelectedForce(force->GetAnimationObject(), 4));
        ToolSelections::NotifyChanged();
    }
    // A force on the map whose superior is on the map too, given a task of its own apart from the
    // superior's: the pair a reattachment needs. Null when the battle has none.
    ScenRealForce* DetachedSubUnit() {
        GamePlan& plan = Document().GetGamePlan();
        for (const auto& icon : m_icons) {
            auto* superior = dynamic_cast<ScenRealForce*>(&icon->GetForce());
            for (const auto& unit : superior->GetSubUnits()) {
                if (!unit->GetAnimationObject())
                    continue;
                plan.NewTaskForForces(kTaskDefend, {1000, 1000}, {superior}, -1);
                plan.NewTaskForForces(kTaskMove, {1200, 1200}, {unit.Get()}, -1);
                GameTask* own = nullptr;
                GameTask* parent = nullptr;
                if (plan.FindTasksForForce(unit.Get(), own, parent) && own)
                    return unit.Get();
            }
        }
        return nullptr;
    }

private:
    SinglePlayerGame m_game;
    Win32ToolFactory m_factory;
    std::vector<std::unique_ptr<PlainForceIcon>> m_icons;
};
