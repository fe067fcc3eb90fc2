#pragma once

// The opening sequence of pictures shown once the main window is up. Until the sequence is drawn the
// window closes as soon as it is made, so the game controller goes straight on to the start window.

#include "interface/frontend/FrontEndWindow.h"

class IntroWindow : public FrontEndWindow {
public:
    // A visible child filling the parent; false when the window cannot be made.
    bool Create(CWnd* parent);

protected:
    int OnCreate(LPCREATESTRUCT create) override;
};

// Loads the intro's pictures once, while the "Loading" message shows.
void PreloadIntroPictures();
