#pragma once

// .png files of bitmaps, for a person to look at: screenshots, pictures that tools draw.

#include "platform/base/WinTypes.h"

// Our own, beside SaveBitmapFile: writes the bitmap as an 8-bit RGB .png file, top row first, whatever
// its depth (a monochrome bitmap in its two palette colours). FALSE for a handle that is no bitmap
// (ERROR_INVALID_HANDLE), a null path (ERROR_INVALID_PARAMETER), no memory for the image
// (ERROR_NOT_ENOUGH_MEMORY) or a file that cannot be written.
BOOL SavePngFile(HBITMAP bitmap, LPCTSTR path);
