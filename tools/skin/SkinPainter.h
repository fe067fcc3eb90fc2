#pragma once

// Draws the pictures of WGUI's skin: olive and khaki metal with bevels and a fine grain, so that the
// library's fixed colours (cream text on dark panels, dark frames) read well on it. The grain comes
// from a generator with a fixed seed, so every build draws the same pixels.

#include "tools/skin/SkinCanvas.h"

#include "platform/window/UserTypes.h"

#include <random>

class SkinPainter {
public:
    SkinPainter();

    // A skin bitmap of the library by its resource id, at the size the skin table gives it.
    SkinCanvas Bitmap(UINT id, int width, int height);
    // The 32 × 32 cursors, RGB(255, 0, 255) transparent.
    SkinCanvas ArrowCursor();
    SkinCanvas HandCursor();
    // Track, notch mark, thumb and disabled thumb side by side on white, which is transparent.
    SkinCanvas Slider();

private:
    SkinCanvas Background(int width, int height);
    SkinCanvas FramePiece(UINT id, int width, int height);
    SkinCanvas CaptionStrip(int width, int height);
    SkinCanvas ScrollThumb(int width, int height);
    SkinCanvas ScrollTrack(int width, int height);
    SkinCanvas ButtonFace(int width, int height, bool pressed);
    SkinCanvas PercentageBar(int colour, int width, int height);
    SkinCanvas ScrollArrow(bool up);
    SkinCanvas Tab(int width, int height, bool selected);
    SkinCanvas GroupFrame(int width, int height);
    SkinCanvas Panel(int width, int height);
    SkinCanvas CheckBox(UINT id);

    std::mt19937 m_random;
};
