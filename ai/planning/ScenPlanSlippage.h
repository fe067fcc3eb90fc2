#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <vector>

class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// One task whose times follow a slipping entry, as it was planned and as it is to be.
struct SlipItem {
    CPtr<ScenTask> task;
    KSDateTime start;
    KSDateTime end;
    KSDateTime hHour;
    int32_t moveRate = 0;
    bool mayMove = true;
};

// A task of a slipping plan with the tasks tied to it: their span as planned and as it is to be,
// and the delay applied.
struct SlipEntry {
    std::vector<SlipItem> items;
    KSDateTime plannedStart;
    KSDateTime plannedEnd;
    KSDateTime newStart;
    KSDateTime newEnd;
    KSDuration delay;
    bool mayMove = true;
};

// A mission plan that a slip reached, with its force and its entries from the late task on.
struct SlipRecord {
    CPtr<ScenMissionPlan> plan;
    CPtr<ScenRealForce> force;
    std::vector<SlipEntry> entries;
};

using SlipRecords = std::vector<SlipRecord>;

// How far a real force's plan has fallen behind its times, and the re-timing that follows. Owned
// by the force.
class ScenPlanSlippage {
public:
    // The chain of superiors a slip climbs stops after so many plans.
    static constexpr size_t kMostRecords = 100;

    explicit ScenPlanSlippage(ScenRealForce& force) : m_force(&force) {}
    ScenPlanSlippage(const ScenPlanSlippage&) = delete;
    ScenPlanSlippage& operator=(const ScenPlanSlippage&) = delete;

    ScenRealForce& GetForce() const { return *m_force; }

    // How much of the wanted delay of the late task the plans can take up: the idle time between
    // the force's later tasks and before its objective ends, then what its superiors' plans take
    // up, then what moving faster wins back. Appends a record for each plan reached. Nothing for a
    // task that is over, a force with orders on the way, or a chain of command that turns back on
    // itself.
    KSDuration ComputeSlip(ScenTask* late, KSDuration wanted, SlipRecords& records);
    // Writes the records' new times into their tasks, brings each plan's mission task and
    // secondary tasks in line, and has every force but the one left out replan with re-timing.
    // The flag is not read.
    void ShiftTaskTimes(bool flag, SlipRecords& records, ScenRealForce* leftOut);

    // The task with every task of the plan that starts within its span or is linked to one,
    // the span widened until no such task ends after it.
    static SlipEntry BuildSlipEntry(ScenTask& task, ScenMissionPlan& plan, const SlipEntry* previous);

private:
    bool HasRecordIn(const SlipRecords& records) const;
    static KSDuration RecoverByMoveRate(std::vector<SlipEntry>& entries, size_t last, KSDuration wanted,
                                        KSDuration taken);

    ScenRealForce* m_force;
};
