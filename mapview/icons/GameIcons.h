#pragma once

// A sprite sheet loaded on first use, from a bitmap resource or a file, with white as its transparent
// colour. A sheet that cannot be loaded draws nothing.

#include "platform/base/WinTypes.h"

#include <memory>
#include <string>

class MaskedImage;

class GameIcons {
public:
    explicit GameIcons(UINT resourceId);
    explicit GameIcons(std::string fileName);
    virtual ~GameIcons();
    GameIcons(const GameIcons&) = delete;
    GameIcons& operator=(const GameIcons&) = delete;

    // Loads on the first call.
    MaskedImage& GetImage();

private:
    UINT m_resourceId;
    std::string m_fileName;
    std::unique_ptr<MaskedImage> m_image;
};
