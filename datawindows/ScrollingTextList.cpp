/*
 * Builds a column of text and picture items and scrolls it through a clipped rectangle. Build or
 * AddLine fills the list, then Layout has to run with a device context to set the rectangle, the
 * width and the scroll limit; lines added later need a new Layout. After that each Tick moves the
 * position and Draw paints whatever lies in the window at that position. The items only point to
 * the fonts and pictures, which this object owns and keeps at fixed addresses.
 */
#include "datawindows/ScrollingTextList.h"

#include "mapview/icons/AboutBoxVersionPaint.h"
#include "platform/framework/AfxResources.h"
#include "platform/framework/CDC.h"
#include "platform/window/User.h"

namespace {

constexpr COLORREF kHeadingColour = RGB(255, 255, 255);
constexpr COLORREF kRedHeadingColour = RGB(255, 128, 128);
constexpr int kBlankLinesBefore = 10;
constexpr int kBlankLinesAfter = 11;

void CreateCreditsFont(CFont& font, int height) {
    // A second Build keeps the existing font, to which earlier items still point.
    if (font.GetSafeHandle())
        return;
    // A negative height asks for the character height without internal leading.
    font.CreateFont(-height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

} // namespace

ScrollingTextList::ScrollingTextList() = default;

ScrollingTextList::~ScrollingTextList() = default;

std::string ScrollingTextList::VersionLine() {
    return "Version " + ProgramVersionText();
}

void ScrollingTextList::Build(const std::string& title, const std::string& subtitle,
                              const char* const* lines) {
    CreateCreditsFont(m_smallHeading, 14);
    CreateCreditsFont(m_largeHeading, 16);
    for (int line = 0; line < kBlankLinesBefore; ++line)
        AddLine(' ', "");
    AddLine('H', title);
    AddLine('R', subtitle);
    AddLine(' ', VersionLine());
    for (int line = 0; line < kBlankLinesAfter; ++line)
        AddLine(' ', "");
    // The first character is the kind and the rest the text: "HCredits" adds the heading
    // "Credits". An empty string is skipped and does not end the list; only the null entry does.
    for (; lines != nullptr && *lines != nullptr; ++lines)
        if (**lines != '\0')
            AddLine(**lines, *lines + 1);
}

void ScrollingTextList::AddLine(char kind, const std::string& text) {
    if (kind == 'b' || kind == 'r') {
        if (BetterBitmap* picture = LoadPicture(kind, text))
            Add(true, std::make_unique<SimpleText_TextItem>(nullptr, SimpleText_TextItem::kCurrentColour, "",
                                                            SimpleText_TextItem::kCentred, picture));
        return;
    }
    AddText(kind, text);
}

void ScrollingTextList::AddText(char kind, const std::string& text) {
    CFont* font = nullptr;
    COLORREF colour = kPlainColour;
    switch (kind) {
    case ' ':
    case '-':
        break;
    case 'H':
        font = &m_largeHeading;
        colour = kHeadingColour;
        break;
    case 'h':
        font = &m_smallHeading;
        colour = kHeadingColour;
        break;
    case 'R':
        font = &m_smallHeading;
        colour = kRedHeadingColour;
        break;
    default:
        return;
    }
    Add(kind != '-',
        std::make_unique<SimpleText_TextItem>(font, colour, text, SimpleText_TextItem::kCentred, nullptr));
}

BetterBitmap* ScrollingTextList::LoadPicture(char kind, const std::string& name) {
    if (m_pictureCount >= kMaxPictures)
        return nullptr;
    // The slot is counted only after a successful load, so a failed picture leaves it free for the
    // next.
    BetterBitmap& slot = m_pictures[std::size_t(m_pictureCount)];
    if (kind == 'b') {
        if (!slot.LoadFromFile(name.c_str()))
            return nullptr;
    } else if (const HINSTANCE module = AfxFindResourceHandle(name.c_str(), RT_BITMAP)) {
        if (!slot.Attach(::LoadBitmap(module, name.c_str())))
            return nullptr;
    } else {
        return nullptr;
    }
    ++m_pictureCount;
    return &slot;
}

void ScrollingTextList::Add(bool gapBefore, std::unique_ptr<SimpleText_Item> item) {
    if (gapBefore)
        m_items.push_back(std::make_unique<SimpleText_Separator>(kLineGap));
    m_items.push_back(std::move(item));
}

void ScrollingTextList::Layout(CDC* dc, const CRect& rect) {
    m_output = rect;
    m_width = rect.Width();
    int total = 0;
    for (const std::unique_ptr<SimpleText_Item>& item : m_items) {
        int height = 0;
        item->Measure(dc, m_width, height);
        total += height;
    }
    m_position = -kHoldTicks;
    // The limit includes the window's height, so the column scrolls out and an empty window
    // follows. With items 600 high in a window of 200, the position runs from -50 to 800 and the
    // last item is gone at 600.
    m_limit = total + rect.Height();
}

void ScrollingTextList::Tick() {
    if (++m_position > m_limit)
        m_position = -kHoldTicks;
}

void ScrollingTextList::Draw(CDC* dc) {
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&m_output);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kPlainColour);
    CRect clip;
    dc->GetClipBox(&clip);
    // Negative positions all draw as 0, which is what holds the top still at the start of a pass.
    const int windowTop = m_position > 0 ? m_position : 0;
    int y = m_output.top - windowTop;
    for (const std::unique_ptr<SimpleText_Item>& item : m_items) {
        // Items are stacked downwards, so once one starts below the clip box no later one can
        // show.
        if (y >= clip.bottom)
            break;
        int height = 0;
        // Items above the window are measured too, since their heights place those that follow.
        item->Measure(dc, m_width, height);
        const CRect area(m_output.left, y, m_output.left + m_width, y + height);
        if (dc->RectVisible(&area))
            item->Draw(dc, m_width, m_output.left, y);
        y += height;
    }
    dc->RestoreDC(saved);
}
