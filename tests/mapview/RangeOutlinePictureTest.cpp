#include "GameArtFixture.h"

#include "data/estab/EstabForce.h"
#include "foundation/KSMapViewOptions.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimSelections.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FixtureSideIcons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int16_t kZoom = 2;
const COLORREF kNavy = RGB(0, 0, 128);
const COLORREF kMaroon = RGB(128, 0, 0);
const COLORREF kDarkGreen = RGB(0, 128, 0);

// The fixture battle's first side built into icons, one of its units (one that can bombard, if any)
// selected, and the overlay drawn around it while a new task of a type is being placed.
class RangeOutlinePictureTest : public GameArtTest {
protected:
    RangeOutlinePictureTest() {
        for (GameAnimForce* icon : m_scene.icons->GetIcons()) {
            const EstabForce* estab = icon->GetData().estabForce;
            if (icon->GetData().mapStatus == 0 && estab != nullptr &&
                (m_unit == nullptr || estab->GetFireValues(1).bombardRange > 0))
                m_unit = icon;
        }
        m_options.SetZoomShift(kZoom);
    }
    ~RangeOutlinePictureTest() override {
        ToolState::Shutdown();
        ToolSelections::Destroy();
    }

    // The overlay of the selected unit with the new-task tool of the type, saved under the name.
    std::unique_ptr<MemoryCanvas> Draw(int32_t taskType, const std::string& name) {
        ToolState::SetNewTaskTool(taskType);
        auto canvas = std::make_unique<MemoryCanvas>(kWidth, kHeight, kField);
        const KSPoint<int32_t> centre = m_unit->GetDrawPosition();
        Win32GameAnimRefreshContext context(&canvas->dc, (centre.GetX() >> kZoom) - kWidth / 2,
                                            (centre.GetY() >> kZoom) - kHeight / 2, &m_options);
        GameAnimSelections overlay;
        overlay.Refresh(context);
        std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
        EXPECT_TRUE(canvas->SavePng(std::string(CORVANE_SCREENSHOT_DIR) + "/" + name + ".png"));
        return canvas;
    }

    FixtureSideIcons m_scene;
    Win32ToolFactory m_factory;
    KSMapViewOptions m_options;
    GameAnimForce* m_unit = nullptr;
};

} // namespace

// With the fire tool the two fire ranges are outlined round the footprint, maroon and dark green;
// with the bombard tool the bombardment range in navy; with a move tool neither.
TEST_F(RangeOutlinePictureTest, TheToolDecidesWhichRangesAreOutlined) {
    ASSERT_NE(m_unit, nullptr);
    ToolSelections::Instance().Select(ToolSelectedForce(m_unit, 4));
    const auto fire = Draw(kTaskFire, "fire_range_outlines");
    EXPECT_GT(fire->CountPixels(kMaroon), 0);
    EXPECT_GT(fire->CountPixels(kDarkGreen), 0);
    EXPECT_EQ(fire->CountPixels(kNavy), 0);
    const auto move = Draw(kTaskMove, "move_no_range_outlines");
    EXPECT_EQ(move->CountPixels(kMaroon) + move->CountPixels(kDarkGreen) + move->CountPixels(kNavy), 0);
    EXPECT_GT(move->CountPixels(RGB(255, 255, 255)), 0); // the footprint
    if (m_unit->GetData().estabForce->GetFireValues(1).bombardRange > 0) {
        const auto bombard = Draw(kTaskBombard, "bombard_range_outline");
        EXPECT_GT(bombard->CountPixels(kNavy), 0);
        EXPECT_EQ(bombard->CountPixels(kMaroon), 0);
    }
}
