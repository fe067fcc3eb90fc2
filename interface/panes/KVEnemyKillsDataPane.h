#pragma once

#include "wgui/controls/WGContainerControl.h"

#include <cstdint>

class ScenSide;

// The details of "Destroy the Enemy": the points the side has won and may win by the enemy's losses
// of men, vehicles and guns, as shares of its victory points.
class KVEnemyKillsDataPane : public WGContainerControl {
public:
    // At the place holder of the parent.
    void Create(WGContainerControl* parent, UINT placeHolderId);
    void Fill(const ScenSide& side, int32_t total);

private:
    void SetText(UINT id, const char* text);
};
