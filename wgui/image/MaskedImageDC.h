#pragma once

// A memory device context for drawing a MaskedImage with its transparent colour left out. Each user
// makes its own for the time it draws.

#include "platform/framework/CDC.h"

class MaskedImage;

class MaskedImageDC : public CDC {
public:
    explicit MaskedImageDC(MaskedImage* image);
    // Puts back the bitmap and colours the context started with, then deletes it.
    ~MaskedImageDC() override;

    // Copies the source rectangle of the image to (x, y) of the destination; pixels of the
    // transparent colour leave the destination as it was.
    void DrawTransparent(int left, int top, int right, int bottom, CDC* destination, int x, int y);

private:
    MaskedImage* m_image;
    HGDIOBJ m_startBitmap = nullptr;
    COLORREF m_startTextColor = 0;
    COLORREF m_startBkColor = 0;
};
