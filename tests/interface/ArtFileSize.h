#pragma once

// Checks that a picture the art tool wrote beside the program loads at the size it is drawn.

#include "tests/fixtures/BitmapFileSize.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

inline void ExpectArtFileSize(const std::string& path, int width, int height) {
    const std::optional<SIZE> size = BitmapFileSize(std::string(CORVANE_DATA_DIR) + "/" + path);
    ASSERT_TRUE(size.has_value()) << path;
    EXPECT_EQ(size->cx, width) << path;
    EXPECT_EQ(size->cy, height) << path;
}
