/*
 * Turns an effect kind and size into a picture sequence and plays it once. Step owns the progress:
 * it starts the sound, moves the frame on and marks the object dead, while Refresh only draws the
 * frame that Step left. The sequence is looked up in the repository at each call rather than kept,
 * and each caller copes with getting none.
 */
#include "mapview/GameAnimExplosion.h"

#include "foundation/KSAnimation.h"
#include "foundation/KSMapViewOptions.h"
#include "mapview/GameAnimRefreshContext.h"
#include "mapview/media/GameAnimSequenceRepository.h"

#include <array>

namespace {
constexpr int32_t kExplosionKinds = 12;
constexpr int32_t kExplosionSizes = 3;
constexpr int32_t kSmallExplosionSequence = 2;
// From this zoom shift on the small pictures are drawn.
constexpr int16_t kSmallPicturesZoom = 5;

// Rows by effect kind, columns by size: 0 large, 1 medium, 2 small explosion, 3, 4 and 5 the
// bombardment patterns, 6 a bridge.
constexpr std::array<std::array<int32_t, kExplosionSizes>, kExplosionKinds> kExplosionSequences = {{
    {2, 2, 2}, // 0
    {2, 2, 2}, // 1
    {2, 2, 2}, // 2
    {2, 2, 2}, // 3
    {3, 4, 5}, // 4
    {2, 2, 2}, // 5
    {1, 1, 1}, // 6
    {0, 0, 0}, // 7
    {2, 2, 2}, // 8
    {2, 2, 2}, // 9
    {6, 6, 6}, // 10, a bridge blown up
    {0, 0, 0}, // 11, an air strike
}};

GameAnimSequence* ExplosionSequence(int32_t sequenceKind, int variant) {
    return GameAnimSequenceRepository::Instance().GetExplosion(sequenceKind, variant);
}
} // namespace

GameAnimExplosion::GameAnimExplosion(int32_t kind, int32_t size, const KSPoint<int32_t>& position)
    : m_position(position), m_sequenceKind(SequenceKindOf(kind, size)), m_kind(kind), m_size(size) {}

int32_t GameAnimExplosion::SequenceKindOf(int32_t kind, int32_t size) {
    if (kind < 0 || kind >= kExplosionKinds || size < 0 || size >= kExplosionSizes)
        return kSmallExplosionSequence;
    // Size matters only in the row of kind 4, where size 1 gives sequence 4.
    return kExplosionSequences[static_cast<size_t>(kind)][static_cast<size_t>(size)];
}

int32_t GameAnimExplosion::FrameCountOf(int32_t kind, int32_t size) {
    GameAnimSequence* sequence = ExplosionSequence(SequenceKindOf(kind, size), 0);
    return sequence ? sequence->GetFrameCount() : 0;
}

void GameAnimExplosion::Step() {
    if (m_frame == -1)
        KSAnimation::Instance().PlaySound(m_kind, m_size);
    GameAnimSequence* sequence = ExplosionSequence(m_sequenceKind, 0);
    const int32_t frames = sequence ? sequence->GetFrameCount() : 0;
    if (WaitsToBeSeen())
        return;
    // With 8 frames the steps show 0 to 7 and the next one ends it. Without a sequence the test
    // reads -1 >= -1, so the first step already does.
    if (m_frame >= frames - 1) {
        SetDead();
        return;
    }
    // Halfway, at frame 4 of 8, the explosion holds its frame until it has been seen; the steps in
    // between return early above.
    if (++m_frame == frames / 2)
        StopToBeSeen();
}

void GameAnimExplosion::Refresh(GameAnimRefreshContext& context) {
    if (m_frame == -1)
        return;
    const KSMapViewOptions* options = context.GetOptions();
    const int variant = options && options->GetZoomShift() >= kSmallPicturesZoom ? 1 : 0;
    if (GameAnimSequence* sequence = ExplosionSequence(m_sequenceKind, variant))
        sequence->Draw(m_frame, m_position, context);
}
