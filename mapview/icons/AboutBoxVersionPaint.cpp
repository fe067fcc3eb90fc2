/*
 * Reads the program's file version and draws it as right-aligned text.
 */
#include "mapview/icons/AboutBoxVersionPaint.h"

#include "foundation/CModuleVersion.h"
#include "mapview/icons/Win32ForceIcons.h"

#include <cstdio>

std::string ProgramVersionText() {
    CModuleVersion version;
    if (!version.Read(nullptr))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%s%d.%d.%d", "", int(HIWORD(version.dwFileVersionMS)),
                  int(LOWORD(version.dwFileVersionMS)), int(LOWORD(version.dwFileVersionLS)));
    return text;
}

void AboutBoxVersionPaint(CDC* dc, int right, int bottom, COLORREF colour) {
    const std::string text = ProgramVersionText();
    // DrawText takes the left edge, so the width is measured first: right 400 and width 50 start
    // at 348.
    const int width = Win32ForceIcons::GetTextWidth(text);
    Win32ForceIcons::Instance().DrawText(dc, CPoint(right - width - 2, bottom - 10), text, colour);
}
