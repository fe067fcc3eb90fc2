/*
 * Turns each program-relative picture name into a path beside the program, hands it to the image
 * class, and traces a failure under the name the caller gave rather than the full path.
 */
#include "interface/sidebar/SideBarPictures.h"

#include "foundation/KSSystem.h"
#include "interface/sidebar/SideBarArtFiles.h"
#include "mapview/image/AlphaBitmap.h"
#include "persistence/KepTrace.h"
#include "wgui/image/BetterBitmap.h"
#include "wgui/image/MaskedImage.h"

#include <filesystem>
#include <string>

namespace {

// Beside the program, whatever the current folder.
std::string SideBarPicturePath(const std::string& file) {
    const std::filesystem::path folder = KSSystem::GetProgramFolder();
    // With no program folder known the name stays relative, so the current folder decides where it
    // is looked up.
    return folder.empty() ? file : (folder / file).string();
}

// Hands the load result through unchanged, so a loader can trace and return in one expression.
bool SideBarTraceIfMissing(bool loaded, const char* file) {
    if (!loaded)
        KepTrace("Side bar: cannot load picture %s\n", file);
    return loaded;
}

} // namespace

namespace SideBarPictures {

std::unique_ptr<MaskedImage> LoadMasked(const char* file, COLORREF transparent) {
    auto image = std::make_unique<MaskedImage>(SideBarPicturePath(file).c_str(), transparent);
    SideBarTraceIfMissing(image->IsLoaded(), file);
    return image;
}

bool LoadPlain(BetterBitmap& bitmap, const char* file) {
    return SideBarTraceIfMissing(bitmap.LoadFromFile(SideBarPicturePath(file).c_str()), file);
}

// The trace names the main picture even when its alpha picture is the one that failed.
bool LoadAlpha(AlphaBitmap& picture, const char* file) {
    return SideBarTraceIfMissing(
        picture.LoadFromFiles(SideBarPicturePath(file).c_str(),
                              SideBarPicturePath(SideBarArtFiles::AlphaFile(file)).c_str()),
        file);
}

} // namespace SideBarPictures
