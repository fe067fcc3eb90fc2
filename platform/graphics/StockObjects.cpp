/*
 * Builds the fixed set of brushes, pens and fonts once, together with the default bitmap, and
 * looks them up by index. The first call to Instance runs the constructor, which enters each
 * object in the HandleTable and keeps a shared reference to it, so the objects last as long as the
 * process-wide instance does.
 */
#include "platform/graphics/StockObjects.h"

#include "platform/graphics/HandleTable.h"

#include <cstring>

namespace gdi {

namespace {

std::shared_ptr<GdiObject> Brush(UINT style, COLORREF colour) {
    return std::make_shared<BrushObject>(LOGBRUSH{style, colour, 0});
}

std::shared_ptr<GdiObject> Pen(UINT style, COLORREF colour) {
    return std::make_shared<PenObject>(LOGPEN{style, POINT{0, 0}, colour});
}

std::shared_ptr<GdiObject> Font(LONG height, LONG weight, BYTE charSet, BYTE pitchAndFamily,
                                const char* face) {
    LOGFONT description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfCharSet = charSet;
    description.lfPitchAndFamily = pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed description supplies the terminator
    // even for a name that fills the field.
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return std::make_shared<FontObject>(description);
}

} // namespace

const StockObjects& StockObjects::Instance() {
    static const StockObjects objects;
    return objects;
}

StockObjects::StockObjects() {
    Add(WHITE_BRUSH, Brush(BS_SOLID, RGB(255, 255, 255)));
    Add(LTGRAY_BRUSH, Brush(BS_SOLID, RGB(192, 192, 192)));
    Add(GRAY_BRUSH, Brush(BS_SOLID, RGB(128, 128, 128)));
    Add(DKGRAY_BRUSH, Brush(BS_SOLID, RGB(64, 64, 64)));
    Add(BLACK_BRUSH, Brush(BS_SOLID, RGB(0, 0, 0)));
    Add(NULL_BRUSH, Brush(BS_NULL, 0));
    Add(WHITE_PEN, Pen(PS_SOLID, RGB(255, 255, 255)));
    Add(BLACK_PEN, Pen(PS_SOLID, RGB(0, 0, 0)));
    Add(NULL_PEN, Pen(PS_NULL, 0));
    Add(OEM_FIXED_FONT, Font(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"));
    Add(ANSI_FIXED_FONT, Font(12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"));
    Add(ANSI_VAR_FONT, Font(12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    Add(SYSTEM_FONT, Font(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    Add(DEVICE_DEFAULT_FONT, Font(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    Add(SYSTEM_FIXED_FONT, Font(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"));
    // A negative height asks for a character height, while the positive ones above are cell
    // heights, which include internal leading.
    Add(DEFAULT_GUI_FONT, Font(-11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"));
    // This bitmap has no stock index, so it is kept outside m_objects and reached through
    // DefaultBitmap, not Get.
    m_defaultBitmap = BitmapObject::Create(*SurfaceLayout::Make(1, 1, 1, kDeviceRowAlignment, true), false);
    HandleTable::Instance().AddStock(m_defaultBitmap);
}

void StockObjects::Add(int index, std::shared_ptr<GdiObject> object) {
    // The table takes its reference first, because object is empty after the move.
    HandleTable::Instance().AddStock(object);
    m_objects[index] = std::move(object);
}

// Indexes within the range that the constructor left unfilled give null too, like those outside
// it.
HGDIOBJ StockObjects::Get(int index) const {
    return index >= 0 && index < kCount && m_objects[index] ? m_objects[index]->Handle() : nullptr;
}

} // namespace gdi
