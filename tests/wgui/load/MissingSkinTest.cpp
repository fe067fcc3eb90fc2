/*
 * Checks what the controls and cursors do when the skin's pictures cannot be loaded. It registers
 * bitmaps and cursors that point at a missing file, draws one of several control kinds onto a
 * canvas of a marker colour, and then looks for that colour where a picture would have been
 * painted.
 */
#include "../WGTestSupport.h"

#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "tests/fixtures/TempDir.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGPercentageBarControl.h"
#include "wgui/controls/WGSliderControl.h"
#include "wgui/controls/WGTabControl.h"
#include "wgui/skin/WGCursor.h"
#include "wgui/skin/WGSkin.h"

#include <filesystem>

namespace {

// The program's resources come first along the chain, so resources of its own whose files do not
// exist hide the library's skin; the skin loads once, so this is a program of its own.
TEST(MissingSkinTest, PiecesWithoutTheirPicturesStayUndrawnAndCursorsFallBackToTheArrow) {
    const TempDir folder;
    const HINSTANCE program = platform::ProgramModule();
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    // These entries must stand before the first control or cursor makes the skin load, since it
    // loads only once.
    for (const WGSkinPicture& picture : WGSkin::kBitmaps)
        table.AddBitmap(program, static_cast<int>(picture.id), folder.File("missing.bmp"));
    for (UINT cursor : {WGSkin::kArrowCursor, WGSkin::kHandCursor})
        table.AddCursor(program, static_cast<int>(cursor),
                        platform::ImageResource{folder.File("missing.bmp")});
    // No slider picture in this folder either.
    const std::filesystem::path previous = std::filesystem::current_path();
    // Relative paths now resolve in the empty folder, so a slider picture in the starting folder
    // cannot be found by accident.
    std::filesystem::current_path(folder.Path());

    constexpr COLORREF kUntouched = RGB(255, 0, 255);
    RecordingContainer root(CRect(0, 0, 240, 200));
    root.ModifyNonClientFlags(3, 0);
    WGButtonControl::New(CRect(10, 10, 90, 40), &root, "OK", 1);
    Make<WGCheckBoxControl>(CRect(100, 10, 200, 30), &root, "Check");
    Make<WGPercentageBarControl>(CRect(10, 50, 125, 60), &root);
    Make<WGSliderControl>(CRect(10, 70, 200, 81), &root);
    auto* tabs = Make<WGTabControl>(CRect(10, 90, 230, 140), &root);
    tabs->AddTab("One");
    tabs->SetActiveTab(0);
    auto* list = Make<WGListBoxControl>(CRect(10, 145, 120, 175), &root);
    list->AddItem("Item");
    ControlPicture picture(240, 200);
    picture.Fill(kUntouched);
    picture.DrawAll(root);
    // Restored before the checks and before the temporary folder goes out of scope, so the process
    // does not stay in a folder that is being removed.
    std::filesystem::current_path(previous);

    EXPECT_EQ(picture.Pixel(0, 0), kUntouched) << "no frame";
    // This point lies to the right of the list and below the tabs, so only the container's
    // background could have coloured it.
    EXPECT_EQ(picture.Pixel(200, 180), kUntouched) << "no background";
    // The 3 and 19 step over the container's frame and caption; (12, 12) is then two pixels inside
    // the button placed at (10, 10).
    EXPECT_EQ(picture.Pixel(3 + 12, 19 + 12), kUntouched) << "no button face";
    EXPECT_EQ(picture.Pixel(3 + 20, 19 + 55), kUntouched) << "no percentage bar";
    // The hand is expected to become the system arrow too, not the system hand.
    EXPECT_EQ(WGCursor::GetStandardCursor(WGStandardCursorHand), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(WGCursor::GetStandardCursor(WGStandardCursorArrow), LoadCursor(nullptr, IDC_ARROW));
}

} // namespace
