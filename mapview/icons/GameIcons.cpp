/*
 * Builds its MaskedImage lazily, from the resource when m_resourceId is not 0 and otherwise from
 * the file.
 */
#include "mapview/icons/GameIcons.h"

#include "wgui/image/MaskedImage.h"

namespace {
constexpr COLORREF kSheetTransparent = RGB(255, 255, 255);
} // namespace

GameIcons::GameIcons(UINT resourceId) : m_resourceId(resourceId) {}

GameIcons::GameIcons(std::string fileName) : m_resourceId(0), m_fileName(std::move(fileName)) {}

GameIcons::~GameIcons() = default;

MaskedImage& GameIcons::GetImage() {
    // The user count matters because a context keeps a reference to the image, which replacing it
    // would leave dangling.
    if (!m_image || (!m_image->IsLoaded() && m_users == 0))
        m_image = m_resourceId != 0 ? std::make_unique<MaskedImage>(m_resourceId, kSheetTransparent)
                                    : std::make_unique<MaskedImage>(m_fileName.c_str(), kSheetTransparent);
    return *m_image;
}
