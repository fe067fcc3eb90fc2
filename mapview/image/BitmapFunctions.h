#pragma once

// Small drawing helpers of the interface's pictures.

#include "platform/base/WinTypes.h"

#include <string>

class CBitmap;
class CDC;

// The whole bitmap at (x, y) with SRCCOPY; false when it has no size or cannot be selected.
bool BlitBitmap(HDC dc, HBITMAP bitmap, int x, int y);
bool BlitBitmap(CDC* dc, CBitmap* bitmap, int x, int y);

// The bitmap resource as a bitmap at the screen's depth, its colour table applied; false, the bitmap
// left without a handle, when the resource is missing or damaged.
bool LoadResourceBitmapWithPalette(UINT id, CBitmap& bitmap);

// n in decimal.
std::string IntToText(int n);
