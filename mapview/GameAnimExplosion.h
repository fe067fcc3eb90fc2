#pragma once

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimObject.h"

#include <cstdint>

// One explosion on the map: plays its picture sequence once, a frame per sub-step, with its sound
// at the start.
class GameAnimExplosion : public GameAnimObject {
public:
    // Kind: the weapon or event kind 0 to 11; size 0 to 2.
    GameAnimExplosion(int32_t kind, int32_t size, const KSPoint<int32_t>& position);

    // The picture sequence kind of the repository for an effect kind and size; the small explosion
    // for anything outside the table.
    static int32_t SequenceKindOf(int32_t kind, int32_t size);
    // The frames of the sequence of an effect kind and size in the large pictures; 0 without one.
    static int32_t FrameCountOf(int32_t kind, int32_t size);

    // -1 before the first step, then the frame shown.
    int32_t GetFrame() const { return m_frame; }
    const KSPoint<int32_t>& GetPosition() const { return m_position; }
    int32_t GetSequenceKind() const { return m_sequenceKind; }

    // Nothing before the first step; the near zooms draw the large pictures, 5 and 6 the small.
    void Refresh(GameAnimRefreshContext& context) override;
    // The first step plays the sound; each shows the next frame, and the one after the last ends it.
    void Step() override;
    void MinuteDone() override {}

private:
    int32_t m_frame = -1;
    KSPoint<int32_t> m_position;
    int32_t m_sequenceKind;
    int32_t m_kind;
    int32_t m_size;
};
