/*
 * Keeps for each task who has claimed it, with displaced holders stacked so that the latest
 * returns first. A claim may have a holder, which is told when it loses or regains the task, or
 * none. Holders are kept as plain pointers, so each must live as long as it is recorded here.
 */
#include "datawindows/TaskClaimRegistry.h"

TaskClaimRegistry& TaskClaimRegistry::Instance() {
    static TaskClaimRegistry registry;
    return registry;
}

bool TaskClaimRegistry::Claim(ScenTask* task) {
    Record& claim = m_claims[task];
    // A claim without a holder has nobody to tell and cannot be displaced.
    if (claim.claimed && !claim.holder)
        return false;
    if (TaskClaimHolder* holder = claim.holder) {
        claim.earlier.push_back(holder);
        claim.holder = nullptr;
        holder->TaskClaimTold(task, TaskClaimHolder::kLost);
    }
    claim.claimed = true;
    return true;
}

void TaskClaimRegistry::Hold(ScenTask* task, TaskClaimHolder* holder) {
    Record& claim = m_claims[task];
    TaskClaimHolder* before = claim.holder;
    if (before)
        claim.earlier.push_back(before);
    claim.holder = holder;
    claim.claimed = true;
    // Told last, so that a holder asking the registry from this call finds the new one.
    if (before)
        before->TaskClaimTold(task, TaskClaimHolder::kLost);
}

void TaskClaimRegistry::Release(ScenTask* task) {
    const auto found = m_claims.find(task);
    if (found == m_claims.end())
        return;
    Record& claim = found->second;
    TaskClaimHolder* current = claim.holder;
    claim.holder = nullptr;
    claim.claimed = false;
    // During this call the task reads as unclaimed. If A held it before B, Release tells B it
    // lost, then A it regained.
    if (current)
        current->TaskClaimTold(task, TaskClaimHolder::kLost);
    if (!claim.earlier.empty()) {
        TaskClaimHolder* next = claim.earlier.back();
        claim.earlier.pop_back();
        claim.holder = next;
        claim.claimed = true;
        next->TaskClaimTold(task, TaskClaimHolder::kRegained);
        return;
    }
    m_claims.erase(found);
}

bool TaskClaimRegistry::IsClaimed(ScenTask* task) const {
    const auto found = m_claims.find(task);
    return found != m_claims.end() && found->second.claimed;
}

TaskClaimHolder* TaskClaimRegistry::GetHolder(ScenTask* task) const {
    const auto found = m_claims.find(task);
    return found == m_claims.end() ? nullptr : found->second.holder;
}
