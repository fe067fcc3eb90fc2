/*
 * A request picks a slot in a fixed table, and an empty slot is filled by the current factory.
 */
#include "mapview/media/GameAnimSequenceRepository.h"

#include "mapview/media/GameAnimSequenceFactory.h"

GameAnimSequence* GameAnimSequenceRepository::GetExplosion(int kind, int variant) {
    if (kind < 0 || kind >= kKinds || variant < 0 || variant >= kVariants) {
        kind = 2;
        variant = 0;
    }
    // Kind 6 with variant 1 gives 6 * 2 + 1 = 13, the last of the 14 slots.
    CPtr<GameAnimSequence>& slot = m_slots[std::size_t(kind * kVariants + variant)];
    // Without a factory the slot stays empty, so a later request tries again.
    if (!slot && GameAnimSequenceFactory::GetCurrent())
        slot = GameAnimSequenceFactory::GetCurrent()->CreateExplosion(kind, variant);
    return slot;
}

void GameAnimSequenceRepository::Clear() {
    for (CPtr<GameAnimSequence>& slot : m_slots)
        slot = nullptr;
}

GameAnimSequenceRepository& GameAnimSequenceRepository::Instance() {
    static GameAnimSequenceRepository repository;
    return repository;
}

void PreloadAnimSequences() {
    GameAnimSequenceRepository& repository = GameAnimSequenceRepository::Instance();
    for (int kind = 0; kind < GameAnimSequenceRepository::kKinds; ++kind)
        for (int variant = 0; variant < GameAnimSequenceRepository::kVariants; ++variant)
            repository.GetExplosion(kind, variant);
}
