/*
 * Draws the label with its own font selected, then puts the previous font back so that later
 * drawing is unaffected.
 */
#include "datawindows/WGCustomStaticTextControl.h"

#include "platform/framework/CDC.h"

WGCustomStaticTextControl::WGCustomStaticTextControl(CFont* font, COLORREF colour)
    : m_font(font), m_colour(colour) {}

void WGCustomStaticTextControl::Draw(CDC* dc) {
    CFont* previous = m_font ? dc->SelectObject(m_font) : nullptr;
    WGStaticTextControl::Draw(dc);
    if (m_font)
        dc->SelectObject(previous);
}
