#pragma once

// A label in a font and text colour of its own.

#include "wgui/controls/WGStaticTextControl.h"

class CFont;

class WGCustomStaticTextControl : public WGStaticTextControl {
public:
    // The font is not owned; null keeps the device context's.
    WGCustomStaticTextControl(CFont* font, COLORREF colour);

    void Draw(CDC* dc) override;
    COLORREF GetTextColor() override { return m_colour; }
    CFont* GetFont() const { return m_font; }

private:
    CFont* m_font;
    COLORREF m_colour;
};
