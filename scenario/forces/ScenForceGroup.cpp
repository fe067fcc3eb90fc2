#include "scenario/forces/ScenForceGroup.h"

#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenForceGroup, ScenForceGroup::kClassID, kKepDirectPersistentParent)

ScenForceGroup::ScenForceGroup() = default;

ScenForceGroup::~ScenForceGroup() = default;

bool ScenForceGroup::Holds(const ForceList& list, const ScenRealForce* force) {
    return std::any_of(list.begin(), list.end(),
                       [force](const CKepIDPtr<ScenRealForce>& entry) { return entry == force; });
}

bool ScenForceGroup::IsAttached(const ScenRealForce* force) const {
    return Holds(m_attachments, force);
}

bool ScenForceGroup::IsDetached(const ScenRealForce* force) const {
    return Holds(m_detachments, force);
}

int32_t ScenForceGroup::AddAttachment(ScenRealForce* force) {
    if (IsAttached(force))
        return 0;
    m_attachments.emplace_back(force);
    Changed();
    return 1;
}

int32_t ScenForceGroup::AddDetachment(ScenRealForce* force) {
    if (IsDetached(force))
        return 0;
    m_detachments.emplace_back(force);
    Changed();
    return 1;
}

// The subject's sub-units that are not detached, then the attachments. Pruning the lists of
// entries the tree already settles comes with the membership rule of the force-tree walk.
void ScenForceGroup::RebuildDirectSubUnits() {
    m_directSubUnits.clear();
    Changed();
    if (const ScenRealForce* subject = GetSubject())
        for (const CKepIDPtr<ScenRealForce>& subUnit : subject->GetSubUnits())
            if (!IsDetached(subUnit.Get()))
                m_directSubUnits.push_back(subUnit);
    m_directSubUnits.insert(m_directSubUnits.end(), m_attachments.begin(), m_attachments.end());
    Changed();
}

void ScenForceGroup::Clear() {
    m_subject = nullptr;
    m_attachments.clear();
    m_detachments.clear();
    m_directSubUnits.clear();
    MarkValuesStale();
}

void ScenForceGroup::CopyTo(ScenForceGroup& other) const {
    other.m_kind = m_kind;
    other.m_subject = m_subject;
    other.m_attachments = m_attachments;
    other.m_detachments = m_detachments;
    other.m_directSubUnits = m_directSubUnits;
    other.MarkValuesStale();
}

void ScenForceGroup::SetForceAlone(ScenRealForce* force) {
    const bool subjectChanges = !(m_subject == force);
    Clear();
    m_subject = force;
    if (subjectChanges)
        Changed();
    if (force)
        for (const CKepIDPtr<ScenRealForce>& subUnit : force->GetSubUnits())
            AddDetachment(subUnit.Get());
    RebuildDirectSubUnits();
}

// Summing the members comes with the force-tree walk; until then the record only carries the
// minute it was asked for.
ForceGroupValues* ScenForceGroup::GetValues(bool recompute) {
    const ScenScenario* scenario = ScenScenario::Get();
    const KSDateTime now = scenario ? scenario->GetCurrentTime() : KSDateTime::FromMinutes(0);
    if (!m_values)
        m_values = std::make_unique<ForceGroupValues>();
    if (recompute || now > m_values->GetStamp())
        m_values->SetStamp(now);
    return m_values.get();
}

void ScenForceGroup::MarkValuesStale() {
    if (m_values)
        m_values->MarkStale();
}

ScenRealForce* ScenForceGroup::GetSubject() const {
    return m_subject.Get();
}
