#pragma once

// The opening sequence shown once the main window is up: five pictures fade in and out on black
// along a fixed timeline of 21.5 seconds, centred in the window. A key or a click ends it early; at
// its end it closes itself and the game controller goes on to the start window.

#include "interface/frontend/FrontEndWindow.h"
#include "mapview/image/DIBSection.h"

#include <array>

class IntroWindow : public FrontEndWindow {
public:
    static constexpr int kFrameWidth = 640;
    static constexpr int kFrameHeight = 480;
    static constexpr DWORD kEndTime = 21500;

    // The pictures A to E of the timeline, by index 0 to 4.
    enum Picture { kPictureA, kPictureB, kPictureC, kPictureD, kPictureE };
    // One picture drawn into a frame at a brightness (256 full); added pictures add to what is there.
    struct Layer {
        int picture = kPictureA;
        int brightness = 256;
        bool add = false;
    };
    // At most two pictures make a frame; count 0 is black.
    struct Frame {
        std::array<Layer, 2> layers{};
        int count = 0;
    };

    // The bitmap resources of the five pictures.
    static void RegisterResources();
    // The pictures of the frame t milliseconds after the start.
    static Frame FrameAt(DWORD elapsed);
    // Clears the 640 × 480 frame buffer and composes the frame of that time into it.
    static void ComposeFrame(DIB& frame, DWORD elapsed);

    // A visible child filling the parent, with the focus; false when the window cannot be made.
    bool Create(CWnd* parent);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;

private:
    DIBSection m_frameBuffer;
    DWORD m_startTime = 0;
    bool m_started = false;
};

// Loads the intro's pictures once, while the "Loading" message shows; the first paint does it too
// when they are not loaded yet.
void PreloadIntroPictures();
