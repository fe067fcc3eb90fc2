#include "datawindows/ScrollingTextList.h"
#include "datawindows/CreditsTable.h"
#include "game/ProgramVersionResource.h"
#include "platform/framework/CDC.h"
#include "platform/testing/HeadlessSession.h"
#include "wgui/image/BetterBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 310;
constexpr int kHeight = 300;
constexpr COLORREF kPaper = RGB(20, 30, 40);

// A memory picture of the list's window, filled with the paper colour before each drawing.
class ScrollingTextListTest : public ::testing::Test {
protected:
    ScrollingTextListTest() {
        std::filesystem::current_path(CORVANE_DATA_DIR);
        dc.CreateCompatibleDC(nullptr);
        picture.CreateCompatible(&dc, kWidth, kHeight);
        previous = dc.SelectObject(&picture);
    }
    ~ScrollingTextListTest() override {
        dc.SelectObject(previous);
        std::filesystem::current_path(previousFolder);
    }

    std::vector<COLORREF> Drawn() {
        dc.FillSolidRect(0, 0, kWidth, kHeight, kPaper);
        list.Draw(&dc);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
    static int Height(SimpleText_Item* item, CDC& dc) {
        int height = 0;
        item->Measure(&dc, kWidth, height);
        return height;
    }

    std::filesystem::path previousFolder = std::filesystem::current_path();
    platform::test::HeadlessSession session;
    CDC dc;
    BetterBitmap picture;
    CBitmap* previous = nullptr;
    ScrollingTextList list;
};

TEST_F(ScrollingTextListTest, TheVersionLineLeavesOutTheThirdNumber) {
    RegisterProgramVersionResource();
    EXPECT_EQ(ScrollingTextList::VersionLine(), "Version 1.2.46");
}

// Without credits lines the title, subtitle and version are still there, and the list still wraps
// after its last line has left the window.
TEST_F(ScrollingTextListTest, WithoutCreditsTheTitleBlockStillScrollsAndWraps) {
    list.Build("Corvane Ridge", "Grey Lances Over Veldmark", nullptr);
    // Ten blank lines, title, subtitle, version, eleven blank lines, each after its gap.
    ASSERT_EQ(list.GetItemCount(), 48u);
    EXPECT_EQ(static_cast<SimpleText_TextItem*>(list.GetItem(21))->GetText(), "Corvane Ridge");
    EXPECT_EQ(static_cast<SimpleText_TextItem*>(list.GetItem(23))->GetText(), "Grey Lances Over Veldmark");
    list.Layout(&dc, CRect(0, 0, kWidth, kHeight));
    int total = 0;
    for (std::size_t index = 0; index < list.GetItemCount(); ++index)
        total += Height(list.GetItem(index), dc);
    EXPECT_EQ(list.GetLimit(), total + kHeight);
    EXPECT_EQ(list.GetPosition(), -50);
    for (int tick = 0; tick < list.GetLimit() + 50; ++tick)
        list.Tick();
    EXPECT_EQ(list.GetPosition(), list.GetLimit());
    list.Tick();
    EXPECT_EQ(list.GetPosition(), -50);
}

// The first 50 ticks show the top as it is; the 51st moves it up by a pixel.
TEST_F(ScrollingTextListTest, TheTopHoldsStillForFiftyTicks) {
    list.Build("Corvane Ridge", "Grey Lances Over Veldmark", CreditsTable::kLines);
    const CRect output(0, 0, kWidth, kHeight);
    list.Layout(&dc, output);
    for (int tick = 0; tick < 200; ++tick)
        list.Tick();
    const std::vector<COLORREF> scrolled = Drawn();
    list.Layout(&dc, output);
    const std::vector<COLORREF> start = Drawn();
    EXPECT_NE(start, scrolled);
    EXPECT_NE(start, std::vector<COLORREF>(start.size(), kPaper)) << "the title shows";
    for (int tick = 0; tick < 50; ++tick)
        list.Tick();
    EXPECT_EQ(Drawn(), start);
    list.Tick();
    EXPECT_NE(Drawn(), start);
}

TEST_F(ScrollingTextListTest, AnEmptyOutputRectangleDrawsNothing) {
    list.Build("Corvane Ridge", "Grey Lances Over Veldmark", CreditsTable::kLines);
    const CRect empty(40, 40, 40, 40);
    list.Layout(&dc, empty);
    EXPECT_EQ(Drawn(), std::vector<COLORREF>(kWidth / 2 * (kHeight / 2), kPaper));
}

// A name line ("-") stays right under its picture; every other line has its gap. Pictures that do
// not load, pictures past the 20th and unknown kinds add nothing.
TEST_F(ScrollingTextListTest, LinesTakeTheirGapsAndPicturesThatCannotBeShownAddNothing) {
    const std::string file = CreditsTable::kPictureFiles[0];
    list.AddLine('b', file);
    list.AddLine('-', "The ridge at dusk");
    list.AddLine('h', "Simulation");
    ASSERT_EQ(list.GetItemCount(), 5u);
    EXPECT_NE(dynamic_cast<SimpleText_Separator*>(list.GetItem(0)), nullptr);
    auto* pictureItem = dynamic_cast<SimpleText_TextItem*>(list.GetItem(1));
    ASSERT_NE(pictureItem, nullptr);
    ASSERT_NE(pictureItem->GetPicture(), nullptr);
    EXPECT_EQ(Height(pictureItem, dc), CreditsTable::kPictureHeight);
    EXPECT_EQ(static_cast<SimpleText_TextItem*>(list.GetItem(2))->GetText(), "The ridge at dusk");
    EXPECT_EQ(Height(list.GetItem(3), dc), ScrollingTextList::kLineGap);

    list.AddLine('b', "Graphics/Credits/NoSuchPicture.bmp");
    list.AddLine('r', "NoSuchResource");
    list.AddLine('x', "an unknown kind");
    EXPECT_EQ(list.GetItemCount(), 5u);
    for (int line = 1; line < 25; ++line)
        list.AddLine('b', file);
    EXPECT_EQ(list.GetPictureCount(), ScrollingTextList::kMaxPictures);
    EXPECT_EQ(list.GetItemCount(), 5u + 2u * (ScrollingTextList::kMaxPictures - 1));
}

} // namespace
