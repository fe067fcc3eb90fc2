// Draws WGUI's skin: the library's bitmap and cursor resources into a folder (the skin folder beside
// the library) and the slider image into its file beside the program.
//
//   make_wgui_skin <skin folder> <slider file>

#include "tools/skin/SkinPainter.h"
#include "wgui/skin/WGSkin.h"

#include <cstdio>
#include <filesystem>

namespace {

bool Write(const SkinCanvas& canvas, const std::filesystem::path& path) {
    if (canvas.Save(path.string()))
        return true;
    std::fprintf(stderr, "make_wgui_skin: cannot write %s\n", path.string().c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_wgui_skin <skin folder> <slider file>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path slider = argv[2];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::create_directories(slider.parent_path(), error);
    SkinPainter painter;
    bool written = true;
    for (const WGSkinPicture& picture : WGSkin::kBitmaps)
        written &= Write(painter.Bitmap(picture.id, picture.width, picture.height),
                         folder / WGSkin::FileName(picture.id));
    written &= Write(painter.ArrowCursor(), folder / WGSkin::FileName(WGSkin::kArrowCursor));
    written &= Write(painter.HandCursor(), folder / WGSkin::FileName(WGSkin::kHandCursor));
    written &= Write(painter.Slider(), slider);
    return written ? 0 : 1;
}
