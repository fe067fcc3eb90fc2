// A sample drawing through the framework's device context, saved as a .bmp file in the build folder
// (screenshots/graphics-sample.bmp) for a person to open: pens, polygons under both fill rules,
// shapes, hatch and pattern brushes, a masked sprite and text in three faces.
#include "platform/framework/CDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr COLORREF kPaper = RGB(244, 241, 230);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kCream = RGB(255, 250, 200);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kStripeA = RGB(120, 170, 90);
constexpr COLORREF kStripeB = RGB(200, 190, 120);
constexpr COLORREF kSpriteBody = RGB(40, 70, 200);
// No part of the sprite may use this colour, since whatever has it becomes see-through.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr int kSpriteSize = 48;
constexpr int kStripeWidth = 12;

// The width of 300 is exactly 25 stripes of 12, so the last stripe ends on the right edge. The
// sprite spots are chosen to keep all 48 by 48 pixels inside this area.
const CRect kStripes(10, 250, 310, 330);
const CPoint kSpriteSpots[] = {{20, 262}, {130, 256}, {240, 270}};
const CPoint kAlternateStar(275, 75);
const CPoint kWindingStar(375, 75);
const CRect kFilledRectangle(440, 20, 520, 70);
const CRect kTextArea(10, 350, 630, 475);

// A negative height asks for the height of the characters, without the internal leading that a
// positive cell height includes. The description starts zeroed and at most LF_FACESIZE - 1
// characters are copied, so a long face name is cut but stays terminated.
LOGFONT Font(const char* face, int height, LONG weight = FW_NORMAL, bool italic = false,
             bool underline = false) {
    LOGFONT description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfItalic = italic;
    description.lfUnderline = underline;
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return description;
}

// Returns five points on a circle, beginning at the top because y grows downwards. Each step is
// 144 degrees, so every edge skips a point and the outline crosses itself, going round the middle
// twice. For centre (275, 75) and radius 45 the first two points are (275, 30) and (301, 111).
std::vector<POINT> Star(CPoint centre, int radius) {
    std::vector<POINT> points;
    for (int i = 0; i < 5; ++i) {
        const double angle = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        points.push_back(POINT{centre.x + static_cast<LONG>(std::lround(radius * std::cos(angle))),
                               centre.y + static_cast<LONG>(std::lround(radius * std::sin(angle)))});
    }
    return points;
}

// A memory DC with its own bitmap, given back to the DC's first bitmap at the end.
class Canvas : public CDC {
public:
    // A depth of 0 means the format of the compatible DC. That DC must be the one asked for the
    // bitmap: a new memory DC holds a monochrome bitmap, and one made compatible with it would be
    // monochrome too.
    Canvas(CDC* compatible, int width, int height, int bitsPerPixel = 0) {
        CreateCompatibleDC(compatible);
        if (bitsPerPixel)
            bitmap.CreateBitmap(width, height, 1, bitsPerPixel, nullptr);
        else
            bitmap.CreateCompatibleBitmap(compatible, width, height);
        m_first = SelectObject(&bitmap);
    }
    // This body runs before the members and the base are destroyed, so the bitmap is out of the DC
    // by the time it is deleted, and the DC still exists to release it.
    ~Canvas() override { SelectObject(m_first); }

    CBitmap bitmap;

private:
    CBitmap* m_first = nullptr;
};

// Draws each group of samples into its own area of one canvas. Between the groups the background
// mode is TRANSPARENT, and pens and brushes are put back, because those selected are locals that
// end with their function. Text and background colours are not put back, so code that depends on
// them sets them just before use.
class SampleDrawing {
public:
    // With 32 bits a pixel the colours do not depend on the screen's depth, so the test can
    // compare them exactly.
    SampleDrawing() : m_dc(nullptr, kWidth, kHeight, 32) {
        m_dc.FillSolidRect(0, 0, kWidth, kHeight, kPaper);
        m_dc.SetBkMode(TRANSPARENT);
        const LOGFONT labels = Font("Arial", -11);
        m_labelFont.CreateFontIndirect(&labels);
    }

    void Draw() {
        DrawPens();
        DrawStars();
        DrawShapes();
        DrawBrushes();
        DrawSprites();
        DrawTexts();
    }

    CDC& Dc() { return m_dc; }
    CBitmap& Bitmap() { return m_dc.bitmap; }

private:
    // The font is restored but the text colour stays at kInk, so a caller that needs another
    // colour must set it after its labels.
    void Label(int x, int y, const char* text) {
        CFont* previous = m_dc.SelectObject(&m_labelFont);
        m_dc.SetTextColor(kInk);
        m_dc.TextOut(x, y, CString(text));
        m_dc.SelectObject(previous);
    }

    void DrawPens() {
        struct Stroke {
            int style;
            int width;
            COLORREF colour;
            const char* name;
        };
        const Stroke strokes[] = {
            {PS_SOLID, 1, kInk, "solid 1"},
            {PS_SOLID, 3, RGB(200, 0, 0), "solid 3"},
            {PS_DASH, 1, RGB(0, 0, 220), "dash"},
            {PS_DOT, 1, RGB(0, 120, 0), "dot"},
            {PS_DASHDOT, 1, RGB(160, 0, 160), "dash dot"},
            {PS_DASHDOTDOT, 1, kInk, "dash dot dot"},
        };
        int y = 20;
        for (const Stroke& stroke : strokes) {
            // Each pen lives for one pass of the loop, so the previous one has to be selected
            // again before the pass ends.
            CPen pen(stroke.style, stroke.width, stroke.colour);
            CPen* previous = m_dc.SelectObject(&pen);
            m_dc.MoveTo(10, y);
            // The end point is not drawn: the last pixel of a thin line is at x = 149, which the
            // test checks at y = 20.
            m_dc.LineTo(150, y);
            m_dc.SelectObject(previous);
            Label(155, y - 7, stroke.name);
            y += 15;
        }
        CPen wide(PS_SOLID, 6, RGB(230, 130, 0));
        CPen* previous = m_dc.SelectObject(&wide);
        const POINT zigzag[] = {{15, 140}, {45, 112}, {75, 140}, {105, 112}, {135, 140}};
        m_dc.Polyline(zigzag, 5);
        m_dc.SelectObject(previous);
        // The wide pen has been given back, so this fan of nine lines, from (200, 140) to x = 160
        // up to 240, uses the DC's earlier pen.
        for (int i = 0; i <= 8; ++i) {
            m_dc.MoveTo(200, 140);
            m_dc.LineTo(160 + i * 10, 100);
        }
    }

    // Draws the same outline under both fill rules. Its middle is wound twice: ALTERNATE counts an
    // even number of crossings and leaves it out, while WINDING fills whatever has a count other
    // than zero.
    void DrawStars() {
        CBrush brush(kTeal);
        CBrush* previousBrush = m_dc.SelectObject(&brush);
        for (const auto& [centre, mode, name] : {std::tuple{kAlternateStar, ALTERNATE, "ALTERNATE"},
                                                 std::tuple{kWindingStar, WINDING, "WINDING"}}) {
            m_dc.SetPolyFillMode(mode);
            const std::vector<POINT> star = Star(centre, 45);
            m_dc.Polygon(star.data(), static_cast<int>(star.size()));
            Label(centre.x - 25, centre.y + 50, name);
        }
        m_dc.SelectObject(previousBrush);
    }

    void DrawShapes() {
        CPen navy(PS_SOLID, 2, kNavy);
        CPen* previousPen = m_dc.SelectObject(&navy);
        CBrush cream(kCream);
        CBrush green(RGB(150, 220, 150));
        CBrush salmon(RGB(250, 150, 120));
        CBrush purple(RGB(130, 60, 160));
        CBrush* previousBrush = m_dc.SelectObject(&cream);
        m_dc.Rectangle(kFilledRectangle);
        // The brush returned here is cream, which needs no keeping: only the one from before the
        // first selection is put back at the end.
        m_dc.SelectObject(&green);
        m_dc.RoundRect(CRect(530, 20, 625, 70), CPoint(24, 24));
        m_dc.SelectObject(&salmon);
        m_dc.Ellipse(440, 80, 520, 140);
        // Without a pen the next ellipse has no outline. This also takes the navy pen out of the
        // DC; previousPen still holds the one to restore.
        m_dc.SelectStockObject(NULL_PEN);
        m_dc.SelectObject(&purple);
        m_dc.Ellipse(CRect(545, 80, 605, 140));
        m_dc.SelectObject(previousPen);
        m_dc.SelectObject(previousBrush);
    }

    void DrawBrushes() {
        const char* names[] = {"horizontal", "vertical", "fdiagonal", "bdiagonal", "cross", "diagcross"};
        // In OPAQUE mode the gaps of a hatch are painted too; in TRANSPARENT mode they would show
        // the paper.
        m_dc.SetBkMode(OPAQUE);
        // The hatch constants run from 0 to 5, so they serve both as the index into names and as
        // the column: hatch 2 fills x from 110 to 150.
        for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
            CBrush brush(hatch, kNavy);
            const CRect box(10 + hatch * 50, 170, 50 + hatch * 50, 210);
            // The gaps take the background colour, which each Draw3dRect leaves at its own colour.
            m_dc.SetBkColor(RGB(255, 255, 255));
            m_dc.FillRect(box, &brush);
            m_dc.Draw3dRect(box, kInk, kInk);
        }
        m_dc.SetBkMode(TRANSPARENT);
        // The labels wait for a second loop because in OPAQUE mode each would get a filled box
        // behind it. Odd ones sit 12 pixels lower, since the columns are only 50 apart and the
        // longer names would run into each other.
        for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch)
            Label(10 + hatch * 50, hatch % 2 ? 224 : 212, names[hatch]);

        // A monochrome brick pattern takes the text and background colours; a colour one its own.
        const BYTE bricks[16] = {0x00, 0, 0xFE, 0, 0xFE, 0, 0xFE, 0, 0x00, 0, 0xEF, 0, 0xEF, 0, 0xEF, 0};
        // CreateBitmap expects rows padded to 16 bits, so each row of 8 pixels takes two bytes.
        CBitmap brickBits;
        brickBits.CreateBitmap(8, 8, 1, 1, bricks);
        CBrush brick(&brickBits);
        // These colours must be set before the fill, and after the labels above, which leave the
        // text colour at kInk.
        m_dc.SetTextColor(RGB(150, 40, 30));
        m_dc.SetBkColor(RGB(230, 200, 160));
        m_dc.FillRect(CRect(320, 170, 410, 235), &brick);

        // Two opposite quarters of the 8 by 8 tile get the second colour, so that the repeated
        // tile forms a checkerboard of 4-pixel squares.
        Canvas checker(&m_dc, 8, 8);
        checker.FillSolidRect(0, 0, 8, 8, RGB(250, 210, 0));
        checker.FillSolidRect(0, 0, 4, 4, RGB(0, 90, 160));
        checker.FillSolidRect(4, 4, 4, 4, RGB(0, 90, 160));
        CBrush checkered(&checker.bitmap);
        m_dc.FillRect(CRect(420, 170, 510, 235), &checkered);

        CRgn oval;
        oval.CreateEllipticRgn(520, 170, 630, 235);
        CBrush cross(HS_DIAGCROSS, RGB(200, 0, 0));
        // The mode is TRANSPARENT again, so the paper shows between the lines of this hatch,
        // unlike in the boxes above.
        m_dc.FillRgn(&oval, &cross);
        CBrush ink(kInk);
        m_dc.FrameRgn(&oval, &ink, 2, 2);
        Label(320, 238, "pattern (mono)");
        Label(420, 238, "pattern (colour)");
        Label(530, 238, "region");
    }

    // The sprite is drawn on the key colour; its mask is white where the key shows and the key is
    // then blackened in the sprite, so that AND with the mask and OR with the sprite put it on any
    // background.
    void DrawSprites() {
        // Stripes alternate by their index from the left edge: x = 10 gives 0 and kStripeA, x = 22
        // gives 1 and kStripeB.
        for (int x = kStripes.left; x < kStripes.right; x += kStripeWidth)
            m_dc.FillSolidRect(x, kStripes.top, kStripeWidth, kStripes.Height(),
                               (x - kStripes.left) / kStripeWidth % 2 ? kStripeB : kStripeA);
        Canvas sprite(&m_dc, kSpriteSize, kSpriteSize);
        DrawSpriteShape(sprite);
        Canvas mask(&m_dc, kSpriteSize, kSpriteSize, 1);
        // Copying from colour to monochrome makes white the pixels that match the source's
        // background colour and black the others, so the key has to be set on the sprite before
        // the copy.
        sprite.SetBkColor(kKey);
        mask.BitBlt(0, 0, kSpriteSize, kSpriteSize, &sprite, 0, 0, SRCCOPY);
        // Copying from monochrome to colour turns white into the destination's background colour
        // and black into its text colour. With black and white given this way round, the AND
        // clears the key area and keeps the figure.
        sprite.SetBkColor(kInk);
        sprite.SetTextColor(RGB(255, 255, 255));
        sprite.BitBlt(0, 0, kSpriteSize, kSpriteSize, &mask, 0, 0, SRCAND);

        // Here the colours are the other way round from the step above: white around the figure
        // keeps the stripes, and black cuts a hole in its shape. The OR then adds black to the
        // stripes, changing nothing, and puts the figure into the hole.
        m_dc.SetTextColor(kInk);
        m_dc.SetBkColor(RGB(255, 255, 255));
        for (const CPoint& spot : kSpriteSpots) {
            m_dc.BitBlt(spot.x, spot.y, kSpriteSize, kSpriteSize, &mask, 0, 0, SRCAND);
            m_dc.BitBlt(spot.x, spot.y, kSpriteSize, kSpriteSize, &sprite, 0, 0, SRCPAINT);
        }
        Label(kStripes.left, kStripes.bottom + 2, "masked sprite: mask SRCAND, then sprite SRCPAINT");
    }

    // The key fill has to come first and cover the whole bitmap, as the mask is made from whatever
    // is left of it. The shapes use solid colours other than the key.
    static void DrawSpriteShape(CDC& sprite) {
        sprite.FillSolidRect(0, 0, kSpriteSize, kSpriteSize, kKey);
        CBrush body(kSpriteBody);
        CPen outline(PS_SOLID, 1, kInk);
        CBrush* previousBrush = sprite.SelectObject(&body);
        CPen* previousPen = sprite.SelectObject(&outline);
        sprite.Ellipse(2, 14, 46, 46);
        CBrush turret(RGB(250, 200, 40));
        sprite.SelectObject(&turret);
        sprite.Rectangle(16, 4, 32, 24);
        sprite.SelectObject(previousBrush);
        sprite.SelectObject(previousPen);
    }

    void DrawTexts() {
        struct Line {
            LOGFONT font;
            COLORREF colour;
            const char* text;
        };
        const Line lines[] = {
            {Font("Arial", -26, FW_BOLD), kNavy, "Arial, 26 pixels, bold: Corvane Ridge"},
            {Font("Times New Roman", -22, FW_NORMAL, true), RGB(140, 0, 0),
             "Times New Roman, 22 pixels, italic"},
            {Font("Courier New", -16, FW_NORMAL, false, true), kInk, "Courier New, 16 pixels, underlined"},
        };
        int y = kTextArea.top;
        for (const Line& line : lines) {
            CFont font;
            font.CreateFontIndirect(&line.font);
            CFont* previous = m_dc.SelectObject(&font);
            m_dc.SetTextColor(line.colour);
            m_dc.TextOut(kTextArea.left + 10, y, CString(line.text));
            // The extent depends on the selected font, so it is measured before the previous font
            // goes back. The next line begins 8 pixels below this one.
            y += m_dc.GetTextExtent(CString(line.text)).cy + 8;
            m_dc.SelectObject(previous);
        }

        CFont paragraphFont;
        const LOGFONT paragraph = Font("Arial", -13);
        paragraphFont.CreateFontIndirect(&paragraph);
        CFont* previous = m_dc.SelectObject(&paragraphFont);
        CRect box(330, 255, 630, 325);
        m_dc.Draw3dRect(box, RGB(255, 255, 255), RGB(128, 128, 128));
        // The frame is drawn at full size first, and the text then gets the inner rectangle (336,
        // 259, 624, 321), clear of the edge.
        box.DeflateRect(6, 4);
        m_dc.SetTextColor(kInk);
        m_dc.DrawText(CString("DrawText with DT_WORDBREAK | DT_CENTER: the lines of this paragraph break "
                              "between words and each is centred on its own width."),
                      box, DT_WORDBREAK | DT_CENTER);
        m_dc.SelectObject(previous);
    }

    Canvas m_dc;
    CFont m_labelFont;
};

// Counts the pixels that differ from the background, leaving out the right and bottom edges. Text
// is checked by this amount of ink because its exact pixels depend on the fonts at hand.
int PixelsUnlike(CDC& dc, const CRect& area, COLORREF background) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += dc.GetPixel(x, y) != background;
    return count;
}

} // namespace

TEST(GraphicsSampleTest, DrawsTheSampleAndSavesItForAPersonToLookAt) {
    SampleDrawing sample;
    sample.Draw();
    CDC& dc = sample.Dc();

    EXPECT_EQ(dc.GetPixel(kWidth - 2, kHeight - 2), kPaper);
    EXPECT_EQ(dc.GetPixel(kFilledRectangle.CenterPoint()), kCream);
    EXPECT_EQ(dc.GetPixel(kAlternateStar), kPaper) << "even-odd leaves the star's middle out";
    EXPECT_EQ(dc.GetPixel(kWindingStar), kTeal) << "winding fills it";
    EXPECT_EQ(dc.GetPixel(80, 20), kInk);
    EXPECT_EQ(dc.GetPixel(150, 20), kPaper) << "a line leaves out its end pixel";
    // One pixel in from the sprite's corner only the key was drawn, and x = 21 is still in the
    // first stripe. The point (24, 36) lies in the ellipse below the turret, which ends at 24.
    const CPoint sprite = kSpriteSpots[0];
    EXPECT_EQ(dc.GetPixel(sprite.x + 1, sprite.y + 1), kStripeA) << "the background shows around the sprite";
    EXPECT_EQ(dc.GetPixel(sprite.x + 24, sprite.y + 36), kSpriteBody);
    EXPECT_GT(PixelsUnlike(dc, kTextArea, kPaper), 2000) << "the three lines of text have ink";

    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "graphics-sample.bmp").string();
    ASSERT_TRUE(SaveBitmapFile(sample.Bitmap(), path.c_str()));
    // The file is loaded again to prove that it can be read, with its size taken from the file
    // since both lengths are 0.
    CBitmap saved;
    ASSERT_TRUE(saved.Attach(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    BITMAP description{};
    saved.GetBitmap(&description);
    EXPECT_EQ(description.bmWidth, kWidth);
    EXPECT_EQ(description.bmHeight, kHeight);
    CDC reread;
    ASSERT_TRUE(reread.CreateCompatibleDC(nullptr));
    CBitmap* first = reread.SelectObject(&saved);
    // This also catches rows in the wrong order: upside down, row 75 would show row 404, where
    // nothing is teal.
    EXPECT_EQ(reread.GetPixel(kWindingStar), kTeal);
    // The bitmap has to leave the DC before it can be deleted.
    reread.SelectObject(first);
}
