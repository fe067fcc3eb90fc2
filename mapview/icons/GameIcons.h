#pragma once

// A sprite sheet loaded on first use, from a bitmap resource or a file, with white as its transparent
// colour. A sheet that cannot be loaded draws nothing, and is tried again at its next use.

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

    // Loads on the first call, and again while the sheet is missing and no drawing holds it.
    MaskedImage& GetImage();
    // A drawing context holds the image from GetImage until it lets go.
    void AddUser() { ++m_users; }
    void RemoveUser() { --m_users; }

private:
    UINT m_resourceId;
    std::string m_fileName;
    std::unique_ptr<MaskedImage> m_image;
    int m_users = 0;
};
