/*
 * Gives the player actions their serialised fields and their effect on the scenario. The sender
 * fills an action and names the acting player; a copy is then built by a factory registered here,
 * reads the same fields in the same order and is executed. An action whose player is missing does
 * nothing when executed.
 */
#include "network/GNPlayerAction.h"

#include "game/ScenarioDocument.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenSide.h"

namespace {

// Null when the player or the command is missing, so the surrender actions need only one test.
ScenSide* SideOf(const ScenHumanPlayer* player) {
    const ScenCommand* command = player ? player->GetCommand() : nullptr;
    return command ? command->GetSide() : nullptr;
}

// The action must be constructible without arguments, because its fields are filled only
// afterwards by Serialize.
template <class Action>
void RegisterAction() {
    GNAction::Register(Action::kClassID, [] { return std::make_unique<Action>(); });
}

// The actions a game reads back from their serialised form.
const bool kRegistered = [] {
    // Registration runs during static initialisation. An action class that is never registered can
    // be written but not read back: FromWire throws for its id.
    RegisterAction<GNChangeStaffSupportAction>();
    RegisterAction<GNSendOrdersAction>();
    RegisterAction<GNRequestStrikeAction>();
    RegisterAction<GNOfferSurrenderAction>();
    RegisterAction<GNAcceptSurrenderAction>();
    return true;
}();

} // namespace

void GNPlayerAction::Serialize(CKepArchive& archive) {
    m_player.Serialize(archive);
}

void GNPlayerAction::SetLocalPlayer() {
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    m_player = document ? document->GetLocalPlayer() : nullptr;
}

void GNChangeStaffSupportAction::Serialize(CKepArchive& archive) {
    GNPlayerAction::Serialize(archive);
    // The level travels as one byte, so it must fit in one.
    archive.SerializeAsByte(m_level);
}

void GNChangeStaffSupportAction::Execute() {
    if (ScenHumanPlayer* player = GetPlayer()) {
        player->SetStaffSupport(m_level);
    }
}

void GNSendOrdersAction::Serialize(CKepArchive& archive) {
    GNPlayerAction::Serialize(archive);
    GetPlan().Serialize(archive);
}

void GNSendOrdersAction::SetPlan(const GamePlan& plan) {
    plan.CopyChangesTo(GetPlan());
    SetLocalPlayer();
}

GNPlan& GNSendOrdersAction::GetPlan() {
    // Made on first need, so reading, copying and applying have a plan to work on even if SetPlan
    // was never called.
    if (!m_plan) {
        m_plan = std::make_unique<GNPlan>();
    }
    return *m_plan;
}

void GNRequestStrikeAction::Serialize(CKepArchive& archive) {
    GNPlayerAction::Serialize(archive);
    // One routine serves both directions: storing writes the copies, reading replaces them, and
    // the point is then rebuilt from them.
    int32_t x = m_point.GetX();
    int32_t y = m_point.GetY();
    archive.SerializeLong(x);
    archive.SerializeLong(y);
    m_point = KSPoint<int32_t>(x, y);
}

void GNOfferSurrenderAction::Execute() {
    if (ScenSide* side = SideOf(GetPlayer())) {
        side->OfferSurrender();
    }
}

void GNAcceptSurrenderAction::Execute() {
    ScenSide* side = SideOf(GetPlayer());
    if (ScenSide* enemy = side ? side->GetEnemySide() : nullptr) {
        enemy->Surrender();
    }
}

void GNSendOrdersAction::Execute() {
    ScenHumanPlayer* player = GetPlayer();
    ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr;
    if (plan == nullptr) {
        return;
    }
    plan->ApplyGamePlan(GetPlan());
    // Applying may replace the plan's tasks; the player's plan is asked for again.
    if (ScenPlayerPlan* applied = player->GetPlayerPlan()) {
        applied->Update();
    }
}

void GNRequestStrikeAction::Execute() {
    if (ScenHumanPlayer* player = GetPlayer()) {
        player->AddStrikeRequest(m_point);
    }
}
