#pragma once

// Controls that stand in as the sender of a notification where there is no real control: they draw
// nothing and keep every other behaviour of the base. The library keeps one WGDummyCommandControl
// for as long as it is loaded; _GetWGControlWithID hands it out with the id a command carries. A
// window sends commands of real windows with a temporary WGCommandDummyControl.

#include "wgui/controls/WGControl.h"

class WGUI_API WGDummyCommandControl : public WGControl {
public:
    void Draw(CDC* dc) override;
};

class WGUI_API WGCommandDummyControl : public WGControl {
public:
    void Draw(CDC* dc) override;
};

// The same object every time, its id set to the argument.
WGUI_API WGControl* _GetWGControlWithID(UINT id);
