#pragma once

// A column of text lines and pictures that scrolls up through a window one pixel a tick and starts
// again from the top once its last line has gone: the credits of the about box. The list is built
// from coded lines, measured once for the window's width, and drawn clipped to it.

#include "datawindows/SimpleTextItems.h"
#include "platform/base/CRect.h"
#include "platform/framework/CFont.h"
#include "wgui/image/BetterBitmap.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ScrollingTextList {
public:
    static constexpr int kMaxPictures = 20;
    // Ticks the top holds still at the start of every pass.
    static constexpr int kHoldTicks = 50;
    static constexpr int kLineGap = 8;
    static constexpr COLORREF kPlainColour = RGB(255, 255, 224);

    ScrollingTextList();
    ~ScrollingTextList();
    ScrollingTextList(const ScrollingTextList&) = delete;
    ScrollingTextList& operator=(const ScrollingTextList&) = delete;

    // The title, subtitle and program version between blank lines, then the coded lines up to
    // their null entry (null: none).
    void Build(const std::string& title, const std::string& subtitle, const char* const* lines);
    // One coded line: its kind, then its text. " " plain, "-" plain without the gap before it, "H"
    // and "h" headings, "R" a red heading, "b" and "r" a picture from a .bmp file or a bitmap
    // resource named by the text; other kinds, pictures that do not load and pictures past the
    // 20th add nothing.
    void AddLine(char kind, const std::string& text);
    // Measures the items for the rectangle, the window the column is drawn through.
    void Layout(CDC* dc, const CRect& rect);
    void Tick();
    void Draw(CDC* dc);

    int GetPosition() const { return m_position; }
    int GetLimit() const { return m_limit; }
    std::size_t GetItemCount() const { return m_items.size(); }
    SimpleText_Item* GetItem(std::size_t index) const { return m_items[index].get(); }
    int GetPictureCount() const { return m_pictureCount; }

    // "Version a.b.d" of the program's file version a.b.c.d.
    static std::string VersionLine();

private:
    void AddText(char kind, const std::string& text);
    // The next free picture slot, loaded from the file or resource; null when none loads.
    BetterBitmap* LoadPicture(char kind, const std::string& name);
    void Add(bool gapBefore, std::unique_ptr<SimpleText_Item> item);

    std::vector<std::unique_ptr<SimpleText_Item>> m_items;
    int m_width = 0;
    CRect m_output;
    int m_position = -kHoldTicks;
    int m_limit = 0;
    CFont m_smallHeading;
    CFont m_largeHeading;
    std::array<BetterBitmap, kMaxPictures> m_pictures;
    int m_pictureCount = 0;
};
