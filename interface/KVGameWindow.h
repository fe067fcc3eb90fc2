#pragma once

// The in-game window: the running game's child of the game controller, filling it. It tells the
// controller what to do through notification codes on its own subject; so far it only shows and
// tells of its end (13002).

#include "interface/frontend/FrontEndWindow.h"

class KVGameWindow : public FrontEndWindow {
public:
    // A visible child filling the parent; false when the window cannot be made.
    bool Create(CWnd* parent);
    // The application lost the focus: a map tool held only while a key is down is let go.
    void DropTemporaryTool() {}
};
