#pragma once

// A memory device context for drawing a MaskedImage: the image, its mask, or both with the image's
// transparent colour left out. The users of one image share one (MaskedImage::GetDC), and it keeps
// whichever of the two bitmaps it last drew from selected, since symbols and controls draw many
// pieces of one sheet in a row. Every operation takes a source rectangle of the image and draws it at
// (x, y) of the destination at the rectangle's size; an image that could not be loaded draws nothing.

#include "platform/framework/CDC.h"
#include "wgui/WGUIExport.h"

class CBitmap;
class MaskedImage;

class WGUI_API MaskedImageDC : public CDC {
public:
    explicit MaskedImageDC(MaskedImage* image);
    // Puts back the bitmap and colours the context started with, then deletes it.
    ~MaskedImageDC() override;

    // The image as it is (its transparent pixels black).
    void DrawOpaque(int left, int top, int right, int bottom, CDC* destination, int x, int y);
    // The image's pixels; those of the transparent colour leave the destination as it was.
    void DrawTransparent(int left, int top, int right, int bottom, CDC* destination, int x, int y);
    // The mask in the destination's text colour (opaque pixels) and background colour (transparent
    // ones), as a colour destination turns a monochrome source.
    void DrawMask(int left, int top, int right, int bottom, CDC* destination, int x, int y);
    void AndMask(int left, int top, int right, int bottom, CDC* destination, int x, int y);
    void PaintMask(int left, int top, int right, int bottom, CDC* destination, int x, int y);
    // Black text and white background, so that the mask blits as itself.
    static void PrepareDestination(CDC* destination);
    static void SetDestinationColours(CDC* destination, COLORREF text, COLORREF background);

private:
    void Blit(CBitmap& source, DWORD rasterOperation, int left, int top, int right, int bottom,
              CDC* destination, int x, int y);

    MaskedImage* m_image;
    HGDIOBJ m_selected = nullptr;
    HGDIOBJ m_startBitmap = nullptr;
    COLORREF m_startTextColor = 0;
    COLORREF m_startBkColor = 0;
};
