#pragma once

#include "data/route/KSRouteOutput.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/ScenTask.h"

#include <cstdint>
#include <vector>

// One course of action of an attack: an axis from the headquarters to the objective, split at a
// forming-up point into the approach, the form-up and the assault, with the assault tasks given to
// it. A plain value that lives for one planning call.
class AttackOption {
public:
    static constexpr int32_t kDefaultRouteKind = 2;
    // A straight line, or a plain grid route where the line is not passable, without circles.
    static constexpr int32_t kDirectRouteKind = 4;

    AttackOption() = default;

    // Every field back to its default: no times, no point, empty routes, no tasks.
    void Reset();

    int32_t GetIndex() const { return m_index; }
    void SetIndex(int32_t index) { m_index = index; }
    int32_t GetExposure() const { return m_exposure; }
    void SetReferencedInt(int32_t exposure) { m_exposure = exposure; }
    KSDuration GetTotalDuration() const { return m_totalDuration; }
    void SetTotalDuration(KSDuration duration) { m_totalDuration = duration; }
    bool IsPlanned() const { return m_planned; }
    void SetPlanned(bool planned) { m_planned = planned; }
    bool IsRejected() const { return m_rejected; }
    void SetRejected(bool rejected) { m_rejected = rejected; }
    bool IsSafeApproach() const { return m_safeApproach; }
    void SetSafeApproach(bool safe) { m_safeApproach = safe; }
    int32_t GetRejectionReason() const { return m_rejectionReason; }
    void SetRejectionReason(int32_t reason) { m_rejectionReason = reason; }
    KSDuration GetShortfall() const { return m_shortfall; }
    void SetShortfall(KSDuration shortfall) { m_shortfall = shortfall; }
    const KSRouteOutput& GetRoute() const { return m_route; }
    KSRouteOutput& GetRoute() { return m_route; }
    int32_t GetRouteKind() const { return m_routeKind; }
    void SetRouteKind(int32_t kind) { m_routeKind = kind; }
    int32_t ReadValueMember(int32_t& out) const { return out = m_score; }
    void SetScore(int32_t score) { m_score = score; }
    KSDateTime GetStartTime() const { return m_earliestStart; }
    void SetEarliestStart(const KSDateTime& time) { m_earliestStart = time; }
    const KSRouteOutput& GetFinalRoute() const { return m_assaultRoute; }
    void SetAssaultRoute(const KSRouteOutput& route) { m_assaultRoute = route; }
    int32_t GetAssaultThreat() const { return m_assaultThreat; }
    void SetAssaultThreat(int32_t threat) { m_assaultThreat = threat; }
    KSDuration GetAssaultDuration() const { return m_assaultDuration; }
    void SetAssaultDuration(KSDuration duration) { m_assaultDuration = duration; }
    KSDateTime GetAssaultStart() const { return m_assaultStart; }
    void SetAssaultStart(const KSDateTime& time) { m_assaultStart = time; }
    KSPoint<int32_t> GetFormingUpPoint() const { return m_formingUpPoint; }
    void SetFormingUpPoint(const KSPoint<int32_t>& point) { m_formingUpPoint = point; }
    int32_t GetFormingUpThreat() const { return m_formingUpThreat; }
    void SetFormingUpThreat(int32_t threat) { m_formingUpThreat = threat; }
    KSDuration GetFormUpDuration() const { return m_formUpDuration; }
    void SetFormUpDuration(KSDuration duration) { m_formUpDuration = duration; }
    KSDateTime GetFormUpStart() const { return m_formUpStart; }
    void SetFormUpStart(const KSDateTime& time) { m_formUpStart = time; }
    const KSRouteOutput& GetApproachRoute() const { return m_approachRoute; }
    void SetApproachRoute(const KSRouteOutput& route) { m_approachRoute = route; }
    int32_t GetApproachThreat() const { return m_approachThreat; }
    void SetApproachThreat(int32_t threat) { m_approachThreat = threat; }
    KSDuration GetApproachDuration() const { return m_approachDuration; }
    void SetApproachDuration(KSDuration duration) { m_approachDuration = duration; }
    KSDateTime GetApproachStart() const { return m_approachStart; }
    void SetApproachStart(const KSDateTime& time) { m_approachStart = time; }

    void AddTask(ScenTask* task);
    int32_t GetTaskCount() const { return static_cast<int32_t>(m_tasks.size()); }
    const std::vector<CKepPtr<ScenTask>>& GetTasks() const { return m_tasks; }
    std::vector<CKepPtr<ScenTask>>& GetTasks() { return m_tasks; }

    // The earliest start with the approach and the form-up after it.
    KSDateTime GetEarliestHHour() const { return m_earliestStart + m_approachDuration + m_formUpDuration; }
    KSDateTime GetAssaultEnd(const KSDateTime& hHour) const { return hHour + m_assaultDuration; }
    // The H-hour, respectively the end, of every task of the option.
    void SetTasksHHour(const KSDateTime& time) const;
    void SetTasksEnd(const KSDateTime& time) const;

private:
    int32_t m_index = 0;
    int32_t m_exposure = 0;
    KSDuration m_totalDuration;
    bool m_planned = false;
    bool m_rejected = false;
    bool m_safeApproach = false;
    int32_t m_rejectionReason = 0;
    KSDuration m_shortfall;
    KSRouteOutput m_route;
    int32_t m_routeKind = kDefaultRouteKind;
    int32_t m_score = 0;
    std::vector<CKepPtr<ScenTask>> m_tasks;
    KSDateTime m_earliestStart;
    KSRouteOutput m_assaultRoute;
    int32_t m_assaultThreat = 0;
    KSDuration m_assaultDuration;
    KSDateTime m_assaultStart;
    KSPoint<int32_t> m_formingUpPoint = kNullLocation;
    int32_t m_formingUpThreat = 0;
    KSDuration m_formUpDuration;
    KSDateTime m_formUpStart;
    KSRouteOutput m_approachRoute;
    int32_t m_approachThreat = 0;
    KSDuration m_approachDuration;
    KSDateTime m_approachStart;
};

// Options that can be carried out first, the higher score first among the same.
bool CompareAttackOptions(const AttackOption& a, const AttackOption& b);
