#pragma once

// The sheet's shared drawing context, held for the life of the object: pieces of the sheet drawn by
// their rectangle at a destination point.

#include "platform/base/CRect.h"

class CDC;
class GameIcons;
class MaskedImage;
class MaskedImageDC;

class GameIconsDC {
public:
    explicit GameIconsDC(GameIcons& icons);
    virtual ~GameIconsDC();
    GameIconsDC(const GameIconsDC&) = delete;
    GameIconsDC& operator=(const GameIconsDC&) = delete;

    void DrawOpaque(const CRect& source, CDC* destination, int x, int y);
    void DrawTransparent(const CRect& source, CDC* destination, int x, int y);
    void SetDestinationColours(CDC* destination, COLORREF text, COLORREF background);
    // The mask in the destination's text colour (the piece's pixels) and background colour (the rest).
    void DrawMask(const CRect& source, CDC* destination, int x, int y);
    void PrepareDestination(CDC* destination);
    void AndMask(const CRect& source, CDC* destination, int x, int y);
    void PaintMask(const CRect& source, CDC* destination, int x, int y);

private:
    GameIcons& m_icons;
    MaskedImage& m_image;
    MaskedImageDC* m_dc;
};
