#pragma once

// The skin's pictures: the bitmap resources of the library with their ids and sizes, the two cursors
// and the slider image beside the program. The drawing rules rely on these sizes; the pixels are
// ours, drawn by the skin tool. The library registers the files under its own module when it loads;
// the tool writes them. Both read this one table.

#include "platform/window/UserTypes.h"

#include <string>

struct WGSkinPicture {
    UINT id;
    int width;
    int height;
};

class WGSkin {
public:
    static constexpr UINT kBackground = 1001;
    static constexpr UINT kFrameBottom = 1002;
    static constexpr UINT kFrameBottomLeft = 1003;
    static constexpr UINT kFrameBottomRight = 1004;
    static constexpr UINT kFrameLeft = 1005;
    static constexpr UINT kFrameRight = 1006;
    static constexpr UINT kFrameTop = 1007;
    static constexpr UINT kFrameTopLeft = 1008;
    static constexpr UINT kFrameTopRight = 1009;
    static constexpr UINT kCaptionStrip = 1010;
    static constexpr UINT kScrollThumb = 1011;
    static constexpr UINT kScrollTrack = 1013;
    static constexpr UINT kButtonFace = 1014;
    static constexpr UINT kButtonFacePressed = 1015;
    // The empty track, then the six fill colours.
    static constexpr UINT kPercentageBarEmpty = 1016;
    static constexpr int kPercentageBarColours = 6;
    static constexpr UINT kScrollDownArrow = 1024;
    static constexpr UINT kScrollUpArrow = 1026;
    static constexpr UINT kSelectedTab = 1027;
    static constexpr UINT kGroupFrame = 1028;
    static constexpr UINT kPanel = 1031;
    static constexpr UINT kCheckBoxDisabled = 1034;
    static constexpr UINT kCheckBoxUnchecked = 1035;
    static constexpr UINT kCheckBoxChecked = 1036;
    static constexpr UINT kCheckBoxPressed = 1037;
    static constexpr UINT kUnselectedTab = 1038;

    static constexpr WGSkinPicture kBitmaps[] = {
        {kBackground, 799, 460},
        {kFrameBottom, 702, 3},
        {kFrameBottomLeft, 3, 3},
        {kFrameBottomRight, 3, 3},
        {kFrameLeft, 3, 1024},
        {kFrameRight, 3, 1024},
        {kFrameTop, 702, 3},
        {kFrameTopLeft, 3, 3},
        {kFrameTopRight, 3, 3},
        {kCaptionStrip, 799, 26},
        {kScrollThumb, 10, 634},
        {kScrollTrack, 14, 510},
        {kButtonFace, 256, 81},
        {kButtonFacePressed, 256, 81},
        {1016, 150, 9},
        {1017, 150, 9},
        {1018, 150, 9},
        {1019, 150, 9},
        {1020, 150, 9},
        {1021, 150, 9},
        {1022, 150, 9},
        {kScrollDownArrow, 14, 14},
        {kScrollUpArrow, 14, 14},
        {kSelectedTab, 402, 18},
        {kGroupFrame, 420, 321},
        {kPanel, 799, 599},
        {kCheckBoxDisabled, 8, 8},
        {kCheckBoxUnchecked, 8, 8},
        {kCheckBoxChecked, 8, 8},
        {kCheckBoxPressed, 8, 8},
        {kUnselectedTab, 402, 15},
    };

    // 32 × 32 cursors; in their pictures RGB(255, 0, 255) is transparent.
    static constexpr UINT kHandCursor = 1039;
    static constexpr UINT kArrowCursor = 1040;
    static constexpr int kCursorSize = 32;
    static constexpr POINT kHandHotspot{6, 1};
    static constexpr POINT kArrowHotspot{1, 1};

    // Beside the program, read from the current folder; white is transparent.
    static constexpr const char* kSliderFile = "Graphics/UI/Slider.bmp";
    static constexpr int kSliderWidth = 235;
    static constexpr int kSliderHeight = 11;

    // The folder beside the library that holds the resource pictures, and a picture's file name.
    static constexpr const char* kFolder = "WGUISkin";
    static std::string FileName(UINT id) { return std::to_string(id) + ".bmp"; }
};
