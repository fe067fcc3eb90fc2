#pragma once

// Small drawing helpers of the interface's pictures.

#include "platform/base/WinTypes.h"
#include "platform/graphics/Gdi.h"

#include <string>

class CBitmap;
class CDC;

// The whole bitmap at (x, y) with SRCCOPY; false when it has no size or cannot be selected.
bool BlitBitmap(HDC dc, HBITMAP bitmap, int x, int y);
bool BlitBitmap(CDC* dc, CBitmap* bitmap, int x, int y);

// The bitmap resource as a bitmap at the screen's depth, its colour table applied; false, the bitmap
// left without a handle, when the resource is missing or damaged.
bool LoadResourceBitmapWithPalette(UINT id, CBitmap& bitmap);

// The format of 32-bit pixels 0x00RRGGBB, top row first, that GetDIBits and SetDIBits read and
// write a width x height bitmap in.
BITMAPINFO TopDownPixelFormat(int width, int height);

// n in decimal.
std::string IntToText(int n);
