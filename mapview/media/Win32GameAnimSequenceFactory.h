#pragma once

// Makes the battle effects' sequences from the explosion pictures under "Graphics/Expl/" beside the
// program. The program's one factory is made at start.

#include "mapview/media/GameAnimSequenceFactory.h"

class Win32GameAnimSequenceFactory : public GameAnimSequenceFactory {
public:
    // A kind or variant outside the table gives the small explosion's large pictures.
    GameAnimSequence* CreateExplosion(int kind, int variant) override;
};
