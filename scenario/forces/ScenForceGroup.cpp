#include "scenario/forces/ScenForceGroup.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <limits>

KEP_IMPLEMENT_PERSISTENT(ScenForceGroup, ScenForceGroup::kClassID, kKepDirectPersistentParent)

namespace {
constexpr int32_t kWalkLimit = ScenRealForce::kParentWalkLimit;

// Visits each sub-unit of the force that can be loaded, in order. A cycle of sub-units in a damaged
// file ends the descent below any real chain of command.
template <class Visit>
void ForEachSubUnit(const ScenRealForce& force, int32_t depth, Visit visit) {
    if (depth > kWalkLimit)
        return;
    for (const CKepIDPtr<ScenRealForce>& entry : force.GetSubUnits())
        if (ScenRealForce* subUnit = entry.Get())
            visit(*subUnit);
}

// The most senior force on the map below the force, passing over static ones and looking below
// those off the map; null when there is none.
ScenRealForce* FindSeniorOnMapBelow(const ScenRealForce& force, int32_t depth) {
    ScenRealForce* best = nullptr;
    ForEachSubUnit(force, depth, [&best, depth](ScenRealForce& subUnit) {
        if (subUnit.IsStatic())
            return;
        ScenRealForce* candidate = subUnit.IsOnMap() ? &subUnit : FindSeniorOnMapBelow(subUnit, depth + 1);
        if (candidate && (!best || candidate->IsSeniorTo(*best)))
            best = candidate;
    });
    return best;
}

// Erases, in list order, each entry the test picks; each test sees the list as the earlier erasures
// left it. 1 when anything was erased.
template <class Test>
int32_t EraseEach(ScenForceGroup::ForceList& list, Test erase) {
    int32_t erased = 0;
    for (size_t index = 0; index < list.size();) {
        if (erase(list[index].Get())) {
            list.erase(list.begin() + static_cast<ScenForceGroup::ForceList::difference_type>(index));
            erased = 1;
        } else {
            ++index;
        }
    }
    return erased;
}
} // namespace

ScenForceGroup::ScenForceGroup() = default;

ScenForceGroup::~ScenForceGroup() = default;

void ScenForceGroup::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_subject);
    archive.SerializeStorable(m_attachments);
    archive.SerializeStorable(m_detachments);
    archive.SerializeAsByte(m_kind);
    archive.SerializeStorable(m_directSubUnits);
}

ScenRealForce* ScenForceGroup::GetSubject() const {
    return m_subject.Get();
}

void ScenForceGroup::SetSubject(ScenRealForce* force) {
    if (m_subject == force)
        return;
    StoreField(m_subject, force);
}

// A chain of parents that loops in a damaged file is given up after as many steps as any real
// chain of command has, and the force counts as outside the group.
bool ScenForceGroup::Contains(const ScenRealForce* force) const {
    if (m_subject == force)
        return true;
    if (!force || IsDetached(force))
        return false;
    if (IsAttached(force))
        return true;
    const ScenRealForce* subject = GetSubject();
    const ForceList* subjectsUnits = subject ? &subject->GetSubUnits() : nullptr;
    if (subjectsUnits && HoldsReference(*subjectsUnits, force))
        return true;
    const ScenRealForce* parent = force->GetParentForce();
    for (int32_t step = 0; parent && step < kWalkLimit; ++step) {
        if (IsDetached(parent))
            return false;
        if (parent == subject || IsAttached(parent) ||
            (subjectsUnits && HoldsReference(*subjectsUnits, parent)))
            return true;
        parent = parent->GetParentForce();
    }
    return false;
}

bool ScenForceGroup::IsAttached(const ScenRealForce* force) const {
    return HoldsReference(m_attachments, force);
}

bool ScenForceGroup::IsDetached(const ScenRealForce* force) const {
    return HoldsReference(m_detachments, force);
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

int32_t ScenForceGroup::RemoveAttachment(const ScenRealForce* force) {
    if (!EraseFirstReference(m_attachments, force))
        return 0;
    Changed();
    return 1;
}

int32_t ScenForceGroup::RemoveDetachment(const ScenRealForce* force) {
    if (!EraseFirstReference(m_detachments, force))
        return 0;
    Changed();
    return 1;
}

void ScenForceGroup::RemoveForce(const ScenRealForce* force) {
    RemoveAttachment(force);
    RemoveDetachment(force);
}

void ScenForceGroup::RebuildDirectSubUnits() {
    m_directSubUnits.clear();
    PruneExceptions();
    Changed();
    if (const ScenRealForce* subject = GetSubject())
        for (const CKepIDPtr<ScenRealForce>& subUnit : subject->GetSubUnits())
            if (!IsDetached(subUnit.Get()))
                m_directSubUnits.push_back(subUnit);
    m_directSubUnits.insert(m_directSubUnits.end(), m_attachments.begin(), m_attachments.end());
    for (const CKepIDPtr<ScenRealForce>& attachment : m_attachments) {
        const ScenRealForce* force = attachment.Get();
        if (force && IsCoveredAttachment(*force))
            EraseFirstReference(m_directSubUnits, force);
    }
    Changed();
}

// A detachment whose parent has left the group, and an attachment whose parent is a member, say
// nothing the tree does not already say. Each test sees the lists as the earlier drops left them.
void ScenForceGroup::PruneExceptions() {
    EraseEach(m_detachments, [this](const ScenRealForce* force) {
        return !Contains(force ? force->GetParentForce() : nullptr);
    });
    EraseEach(m_attachments, [this](const ScenRealForce* force) {
        return Contains(force ? force->GetParentForce() : nullptr);
    });
}

// An attachment below another attachment, or below a sub-unit of the subject that is not detached,
// is reached through that one's subtree, so it is no top-level member.
bool ScenForceGroup::IsCoveredAttachment(const ScenRealForce& attachment) const {
    const ScenRealForce* subject = GetSubject();
    const ScenRealForce* ancestor = attachment.GetParentForce();
    for (int32_t step = 0; ancestor && step < kWalkLimit; ++step, ancestor = ancestor->GetParentForce()) {
        if (ancestor == subject)
            continue;
        if (IsAttached(ancestor))
            return true;
        if (subject && HoldsReference(subject->GetSubUnits(), ancestor))
            return !IsDetached(ancestor);
    }
    return false;
}

// A copy of another group is a change of this one: the stored group must be written again.
void ScenForceGroup::Clear() {
    m_subject = nullptr;
    m_attachments.clear();
    m_detachments.clear();
    m_directSubUnits.clear();
    MarkValuesStale();
    Changed();
}

void ScenForceGroup::CopyTo(ScenForceGroup& other) const {
    other.m_kind = m_kind;
    other.m_subject = m_subject;
    other.m_attachments = m_attachments;
    other.m_detachments = m_detachments;
    other.m_directSubUnits = m_directSubUnits;
    other.MarkValuesStale();
    other.Changed();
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

void ScenForceGroup::ExtractSubGroup(ScenRealForce* head, ScenForceGroup& out) const {
    if (m_subject == head) {
        CopyTo(out);
        return;
    }
    out.Clear();
    out.SetSubject(head);
    for (const CKepIDPtr<ScenRealForce>& attachment : m_attachments)
        if (head && head->IsAncestorOf(attachment.Get()))
            out.AddAttachment(attachment.Get());
    for (const CKepIDPtr<ScenRealForce>& detachment : m_detachments)
        if (head && head->IsAncestorOf(detachment.Get()))
            out.AddDetachment(detachment.Get());
    out.RebuildDirectSubUnits();
}

int32_t ScenForceGroup::Merge(const ScenForceGroup& other) {
    const ScenRealForce* subject = GetSubject();
    if (m_subject.IsNull()) {
        CopyFrom(other);
        return 1;
    }
    const ScenRealForce* otherSubject = other.GetSubject();
    if (otherSubject && subject && otherSubject->IsSeniorTo(*subject)) {
        ScenForceGroup merged;
        other.CopyTo(merged);
        merged.Absorb(*this);
        CopyFrom(merged);
        return 1;
    }
    return Absorb(other);
}

int32_t ScenForceGroup::Absorb(const ScenForceGroup& other) {
    int32_t changed = 0;
    for (const CKepIDPtr<ScenRealForce>& detachment : other.m_detachments)
        if (!Contains(detachment.Get()))
            changed |= AddDetachment(detachment.Get());
    const auto inOther = [&other](const ScenRealForce* force) { return other.Contains(force); };
    changed |= EraseEach(m_detachments, inOther);
    changed |= EraseEach(m_attachments, inOther);
    if (ScenRealForce* otherSubject = other.GetSubject(); otherSubject && !Contains(otherSubject))
        changed |= AddAttachment(otherSubject);
    for (const ForceList* list : {&other.m_directSubUnits, &other.m_attachments})
        for (const CKepIDPtr<ScenRealForce>& member : *list)
            if (!Contains(member.Get()))
                changed |= AddAttachment(member.Get());
    RebuildDirectSubUnits();
    if (changed)
        MarkValuesStale();
    return changed;
}

int32_t ScenForceGroup::Remove(const ScenForceGroup& other) {
    if (m_subject.IsNull())
        return 2;
    int32_t result =
        EraseEach(m_attachments, [&other](const ScenRealForce* force) { return other.Contains(force); });
    for (const CKepIDPtr<ScenRealForce>& detachment : other.m_detachments) {
        ScenRealForce* force = detachment.Get();
        if (Contains(force) && !(m_subject == force)) {
            AddAttachment(force);
            result = 1;
        }
    }
    if (other.Contains(GetSubject())) {
        if (m_attachments.empty()) {
            Clear();
            return 2;
        }
        PromoteMostSeniorAttachment();
        result = 1;
    } else if (ScenRealForce* otherSubject = other.GetSubject(); Contains(otherSubject)) {
        result |= AddDetachment(otherSubject);
    }
    for (const CKepIDPtr<ScenRealForce>& member : other.m_directSubUnits)
        if (Contains(member.Get()))
            result |= AddDetachment(member.Get());
    RebuildDirectSubUnits();
    if (result)
        MarkValuesStale();
    return result;
}

// The first attachment heads the group, then every later one that ranks before the head takes
// its place, the displaced head going to the end of the attachments, until none outranks it.
void ScenForceGroup::PromoteMostSeniorAttachment() {
    m_subject = m_attachments.front();
    m_attachments.erase(m_attachments.begin());
    Changed();
    size_t index = 0;
    while (index < m_attachments.size()) {
        const ScenRealForce* candidate = m_attachments[index].Get();
        const ScenRealForce* subject = GetSubject();
        if (!candidate || !subject || !candidate->IsSeniorTo(*subject)) {
            ++index;
            continue;
        }
        const CKepIDPtr<ScenRealForce> displaced = m_subject;
        m_subject = m_attachments[index];
        m_attachments.erase(m_attachments.begin() + static_cast<ForceList::difference_type>(index));
        m_attachments.push_back(displaced);
        Changed();
        index = 0;
    }
}

bool ScenForceGroup::operator==(const ScenForceGroup& other) const {
    if (!(m_subject == other.m_subject) || m_directSubUnits.size() != other.m_directSubUnits.size())
        return false;
    return std::all_of(m_directSubUnits.begin(), m_directSubUnits.end(),
                       [&other](const CKepIDPtr<ScenRealForce>& member) {
                           return HoldsReference(other.m_directSubUnits, member.Get());
                       });
}

int32_t ScenForceGroup::GetMinDistanceTo(const KSPoint<int32_t>& point) const {
    int32_t nearest = std::numeric_limits<int32_t>::max();
    const auto measure = [&](const ScenRealForce* force) {
        if (force)
            nearest = std::min(nearest, (force->GetLocation() - point).GetLength());
    };
    measure(GetSubject());
    for (const CKepIDPtr<ScenRealForce>& member : m_directSubUnits)
        measure(member.Get());
    return nearest;
}

void ScenForceGroup::SetSubjectFromForce(const ScenSide& side) {
    ScenRealForce* top = side.GetTopForce();
    if (top && top->IsOnMap())
        SetSubject(top);
    else
        SetSubject(top ? FindSeniorOnMapBelow(*top, 0) : nullptr);
    if (top)
        AlignWithSubtree(*top, 0);
    RebuildDirectSubUnits();
}

// Every mobile force on the map below the top force is a member, and no other force below it is.
void ScenForceGroup::AlignWithSubtree(const ScenRealForce& force, int32_t depth) {
    ForEachSubUnit(force, depth, [this, depth](ScenRealForce& subUnit) {
        const bool member = subUnit.IsOnMap() && !subUnit.IsStatic();
        if (member && !Contains(&subUnit))
            AddAttachment(&subUnit);
        else if (!member && Contains(&subUnit))
            AddDetachment(&subUnit);
        AlignWithSubtree(subUnit, depth + 1);
    });
}

void ScenForceGroup::SetAsReinforcement(ScenRealForce* force) {
    m_kind = kKindReinforcement;
    SetSubject(force);
    if (force) {
        force->SetMapStatus(kMapStatusReinforcement);
        MarkReinforcements(*force, 0);
    }
    RebuildDirectSubUnits();
}

// Static forces and those already on the map or on their way stay out; the rest arrive too.
void ScenForceGroup::MarkReinforcements(const ScenRealForce& force, int32_t depth) {
    ForEachSubUnit(force, depth, [this, depth](ScenRealForce& subUnit) {
        const int32_t status = subUnit.GetMapStatus();
        if (subUnit.IsStatic() || status == kMapStatusOnMap || status == kMapStatusReinforcement) {
            AddDetachment(&subUnit);
            return;
        }
        subUnit.SetMapStatus(kMapStatusReinforcement);
        MarkReinforcements(subUnit, depth + 1);
    });
}

// Values built in a minute serve every later request in that minute.
ForceGroupValues* ScenForceGroup::GetValues(bool recompute) {
    const ScenScenario* scenario = ScenScenario::Get();
    const KSDateTime now = scenario ? scenario->GetCurrentTime() : KSDateTime::FromMinutes(0);
    if (!m_values)
        m_values = std::make_unique<ForceGroupValues>();
    if (!recompute && !(now > m_values->GetStamp()))
        return m_values.get();
    m_values->Reset();
    DetermineForceGroupValuesFunction visitor(*this, *m_values);
    ForceGroupWalk(*this, visitor, false, nullptr);
    m_values->Finish();
    m_values->SetStamp(now);
    return m_values.get();
}

void ScenForceGroup::MarkValuesStale() {
    if (m_values)
        m_values->MarkStale();
}
