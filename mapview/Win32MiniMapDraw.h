#pragma once

#include "mapview/Win32MapDraw.h"

// The map drawing of the mini map: terrain only, without the group layers, the lines too thin to
// show at its scale and the texts.
class Win32MiniMapDraw : public Win32LayeredMapDraw {
public:
    bool IsLayerShown(int32_t kind) const override;
};
