#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <memory>

class ForceGroupValues;
class ScenRealForce;

// A set of real forces named without copying the force tree: a head force (the subject) with the
// forces below it, plus forces attached from elsewhere, less forces detached from below it. The
// top-level members below the subject are kept as the direct sub-units.
class ScenForceGroup : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenForceGroup)

public:
    static constexpr int32_t kClassID = 171;
    using ForceList = CKepVector<CKepIDPtr<ScenRealForce>>;

    ScenForceGroup();
    ~ScenForceGroup() override;

    virtual void Delete() { DeleteFromDatabase(); }

    // 0 an ordinary group, 2 a reinforcement group.
    int32_t GetKind() const { return m_kind; }
    // Null for a group without a head force.
    ScenRealForce* GetSubject() const;
    const ForceList& GetAttachments() const { return m_attachments; }
    const ForceList& GetDetachments() const { return m_detachments; }
    const ForceList& GetDirectSubUnits() const { return m_directSubUnits; }

    bool IsAttached(const ScenRealForce* force) const;
    bool IsDetached(const ScenRealForce* force) const;
    // 1 when the force was added, 0 when the list held it already.
    int32_t AddAttachment(ScenRealForce* force);
    int32_t AddDetachment(ScenRealForce* force);
    void RebuildDirectSubUnits();

    // Empties the subject and the lists and marks the values stale.
    void Clear();
    // Makes the other group a copy of this one, values stale.
    void CopyTo(ScenForceGroup& other) const;
    // The group becomes the force by itself, its sub-units detached.
    void SetForceAlone(ScenRealForce* force);

    // The group's summed values, made on first request and rebuilt at most once a game minute
    // unless a rebuild is asked for. Valid until the group goes or rebuilds them.
    ForceGroupValues* GetValues(bool recompute = false);

private:
    static bool Holds(const ForceList& list, const ScenRealForce* force);
    void MarkValuesStale();

    int32_t m_kind = 0;
    CKepIDPtr<ScenRealForce> m_subject;
    ForceList m_attachments;
    ForceList m_detachments;
    ForceList m_directSubUnits;
    std::unique_ptr<ForceGroupValues> m_values;
};
