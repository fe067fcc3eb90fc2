#pragma once

// The column at the left of the in-game window that will hold the mini map, the game's clocks and
// meters, the tool palette and the data panes. So far it is the empty drawn panel the in-game window
// lays out and hands the mouse wheel to.

#include "wgui/window/WGChildWindow.h"

class KVSideBar : public WGChildWindow {
public:
    static constexpr int kWidth = 210;
};
