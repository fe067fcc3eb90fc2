#pragma once

// The items of a scrolling column of text: gaps, and lines of text with an optional picture. Each is
// measured for the column's width and drawn at a point of it.

#include "platform/base/CRect.h"

#include <string>

class CBitmap;
class CDC;
class CFont;

class SimpleText_Item {
public:
    virtual ~SimpleText_Item() = default;
    virtual void Measure(CDC* dc, int width, int& height) = 0;
    virtual void Draw(CDC* dc, int width, int x, int y) = 0;
};

// A vertical gap; it draws nothing.
class SimpleText_Separator : public SimpleText_Item {
public:
    explicit SimpleText_Separator(int height) : m_height(height) {}

    void Measure(CDC* dc, int width, int& height) override;
    void Draw(CDC* dc, int width, int x, int y) override;

private:
    int m_height;
};

// Word-wrapped text beside or, centred, above a picture.
class SimpleText_TextItem : public SimpleText_Item {
public:
    static constexpr COLORREF kCurrentColour = COLORREF(-1);
    enum Alignment { kLeft = 0, kCentred = 1, kRight = 2 };

    // Neither font nor picture is owned; a null font or kCurrentColour keeps the device context's.
    SimpleText_TextItem(CFont* font, COLORREF colour, std::string text, int alignment, CBitmap* picture);

    void Measure(CDC* dc, int width, int& height) override;
    void Draw(CDC* dc, int width, int x, int y) override;

    const std::string& GetText() const { return m_text; }
    CFont* GetFont() const { return m_font; }
    COLORREF GetColour() const { return m_colour; }
    CBitmap* GetPicture() const { return m_picture; }

private:
    UINT AlignmentFormat() const;
    CSize PictureSize() const;

    CFont* m_font;
    COLORREF m_colour;
    std::string m_text;
    int m_alignment;
    CBitmap* m_picture;
};
