#pragma once

#include "wgui/controls/WGContainerControl.h"

#include <cstdint>

class ScenSide;

// The details of "Destroy the Enemy": the points the side has won and may win by the enemy's losses
// of men, vehicles and guns, as shares of its victory points.
class KVEnemyKillsDataPane : public WGContainerControl {
public:
    // Hidden, with its top-left corner at the point of the parent.
    void Create(WGContainerControl* parent, CPoint corner);
    void Fill(const ScenSide& side, int32_t total);
};
