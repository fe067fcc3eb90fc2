/*
 * Carries a set of tasks to a force and applies them when the event's time comes. AddTask notes
 * each task with its revision, and Execute passes the whole list with issuer, player and flags to
 * the receiver's plan scheduler. The event is also entered in the lists of the issuer, the
 * receiver and the tasks, so the setters and Remove must keep both ends in step.
 */
#include "scenario/events/ScenReceiveOrdersEvent.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenReceiveOrdersEvent, ScenReceiveOrdersEvent::kClassID, ScenEvent::kClassID)

void ScenReceiveOrdersEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeAsByte(m_orderSource);
    archive.SerializeStorable(m_issuer);
    archive.SerializeStorable(m_player);
    archive.SerializeStorable(m_receiver);
    archive.SerializeStorable(m_taskVersions);
    // From version 45 on the two values have a byte each. The branch is on the archive's version,
    // so storing in an older version takes the one-byte form too.
    if (archive.GetVersion() >= kSeparateFlagsVersion) {
        archive.SerializeAsByte(m_replanMode);
        archive.SerializeAsByte(m_delayFlag);
    } else {
        SerializeOldFlags(archive);
    }
}

// The one byte meant both flags set or both clear; written so, it reads back as the fields are
// whenever they agree.
void ScenReceiveOrdersEvent::SerializeOldFlags(CKepArchive& archive) {
    // Disagreeing values are lost in this form: mode 1 with flag 0 is written as 0 and comes back
    // as 0 and 0. When loading, the byte worked out here is merely a starting value that the read
    // replaces.
    uint8_t both = m_replanMode == 1 && m_delayFlag == 1 ? 1 : 0;
    archive.SerializeByte(both);
    if (archive.IsStoring())
        return;
    m_replanMode = both == 1 ? 1 : 0;
    m_delayFlag = m_replanMode;
}

void ScenReceiveOrdersEvent::Remove() {
    if (ScenRealForce* issuer = GetIssuer())
        issuer->RemovePendingEvent(this);
    if (ScenRealForce* receiver = GetReceiver())
        receiver->RemovePendingEvent(this);
    // Tasks that cannot be loaded are passed over. The lists are left before the base class
    // removes the event, while the references to forces and tasks can still be followed.
    for (const BossTaskVersion& entry : m_taskVersions)
        if (ScenTask* task = entry.GetTask())
            task->RemoveReceiveOrdersEvent(this);
    ScenEvent::Remove();
}

void ScenReceiveOrdersEvent::Execute() {
    ScenRealForce* receiver = GetReceiver();
    if (!receiver)
        return;
    // The scheduler gets the revisions noted by AddTask along with the tasks, so it can tell
    // whether a task has changed since the orders were drawn up.
    receiver->GetPlanScheduling().ApplyOrders(m_orderSource, &m_taskVersions, GetIssuer(), GetPlayer(),
                                              m_replanMode, m_delayFlag);
}

void ScenReceiveOrdersEvent::SetOrderSource(int32_t source) {
    StoreField(m_orderSource, source);
}

ScenRealForce* ScenReceiveOrdersEvent::GetIssuer() const {
    return m_issuer.Get();
}

ScenHumanPlayer* ScenReceiveOrdersEvent::GetPlayer() const {
    return m_player.Get();
}

ScenRealForce* ScenReceiveOrdersEvent::GetReceiver() const {
    return m_receiver.Get();
}

void ScenReceiveOrdersEvent::StoreForce(CKepIDPtr<ScenRealForce>& field, ScenRealForce* force) {
    // The old force must drop the event before the field is overwritten, because the field is the
    // way to find it. Setting the same force again takes the event out and puts it back.
    if (ScenRealForce* old = field.Get())
        old->RemovePendingEvent(this);
    StoreField(field, force);
    if (force)
        force->AddPendingEvent(this);
}

void ScenReceiveOrdersEvent::SetIssuer(ScenRealForce* force) {
    StoreForce(m_issuer, force);
}

void ScenReceiveOrdersEvent::SetPlayer(ScenHumanPlayer* player) {
    StoreField(m_player, player);
}

void ScenReceiveOrdersEvent::SetReceiver(ScenRealForce* force) {
    StoreForce(m_receiver, force);
}

void ScenReceiveOrdersEvent::SetReplanMode(int32_t mode) {
    StoreField(m_replanMode, mode);
}

void ScenReceiveOrdersEvent::SetDelayFlag(int32_t flag) {
    StoreField(m_delayFlag, flag);
}

void ScenReceiveOrdersEvent::AddTask(ScenTask* task) {
    // The revision is that of the moment of adding and is not updated here later. A null task
    // still gets an entry, with revision 0.
    m_taskVersions.emplace_back(task, task ? task->GetChangeRevision() : 0);
    if (task)
        task->AddReceiveOrdersEvent(this);
    Changed();
}

void ScenReceiveOrdersEvent::RemoveTask(ScenTask* task) {
    const auto entry =
        std::find_if(m_taskVersions.begin(), m_taskVersions.end(),
                     [task](const BossTaskVersion& item) { return item.GetTaskReference() == task; });
    // A task that is not listed leaves the list as it is; erasing at the end position would be
    // undefined.
    if (entry != m_taskVersions.end())
        m_taskVersions.erase(entry);
    Changed();
}
