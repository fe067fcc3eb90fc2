#pragma once

// The drawing operations of the skin that the controls call: frame and caption strip, backgrounds,
// button faces, percentage bars, check boxes, tabs, group frames, scroll bars and sliders, with the
// geometry they share with the controls' hit tests. No instances; the skin objects are made when the
// library loads and load their bitmaps on first use.
//
// Rectangles are in the caller's drawing coordinates. The window-aligned fills read the device
// context's viewport origin, which containers move to each child's top-left, so that textures line
// up with the window whatever control they fill.

#include "platform/base/CRect.h"
#include "wgui/WGUIExport.h"

class CBitmap;
class CDC;

// The state at the start of a thumb drag.
struct WGScrollBarDrag {
    int length = 0;
    int value = 0;
    int range = 0;
    int page = 0;
    int y = 0;
};

// Parts of a scroll bar under a point.
enum WGScrollBarPart {
    WGScrollBarNone = 0,
    WGScrollBarThumb = 1,
    WGScrollBarPageUp = 2,
    WGScrollBarPageDown = 3,
    WGScrollBarUpArrow = 4,
    WGScrollBarDownArrow = 5,
};

class WGGraphics {
public:
    WGGraphics() = delete;

    // The frame is this wide on every side, the caption strip this tall below it.
    static constexpr int kFrameWidth = 3;
    static constexpr int kCaptionHeight = 16;
    // Scroll bars are this wide, their arrows this tall.
    static constexpr int kScrollBarWidth = 14;

    // Copies the top-left size of the bitmap to the position.
    WGUI_API static void WGDrawBitmap(CDC* dc, CBitmap* bitmap, CPoint position, CSize size);
    // The plain skin bitmaps, once.
    static void LoadBitmaps();

    // Frame (flag 2) and caption strip (flag 1) of a container on its local rectangle.
    static void DrawNonClientArea(CDC* dc, CRect rect, int flags, const char* caption);
    static void AdjustClientRect(CRect* rect, int flags);
    // 0 outside the rectangle or in its client part, 2 on the frame band, 1 on the caption band.
    static int NonClientHitTest(CRect rect, int flags, CPoint point);
    static void DrawCaptionStrip(CDC* dc, CRect rect);
    static void TileBackground(CDC* dc, CRect rect);
    static void DrawPanelPatch(CDC* dc, CRect rect);
    static void DrawButtonFace(CDC* dc, CRect rect);
    static void DrawButtonFacePressed(CDC* dc, CRect rect);
    // Colour 0 is the empty track, 1 to 6 the fills; others are clamped.
    static void DrawPercentageBar(CDC* dc, CRect rect, int colour, int percent);
    // States 0 unchecked, 1 checked, 2 pressed, 3 disabled.
    static void DrawCheckBox(CDC* dc, CRect rect, const char* label, int state);
    static void DrawActiveTab(CDC* dc, CRect rect, const char* label);
    static void DrawInactiveTab(CDC* dc, CRect rect, const char* label);
    static int GetTabWidth(CDC* dc, const char* label);
    // A null or empty caption leaves the top edge closed.
    static void DrawGroupFrame(CDC* dc, CRect rect, const char* caption);
    static bool GroupFrameHitTest(CRect rect, int x, int y);

    static void ScrollBar_Draw(CDC* dc, CRect rect, int thumbPosition, int thumbSize);
    // A range below 1 counts as 1.
    static void ScrollBar_GetThumb(int length, int value, int range, int page, int* position, int* size);
    static WGScrollBarPart ScrollBar_HitTest(int length, int value, int range, int page, int y);
    static void ScrollBar_BeginDrag(int length, int value, int range, int page, int y, WGScrollBarDrag* drag);
    // The value, from 0 to range - page, for the thumb dragged to y.
    static void ScrollBar_DragValue(const WGScrollBarDrag& drag, int y, int* value);

    // With fewer than two notches every notch lies at 4 and the closest notch is 0; a width of 14 or
    // less counts as 15. A selected notch of -1 draws no thumb.
    WGUI_API static void Slider_Draw(CDC* dc, CPoint position, int width, int notchCount, int selectedNotch,
                                     bool enabled);
    WGUI_API static int Slider_GetNotchPosition(int width, int notchCount, int index);
    WGUI_API static int Slider_FindClosestNotch(int width, int notchCount, int x);
};
