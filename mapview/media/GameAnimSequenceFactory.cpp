/*
 * Each factory makes itself current when constructed and, if still current, clears that on
 * destruction.
 */
#include "mapview/media/GameAnimSequenceFactory.h"

GameAnimSequenceFactory* GameAnimSequenceFactory::s_current = nullptr;

GameAnimSequenceFactory::GameAnimSequenceFactory() {
    s_current = this;
}

GameAnimSequenceFactory::~GameAnimSequenceFactory() {
    // An older factory leaves a newer one in place.
    if (s_current == this)
        s_current = nullptr;
}

GameAnimSequenceFactory* GameAnimSequenceFactory::GetCurrent() {
    return s_current;
}
