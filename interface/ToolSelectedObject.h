#pragma once

#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"
#include "persistence/CReferenceCounter.h"

#include <cstdint>
#include <optional>

class GameAnimForce;
class GameAnimWayPoint;
class ToolSelectable;

// One entry of the selection set: the selected object's selectable part and the kind it was
// selected as (forces 4-6, way points 9-11 and 13). The set keeps counted copies, so a caller may
// hold an entry after the set has dropped it.
class ToolSelectedObject : public CReferenceCounter {
public:
    ToolSelectedObject(ToolSelectable* object, int32_t kind) : m_object(object), m_kind(kind) {}
    ~ToolSelectedObject() override = default;

    int32_t GetKind() const { return m_kind; }
    ToolSelectable* GetObject() const { return m_object; }
    // Where the object stands on the map; none for an object the map does not place.
    virtual std::optional<KSPoint<int32_t>> GetPosition() const { return std::nullopt; }
    virtual ToolSelectedObject* Clone() const { return new ToolSelectedObject(*this); }

private:
    ToolSelectable* m_object;
    int32_t m_kind;
};

using ToolSelectedHandle = CPtr<ToolSelectedObject>;

class ToolSelectedForce : public ToolSelectedObject {
public:
    ToolSelectedForce(GameAnimForce* force, int32_t kind);

    GameAnimForce* GetForce() const { return m_force; }
    std::optional<KSPoint<int32_t>> GetPosition() const override;
    ToolSelectedObject* Clone() const override { return new ToolSelectedForce(*this); }

private:
    GameAnimForce* m_force;
};

class ToolSelectedWayPoint : public ToolSelectedObject {
public:
    ToolSelectedWayPoint(GameAnimWayPoint* wayPoint, int32_t kind);

    GameAnimWayPoint* GetWayPoint() const { return m_wayPoint; }
    std::optional<KSPoint<int32_t>> GetPosition() const override;
    ToolSelectedObject* Clone() const override { return new ToolSelectedWayPoint(*this); }

private:
    GameAnimWayPoint* m_wayPoint;
};
