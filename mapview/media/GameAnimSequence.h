#pragma once

// A numbered series of pictures drawn at a map point: the frames of an explosion, a bombardment or
// a bridge blowing up.

#include "foundation/KSGeometry.h"
#include "persistence/CReferenceCounter.h"

class GameAnimRefreshContext;

class GameAnimSequence : public CReferenceCounter {
public:
    // Nothing for an index outside 0 .. frame count - 1.
    virtual void Draw(int frame, const KSPoint<int32_t>& mapPoint, GameAnimRefreshContext& context) = 0;
    virtual int GetFrameCount() = 0;
    // The map rectangle a frame covers when drawn at the point.
    virtual KSRect<int32_t> GetBounds(const KSPoint<int32_t>& mapPoint, GameAnimRefreshContext& context) = 0;
};
