#pragma once

// Checks that a picture the art tool wrote beside the program loads at the size it is drawn.

#include "wgui/image/BetterBitmap.h"

#include <gtest/gtest.h>

#include <string>

inline void ExpectArtFileSize(const std::string& path, int width, int height) {
    BetterBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile((std::string(CORVANE_DATA_DIR) + "/" + path).c_str())) << path;
    BITMAP description{};
    bitmap.GetBitmap(&description);
    EXPECT_EQ(description.bmWidth, width) << path;
    EXPECT_EQ(description.bmHeight, height) << path;
}
