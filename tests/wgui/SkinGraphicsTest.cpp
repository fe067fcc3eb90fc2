/*
 * Compares what the controls draw with the skin's own picture files, pixel by pixel. SkinFile
 * loads a picture from disk, the control under test is drawn into a ControlPicture, and each test
 * states which source column and row every drawn pixel must come from. That mapping is the real
 * subject: pictures are cut, joined or repeated, not scaled. The first tests check the files and
 * cursors themselves, on which the later comparisons rest.
 */
#include "WGTestSupport.h"

#include "platform/graphics/BitmapFile.h"
#include "platform/window/Cursors.h"
#include "platform/window/ResourceTable.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGGroupBoxControl.h"
#include "wgui/controls/WGPercentageBarControl.h"
#include "wgui/skin/WGSkin.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace {

// A picture of the skin as its file holds it.
class SkinFile {
public:
    // A file that can't be read leaves the optional empty instead of throwing here, so a test can
    // report the picture's id.
    explicit SkinFile(const std::string& path) : m_surface(gdi::BitmapFile::Read(path)) {}
    explicit SkinFile(UINT id) : SkinFile(Path(id)) {}

    // The skin folder is looked up below the current directory, so the tests have to be started
    // from the directory that holds it.
    static std::string Path(UINT id) {
        return (std::filesystem::current_path() / WGSkin::kFolder / WGSkin::FileName(id)).string();
    }
    bool Loaded() const { return m_surface.has_value(); }
    // Requires Loaded(), because dereferencing an empty optional is undefined.
    const gdi::Surface& Surface() const { return m_surface->Get(); }
    // Converts the stored value through the surface's own format, so the result can be compared
    // with RGB() whatever the bit depth.
    COLORREF Pixel(int x, int y) const { return Surface().ToColor(Surface().GetRaw(x, y)); }

private:
    std::optional<gdi::OwnedSurface> m_surface;
};

class SkinGraphicsTest : public WGTest {
protected:
    RecordingContainer root{CRect(0, 0, 300, 200)};
};

TEST_F(SkinGraphicsTest, TheToolDrawsEveryPictureAtItsSizeInTwentyFourBits) {
    for (const WGSkinPicture& picture : WGSkin::kBitmaps) {
        const SkinFile file(picture.id);
        // The assertion ends the test before the size checks would touch a picture that isn't
        // there.
        ASSERT_TRUE(file.Loaded()) << picture.id;
        EXPECT_EQ(file.Surface().Width(), picture.width) << picture.id;
        EXPECT_EQ(file.Surface().Height(), picture.height) << picture.id;
        EXPECT_EQ(file.Surface().BitsPerPixel(), 24) << picture.id;
    }
    const SkinFile slider(WGSkin::kSliderFile);
    ASSERT_TRUE(slider.Loaded());
    EXPECT_EQ(slider.Surface().Width(), 235);
    EXPECT_EQ(slider.Surface().Height(), 11);
    EXPECT_EQ(slider.Pixel(221, 5), RGB(255, 255, 255)) << "white between the pieces is transparent";
}

TEST_F(SkinGraphicsTest, TheCursorsAreRegisteredWithTheirHotSpots) {
    const struct {
        UINT id;
        POINT hotspot;
    } cases[] = {{WGSkin::kArrowCursor, {1, 1}}, {WGSkin::kHandCursor, {6, 1}}};
    for (const auto& sample : cases) {
        // The module that holds the cursor must be a different one from the program's own;
        // LoadCursor then gets that module and the same id, and the handle leads back to the
        // registered image and hot spot.
        const HINSTANCE module = platform::ResourceTable::Instance().FindModule(sample.id, RT_GROUP_CURSOR);
        ASSERT_NE(module, platform::ProgramModule());
        const user::Cursor* cursor =
            user::Cursors::Instance().Find(LoadCursor(module, MAKEINTRESOURCE(static_cast<WORD>(sample.id))));
        ASSERT_NE(cursor, nullptr);
        ASSERT_NE(cursor->Image(), nullptr);
        EXPECT_EQ(cursor->Image()->GetSurface().Width(), 32);
        EXPECT_EQ(cursor->Image()->GetSurface().Height(), 32);
        EXPECT_EQ(cursor->Hotspot().x, sample.hotspot.x);
        EXPECT_EQ(cursor->Hotspot().y, sample.hotspot.y);
        // The picture file with the cursor's id must be black at the hot spot, which ties the
        // registered coordinates to the drawn arrow or finger tip.
        const SkinFile file(sample.id);
        EXPECT_EQ(file.Pixel(sample.hotspot.x, sample.hotspot.y), RGB(0, 0, 0)) << "the tip is drawn";
    }
}

// A 115-pixel bar has 100 pixels inside; at 50 % the colour covers its first 57 pixels.
TEST_F(SkinGraphicsTest, APercentageBarJoinsTheColourStartToTheTracksEnd) {
    const SkinFile track(WGSkin::kPercentageBarEmpty);
    // The picture after the empty track is the one used by a bar whose colour was not set.
    const SkinFile colour(WGSkin::kPercentageBarEmpty + 1);
    const auto drawn = [this](int percent) {
        auto picture = std::make_unique<ControlPicture>(115, 9);
        auto* bar = Make<WGPercentageBarControl>(CRect(0, 0, 115, 9), &root);
        bar->SetPercentage(percent);
        picture->DrawControl(*bar);
        return picture;
    };
    const auto half = drawn(50);
    const auto empty = drawn(0);
    const auto full = drawn(100);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 115; ++x) {
            // Aligns the 150-pixel picture to the bar's right edge: bar column 0 reads column 35
            // and bar column 114 reads the last one, 149.
            const COLORREF trackEnd = track.Pixel(150 - 115 + x, y);
            const COLORREF colourEnd = colour.Pixel(150 - 115 + x, y);
            // The 57 columns are 7 of border plus 50 of the 100 inside. The other 58 come from the
            // track's end, so column 57 reads 150 - 58 = 92.
            ASSERT_EQ(half->Pixel(x, y), x < 57 ? colour.Pixel(x, y) : track.Pixel(150 - 58 + (x - 57), y))
                << x << ", " << y;
            // An empty bar changes over at column 8: column 7 reads 7 and column 8 reads 43, both
            // from the track.
            ASSERT_EQ(empty->Pixel(x, y), x < 8 ? track.Pixel(x, y) : trackEnd) << x << ", " << y;
            // A full bar is made from the colour picture alone, its start up to column 105 and its
            // end from 106, which reads 141.
            ASSERT_EQ(full->Pixel(x, y), x < 106 ? colour.Pixel(x, y) : colourEnd) << x << ", " << y;
        }
    }
}

// A button of the size given, drawn alone, against the face picture's column for each of its columns
// and, below the 3-pixel corner, the picture's bottom rows.
void ExpectButtonFace(RecordingContainer& root, int width, int height,
                      const std::function<int(int)>& column) {
    // Being a void helper, it can use ASSERT, but a failure returns only from here and not from
    // the calling test.
    const SkinFile face(WGSkin::kButtonFace);
    auto* button = WGButtonControl::New(CRect(0, 0, width, height), &root, "", 1);
    ControlPicture picture(width, height);
    picture.DrawControl(*button);
    // The picture has 81 rows. For a height of 30, row 2 reads row 2, row 3 jumps to 81 - 30 + 3 =
    // 54 and row 29 reads the last row, 80.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(picture.Pixel(x, y), face.Pixel(column(x), y < 3 ? y : 81 - height + y))
                << x << ", " << y;
}

// Cut, not stretched: the top-left corner, and beside and below it the picture's right and bottom ends.
TEST_F(SkinGraphicsTest, AButtonFaceIsCutFromTheCornerAndTheEndsOfItsPicture) {
    // Columns 0 to 2 are the corner; column 3 reads 159 and column 99 reads 255, so the picture's
    // columns 3 to 158 are skipped.
    ExpectButtonFace(root, 100, 30, [](int x) { return x < 3 ? x : 256 - 100 + x; });
}

// A face wider than its 256-pixel picture, as a long option needs: the picture's right end at the
// right edge, then its middle repeated back towards the corner instead of the panel showing through.
TEST_F(SkinGraphicsTest, AButtonFaceWiderThanItsPictureRepeatsItsMiddle) {
    // Columns 347 to 599 read 3 to 255. To their left, columns 3 to 252 repeat in blocks of 250
    // counted from right to left: 346 reads 252, 97 reads 3 and 96 reads 252 again. The block cut
    // short is therefore the one beside the corner.
    ExpectButtonFace(root, 600, 20, [](int x) {
        return x < 3 ? x : x < 347 ? 252 - (346 - x) % 250 : 255 - (599 - x);
    });
}

TEST_F(SkinGraphicsTest, AGroupFrameLeavesAGapForItsCaption) {
    constexpr COLORREF kUntouched = RGB(255, 0, 255);
    auto* group = Make<WGGroupBoxControl>(CRect(0, 0, 200, 80), &root, "Units");
    ControlPicture picture(200, 80);
    picture.Fill(kUntouched);
    picture.DrawControl(*group);
    // The gap runs from column 5 up to the caption's width plus 15. For a caption 30 pixels wide
    // it would cover 5 to 44, and the line would go on at 45.
    const int gapEnd = picture.Dc()->GetTextExtent("Units").cx + 15;
    for (int y = 8; y < 11; ++y) {
        EXPECT_NE(picture.Pixel(4, y), kUntouched) << y;
        // These columns are in the gap but beside the letters, so the fill colour must still show
        // there on all three rows of the frame line.
        for (int x : {5, 9, gapEnd - 1})
            EXPECT_EQ(picture.Pixel(x, y), kUntouched) << x << ", " << y;
        EXPECT_NE(picture.Pixel(gapEnd, y), kUntouched) << y;
    }
    EXPECT_NE(picture.Pixel(100, 79), kUntouched) << "the bottom edge";
    EXPECT_EQ(picture.Pixel(100, 40), kUntouched) << "the inside is left alone";
    EXPECT_EQ(picture.Pixel(100, 7), kUntouched) << "the frame starts 8 pixels down";
}

// The frame's edge pictures are 702 and 1024 pixels long; longer edges repeat them.
TEST_F(SkinGraphicsTest, FrameEdgesRepeatBeyondTheLengthOfTheirPictures) {
    const SkinFile top(WGSkin::kFrameTop);
    const SkinFile left(WGSkin::kFrameLeft);
    RecordingContainer window(CRect(0, 0, 1500, 1100));
    window.ModifyNonClientFlags(kWGNonClientFrame, 0);
    ControlPicture picture(1500, 1100);
    picture.DrawAll(window);
    // The 3-pixel corners are left out. Column 704 reads the picture's last column, 701, and 705
    // starts again at 0; down the side the picture starts again at row 1027.
    for (int x = 3; x < 1497; ++x)
        ASSERT_EQ(picture.Pixel(x, 1), top.Pixel((x - 3) % 702, 1)) << x;
    for (int y = 3; y < 1097; ++y)
        ASSERT_EQ(picture.Pixel(1, y), left.Pixel(1, (y - 3) % 1024)) << y;
}

TEST_F(SkinGraphicsTest, BackgroundsOfNestedControlsLineUpWithTheWindow) {
    auto* panel = Make<WGContainerControl>(CRect(37, 21, 237, 121), &root);
    auto* inner = Make<ProbeControl>(CRect(13, 9, 63, 39), panel);
    ControlPicture whole(300, 200);
    whole.DrawAll(root);
    ControlPicture part(300, 200);
    part.Fill(RGB(255, 0, 255));
    // The inner control lies at 37 + 13 = 50 and 21 + 9 = 30 in the window. Drawn alone at that
    // origin, it must take its background from the window's position and not start the pattern at
    // its own corner.
    part.Dc()->SetViewportOrg(37 + 13, 21 + 9);
    inner->Redraw(part.Dc());
    part.Dc()->SetViewportOrg(0, 0);
    // Every one of the control's 50 by 30 pixels has to match; any place it left undrawn would
    // still be magenta and fail.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(part.Pixel(50 + x, 30 + y), whole.Pixel(50 + x, 30 + y)) << x << ", " << y;
}

} // namespace
