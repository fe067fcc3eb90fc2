/*
 * Works out where each piece of a unit symbol lies on the sheet and draws the pieces over boxes
 * painted with solid fills. The static rectangle methods are plain arithmetic and load no image;
 * the drawing methods pass their results to a GameIconsDC opened for the call. Text colours set on
 * the destination outlast a call, so the mask-drawing methods set their own just before they draw.
 * DrawSymbolBody puts frame, name, size mark and flag together, and CreateSymbolBitmap runs it on
 * a memory context and adds the class symbol.
 */
#include "mapview/icons/Win32ForceIcons.h"

#include "data/estab/EstabForceIcon.h"
#include "foundation/FixedMath.h"
#include "foundation/KSGeometry.h"
#include "mapview/icons/GameIconsDC.h"
#include "platform/framework/CDC.h"
#include "wgui/image/BetterBitmap.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr COLORREF kIconBlack = RGB(0, 0, 0);
constexpr COLORREF kIconWhite = RGB(255, 255, 255);
constexpr COLORREF kIconSilver = RGB(192, 192, 192);
constexpr COLORREF kStrengthRed = RGB(168, 0, 0);

// The glyphs of "," to "Z" (left, top, right, bottom, before the font's offset on the sheet); the
// characters ":" to "@" have none.
constexpr char kFirstGlyph = ',';
constexpr char kLastGlyph = 'Z';
constexpr std::array<RECT, kLastGlyph - kFirstGlyph + 1> kGlyphRects = {{
    {64, 1, 67, 9},   {72, 1, 77, 9},   {69, 1, 71, 9},   {60, 1, 63, 9},   {54, 1, 59, 9},
    {1, 1, 4, 9},     {6, 1, 11, 9},    {12, 1, 17, 9},   {18, 1, 23, 9},   {24, 1, 29, 9},
    {30, 1, 35, 9},   {36, 1, 41, 9},   {42, 1, 47, 9},   {48, 1, 53, 9},   {0, 0, 0, 8},
    {0, 0, 0, 8},     {0, 0, 0, 8},     {0, 0, 0, 8},     {0, 0, 0, 8},     {84, 1, 89, 9},
    {0, 0, 0, 8},     {1, 11, 7, 19},   {8, 11, 14, 19},  {15, 11, 21, 19}, {22, 11, 28, 19},
    {29, 11, 34, 19}, {35, 11, 40, 19}, {41, 11, 47, 19}, {48, 11, 54, 19}, {55, 11, 57, 19},
    {58, 11, 63, 19}, {64, 11, 70, 19}, {71, 11, 76, 19}, {77, 11, 85, 19}, {1, 19, 7, 27},
    {8, 19, 14, 27},  {15, 19, 21, 27}, {22, 19, 28, 27}, {30, 19, 36, 27}, {37, 19, 43, 27},
    {44, 19, 50, 27}, {51, 19, 57, 27}, {58, 19, 64, 27}, {65, 19, 73, 27}, {74, 19, 80, 27},
    {81, 19, 87, 27}, {88, 19, 93, 27},
}};

// Top of each gauge strip by kind. The strips are 48 pixels apart, with kind 0 placed after the
// other six.
constexpr std::array<int, 7> kGaugeTops = {288, 1, 49, 97, 145, 193, 241};

// 11 × 11 cells of the column at x 88.
CRect ColumnCell(int top) {
    return CRect(88, top, 99, top + 11);
}

void FillRect(CDC* dc, int left, int top, int right, int bottom, COLORREF colour) {
    dc->FillSolidRect(left, top, right - left, bottom - top, colour);
}

// Right and bottom are exclusive, as in FillRect, so the last painted column is right - 1 and the
// last row bottom - 1.
void FrameRect(CDC* dc, int left, int top, int right, int bottom, COLORREF colour) {
    FillRect(dc, left, top, right, top + 1, colour);
    FillRect(dc, left, bottom - 1, right, bottom, colour);
    FillRect(dc, left, top, left + 1, bottom, colour);
    FillRect(dc, right - 1, top, right, bottom, colour);
}

} // namespace

Win32ForceIcons::Win32ForceIcons() : GameIcons(kSheetResource) {}

Win32ForceIcons& Win32ForceIcons::Instance() {
    static Win32ForceIcons icons;
    return icons;
}

CRect Win32ForceIcons::GetGlyphRect(char character) {
    // The cast is needed because toupper is undefined for negative values, which a plain char
    // above 127 can have.
    const char upper = char(std::toupper(static_cast<unsigned char>(character)));
    if (upper < kFirstGlyph || upper > kLastGlyph)
        return CRect(0, kFontTop, 0, kFontTop + kFontHeight);
    // The table starts at ",", so "A" is entry 65 - 44 = 21, {1, 11, 7, 19}, and becomes (1, 353,
    // 7, 361) once the font's offset of 342 is added.
    CRect glyph(kGlyphRects[std::size_t(upper - kFirstGlyph)]);
    glyph.OffsetRect(0, kFontTop);
    return glyph;
}

// The sum includes the one-pixel gap after the last glyph. "A1" gives 6 + 1 + 3 + 1 = 11.
// ForEachGlyph must advance by the same amounts, or centred text would shift.
int Win32ForceIcons::GetTextWidth(std::string_view text) {
    int width = 0;
    for (const char character : text)
        width += character == ' ' ? 2 : GetGlyphRect(character).Width() + 1;
    return width;
}

// Five symbols a row, each 16 × 10 on a 17 × 11 pitch; variant 1 is the same layout ten rows
// lower. Index 7 in variant 1 is column 2, row 11, which gives (35, 122, 51, 132).
CRect Win32ForceIcons::GetClassSymbolRect(int index, int variant) {
    const int c = index % 5;
    const int r = index / 5 + (variant == 1 ? 10 : 0);
    return CRect(c * 17 + 1, r * 11 + 1, c * 17 + 17, r * 11 + 11);
}

// The same five-column layout as the class symbols, but on a 13-pixel row pitch from y 222, with
// variant 1 four rows lower. Index 7 in variant 0 gives (36, 235, 52, 245).
CRect Win32ForceIcons::GetPictureSymbolRect(int index, int variant) {
    const int c = index % 5;
    const int r = index / 5 + (variant == 1 ? 4 : 0);
    return CRect(c * 17 + 2, r * 13 + 222, c * 17 + 18, r * 13 + 232);
}

// Raw 1608 in 20.12 is about 0.3926 radians, half the width of one of eight sectors, so each arrow
// covers the facings on both sides of its own direction. Adding 7 before the remainder steps the
// octant back by one without going negative: octant 1 becomes row 0 and octant 0 becomes row 7.
int Win32ForceIcons::GetFacingArrowRow(CKepFloat facing) {
    // The sectors are numbered from north-north-west; a twelfth-of-a-turn turn first makes row 0 the
    // arrow of the facings around north.
    const KSPolarCoord<CKepFloat> unit(facing - CKepFloat::FromRaw(1608), CKepFloat(1));
    const KSSize<CKepFloat> vector(unit.ToPointX(), unit.ToPointY());
    return (vector.GetOctant() + 7) % 8;
}

// Eight rows on a 12-pixel pitch take up y 1 to 96 of the column, directly above the state icons.
CRect Win32ForceIcons::GetFacingArrowRect(CKepFloat facing) {
    const int d = GetFacingArrowRow(facing);
    return CRect(88, d * 12 + 1, 99, d * 12 + 12);
}

// The column at x 88 is shared, so an index must stay within its own group: state index 6 would
// give 97 + 72 = 169, the first status icon, and status index 6 would give 241, the first count
// box.
CRect Win32ForceIcons::GetStateIconRect(int index) {
    return ColumnCell(index * 12 + 97);
}

CRect Win32ForceIcons::GetStatusIconRect(int index) {
    return ColumnCell(index * 12 + 169);
}

CRect Win32ForceIcons::GetCountBoxRect(int kind) {
    return ColumnCell(kind * 12 + 241);
}

// Marks are 18 × 7 on a 19 × 8 pitch, five a row. Index 7 gives (40, 334, 58, 341).
CRect Win32ForceIcons::GetSizeMarkRect(int index) {
    const int c = index % 5;
    const int r = index / 5;
    return CRect(c * 19 + 2, r * 8 + 326, c * 19 + 20, r * 8 + 333);
}

// The gauge is a 9 × 9 window that slides down a tall strip as the value rises, so a new reading
// only moves the source rectangle. The clamp keeps the window within the strip of its kind, and a
// kind outside 0 to 6 uses strip 0.
CRect Win32ForceIcons::GetGaugeRect(CKepFloat value, int kind) {
    CKepFloat v = std::clamp(value, CKepFloat(), CKepFloat(1));
    // Kind 2 is inverted after the clamp, so 0.25 is looked up as 0.75 and the result still lies
    // in 0 to 1.
    if (kind == 2)
        v = CKepFloat(1) - v;
    // Raw 2048 is one half in 20.12, added to the scaled offset before it is turned into whole
    // pixels.
    const int f = ToInt(v * CKepFloat(34) + CKepFloat::FromRaw(2048));
    const int top = kGaugeTops[std::size_t(kind >= 0 && kind < 7 ? kind : 0)];
    return CRect(101, top + f, 110, top + f + 9);
}

// These icons run down the sheet first, three to a column. Index 4 is column 1, row 1, which gives
// (96, 380, 114, 388).
CRect Win32ForceIcons::GetSmallIconRect(int index) {
    const int q = index / 3;
    const int m = index % 3;
    return CRect(q * 19 + 77, m * 9 + 371, q * 19 + 95, m * 9 + 379);
}

void Win32ForceIcons::DrawSymbolFrame(CDC* dc, int x, int y, COLORREF fill, COLORREF light, COLORREF dark,
                                      COLORREF strip) {
    const int w = kSymbolWidth;
    const int h = kSymbolHeight;
    // Each fill paints over part of the one before: the black outline without its corners, the dark
    // edge over the whole inside, then the light edge, the fill and the strip. Few large fills cost
    // less than many thin ones.
    FillRect(dc, x + 1, y, x + w - 1, y + h, kIconBlack);
    // Together with the fill above, which is one pixel short at the left and right, this leaves
    // the four corner pixels showing whatever was there before.
    FillRect(dc, x, y + 1, x + w, y + h - 1, kIconBlack);
    FillRect(dc, x + 1, y + 1, x + w - 1, y + h - 1, dark);
    FillRect(dc, x + 1, y + 1, x + w - 2, y + 2, light);
    FillRect(dc, x + 1, y + 2, x + 2, y + 23, light);
    FillRect(dc, x + 2, y + 2, x + w - 2, y + 23, fill);
    // The body ends at row y + 22 and the strip starts at y + 24, so the dark edge shows between
    // them as a dividing line. The strip's seven rows match the height of a size mark.
    FillRect(dc, x + 2, y + 24, x + w - 2, y + h - 2, strip);
}

// A name wider than the symbol would cover the symbols beside it, those of a stack above all, and a
// dialog's symbol picture would cut it at both ends: it is cut to the longest start that fits inside
// the frame, without trailing blanks.
std::string_view Win32ForceIcons::FittedName(std::string_view name) {
    // The limit is 34 pixels, counting the gap after the last glyph. Trailing blanks go even from
    // a name that fits, and a name of blanks alone ends up empty. The result is a view into the
    // caller's characters and must not outlive them.
    while (!name.empty() && (GetTextWidth(name) > kSymbolWidth - 2 || name.back() == ' '))
        name.remove_suffix(1);
    return name;
}

void Win32ForceIcons::DrawSymbolBody(CDC* dc, CPoint point, const EstabForceIcon& icon,
                                     const char* designation) {
    const COLORREF fill = icon.fillColour.GetValue();
    DrawSymbolFrame(dc, point.x, point.y, fill, icon.lightEdgeColour.GetValue(),
                    icon.darkEdgeColour.GetValue(), kIconSilver);
    // A null designation counts as an empty name, and neither draws any text.
    if (const std::string_view name = designation ? FittedName(designation) : std::string_view();
        !name.empty())
        DrawOpaqueText(dc, CPoint(point.x - GetTextWidth(name) / 2 + 17, point.y + 14), name,
                       icon.labelColour.GetValue(), fill);
    GameIconsDC sheet(*this);
    // This must follow DrawOpaqueText, which leaves its own colours on the destination; DrawMask
    // would otherwise draw the size mark in the label's colours.
    sheet.SetDestinationColours(dc, kIconBlack, kIconSilver);
    sheet.DrawMask(GetSizeMarkRect(icon.markingGlyph), dc, point.x + 9, point.y + 24);
    if (icon.flag)
        DrawFlagMark(dc, CPoint(point.x + 3, point.y + 25), kIconBlack, kIconSilver);
}

CBitmap* Win32ForceIcons::CreateSymbolBitmap(const EstabForceIcon& icon, const char* designation) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    auto* bitmap = new BetterBitmap;
    if (!bitmap->CreateCompatible(&dc, kSymbolWidth, kSymbolHeight)) {
        delete bitmap;
        return nullptr;
    }
    CBitmap* before = dc.SelectObject(bitmap);
    DrawSymbolBody(&dc, CPoint(0, 0), icon, designation);
    // The class symbol goes on last, since DrawSymbolBody fills the area beneath it. The sheet
    // object is a temporary that lets go of the image at the end of this statement.
    GameIconsDC(*this).DrawTransparent(GetClassSymbolRect(icon.symbolGlyph, icon.glyphSet), &dc, 2, 2);
    // The bitmap must leave the context before the local CDC is destroyed, so that the caller
    // receives one that is not selected anywhere.
    dc.SelectObject(before);
    return bitmap;
}

// Calls drawGlyph with each glyph's sheet rectangle and its x on the destination. A character
// without a glyph has zero width, so it is skipped and still advances one pixel.
template <class DrawGlyph>
void Win32ForceIcons::ForEachGlyph(CPoint point, std::string_view text, DrawGlyph drawGlyph) {
    int x = point.x;
    for (const char character : text) {
        if (character == ' ') {
            x += 2;
            continue;
        }
        const CRect glyph = GetGlyphRect(character);
        if (glyph.Width() > 0)
            drawGlyph(glyph, x);
        x += glyph.Width() + 1;
    }
}

// The whole text is walked twice, first with AndMask and then with PaintMask. The destination is
// thus set up once for each pass and not for each glyph, and both passes meet the same positions
// because they share ForEachGlyph.
void Win32ForceIcons::DrawText(CDC* dc, CPoint point, std::string_view text, COLORREF colour) {
    GameIconsDC sheet(*this);
    sheet.PrepareDestination(dc);
    ForEachGlyph(point, text, [&](const CRect& glyph, int x) { sheet.AndMask(glyph, dc, x, point.y); });
    sheet.SetDestinationColours(dc, colour, kIconBlack);
    ForEachGlyph(point, text, [&](const CRect& glyph, int x) { sheet.PaintMask(glyph, dc, x, point.y); });
}

void Win32ForceIcons::DrawCentredText(CDC* dc, CPoint point, std::string_view text, COLORREF colour) {
    DrawText(dc, CPoint(point.x - GetTextWidth(text) / 2, point.y), text, colour);
}

// One pass is enough because each cell is painted whole. The gaps between glyphs and the spaces
// are not painted, so the back colour should match what is already there, as the body fill does in
// DrawSymbolBody.
void Win32ForceIcons::DrawOpaqueText(CDC* dc, CPoint point, std::string_view text, COLORREF textColour,
                                     COLORREF backColour) {
    GameIconsDC sheet(*this);
    sheet.SetDestinationColours(dc, textColour, backColour);
    ForEachGlyph(point, text, [&](const CRect& glyph, int x) { sheet.DrawMask(glyph, dc, x, point.y); });
}

void Win32ForceIcons::DrawGauge(CDC* dc, CPoint point, CKepFloat value, int kind) {
    FrameRect(dc, point.x, point.y, point.x + 11, point.y + 11, kIconBlack);
    GameIconsDC(*this).DrawOpaque(GetGaugeRect(value, kind), dc, point.x + 1, point.y + 1);
}

void Win32ForceIcons::DrawStrengthBox(CDC* dc, CPoint point, CKepFloat value) {
    const int x = point.x;
    const int y = point.y;
    // The frame and the white ring are what the bars leave of two fills.
    FillRect(dc, x, y, x + 11, y + 11, kIconBlack);
    FillRect(dc, x + 1, y + 1, x + 10, y + 10, kIconWhite);
    // In 20.12 the limits are about 0.8, 0.5 and 0.1. A value of 0.6 gives a bar of 4: silver in
    // rows y + 2 to y + 4 and red in y + 5 to y + 8. At 7 the silver fill has no height, and at 0
    // the red one has none.
    const int bar = value >= CKepFloat::FromRaw(3277)   ? 7
                    : value >= CKepFloat::FromRaw(2048) ? 4
                    : value >= CKepFloat::FromRaw(410)  ? 2
                                                        : 0;
    FillRect(dc, x + 2, y + 2, x + 9, y + 9 - bar, kIconSilver);
    FillRect(dc, x + 2, y + 9 - bar, x + 9, y + 9, kStrengthRed);
}

void Win32ForceIcons::DrawStatusSquare(CDC* dc, CPoint point, int type) {
    struct SquareColours {
        COLORREF frame;
        COLORREF fill;
    };
    constexpr SquareColours kSquares[] = {{RGB(0, 0, 128), RGB(0, 188, 242)},
                                          {RGB(145, 112, 0), RGB(255, 198, 0)},
                                          {RGB(244, 0, 0), RGB(255, 74, 74)},
                                          {RGB(51, 51, 51), RGB(255, 255, 255)}};
    // Types count from 1, so type 1 reads entry 0; a type outside 1 to 4 gives a black square,
    // which still gets the white corner pixel.
    const SquareColours colours =
        type >= 1 && type <= 4 ? kSquares[type - 1] : SquareColours{kIconBlack, kIconBlack};
    FrameRect(dc, point.x, point.y, point.x + 5, point.y + 5, colours.frame);
    FillRect(dc, point.x + 1, point.y + 1, point.x + 4, point.y + 4, colours.fill);
    dc->SetPixel(point.x + 1, point.y + 1, kIconWhite);
}

void Win32ForceIcons::DrawCountBox(CDC* dc, CPoint point, int count, int kind) {
    count = std::clamp(count, 0, 9);
    FrameRect(dc, point.x, point.y, point.x + 11, point.y + 11, kIconBlack);
    GameIconsDC(*this).DrawTransparent(GetCountBoxRect(kind), dc, point.x, point.y);
    const char digit[2] = {char('0' + count), '\0'};
    // The glyph of "1" is 3 pixels wide and the other digits are 5, so starting one pixel later
    // keeps it centred in the 11-pixel box.
    DrawText(dc, CPoint(point.x + (count == 1 ? 4 : 3), point.y + 2), digit, kIconWhite);
}

void Win32ForceIcons::DrawFlagMark(CDC* dc, CPoint point, COLORREF colour, COLORREF background) {
    const int x = point.x;
    const int y = point.y;
    FillRect(dc, x, y, x + 4, y + 3, colour);
    dc->SetPixel(x, y + 3, colour);
    dc->SetPixel(x, y + 4, colour);
    // Only these two pixels beside the pole use the background colour, mixed evenly to soften the
    // edge: black on silver gives 192 / 2 = 96 in each channel. Nothing else of the background is
    // painted.
    const COLORREF between =
        RGB((GetRValue(colour) + GetRValue(background)) / 2, (GetGValue(colour) + GetGValue(background)) / 2,
            (GetBValue(colour) + GetBValue(background)) / 2);
    dc->SetPixel(x + 1, y + 3, between);
    dc->SetPixel(x + 1, y + 4, between);
}

void Win32ForceIcons::DrawSmallIcon(CDC* dc, CPoint point, int index) {
    // The caller's text colour is put back afterwards, so text drawn next by the caller keeps its
    // colour.
    const COLORREF text = dc->GetTextColor();
    GameIconsDC(*this).DrawTransparent(GetSmallIconRect(index), dc, point.x, point.y);
    dc->SetTextColor(text);
}

void Win32ForceIcons::DrawMarkerPin(CDC* dc, CPoint point, COLORREF primaryColour) {
    const int x = point.x;
    const int y = point.y;
    FrameRect(dc, x - 2, y - 12, x + 2, y + 2, kIconBlack);
    // The cross-bar: a line three pixels thick along y - 8.
    FillRect(dc, x - 5, y - 9, x + 4, y - 6, kIconBlack);
    // The black cross-bar has just covered part of the stem, so the colour fills come last and
    // join stem and bar into one shape.
    FillRect(dc, x - 1, y - 11, x + 1, y + 1, primaryColour);
    FillRect(dc, x - 4, y - 8, x + 4, y - 7, primaryColour);
}
