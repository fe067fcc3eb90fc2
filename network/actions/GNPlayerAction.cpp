/*
 * Defines how player actions travel as messages and what they do to the scenario. An action built
 * locally writes its player and then its own fields. One read from a frame keeps those bytes in
 * m_received; ResolveReferences reads them again with the database, and only then can Execute find
 * the player. Sending a received action on repeats the kept bytes instead of writing the members
 * anew.
 */
#include "network/actions/GNPlayerAction.h"

#include "game/ScenarioDocument.h"
#include "network/messages/NetArchive.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenSide.h"

namespace {

// Follows player to command to side and gives null at the first missing link.
ScenSide* SideOf(const ScenHumanPlayer* player) {
    const ScenCommand* command = player ? player->GetCommand() : nullptr;
    return command ? command->GetSide() : nullptr;
}

// Kept with the concrete actions, so that the linker keeps every descriptor of the family.
const NetClassImp<GNAction> kGNActionClass("GNAction", GNAction::kClassID, 1);
// The last argument is the class id of the base class: 100 here, 101 for each concrete action
// below.
const NetClassImp<GNPlayerAction> kGNPlayerActionClass("GNPlayerAction", GNPlayerAction::kClassID,
                                                       GNAction::kClassID);
const NetClassImp<GNChangeStaffSupportAction>
    kGNChangeStaffSupportActionClass("GNChangeStaffSupportAction", GNChangeStaffSupportAction::kClassID,
                                     GNPlayerAction::kClassID);
const NetClassImp<GNSendOrdersAction>
    kGNSendOrdersActionClass("GNSendOrdersAction", GNSendOrdersAction::kClassID, GNPlayerAction::kClassID);
const NetClassImp<GNRequestStrikeAction> kGNRequestStrikeActionClass("GNRequestStrikeAction",
                                                                     GNRequestStrikeAction::kClassID,
                                                                     GNPlayerAction::kClassID);
const NetClassImp<GNOfferSurrenderAction> kGNOfferSurrenderActionClass("GNOfferSurrenderAction",
                                                                       GNOfferSurrenderAction::kClassID,
                                                                       GNPlayerAction::kClassID);
const NetClassImp<GNAcceptSurrenderAction> kGNAcceptSurrenderActionClass("GNAcceptSurrenderAction",
                                                                         GNAcceptSurrenderAction::kClassID,
                                                                         GNPlayerAction::kClassID);
const NetClassImp<GNChangePreferencesAction>
    kGNChangePreferencesActionClass("GNChangePreferencesAction", GNChangePreferencesAction::kClassID,
                                    GNPlayerAction::kClassID);

} // namespace

// Final, so a kind of action adds its data through SerializeFields and cannot bypass the keeping
// of the received bytes.
void GNPlayerAction::Serialize(NetArchive& archive) {
    GNAction::Serialize(archive);
    if (!archive.IsStoring()) {
        // From here on a filled m_received marks the action as one that came from a frame; the
        // other methods choose their path by it.
        m_received =
            ReadKeepingFields(archive, [this](NetArchive& fields) { SerializePlayerAndFields(fields); });
    } else if (m_received) {
        // Before resolving, the references in the members are null, so writing from the members
        // would lose the player. It also means that SetPlayer on a received action does not change
        // what is sent on.
        archive.SerializeBytes(m_received->bytes.data(), m_received->bytes.size());
    } else {
        SerializePlayerAndFields(archive);
    }
}

void GNPlayerAction::SerializePlayerAndFields(NetArchive& archive) {
    // The player must stay first, because FindPlayerIn reads only the start of the kept bytes.
    archive.SerializeStorable(m_player);
    SerializeFields(archive);
}

void GNPlayerAction::ResolveReferences(CKepDatabase& database) {
    // An action built locally already holds its references, so nothing is read. The kept bytes
    // remain after resolving, and the action can still be relayed unchanged.
    if (m_received) {
        ReadKeptFields(*m_received, &database,
                       [this](NetArchive& fields) { SerializePlayerAndFields(fields); });
    }
}

ScenHumanPlayer* GNPlayerAction::FindPlayerIn(CKepDatabase& database) const {
    if (!m_received) {
        return GetPlayer();
    }
    // The player comes first in the kept fields.
    CKepPtr<ScenHumanPlayer> player;
    // Reads into a local pointer, which leaves m_player and the other fields untouched, and stops
    // after the player.
    ReadKeptFields(*m_received, &database,
                   [&player](NetArchive& fields) { fields.SerializeStorable(player); });
    return player.Get();
}

const NetClass& GNChangeStaffSupportAction::GetClass() const {
    // The descriptor has static storage, so the reference stays valid after the action is gone.
    return kGNChangeStaffSupportActionClass;
}

const NetClass& GNSendOrdersAction::GetClass() const {
    return kGNSendOrdersActionClass;
}

const NetClass& GNRequestStrikeAction::GetClass() const {
    return kGNRequestStrikeActionClass;
}

const NetClass& GNOfferSurrenderAction::GetClass() const {
    return kGNOfferSurrenderActionClass;
}

const NetClass& GNAcceptSurrenderAction::GetClass() const {
    return kGNAcceptSurrenderActionClass;
}

const NetClass& GNChangePreferencesAction::GetClass() const {
    return kGNChangePreferencesActionClass;
}

void GNPlayerAction::SetLocalPlayer() {
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    // Without a current document the player becomes null, and executing the action then has no
    // effect.
    m_player = document ? document->GetLocalPlayer() : nullptr;
}

void GNChangeStaffSupportAction::SerializeFields(NetArchive& archive) {
    archive.SerializeAsByte(m_level);
}

void GNChangeStaffSupportAction::Execute() {
    if (ScenHumanPlayer* player = GetPlayer()) {
        player->SetStaffSupport(m_level);
    }
}

void GNSendOrdersAction::SerializeFields(NetArchive& archive) {
    // The plan refers to scenario objects, so a received one needs the second reading with the
    // database. GetPlan supplies the same GNPlan object to every reading.
    archive.SerializeStorable(GetPlan());
}

void GNSendOrdersAction::SetPlan(const GamePlan& plan) {
    plan.CopyChangesTo(GetPlan());
    // Names the sender as well, so a caller need not call SetLocalPlayer separately.
    SetLocalPlayer();
}

GNPlan& GNSendOrdersAction::GetPlan() {
    if (!m_plan) {
        m_plan = std::make_unique<GNPlan>();
    }
    return *m_plan;
}

void GNRequestStrikeAction::SerializeFields(NetArchive& archive) {
    // The locals carry the coordinates in both directions; after storing, the point is rebuilt
    // with the values it had.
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
    // Either the player's side or its enemy may be missing, and then nobody surrenders.
    ScenSide* side = SideOf(GetPlayer());
    if (ScenSide* enemy = side ? side->GetEnemySide() : nullptr) {
        enemy->Surrender();
    }
}

void GNSendOrdersAction::Execute() {
    // On a received action the player is null until ResolveReferences has run, and the orders
    // would be dropped without notice. ExecuteIn keeps the needed order.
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

void GNChangePreferencesAction::SerializeFields(NetArchive& archive) {
    // Runs after the player has been serialised, so the preferences follow it in the frame.
    preferences.Serialize(archive);
}
