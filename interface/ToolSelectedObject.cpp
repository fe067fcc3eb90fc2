/*
 * Answers where a selected force or way point stands by asking the live object on each call, so
 * GetPosition must not be called once that object is gone.
 */
#include "interface/ToolSelectedObject.h"

#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimWayPoint.h"

ToolSelectedForce::ToolSelectedForce(GameAnimForce* force, int32_t kind)
    : ToolSelectedObject(force, kind), m_force(force) {}

std::optional<KSPoint<int32_t>> ToolSelectedForce::GetPosition() const {
    return m_force->GetPosition();
}

ToolSelectedWayPoint::ToolSelectedWayPoint(GameAnimWayPoint* wayPoint, int32_t kind)
    : ToolSelectedObject(wayPoint, kind), m_wayPoint(wayPoint) {}

std::optional<KSPoint<int32_t>> ToolSelectedWayPoint::GetPosition() const {
    return m_wayPoint->GetPosition();
}
