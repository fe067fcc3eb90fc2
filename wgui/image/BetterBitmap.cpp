/*
 * Borrows a one-pixel bitmap to fix the colour depth of a new one, or loads the picture from a
 * file.
 */
#include "wgui/image/BetterBitmap.h"

#include "platform/framework/CDC.h"

bool BetterBitmap::CreateCompatible(CDC* dc, int width, int height) {
    CBitmap sample;
    if (!sample.CreateBitmap(1, 1, 1, static_cast<UINT>(dc->GetDeviceCaps(BITSPIXEL)), nullptr))
        return false;
    CBitmap* previous = dc->SelectObject(&sample);
    const bool made = CreateCompatibleBitmap(dc, width, height) != FALSE;
    // A DC that takes no bitmap, such as a window's, answers null.
    if (previous)
        dc->SelectObject(previous);
    return made;
}

bool BetterBitmap::LoadFromFile(const char* path) {
    return Attach(::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE)) != FALSE;
}
