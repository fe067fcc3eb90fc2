#pragma once

// What the drawing tests of the unit symbols and task icons share: a headless screen, the art tool's
// sheets registered as the program's bitmaps 4010, 4012 and 4047, and pictures compared with their goldens.

#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <string>

// The ground the pictures are drawn over.
inline constexpr COLORREF kField = RGB(104, 132, 72);

class GameArtTest : public ::testing::Test {
protected:
    GameArtTest();
    ~GameArtTest() override;

    // Saves the canvas as <name>.png in the build's picture folder and compares it pixel for pixel
    // with the golden of that name (CORVANE_UPDATE_GOLDENS=1 writes the golden instead).
    void ExpectGolden(MemoryCanvas& canvas, const std::string& name);

    platform::test::HeadlessSession session;
};
