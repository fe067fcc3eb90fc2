#pragma once

// One saved window layout: the window's size (frame included), its font and the rectangle of each
// of its Win32 children in child order. Applying it re-fonts the window and its children, sizes and
// centres the window over its owner (or the screen) and moves the children to their rectangles.
//
// In the layout file a record is the width and height, the 60-byte font description and the child
// rectangles, ended by kEndOfChildRects; every integer is 32 bits, little-endian.

#include "platform/base/CRect.h"
#include "platform/graphics/Gdi.h"
#include "wgui/WGUIExport.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class CWnd;

class WGUI_API WGSavedWindowParams {
public:
    // Ends the child rectangles of a record in the file; never stored.
    static const CRect kEndOfChildRects;
    // A record in a file with more child rectangles than this is refused.
    static constexpr std::size_t kMaxChildRects = 1024;

    WGSavedWindowParams();
    WGSavedWindowParams(const WGSavedWindowParams& other);
    WGSavedWindowParams& operator=(const WGSavedWindowParams& other);
    ~WGSavedWindowParams();

    // The window rectangle's size, the font the window answers to WM_GETFONT (the system font's
    // description when it answers none) and each child's normal-position rectangle.
    void GetParamsFromWindow(CWnd* window);
    void SetParamsToWindow(CWnd* window) const;

    bool LoadParams(FILE* file);
    // False when the file cannot be opened.
    bool LoadParams(const char* path);
    // True when the stream shows no error afterwards.
    bool SaveParams(FILE* file) const;
    bool SaveParams(const char* path) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const LOGFONTA& GetFont() const { return m_font; }
    const std::vector<CRect>& GetChildRects() const { return m_childRects; }
    void SetSize(int width, int height);
    void SetFont(const LOGFONTA& font) { m_font = font; }
    void SetChildRects(std::vector<CRect> rects) { m_childRects = std::move(rects); }

private:
    // Where the window goes: centred over its owner, or over the screen while the owner is minimised
    // or there is none.
    CPoint CentredPosition(CWnd* window) const;

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    LOGFONTA m_font{};
    std::vector<CRect> m_childRects;
};
