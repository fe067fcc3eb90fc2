/*
 * Fills a fixed drop-down list with the six map scales and converts between list index and zoom
 * shift, which is always one higher. The shift is held in m_shift until the window exists; Create
 * then builds the list and selects it. From then on the list's own selection is what GetShift
 * reports.
 */
#include "mapview/MapScaleComboBox.h"

#include "platform/window/User.h"

namespace {

constexpr const char* kScaleItemTexts[MapScaleComboBox::kItemCount] = {
    "2 Metres Per Pixel",  "4 Metres Per Pixel",  "8 Metres Per Pixel",
    "16 Metres Per Pixel", "32 Metres Per Pixel", "64 Metres Per Pixel",
};
constexpr int kScaleFontPoints = 7;
constexpr int kScaleScreenDpi = 96;

} // namespace

const char* MapScaleComboBox::ItemText(int16_t shift) {
    return shift >= 1 && shift <= kItemCount ? kScaleItemTexts[shift - 1] : "";
}

bool MapScaleComboBox::Create(const RECT& rect, int dropHeight, CWnd* parent, UINT id) {
    CRect withList(rect);
    // A combo box counts its dropped list in the window height, so without this the list would
    // have no room to open.
    withList.bottom += dropHeight;
    if (!CComboBox::Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, withList,
                           parent, id))
        return false;
    // 7 * 96 / 72 gives 9 in whole numbers; the minus sign asks for character height rather than
    // cell height.
    m_font.CreateFont(-(kScaleFontPoints * kScaleScreenDpi / 72), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH, "Small Fonts");
    SetFont(static_cast<HFONT>(m_font.GetSafeHandle()));
    const int itemHeight = ::GetSystemMetrics(SM_CYHSCROLL) - 4;
    // Index -1 sets the closed selection field, index 0 the list's rows.
    SetItemHeight(-1, static_cast<UINT>(itemHeight));
    SetItemHeight(0, static_cast<UINT>(itemHeight));
    for (const char* text : kScaleItemTexts)
        AddString(text);
    // Has to follow the AddString loop, since an empty list has nothing to select.
    SetShift(m_shift);
    return true;
}

void MapScaleComboBox::SetShift(int16_t shift) {
    m_shift = shift;
    // Shift 4 selects item 3; shift 0 gives -1, which clears the selection.
    if (GetSafeHwnd() != nullptr)
        SetCurSel(shift - 1);
}

int16_t MapScaleComboBox::GetShift() const {
    if (GetSafeHwnd() == nullptr)
        return m_shift;
    return static_cast<int16_t>(GetCurSel() + 1);
}
