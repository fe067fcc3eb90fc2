#include "interface/sidebar/SideBarPictures.h"

#include "interface/sidebar/SideBarArtFiles.h"
#include "mapview/image/AlphaBitmap.h"
#include "persistence/KepTrace.h"
#include "wgui/image/BetterBitmap.h"
#include "wgui/image/MaskedImage.h"

#include <string>

namespace {

bool TraceIfMissing(bool loaded, const char* file) {
    if (!loaded)
        KepTrace("Side bar: cannot load picture %s\n", file);
    return loaded;
}

} // namespace

namespace SideBarPictures {

std::unique_ptr<MaskedImage> LoadMasked(const char* file, COLORREF transparent) {
    auto image = std::make_unique<MaskedImage>(file, transparent);
    TraceIfMissing(image->IsLoaded(), file);
    return image;
}

bool LoadPlain(BetterBitmap& bitmap, const char* file) {
    return TraceIfMissing(bitmap.LoadFromFile(file), file);
}

bool LoadAlpha(AlphaBitmap& picture, const char* file) {
    return TraceIfMissing(picture.LoadFromFiles(file, SideBarArtFiles::AlphaFile(file).c_str()), file);
}

} // namespace SideBarPictures
