/*
 * Answers the system's sizes, colours and colour brushes from constant tables, apart from the
 * screen sizes, which come from the current screen format. Colour and Brush share one index check,
 * and ClassBrush resolves a class background through Brush. The brushes are made together from the
 * colour table on the first valid request and then kept in a static array.
 */
#include "platform/window/SystemMetrics.h"

#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/ScreenFormat.h"

#include <array>
#include <mutex>

namespace user {

namespace {

struct MetricValue {
    int index;
    int value;
};

// Every size that does not follow the screen.
constexpr MetricValue kFixedMetrics[] = {
    {SM_CXVSCROLL, 16},
    {SM_CYHSCROLL, 16},
    {SM_CYCAPTION, 19},
    {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},
    {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},
    {SM_CXICON, 32},
    {SM_CYICON, 32},
    {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},
    {SM_CYMENU, 19},
    {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},
    {SM_CXMIN, 112},
    {SM_CYMIN, 27},
    {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},
    {SM_CYFRAME, 4},
    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},
    {SM_CMOUSEBUTTONS, 3},
    {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},
    {SM_CXSMICON, 16},
    {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 15},
    {SM_CXMINIMIZED, 160},
    {SM_CYMINIMIZED, 24},
    {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},
    {SM_MOUSEWHEELPRESENT, 1},
};

// The highest colour index, 28, plus 1 gives 29 entries.
constexpr int kColourCount = COLOR_GRADIENTINACTIVECAPTION + 1;

// The position in the table is the colour index, so the order must stay as it is. std::array fills
// missing entries at the end with 0, which is black, so a dropped line still compiles but shifts
// the colours after it.
constexpr std::array<COLORREF, kColourCount> kColours = {
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(0, 0, 0),       // 25 is no colour index
    RGB(0, 0, 128),     // COLOR_HOTLIGHT
    RGB(166, 202, 240), // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192), // COLOR_GRADIENTINACTIVECAPTION
};

// Index 25 lies inside the range but holds a mere placeholder, so it is refused like an index
// outside the table.
bool IsColourIndex(int index) {
    return index >= 0 && index < kColourCount && index != 25;
}

} // namespace

int SystemMetrics::Get(int index) {
    const gdi::ScreenFormat screen = gdi::GetScreenFormat();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return screen.width;
    case SM_CYSCREEN:
        return screen.height;
    case SM_CYFULLSCREEN:
        // The caption height comes from the fixed table: a screen 600 high leaves 600 - 19 = 581.
        return screen.height - Get(SM_CYCAPTION);
    default:
        for (const MetricValue& metric : kFixedMetrics)
            if (metric.index == index)
                return metric.value;
        return 0;
    }
}

COLORREF SystemMetrics::Colour(int index) {
    return IsColourIndex(index) ? kColours[static_cast<std::size_t>(index)] : CLR_INVALID;
}

HBRUSH SystemMetrics::Brush(int index) {
    if (!IsColourIndex(index))
        return nullptr;
    static std::array<HBRUSH, kColourCount> brushes{};
    static std::once_flag made;
    // Several threads may ask first at the same time: one fills the array and the others wait
    // until it is full.
    std::call_once(made, [] {
        for (int colour = 0; colour < kColourCount; ++colour) {
            const LOGBRUSH description{BS_SOLID, kColours[static_cast<std::size_t>(colour)], 0};
            brushes[static_cast<std::size_t>(colour)] = static_cast<HBRUSH>(
                gdi::HandleTable::Instance().AddStock(std::make_shared<gdi::BrushObject>(description)));
        }
    });
    return brushes[static_cast<std::size_t>(index)];
}

HBRUSH SystemMetrics::ClassBrush(HBRUSH background) {
    const auto value = reinterpret_cast<std::uintptr_t>(background);
    // Small values are a colour index plus 1, which keeps 0 free for no brush. COLOR_WINDOW + 1 is
    // 6 and gives Brush(5); 26 means index 25 and gives null. A value above 29 is taken for a real
    // handle and returned as it is.
    if (value > 0 && value <= static_cast<std::uintptr_t>(kColourCount))
        return Brush(static_cast<int>(value) - 1);
    return background;
}

} // namespace user
