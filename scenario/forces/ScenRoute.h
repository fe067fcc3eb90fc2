#pragma once

#include "data/route/KSRouteOutput.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepStorable.h"
#include "persistence/CKepVector.h"

#include <cstdint>

class ScenTask;

// The planned path of a task, owned by the task; and the route service that puts points on ground
// a movement class can enter.
class ScenRoute : public CKepStorable {
public:
    explicit ScenRoute(ScenTask& owner) : m_owner(&owner) {}
    ScenRoute(const ScenRoute&) = delete;
    ScenRoute& operator=(const ScenRoute&) = delete;

    // Stored inside the owning task.
    void Serialize(CKepArchive& archive) override;

    ScenTask& GetOwner() const { return *m_owner; }
    // Takes over the other route's path for this route's own task.
    void CopyFrom(const ScenRoute& other);

    // Clamps the point into the current scenario's map and, when the movement class cannot enter
    // its cell, moves it to the centre of the first cell it can enter in rings of cells around it.
    // The clamped point stays when the rings leave the grid without finding one, and when the
    // class has no movement grid.
    static void MovePointToPassableCell(int32_t movementClass, KSPoint<int32_t>& point);

private:
    KSRouteOutput m_path;
    // For a follower of a formation, per path point the index on the leader's path it keeps pace
    // with.
    CKepVector<int16_t> m_leaderIndices;
    int32_t m_leaderIndex = -1;
    int32_t m_currentIndex = 0;
    int32_t m_nextIndex = 0;
    KSPoint<int32_t> m_nextLocation = kNullLocation;
    CKepFloat m_nextHeading;
    CKepFloat m_nextSpeed;
    ScenTask* m_owner;
};
