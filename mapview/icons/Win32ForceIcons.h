#pragma once

// Unit symbols and their pieces, drawn from the symbol sheet (bitmap resource 4010, 128 × 404): the
// 36 × 33 bevelled symbol box, the pixel font of designations, class symbols, size marks, facing
// arrows, state and status icons, gauges, strength and count boxes and the map's marker pin. One
// object for the program; every symbol is drawn through it.

#include "foundation/CKepFloat.h"
#include "foundation/KSMapViewOptions.h"
#include "mapview/icons/GameIcons.h"
#include "platform/base/CRect.h"

#include <string_view>

class CBitmap;
class CDC;
class EstabForceIcon;
class GameAnimForceData;
class GameIconsDC;

class Win32ForceIcons : public GameIcons {
public:
    static constexpr UINT kSheetResource = 4010;
    static constexpr int kSymbolWidth = 36;
    static constexpr int kSymbolHeight = 33;
    static constexpr int kSheetWidth = 128;
    static constexpr int kSheetHeight = 404;
    // Where the pixel font's glyph rectangles start on the sheet.
    static constexpr int kFontTop = 342;
    static constexpr int kFontHeight = 8;

    // How a force's symbol is drawn: the view's symbol style and bar, and whether the symbol takes
    // the tint of its state (selected, under a selected superior, an old picture of the enemy).
    struct SymbolOptions {
        KSSymbolOptions symbols;
        bool tinted = false;
    };
    // The attribute bar values: 0 to 14, any other draws no bar.
    static constexpr int kLastBarValue = 14;

    Win32ForceIcons();

    static Win32ForceIcons& Instance();

    // The advance of the text in the pixel font: glyph width + 1 a character, 2 for a space.
    static int GetTextWidth(std::string_view text);
    // The part of a unit's name that its symbol shows: the longest start that fits inside the frame.
    static std::string_view FittedName(std::string_view name);
    // The glyph of a character on the sheet (lower case as upper case); empty for characters without
    // one, which advance 1 pixel.
    static CRect GetGlyphRect(char character);

    static CRect GetClassSymbolRect(int index, int variant);
    static CRect GetPictureSymbolRect(int index, int variant);
    // facing: 20.12 radians, 0 north, counter-clockwise.
    static CRect GetFacingArrowRect(CKepFloat facing);
    // The arrow row 0 .. 7 (north, then clockwise) of a facing.
    static int GetFacingArrowRow(CKepFloat facing);
    static CRect GetStateIconRect(int index);
    static CRect GetStatusIconRect(int index);
    static CRect GetCountBoxRect(int kind);
    static CRect GetSizeMarkRect(int index);
    // value: 20.12, clamped to 0 .. 1; kind 0 .. 6, kind 2 counting down.
    static CRect GetGaugeRect(CKepFloat value, int kind);
    static CRect GetSmallIconRect(int index);

    // A force's map symbol at its top-left corner: the box in the force's colours with its side's
    // colour as the strip, its short name, size mark, class or picture symbol, the bar the options
    // choose and the square of its recent activity. Nothing when the box lies wholly outside the
    // device context's visible area.
    void DrawSymbol(CDC* dc, POINT topLeft, const GameAnimForceData& data, const SymbolOptions& options);
    // How many symbols DrawSymbol has drawn (not skipped) since the count was last reset.
    int GetSymbolsDrawn() const { return m_symbolsDrawn; }
    void ResetSymbolsDrawn() { m_symbolsDrawn = 0; }
    // The box: black outline, light and dark bevels, the body in the fill colour and the bottom strip.
    void DrawSymbolFrame(CDC* dc, int x, int y, COLORREF fill, COLORREF light, COLORREF dark, COLORREF strip);
    // The frame in the icon's colours on a silver strip, the designation, size mark and flag mark.
    void DrawSymbolBody(CDC* dc, CPoint point, const EstabForceIcon& icon, const char* designation);
    // A 36 × 33 bitmap of the body with its class symbol, for dialogs; the caller owns it.
    CBitmap* CreateSymbolBitmap(const EstabForceIcon& icon, const char* designation);

    void DrawText(CDC* dc, CPoint point, std::string_view text, COLORREF colour);
    // Centred on the point's x.
    void DrawCentredText(CDC* dc, CPoint point, std::string_view text, COLORREF colour);
    // Each glyph cell in the text colour on the back colour.
    void DrawOpaqueText(CDC* dc, CPoint point, std::string_view text, COLORREF textColour,
                        COLORREF backColour);

    void DrawGauge(CDC* dc, CPoint point, CKepFloat value, int kind);
    void DrawStrengthBox(CDC* dc, CPoint point, CKepFloat value);
    void DrawStatusSquare(CDC* dc, CPoint point, int type);
    // The digit of the count, 0 to 9 (larger counts show 9, smaller 0), on the background of the kind.
    void DrawCountBox(CDC* dc, CPoint point, int count, int kind);
    void DrawFlagMark(CDC* dc, CPoint point, COLORREF colour, COLORREF background);
    void DrawSmallIcon(CDC* dc, CPoint point, int index);
    // The pin that marks a force's true position, in the force's primary colour.
    void DrawMarkerPin(CDC* dc, CPoint point, COLORREF primaryColour);

private:
    // The attribute bar of the symbol at (x + 22, y + 3).
    void DrawSymbolBar(CDC* dc, CPoint point, const GameAnimForceData& data, int barValue);
    // A cell of the sheet drawn transparently; nothing for a cell that does not lie on the sheet.
    void DrawSheetCell(CDC* dc, const CRect& cell, CPoint point);

    template <class DrawGlyph>
    void ForEachGlyph(CPoint point, std::string_view text, DrawGlyph drawGlyph);

    int m_symbolsDrawn = 0;
};
