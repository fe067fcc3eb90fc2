/*
 * Measures and draws the pieces of a text column. The caller asks Measure for an item's height at
 * the column width, draws it at a point, and moves down by that height. A text item changes the
 * device context's font and colour only for its own call, so the next item finds them as they
 * were.
 */
#include "datawindows/SimpleTextItems.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "wgui/skin/WGGraphics.h"

#include <algorithm>
#include <utility>

void SimpleText_Separator::Measure(CDC*, int, int& height) {
    height = m_height;
}

void SimpleText_Separator::Draw(CDC*, int, int, int) {}

SimpleText_TextItem::SimpleText_TextItem(CFont* font, COLORREF colour, std::string text, int alignment,
                                         CBitmap* picture)
    : m_font(font), m_colour(colour), m_text(std::move(text)), m_alignment(alignment), m_picture(picture) {}

UINT SimpleText_TextItem::AlignmentFormat() const {
    switch (m_alignment) {
    case kCentred:
        return DT_CENTER;
    case kRight:
        return DT_RIGHT;
    default:
        return DT_LEFT;
    }
}

CSize SimpleText_TextItem::PictureSize() const {
    BITMAP description{};
    // A missing or unloaded picture counts as 0 by 0, so the item can still be measured.
    if (m_picture == nullptr || !m_picture->GetSafeHandle() || !m_picture->GetBitmap(&description))
        return CSize(0, 0);
    return CSize(description.bmWidth, description.bmHeight);
}

void SimpleText_TextItem::Measure(CDC* dc, int width, int& height) {
    const CSize picture = PictureSize();
    CRect text(0, 0, width, 0);
    if (m_picture)
        text.left += picture.cx + 2;
    CFont* previous = m_font ? dc->SelectObject(m_font) : nullptr;
    // DT_CALCRECT draws nothing: it wraps the text to the width and extends the rectangle's bottom
    // to fit. DT_NOPREFIX keeps an ampersand as a plain character.
    dc->DrawText(m_text.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | AlignmentFormat());
    if (m_font)
        dc->SelectObject(previous);
    // The taller part decides: text 16 high with a picture of 40 gives 40.
    height = std::max(text.Height(), int(picture.cy));
}

void SimpleText_TextItem::Draw(CDC* dc, int width, int x, int y) {
    const CSize picture = PictureSize();
    CRect text(x, y, x + width, y + std::max(width, 1) * 4);
    if (m_picture) {
        if (m_alignment == kCentred) {
            // In a column 200 wide a picture 120 wide starts 40 pixels in.
            WGGraphics::WGDrawBitmap(dc, m_picture, CPoint(x + (width - picture.cx) / 2, y), picture);
        } else {
            WGGraphics::WGDrawBitmap(dc, m_picture, CPoint(x, y), picture);
            // Text beside the picture starts 2 pixels after it, so a picture 32 wide moves it by
            // 34.
            text.left += picture.cx + 2;
        }
    }
    CFont* previous = m_font ? dc->SelectObject(m_font) : nullptr;
    const COLORREF previousColour = m_colour != kCurrentColour ? dc->SetTextColor(m_colour) : 0;
    dc->DrawText(m_text.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP | AlignmentFormat());
    if (m_colour != kCurrentColour)
        dc->SetTextColor(previousColour);
    if (m_font)
        dc->SelectObject(previous);
}
