/*
 * Draws the built formation of each laid-out type at two facings into one PNG, to be judged by
 * eye. The test builds a fresh battalion for each cell, has its formation place the sub-groups and
 * passes them to FormationCanvas, which colours pixels in memory and writes them out at the end.
 * Reading the file back checks only its width and height.
 */
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "foundation/FixedMath.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FormationBattalion.h"
#include "tests/fixtures/PngPicture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {
constexpr int32_t kCell = 240;
// A cell therefore shows 1200 m, 600 m to each side of the anchor; whatever lies further out is
// cut off.
constexpr double kMetresPerPixel = 5.0;
constexpr uint32_t kBackground = 0xf4f1e8;
constexpr uint32_t kAnchor = 0x000000;
// Indexed by role number without a bounds check, so each role drawn must be below 10.
constexpr std::array<uint32_t, 10> kRoleColours{0xc0392b, 0x2e86c1, 0x7d3c98, 0x28b463, 0xd4ac0d,
                                                0xe67e22, 0x5d6d7e, 0x839192, 0x1abc9c, 0xa04000};

// One picture of all the layouts: a row per facing, a column per type, every sub-group's footprint
// in its role's colour about the anchor in the cell's middle, "ahead" up at facing 0.
class FormationCanvas {
public:
    FormationCanvas(int32_t columns, int32_t rows)
        : m_width(columns * kCell), m_height(rows * kCell),
          m_pixels(static_cast<size_t>(m_width * m_height) * 3, 0) {
        for (int32_t at = 0; at < m_width * m_height; ++at)
            Put(at, kBackground);
    }

    void Draw(int32_t column, int32_t row, const ScenForceFormation& formation, double facing) {
        const double cx = column * kCell + kCell / 2.0;
        const double cy = row * kCell + kCell / 2.0;
        // One pixel is left free on every edge, which keeps a strip of background between
        // neighbouring cells.
        for (int32_t y = row * kCell + 1; y < (row + 1) * kCell - 1; ++y)
            for (int32_t x = column * kCell + 1; x < (column + 1) * kCell - 1; ++x) {
                // Map metres of the pixel, turned back into the formation's frame.
                const double mx = (x - cx) * kMetresPerPixel;
                const double my = (y - cy) * kMetresPerPixel;
                // Turning the pixel back lets the footprints be tested as upright rectangles. At
                // 45 degrees a pixel 100 m left and 100 m up gives fx = 0 and fy = -141, which is
                // straight ahead.
                const double fx = mx * std::cos(facing) - my * std::sin(facing);
                const double fy = mx * std::sin(facing) + my * std::cos(facing);
                // The loop does not stop at a hit, so where footprints overlap the later
                // sub-group's colour shows.
                for (const auto& entry : formation.GetSubGroups()) {
                    const ScenFormationSubGroup& subGroup = *entry.Get();
                    const double dx = subGroup.GetOffset().GetDX();
                    const double dy = subGroup.GetOffset().GetDY();
                    if (std::abs(fx - dx) <= subGroup.GetFrontage() / 2.0 &&
                        std::abs(fy - dy) <= subGroup.GetDepth() / 2.0)
                        Put(y * m_width + x, kRoleColours[static_cast<size_t>(subGroup.GetRole())]);
                }
            }
        // Drawn last so that the anchor's cross, seven pixels each way, stays visible on top of
        // any footprint.
        for (int32_t d = -3; d <= 3; ++d) {
            Put(static_cast<int32_t>(cy) * m_width + static_cast<int32_t>(cx) + d, kAnchor);
            Put((static_cast<int32_t>(cy) + d) * m_width + static_cast<int32_t>(cx), kAnchor);
        }
    }

    bool Save(const std::string& path) {
        png_image image{};
        // libpng's simplified API needs the structure zeroed and its version set before the call.
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(m_width);
        image.height = static_cast<png_uint_32>(m_height);
        image.format = PNG_FORMAT_RGB;
        // A row stride of 0 means tightly packed rows, as m_pixels holds them. The call returns 0
        // on failure.
        return png_image_write_to_file(&image, path.c_str(), 0, m_pixels.data(), 0, nullptr) != 0;
    }

private:
    void Put(int32_t at, uint32_t colour) {
        const size_t index = static_cast<size_t>(at) * 3;
        m_pixels[index] = static_cast<png_byte>(colour >> 16);
        m_pixels[index + 1] = static_cast<png_byte>(colour >> 8);
        m_pixels[index + 2] = static_cast<png_byte>(colour);
    }

    // Width and height must stay declared before the pixels, whose size is computed from them
    // during construction.
    int32_t m_width;
    int32_t m_height;
    std::vector<png_byte> m_pixels;
};
} // namespace

// Facing 45 degrees turns the formation to the north-west.
TEST(FormationPicture, LayoutsOfEveryTypeAtTwoFacings) {
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    FormationCanvas canvas(9, 2);
    // The column is type - 1, so the types from first to last must be numbered 1 to 9 to fit the
    // canvas.
    for (int32_t type = kFormationRoadColumn; type <= kFormationAllRoundDefense; ++type) {
        for (const int32_t degrees : {0, 45}) {
            FormationBattalion battalion;
            ScenRealForce* head = battalion.AddBattalion(4);
            battalion.AddUnit(head, battalion.supportCompany, {500, 650});
            ScenTask* task = battalion.AddFormationTask(head, type, kTaskDefend);
            task->SetFacing(DegreesToRadians(CKepFloat(degrees)));
            task->GetFormation()->Build(*task);
            // An empty formation would leave a cell with only its cross, and the size checks below
            // would still pass.
            ASSERT_FALSE(task->GetFormation()->GetSubGroups().empty());
            // Draw needs the same angle as the task's facing, here in floating-point radians.
            canvas.Draw(type - 1, degrees == 0 ? 0 : 1, *task->GetFormation(), degrees * M_PI / 180.0);
        }
    }
    const std::string path = (folder / "formations.png").string();
    ASSERT_TRUE(canvas.Save(path));
    const PngPicture picture(path);
    EXPECT_EQ(picture.width, 9U * kCell);
    EXPECT_EQ(picture.height, 2U * kCell);
}
