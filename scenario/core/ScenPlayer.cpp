#include "scenario/core/ScenPlayer.h"

#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenPlayerPlan.h"

#include <utility>

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(ScenPlayer, ScenPlayer::kClassID, kKepDirectPersistentParent)
KEP_IMPLEMENT_PERSISTENT(ScenHumanPlayer, ScenHumanPlayer::kClassID, ScenPlayer::kClassID)
KEP_IMPLEMENT_PERSISTENT(ScenComputerPlayer, ScenComputerPlayer::kClassID, ScenPlayer::kClassID)

void ScenPlayer::SetName(std::string name) {
    m_name = std::move(name);
    Changed();
}

void ScenPlayer::SetCommand(ScenCommand* command) {
    if (m_command == command)
        return;
    if (ScenCommand* previous = m_command.Get())
        previous->SetPlayer(nullptr);
    if (command)
        command->SetPlayer(this);
    m_command = command;
    Changed();
}

// Handing the top force between staff and player while a game runs comes with the player plan.
void ScenHumanPlayer::SetStaffSupport(int32_t staffSupport) {
    if (staffSupport == m_staffSupport)
        return;
    m_staffSupport = staffSupport;
    if (IsLocalPlayer())
        Notify(kStaffSupportChanged, nullptr);
    Changed();
}

void ScenHumanPlayer::SetPlayerPlan(ScenPlayerPlan* plan) {
    m_playerPlan = plan;
    Changed();
}

bool ScenHumanPlayer::IsLocalPlayer() const {
    const ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    return document && document->GetLocalPlayer() == this;
}

ScenCommand* ScenPlayer::GetCommand() const {
    return m_command.Get();
}

ScenPlayerPlan* ScenHumanPlayer::GetPlayerPlan() const {
    return m_playerPlan.Get();
}
