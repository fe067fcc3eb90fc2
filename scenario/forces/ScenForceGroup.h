#pragma once

#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <memory>

class ForceGroupValues;
class ScenRealForce;
class ScenSide;

// A set of real forces named without copying the force tree: a head force (the subject) with the
// forces below it, plus forces attached from elsewhere, less forces detached from below it. The
// top-level members below the subject are kept as the direct sub-units.
//
// A detachment cuts off its whole subtree and an attachment brings in its whole subtree, except
// what lies below a detachment; a force both attached and detached is not a member.
class ScenForceGroup : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenForceGroup)

public:
    static constexpr int32_t kClassID = 171;
    static constexpr int32_t kKindOrdinary = 0;
    static constexpr int32_t kKindReinforcement = 2;
    using ForceList = CKepVector<CKepIDPtr<ScenRealForce>>;

    ScenForceGroup();
    ~ScenForceGroup() override;

    void Serialize(CKepArchive& archive) override;
    virtual void Delete() { DeleteFromDatabase(); }

    int32_t GetKind() const { return m_kind; }
    // Null for a group without a head force.
    ScenRealForce* GetSubject() const;
    const ForceList& GetAttachments() const { return m_attachments; }
    const ForceList& GetDetachments() const { return m_detachments; }
    const ForceList& GetDirectSubUnits() const { return m_directSubUnits; }

    // Membership and the lists.
    bool Contains(const ScenRealForce* force) const;
    bool IsAttached(const ScenRealForce* force) const;
    bool IsDetached(const ScenRealForce* force) const;
    // 1 when the force was added, 0 when the list held it already.
    int32_t AddAttachment(ScenRealForce* force);
    int32_t AddDetachment(ScenRealForce* force);
    // 1 when the force's first entry was taken out, 0 when the list did not hold it.
    int32_t RemoveAttachment(const ScenRealForce* force);
    int32_t RemoveDetachment(const ScenRealForce* force);
    // Out of both lists: the force is being deleted.
    void RemoveForce(const ScenRealForce* force);
    // Drops the exceptions the tree already settles, then lists the top-level members.
    void RebuildDirectSubUnits();

    // Whole-group operations.
    // Empties the subject and the lists and marks the values stale.
    void Clear();
    // Makes the other group a copy of this one, values stale.
    void CopyTo(ScenForceGroup& other) const;
    // The group becomes the force by itself, its sub-units detached.
    void SetForceAlone(ScenRealForce* force);
    // The part of this group headed by the force, into the other group.
    void ExtractSubGroup(ScenRealForce* head, ScenForceGroup& out) const;
    // Takes in the other group's members under the more senior of the two subjects; 1 when the
    // group changed.
    int32_t Merge(const ScenForceGroup& other);
    // Takes out every force the other group contains: 0 nothing changed, 1 changed, 2 the group
    // is now empty or had no subject.
    int32_t Remove(const ScenForceGroup& other);
    // The same subject and the same direct sub-units, in any order.
    bool operator==(const ScenForceGroup& other) const;
    // Metres from the point to the nearest of the subject and the direct sub-units. The group
    // must have a subject.
    int32_t GetMinDistanceTo(const KSPoint<int32_t>& point) const;

    // Set-ups.
    // The side's forces on the map: its top force, or the most senior force on the map below it,
    // with every mobile force on the map below the top force and none of the others.
    void SetSubjectFromForce(const ScenSide& side);
    // An arriving reinforcement: the force and those below it not yet on the map, which become
    // reinforcements too.
    void SetAsReinforcement(ScenRealForce* force);

    // The group's summed values, made on first request and rebuilt at most once a game minute
    // unless a rebuild is asked for. Valid until the group goes or rebuilds them.
    ForceGroupValues* GetValues(bool recompute = false);

private:
    void SetSubject(ScenRealForce* force);
    void CopyFrom(const ScenForceGroup& other) { other.CopyTo(*this); }
    int32_t Absorb(const ScenForceGroup& other);
    void PruneExceptions();
    bool IsCoveredAttachment(const ScenRealForce& attachment) const;
    void PromoteMostSeniorAttachment();
    void AlignWithSubtree(const ScenRealForce& force, int32_t depth);
    void MarkReinforcements(const ScenRealForce& force, int32_t depth);
    void MarkValuesStale();

    int32_t m_kind = kKindOrdinary;
    CKepIDPtr<ScenRealForce> m_subject;
    ForceList m_attachments;
    ForceList m_detachments;
    ForceList m_directSubUnits;
    std::unique_ptr<ForceGroupValues> m_values;
};
