/*
 * Turns notifications from the selection, the tool state, the game document and the local player
 * into calls on the virtual display methods. The constructor attaches to the first two;
 * AttachToDocument attaches to the others and has to be called again when either is replaced. The
 * document and the player are held as plain pointers, which are dropped when the subject announces
 * its end.
 */
#include "interface/ToolPalette.h"

#include "game/GameDocument.h"
#include "game/GamePlan.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolNewTask.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "mapview/GameAnimForce.h"
#include "mapview/WindowFactory.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenReport.h"
#include "scenario/forces/ScenRealForce.h"

namespace {

ToolPalette* g_palette = nullptr;

} // namespace

ToolPalette::ToolPalette() {
    g_palette = this;
    ToolSelections::Instance().Attach(this);
    ToolState::GetSubject().Attach(this);
}

ToolPalette::~ToolPalette() {
    // A newer palette may have replaced this one and must stay current.
    if (g_palette == this)
        g_palette = nullptr;
}

ScenRealForce* ToolPalette::SoleSelectedOwnForce() {
    const ToolSelections::List& forces = ToolSelections::Instance().GetForces();
    // kTaskTools serves here as the selection kind: its value, 4, is the kind own forces are
    // selected with, so an enemy record of kind 5 gives null.
    if (forces.size() != 1 || forces.front()->GetKind() != kTaskTools)
        return nullptr;
    const auto* selected = dynamic_cast<const ToolSelectedForce*>(forces.front().Get());
    const GameAnimForce* animation = selected ? selected->GetForce() : nullptr;
    return animation ? dynamic_cast<ScenRealForce*>(&animation->GetForce()) : nullptr;
}

ToolPalette* ToolPalette::GetCurrent() {
    return g_palette;
}

void ToolPalette::AttachToDocument() {
    auto* game = ToolModelLock::GetGame();
    if (!game)
        return;
    // Comparing first keeps a repeated call from attaching twice to the same game, and detaching
    // stops the old game's notifications.
    if (m_document != game) {
        if (m_document)
            m_document->Detach(this);
        game->Attach(this);
        m_document = game;
    }
    // Checked apart from the document, since the same game may by now have another local player.
    if (m_player != game->GetLocalPlayer()) {
        if (m_player)
            m_player->Detach(this);
        m_player = game->GetLocalPlayer();
        if (m_player)
            m_player->Attach(this);
    }
    // Evaluates the buttons at once, by the path a real change of staff support takes.
    ReceiveNotification(ScenHumanPlayer::kStaffSupportChanged, nullptr);
}

void ToolPalette::ReceiveNotification(int32_t code, void* data) {
    switch (code) {
    case kSubjectGoingAway:
        ForgetSubject(data);
        break;
    case ToolState::kToolChanged:
        ShowToolOfState();
        break;
    case ScenHumanPlayer::kReportAdded:
        ShowReportOnMap(data);
        break;
    case ToolSelections::kSelectionChanged:
    case ScenHumanPlayer::kStaffSupportChanged:
    case GameDocument::kGameStopped:
    case ScenarioDocument::kInitialised:
        EvaluateButtons();
        break;
    default:
        break;
    }
}

void ToolPalette::ShowToolOfState() {
    const ToolState* tool = ToolState::GetCurrent();
    const auto* newTask = dynamic_cast<const ToolNewTask*>(tool);
    // With no current tool the view is given tool 0 and kNoTaskType.
    ShowCurrentTool(tool ? tool->GetToolId() : 0, newTask ? newTask->GetTaskType() : kNoTaskType);
}

// Disabling a button leaves the current tool as it is: a new-task tool stays until it is used or
// changed.
void ToolPalette::EvaluateButtons() {
    // The task buttons depend on the selection, the air strike only on the right to give orders,
    // and reattaching on both.
    EnableTools(kTaskTools, ToolSelections::Instance().CanCreateTask());
    GameDocument* game = ToolModelLock::GetGame();
    const bool canOrder = game && game->CanGiveOrders();
    EnableTools(kAirStrikeTool, canOrder);
    EnableReattach(canOrder && CanReattachSelection(*game));
}

bool ToolPalette::CanReattachSelection(GameDocument& game) {
    ToolModelLock model;
    const ScenRealForce* force = SoleSelectedOwnForce();
    GameTask* own = nullptr;
    GameTask* parent = nullptr;
    // The two tasks found are not used; only whether the search succeeded counts.
    return force && game.GetGamePlan().FindTasksForForce(force, own, parent);
}

// Only the local player's reports reach the map; the other player's are his machine's to show.
void ToolPalette::ShowReportOnMap(void* data) const {
    auto* report = static_cast<ScenReport*>(data);
    WindowFactory* factory = WindowFactory::GetCurrent();
    // Until AttachToDocument has found a local player, reports are dropped.
    if (report && factory && m_player && report->GetPlayer() == m_player)
        factory->ShowReport(report);
}

void ToolPalette::ForgetSubject(void* subject) {
    // The data is the address of the KSSubject part, which can differ from that of the whole
    // object, so the cast is needed for the comparison. Were the pointer kept, AttachToDocument
    // would later call Detach on a destroyed object.
    if (m_document && subject == static_cast<KSSubject*>(m_document))
        m_document = nullptr;
    if (m_player && subject == static_cast<KSSubject*>(m_player))
        m_player = nullptr;
}
