#include "scenario/core/ScenCommand.h"

#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenCommand, ScenCommand::kClassID, kKepDirectPersistentParent)

void ScenCommand::SetForce(ScenRealForce* force) {
    m_force = force;
    Changed();
}

void ScenCommand::SetSide(ScenSide* side) {
    m_side = side;
    Changed();
}

void ScenCommand::SetPlayer(ScenPlayer* player) {
    m_player = player;
    Changed();
}

void ScenCommand::SetFirstColour(const KSColor& colour) {
    m_firstColour = colour;
    Changed();
}

void ScenCommand::SetSecondColour(const KSColor& colour) {
    m_secondColour = colour;
    Changed();
}

ScenRealForce* ScenCommand::GetForce() const {
    return m_force.Get();
}

ScenSide* ScenCommand::GetSide() const {
    return m_side.Get();
}

ScenPlayer* ScenCommand::GetPlayer() const {
    return m_player.Get();
}
