/*
 * Puts the skin's bitmaps and two cursors into the platform's resource table while the library
 * loads. The initialiser of g_registered calls RegisterResources, which builds each file path from
 * Folder and files each entry under Module.
 */
#include "wgui/WGLibrary.h"

#include "platform/window/ResourceTable.h"
#include "wgui/skin/WGSkin.h"

#include <dlfcn.h>

namespace {

void RegisterResources() {
    const HINSTANCE module = WGLibrary::Module();
    const std::filesystem::path skin = WGLibrary::Folder() / WGSkin::kFolder;
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    for (const WGSkinPicture& picture : WGSkin::kBitmaps)
        table.AddBitmap(module, static_cast<int>(picture.id), (skin / WGSkin::FileName(picture.id)).string());
    table.AddCursor(module, static_cast<int>(WGSkin::kArrowCursor),
                    platform::ImageResource{(skin / WGSkin::FileName(WGSkin::kArrowCursor)).string(),
                                            WGSkin::kArrowHotspot});
    table.AddCursor(module, static_cast<int>(WGSkin::kHandCursor),
                    platform::ImageResource{(skin / WGSkin::FileName(WGSkin::kHandCursor)).string(),
                                            WGSkin::kHandHotspot});
}

// Runs with the library's static initialisation, before any code of the program.
const bool g_registered = (RegisterResources(), true);

} // namespace

HINSTANCE WGLibrary::Module() {
    return platform::LibraryModule("wgui");
}

std::filesystem::path WGLibrary::Folder() {
    Dl_info info{};
    // Asks the loader which file contains this very function, which gives the library's path
    // rather than the program's. That path may be relative, hence absolute; if the lookup fails,
    // the current folder stands in.
    if (!dladdr(reinterpret_cast<void*>(&WGLibrary::Folder), &info) || !info.dli_fname)
        return std::filesystem::current_path();
    return std::filesystem::absolute(info.dli_fname).parent_path();
}
