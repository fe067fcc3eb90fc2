/*
 * Links players to their commands and moves control of the top force between a human player and
 * the staff. A human player's orders live in his player plan: switching staff support off sends
 * them through the plan's Update, and switching it on drops them and lets the head force's
 * scheduler plan again. Strike requests pass through a list that is emptied as soon as it is
 * processed, while reports stay in a list of limited length. Observers are told after the state
 * they may read has been updated.
 */
#include "scenario/core/ScenPlayer.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "data/map/Map.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenReport.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <utility>

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(ScenPlayer, ScenPlayer::kClassID, kKepDirectPersistentParent)
KEP_IMPLEMENT_PERSISTENT(ScenHumanPlayer, ScenHumanPlayer::kClassID, ScenPlayer::kClassID)
KEP_IMPLEMENT_PERSISTENT(ScenComputerPlayer, ScenComputerPlayer::kClassID, ScenPlayer::kClassID)

namespace {

// The first standing task running now: begun, and not yet at its end.
const ScenTask* FindRunningTask(const ScenPlayerPlan::TaskList& tasks) {
    const KSDateTime now = ScenScenario::Now();
    for (const CKepIDPtr<ScenTask>& entry : tasks) {
        const ScenTask* task = entry.Get();
        // The start is included and the end is not: a task from 08:00 to 10:00 is running at 08:00
        // but no longer at 10:00.
        if (task && !(task->GetStartTime() > now) && task->GetEndTime() > now)
            return task;
    }
    return nullptr;
}
} // namespace

void ScenPlayer::Serialize(CKepArchive& archive) {
    archive.SerializeString(m_name);
    archive.SerializeStorable(m_command);
}

void ScenPlayer::Delete() {
    ScenCommand* command = GetCommand();
    if (command && command->GetPlayer() == this)
        command->SetPlayer(nullptr);
    DeleteFromDatabase();
}

void ScenPlayer::SetName(std::string name) {
    StoreField(m_name, std::move(name));
}

ScenCommand* ScenPlayer::GetCommand() const {
    return m_command.Get();
}

void ScenPlayer::SetCommand(ScenCommand* command) {
    if (m_command == command)
        return;
    // The old command lets go before the new one is linked, so that both ends of the link agree;
    // Delete compares the command's player with this one for the same reason.
    if (ScenCommand* previous = m_command.Get())
        previous->SetPlayer(nullptr);
    if (command)
        command->SetPlayer(this);
    StoreField(m_command, command);
}

void ScenHumanPlayer::Serialize(CKepArchive& archive) {
    // The base fields come first, and the order of the calls is the stored layout, so reordering
    // them would misread existing data.
    ScenPlayer::Serialize(archive);
    archive.SerializeString(m_secondText);
    archive.SerializeAsByte(m_skillLevel);
    archive.SerializeStorable(m_reports);
    archive.SerializeStorable(m_strikeRequests);
    archive.SerializeAsByte(m_staffSupport);
    archive.SerializeStorable(m_playerPlan);
}

void ScenHumanPlayer::Delete() {
    if (ScenPlayerPlan* plan = GetPlayerPlan())
        plan->Delete();
    ScenPlayer::Delete();
}

void ScenHumanPlayer::ApplyNetworkSetup(std::string name, std::string text) {
    SetName(std::move(name));
    StoreField(m_secondText, std::move(text));
    auto* plan = new ScenPlayerPlan;
    // The player must already be in a database. The plan is added to it before Initialise, which
    // adds a force group to the plan's own database.
    GetDatabase()->Add(plan);
    plan->Initialise(this);
    SetPlayerPlan(plan);
}

void ScenHumanPlayer::SetSkillLevel(int32_t level) {
    StoreField(m_skillLevel, level);
}

void ScenHumanPlayer::SetStaffSupport(int32_t staffSupport) {
    if (staffSupport == m_staffSupport)
        return;
    const int32_t previous = m_staffSupport;
    m_staffSupport = staffSupport;
    ScenPlayerPlan* plan = GetPlayerPlan();
    if (plan && CurrentGameIsRunning()) {
        // Only a switch between these two exact values hands anything over; a change to or from
        // another value is just stored.
        if (previous == kTotalStaffManagement && staffSupport == kNoStaffSupport)
            plan->Update();
        else if (previous == kNoStaffSupport && staffSupport == kTotalStaffManagement)
            HandTopForceToStaff(*plan);
    }
    if (IsLocalPlayer())
        Notify(kStaffSupportChanged, nullptr);
    Changed();
}

void ScenHumanPlayer::HandTopForceToStaff(ScenPlayerPlan& plan) {
    // This drops the player's own tasks but leaves the standing tasks, which the next step
    // searches.
    plan.ReleaseForces();
    const ScenTask* running = FindRunningTask(plan.GetStandingTasks());
    ScenRealForce* source =
        running && running->GetTaskClass() != ScenTask::kClassObjective ? running->GetAssigner() : nullptr;
    // The first argument follows the source: 2 when the running task names an assigner, 0 when no
    // task is running, the task is of the objective class or it has no assigner.
    if (ScenRealForce* head = plan.GetHeadForce())
        head->GetPlanScheduling().ApplyOrders(source ? 2 : 0, nullptr, source, nullptr, 0, 1);
}

ScenPlayerPlan* ScenHumanPlayer::GetPlayerPlan() const {
    return m_playerPlan.Get();
}

void ScenHumanPlayer::SetPlayerPlan(ScenPlayerPlan* plan) {
    StoreField(m_playerPlan, plan);
}

bool ScenHumanPlayer::IsLocalPlayer() const {
    // A document without a local player, such as the headless one, makes this false for every
    // player.
    const ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    return document && document->GetLocalPlayer() == this;
}

void ScenHumanPlayer::RebuildPlan() {
    if (ScenPlayerPlan* plan = GetPlayerPlan())
        plan->Rebuild();
}

void ScenHumanPlayer::AddStrikeRequest(KSPoint<int32_t> target) {
    // The point is a copy, so the caller's value is untouched; without a scenario or a map it is
    // used as given.
    if (const Map* map = ScenScenario::Get() ? ScenScenario::Get()->GetMap() : nullptr)
        map->ClampPoint(target);
    auto* request = new ScenStrikeRequest;
    GetDatabase()->Add(request);
    const ScenCommand* command = GetCommand();
    request->SetSide(command ? command->GetSide() : nullptr);
    request->SetTargetPoint(target);
    request->SetAirAvailabilityIndex(0);
    request->SetStrikeKind(ScenStrikeRequest::kCloseAirSupport);
    request->SetCount(1);
    request->SetTime(ScenScenario::Now());
    request->SetStaffFlag(false);
    m_strikeRequests.push_back(request);
    ProcessStrikeRequests();
    Changed();
    Changed();
}

void ScenHumanPlayer::ProcessStrikeRequests() {
    // The loop works on a copy, so CheckDue may lead to changes of the member list. Afterwards the
    // list is emptied whatever CheckDue did.
    for (const CKepIDPtr<ScenStrikeRequest>& entry :
         CKepVector<CKepIDPtr<ScenStrikeRequest>>(m_strikeRequests))
        if (ScenStrikeRequest* request = entry.Get())
            request->CheckDue();
    m_strikeRequests.clear();
}

void ScenHumanPlayer::AddReport(ScenReport* report) {
    m_reports.push_back(report);
    // With twelve reports held, the new one makes thirteen and the front one goes. The entry is
    // erased even when its report does not load; otherwise the loop would not end.
    while (m_reports.size() > static_cast<size_t>(kMaxReports)) {
        if (ScenReport* oldest = m_reports.front().Get())
            oldest->Delete();
        m_reports.erase(m_reports.begin());
    }
    Changed();
    Notify(kReportAdded, report);
}
