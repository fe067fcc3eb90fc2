#pragma once

#include "platform/framework/CComboBox.h"
#include "platform/framework/CFont.h"

#include <cstdint>

// The drop-down list of map scales under a map view frame: item i is zoom shift i + 1, named by the
// metres one pixel covers.
class MapScaleComboBox : public CComboBox {
public:
    static constexpr int16_t kItemCount = 6;

    using CComboBox::Create;
    // A visible drop-down list of the six scales, its list dropHeight below it, in "Small Fonts" at
    // 7 points, with the stored shift selected.
    bool Create(const RECT& rect, int dropHeight, CWnd* parent, UINT id);

    void SetShift(int16_t shift);
    // The selected item's shift once the list exists, the stored one before.
    int16_t GetShift() const;

    // "2 Metres Per Pixel" for shift 1, up to "64 Metres Per Pixel" for 6.
    static const char* ItemText(int16_t shift);

private:
    CFont m_font;
    int16_t m_shift = 4;
};
