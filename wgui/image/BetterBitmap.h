#pragma once

// A bitmap that makes itself at the colour depth of a device context's device, or loads itself from
// a .bmp file. Without a handle after construction; destruction deletes the bitmap. The map display
// builds its fuller image classes on this same source.

#include "platform/framework/CBitmap.h"
#include "wgui/WGUIExport.h"

class CDC;

class WGUI_API BetterBitmap : public CBitmap {
public:
    // A width × height bitmap at the device's depth (GetDeviceCaps BITSPIXEL), attached to this
    // object. On a memory DC made for no device this is the screen's depth, not the monochrome depth
    // a plain CreateCompatibleBitmap would give. True when a bitmap was made.
    bool CreateCompatible(CDC* dc, int width, int height);
    // The file's picture at its own size, attached to this object; false, without a handle, when the
    // file is missing or damaged.
    bool LoadFromFile(const char* path);
};
