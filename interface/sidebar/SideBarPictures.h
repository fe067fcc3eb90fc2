#pragma once

// Loading the side bar's pictures from the program's folder, whatever the current one. A picture that cannot
// be loaded draws nothing and leaves a trace line naming its file, for the developer.

#include "platform/base/WinTypes.h"

#include <memory>

class AlphaBitmap;
class BetterBitmap;
class MaskedImage;

namespace SideBarPictures {

// Never null; an image without a bitmap when the file cannot be loaded.
std::unique_ptr<MaskedImage> LoadMasked(const char* file, COLORREF transparent);
bool LoadPlain(BetterBitmap& bitmap, const char* file);
// The picture and its alpha picture ("A" before the extension).
bool LoadAlpha(AlphaBitmap& picture, const char* file);

} // namespace SideBarPictures
