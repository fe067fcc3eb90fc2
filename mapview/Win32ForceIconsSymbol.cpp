// The force's map symbol: the one drawing of the unit symbols that reads a force's displayed data,
// so it lives with that data rather than with the sheet's primitives below it.
#include "mapview/GameAnimForceData.h"
#include "mapview/icons/GameIconsDC.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "mapview/icons/Win32TaskIcons.h"
#include "platform/framework/CDC.h"

#include <array>

namespace {

// The six colours of a symbol, in the order the tint passes them through.
enum SymbolColour { kSymbolFill, kSymbolLight, kSymbolDark, kSymbolText, kSymbolPrimary, kSymbolSecondary };

// Collects the colours in SymbolColour order, so the enum's values index the result; changing one
// order means changing the other. The tint is applied to each of the six, and only when it is
// asked for and the data supplies a painter; otherwise the plain colours are used.
std::array<COLORREF, 6> SymbolColours(const GameAnimForceData& data, bool tinted) {
    std::array<KSColor, 6> colours = {data.icon.fillColour,     data.icon.lightEdgeColour,
                                      data.icon.darkEdgeColour, data.icon.labelColour,
                                      data.GetPrimaryColour(),  data.GetSecondaryColour()};
    ColourFunction painter;
    if (tinted && data.GetIconPainter(painter)) {
        for (KSColor& colour : colours)
            colour = painter(colour);
    }
    std::array<COLORREF, 6> values{};
    for (size_t i = 0; i < colours.size(); ++i)
        values[i] = colours[i].GetValue();
    return values;
}

constexpr int kGaugeStrength = 0;
constexpr int kGaugeCohesion = 1;
constexpr int kGaugeFatigue = 2;
constexpr int kGaugeMorale = 3;
constexpr int kGaugeExtra1 = 4;
constexpr int kGaugeExtra2 = 5;
constexpr int kGaugeExtra3 = 6;
// The same number as kGaugeExtra2, so bars 10 and 14-style ammunition share one gauge style.
constexpr int kGaugeArtilleryAmmo = 5;
constexpr int kPendingTaskStyle = 4;
constexpr int kTaskStateStyle = 1;

} // namespace

// Paints from back to front: the frame first, then name, size mark, flag, unit symbol, side bar
// and status square on top of it. All positions are fixed offsets from topLeft, so the parts move
// together.
void Win32ForceIcons::DrawSymbol(CDC* dc, POINT topLeft, const GameAnimForceData& data,
                                 const SymbolOptions& options) {
    const int x = topLeft.x;
    const int y = topLeft.y;
    const CRect box(x, y, x + kSymbolWidth, y + kSymbolHeight);
    // Symbols outside the clipping region leave before the counter, so m_symbolsDrawn counts only
    // those really painted.
    if (!dc->RectVisible(&box))
        return;
    ++m_symbolsDrawn;
    const std::array<COLORREF, 6> colours = SymbolColours(data, options.tinted);
    DrawSymbolFrame(dc, x, y, colours[kSymbolFill], colours[kSymbolLight], colours[kSymbolDark],
                    colours[kSymbolPrimary]);
    if (const std::string_view name = FittedName(data.name); !name.empty()) {
        // Centred on x + 18: a name 20 pixels wide starts at x + 8. The text is opaque, so its
        // background takes the fill colour to blend into the frame.
        DrawOpaqueText(dc, CPoint(x + 18 - GetTextWidth(name) / 2, y + 15), name, colours[kSymbolText],
                       colours[kSymbolFill]);
    }
    {
        // The block ends this sheet DC's life before the later steps, where DrawSheetCell makes
        // one of its own.
        GameIconsDC sheet(*this);
        sheet.SetDestinationColours(dc, colours[kSymbolSecondary], colours[kSymbolPrimary]);
        sheet.DrawMask(GetSizeMarkRect(data.icon.markingGlyph), dc, x + 9, y + 24);
    }
    if (data.icon.flag)
        DrawFlagMark(dc, CPoint(x + 3, y + 25), colours[kSymbolSecondary], colours[kSymbolPrimary]);
    // The same glyph and glyph set are looked up in one of two sets of cells; any non-zero
    // militarySymbols chooses the class symbols.
    const CRect symbol = options.symbols.militarySymbols != 0
                             ? GetClassSymbolRect(data.icon.symbolGlyph, data.icon.glyphSet)
                             : GetPictureSymbolRect(data.icon.symbolGlyph, data.icon.glyphSet);
    DrawSheetCell(dc, symbol, CPoint(x + 3, y + 3));
    DrawSymbolBar(dc, CPoint(x + 22, y + 3), data, options.symbols.symbolType);
    if (data.recentActivity != GameAnimForceData::kNoActivity)
        DrawStatusSquare(dc, CPoint(x + 28, y + 25), data.recentActivity);
}

// Maps the chosen bar type to one value of the force and the way to show it: a gauge, a sheet
// cell, a task icon or a box. A number without a case draws nothing, leaving the frame visible
// there.
void Win32ForceIcons::DrawSymbolBar(CDC* dc, CPoint point, const GameAnimForceData& data, int barValue) {
    switch (barValue) {
    case 0:
        return DrawGauge(dc, point, data.personnel, kGaugeStrength);
    case 1:
        return DrawGauge(dc, point, data.cohesion, kGaugeCohesion);
    case 2:
        return DrawGauge(dc, point, data.fatigue, kGaugeFatigue);
    case 3:
        return DrawGauge(dc, point, data.morale, kGaugeMorale);
    case 4:
        return DrawSheetCell(dc, GetStatusIconRect(data.routStatus), point);
    case 5:
        return DrawSheetCell(dc, GetFacingArrowRect(data.facing), point);
    case 6:
        return DrawSheetCell(dc, GetStateIconRect(data.deployment), point);
    case 7:
        // Pending orders change only the style, 4 instead of 0; the icon stays the same.
        return Win32TaskIcons::Instance().DrawInnerIcon(dc, point, data.taskIcon,
                                                        data.ordersPending ? kPendingTaskStyle : 0);
    case 8:
        return Win32TaskIcons::Instance().DrawInnerIcon(dc, point, data.taskState, kTaskStateStyle);
    case 9:
        return DrawGauge(dc, point, data.extraValue1, kGaugeExtra1);
    case 10:
        return DrawGauge(dc, point, data.extraValue2, kGaugeExtra2);
    case 11:
        return DrawGauge(dc, point, data.extraValue3, kGaugeExtra3);
    case 12:
        return DrawStrengthBox(dc, point, data.quality);
    case 13:
        return DrawCountBox(dc, point, data.combatPower, data.routStatus);
    case kLastBarValue:
        // A value below a default CKepFloat draws no gauge at all, not an empty one.
        if (data.artilleryAmmo >= CKepFloat())
            DrawGauge(dc, point, data.artilleryAmmo, kGaugeArtilleryAmmo);
        return;
    default:
        return;
    }
}

void Win32ForceIcons::DrawSheetCell(CDC* dc, const CRect& cell, CPoint point) {
    // Cells that are empty or reach outside the sheet are skipped, so callers can pass a looked-up
    // rectangle without checking it. Right and bottom are exclusive, so they may equal the sheet's
    // width and height.
    if (cell.left < 0 || cell.top < 0 || cell.right > kSheetWidth || cell.bottom > kSheetHeight ||
        cell.IsRectEmpty())
        return;
    // The temporary sheet DC lives until the end of this statement, just long enough for the copy.
    GameIconsDC(*this).DrawTransparent(cell, dc, point.x, point.y);
}
