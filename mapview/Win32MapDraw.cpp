/*
 * Paints the map model with GDI as the map calls the visit methods. A layer visit stores the
 * layer's kind, and the areas and lines visited after it take their fill or pen from that kind, so
 * a layer has to come before its contents. Map units become pixels by a right shift, and areas and
 * lines go only to the targets their pixel box meets. Targets and zoom shift must be set before
 * the map is visited. The layered visitor passes on only what its layer test shows.
 */
#include "mapview/Win32MapDraw.h"

#include "data/map/Map.h"
#include "data/map/MapAltitudeLayer.h"
#include "data/map/MapArea.h"
#include "data/map/MapAreaLayer.h"
#include "data/map/MapLayer.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapLineLayer.h"
#include "data/map/MapText.h"
#include "data/map/MapTextLayer.h"
#include "mapview/MapPatternFill.h"
#include "mapview/Win32MapVectorDraw.h"
#include "platform/framework/CDC.h"

#include <array>
#include <optional>

using namespace MapLayerID;

namespace {

constexpr COLORREF kMapBackground = PALETTERGB(243, 234, 189);
constexpr COLORREF kWaterEdge = PALETTERGB(58, 76, 166);
constexpr COLORREF kRoadColour = PALETTERGB(232, 110, 48);
constexpr COLORREF kHighlight = PALETTERGB(184, 184, 184);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Areas no larger than this in both directions, in pixels, are not drawn.
constexpr int kSmallestArea = 4;
// Lines are looked for this far beyond their vertices' box, for their pen's width.
constexpr int kLineMargin = 8;
constexpr int kFortCornerSide = 32;
constexpr int kFirstAltitudeBand = 25;
constexpr int kFirstAltitudePattern = 6008;

// A solid colour, when present, takes the place of pattern and mask; an outline width of 0 means
// no outline.
struct MapAreaStyle {
    int pattern = 0;
    int mask = 0;
    std::optional<COLORREF> solid;
    int outlineWidth = 0;
    COLORREF outline = kBlack;
};

MapAreaStyle Patterned(int pattern, int mask, int outlineWidth = 0, COLORREF outline = kBlack) {
    return MapAreaStyle{pattern, mask, std::nullopt, outlineWidth, outline};
}

// The fill of an area kind; nullopt for the kinds the map never fills.
std::optional<MapAreaStyle> AreaStyleOf(int32_t kind) {
    switch (kind) {
    case kPolder:
        return Patterned(6006, 6023);
    case kBroken:
        return Patterned(6028, 6029);
    case kMarsh:
        return Patterned(6026, 6027);
    case kAirField:
        return MapAreaStyle{0, 0, PALETTERGB(210, 202, 182), 0, kBlack};
    case kLake:
        return Patterned(6003, 0, 1, kWaterEdge);
    case kMajorRiver:
        return Patterned(6004, 0, 1, kWaterEdge);
    case kLightWoods:
        return Patterned(6032, 6033);
    case kWoods:
        return Patterned(6030, 6031);
    case kHeide:
        return Patterned(6034, 6035);
    case kOrchard:
        return Patterned(6036, 6037);
    case kCity:
        return Patterned(6018, 6022);
    case kTown:
        return Patterned(6020, 6024);
    case kVillage:
        return Patterned(6019, 6025);
    case kFactory:
        return Patterned(6038, 0);
    case kIndustrial:
        return Patterned(6039, 6041);
    case kFort:
        return Patterned(6040, 0, 1, kBlack);
    default:
        break;
    }
    // Kinds named above win over this range. Pattern numbers run in step with the bands: kind 25
    // gives 6008, and two bands further on gives 6010.
    if (kind >= kFirstAltitudeBand && kind <= kLastContour)
        return Patterned(kFirstAltitudePattern + (kind - kFirstAltitudeBand), 0);
    return std::nullopt;
}

struct MapLineStyle {
    COLORREF colour;
    int width;
};

std::optional<MapLineStyle> LineStyleOf(int32_t kind) {
    switch (kind) {
    case kHighway:
        return MapLineStyle{PALETTERGB(179, 0, 0), 2};
    case kRoad:
        return MapLineStyle{kRoadColour, 2};
    case kMinorRoad:
    case kTrack:
        return MapLineStyle{kRoadColour, 1};
    case kHeavyBridge:
        return MapLineStyle{kBlack, 6};
    case kMediumBridge:
    case kFerry:
    case kRailBridge:
        return MapLineStyle{kBlack, 4};
    case kLightBridge:
        return MapLineStyle{kBlack, 3};
    case kRail:
        return MapLineStyle{kBlack, 2};
    case kMinorRiver:
        return MapLineStyle{kWaterEdge, 2};
    case kStream:
        return MapLineStyle{kWaterEdge, 1};
    default:
        return std::nullopt;
    }
}

// A dike's bands, widest first, with the widest shift each still shows at.
struct DikeBand {
    COLORREF colour;
    int width;
    int16_t widestShift;
};
// The order matters, since each narrower band is painted over the middle of the last. At shift 2
// all three show, at 3 the 5 pixel band drops out, at 5 only the 1 pixel core is left, and from 7
// on nothing is drawn.
constexpr std::array<DikeBand, 3> kDikeBands = {{
    {PALETTERGB(183, 133, 92), 5, 2},
    {PALETTERGB(127, 87, 56), 3, 4},
    {PALETTERGB(51, 36, 23), 1, 6},
}};

struct TextFace {
    const char* name;
    BYTE family;
};
constexpr std::array<TextFace, 6> kTextFaces = {{
    {"Arial", FF_SWISS},
    {"Comic Sans MS", FF_SWISS},
    {"Courier New", FF_MODERN | FIXED_PITCH},
    {"Tahoma", FF_MODERN},
    {"Times New Roman", FF_ROMAN},
    {"Verdana", FF_MODERN},
}};

const TextFace& FaceOf(int32_t font) {
    // A number outside the table, such as -1 or 6, falls back to the first face, Arial.
    const bool known = font >= 0 && font < static_cast<int32_t>(kTextFaces.size());
    return kTextFaces[known ? static_cast<size_t>(font) : 0];
}

int CharacterExtraOf(int32_t style) {
    if (style & MapText::kCondensed)
        return -1;
    return (style & MapText::kExpanded) ? 1 : 0;
}

bool Intersects(const CRect& a, const CRect& b) {
    // Rectangles that only share an edge do not meet: 0 to 256 and 256 to 300 fail on 256 < 256.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Draws the curve with a solid pen and puts the device's pen back.
void DrawWithPen(CDC& dc, Win32MapVectorDraw& curve, int width, COLORREF colour) {
    CPen pen(PS_SOLID, width, colour);
    CPen* old = dc.SelectObject(&pen);
    curve.Draw(&dc);
    if (old)
        dc.SelectObject(old);
}

} // namespace

void Win32MapDraw::VisitMap(Map& map) {
    m_map = &map;
    BeginDrawing();
}

void Win32MapDraw::BeginDrawing() {
    MapPatternFill::Instance().LoadPatterns();
    FillBackground();
}

void Win32MapDraw::FillBackground() {
    FillTargets(kMapBackground);
}

void Win32MapDraw::FillTargets(COLORREF colour) {
    CBrush brush(colour);
    for (MapDrawTarget* target = m_targets; target; target = target->next)
        target->dc->FillRect(&target->rect, &brush);
}

void Win32MapDraw::StoreLayerKind(const MapContainer& layer) {
    m_layerKind = layer.GetLayerID();
}

void Win32MapDraw::VisitAreaLayer(MapAreaLayer& layer) {
    StoreLayerKind(layer);
}

void Win32MapDraw::VisitAltitudeLayer(MapAltitudeLayer& layer) {
    StoreLayerKind(layer);
}

void Win32MapDraw::VisitLineLayer(MapLineLayer& layer) {
    StoreLayerKind(layer);
}

void Win32MapDraw::VisitTextLayer(MapTextLayer& layer) {
    StoreLayerKind(layer);
}

CRect Win32MapDraw::PixelBounds(const MapVector& vector) const {
    const KSRect<int32_t> bounds = vector.GetBounds();
    return CRect(bounds.GetLeft() >> m_shift, bounds.GetTop() >> m_shift, bounds.GetRight() >> m_shift,
                 bounds.GetBottom() >> m_shift);
}

bool Win32MapDraw::MakeOutlineRegion(CDC& dc, Win32MapVectorDraw& curve, CRgn& region) {
    dc.BeginPath();
    curve.Draw(&dc);
    dc.EndPath();
    return region.Attach(::PathToRegion(dc.GetSafeHdc()));
}

// The outline is traced once, on the first target the area meets, and the region is then moved for
// each later one. This relies on the targets differing in viewport origin only, not in scale.
void Win32MapDraw::VisitArea(MapArea& area) {
    const std::optional<MapAreaStyle> style = AreaStyleOf(m_layerKind);
    if (!style || area.GetPointCount() < 3)
        return;
    const CRect box = PixelBounds(area);
    if (box.Width() <= kSmallestArea && box.Height() <= kSmallestArea)
        return;
    Win32MapVectorDraw curve;
    curve.SetArea(area, m_shift);
    CRgn region;
    CPoint regionOrigin;
    for (MapDrawTarget* target = m_targets; target; target = target->next) {
        if (!Intersects(target->rect, box))
            continue;
        CDC& dc = *target->dc;
        const CPoint origin = dc.GetViewportOrg();
        if (!region.GetSafeHandle()) {
            if (!MakeOutlineRegion(dc, curve, region))
                return;
        } else {
            // The region holds the viewport origin it was made under, so it moves by the change
            // since the last target drawn: from an origin of 0 across to -256 it shifts by -256.
            region.OffsetRgn(origin.x - regionOrigin.x, origin.y - regionOrigin.y);
        }
        regionOrigin = origin;
        CRect fill;
        region.GetRgnBox(&fill);
        // The region box is in device units but the fill calls take logical ones; the clip region
        // itself stays in device units.
        dc.DPtoLP(&fill);
        // The clip gives the area its shape, as the fill below covers the whole box. GDI selects a
        // copy, so the region can still be moved for the next target.
        dc.SelectClipRgn(&region);
        if (style->solid) {
            CBrush brush(*style->solid);
            dc.FillRect(&fill, &brush);
        } else {
            MapPatternFill::Instance().Fill(dc, fill, style->pattern, style->mask);
        }
        // The clip comes off before the outline, or the part of the pen line outside the area
        // would be cut away.
        dc.SelectClipRgn(nullptr);
        if (style->outlineWidth > 0)
            DrawWithPen(dc, curve, style->outlineWidth, style->outline);
        if (m_layerKind == kFort)
            MarkFortCorners(dc, area);
    }
}

void Win32MapDraw::MarkFortCorners(CDC& dc, const MapArea& area) const {
    // The square is sized in map units and shrinks with the zoom: 32 at shift 3 gives 4 pixels, so
    // a corner at pixel 100 covers 98 to 101. From shift 6 the side is 0 and no marks are drawn.
    const int side = kFortCornerSide >> m_shift;
    if (side == 0)
        return;
    CBrush black(kBlack);
    for (int32_t index = 0; index < area.GetPointCount(); ++index) {
        if (area.IsCurved(index))
            continue;
        const KSPoint<int32_t> point = area.GetPoint(index);
        const int left = (point.GetX() >> m_shift) - side / 2;
        const int top = (point.GetY() >> m_shift) - side / 2;
        const CRect square(left, top, left + side, top + side);
        dc.FillRect(&square, &black);
    }
}

void Win32MapDraw::DrawLineOnTargets(Win32MapVectorDraw& curve, const CRect& box, int width,
                                     COLORREF colour) {
    for (MapDrawTarget* target = m_targets; target; target = target->next)
        if (Intersects(target->rect, box))
            DrawWithPen(*target->dc, curve, width, colour);
}

void Win32MapDraw::VisitLine(MapLine& line) {
    if (line.GetPointCount() < 2)
        return;
    CRect box = PixelBounds(line);
    box.InflateRect(kLineMargin, kLineMargin);
    Win32MapVectorDraw curve;
    curve.SetLine(line, m_shift);
    // Dikes leave before the style lookup, so the highlight flag has no effect on them. Each band
    // is finished on the targets before the next, narrower one starts.
    if (m_layerKind == kDike) {
        for (const DikeBand& band : kDikeBands)
            if (m_shift <= band.widestShift)
                DrawLineOnTargets(curve, box, band.width, band.colour);
        return;
    }
    if (const std::optional<MapLineStyle> style = LineStyleOf(m_layerKind)) {
        // The grey goes down first at twice the width and shows as a rim. A heavy bridge of 6 gets
        // 12, reaching 6 pixels from its centre line, which the box margin of 8 still covers.
        if (line.IsHighlighted())
            DrawLineOnTargets(curve, box, style->width * 2, kHighlight);
        DrawLineOnTargets(curve, box, style->width, style->colour);
    }
}

void Win32MapDraw::VisitText(MapText& text) {
    // Texts have one size per zoom level, counted from shift 1: shift 3 reads size 2. At shift 0
    // no text is drawn.
    if (m_shift < 1 || m_shift > MapText::kZoomLevels)
        return;
    const int32_t size = text.GetSize(m_shift - 1);
    if (size <= 0 || size > kMaxTextHeight)
        return;
    const TextFace& face = FaceOf(text.GetFont());
    const int32_t style = text.GetStyle();
    CFont font;
    // The minus sign asks GDI for a character height; a positive value would mean the cell height
    // with its internal leading.
    if (!font.CreateFont(-size, 0, 0, 0, (style & MapText::kBold) ? FW_BOLD : FW_NORMAL,
                         (style & MapText::kItalic) ? 1 : 0, (style & MapText::kUnderlined) ? 1 : 0, 0,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         face.family, face.name))
        return;
    const std::string& words = text.GetText();
    const int x = text.GetPosition().GetX() >> m_shift;
    const int y = text.GetPosition().GetY() >> m_shift;
    // Text is not tested against a target's rectangle. The old font goes back each time, because
    // GDI will not delete a font that is still selected.
    for (MapDrawTarget* target = m_targets; target; target = target->next) {
        CDC& dc = *target->dc;
        CFont* oldFont = dc.SelectObject(&font);
        const int oldExtra = dc.SetTextCharacterExtra(CharacterExtraOf(style));
        const COLORREF oldColour = dc.SetTextColor(text.GetColour().GetValue());
        const UINT oldAlign = dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        dc.TextOut(x, y, words.c_str(), static_cast<int>(words.size()));
        dc.SetBkMode(oldMode);
        dc.SetTextAlign(oldAlign);
        dc.SetTextColor(oldColour);
        dc.SetTextCharacterExtra(oldExtra);
        if (oldFont)
            dc.SelectObject(oldFont);
    }
}

bool Win32LayeredMapDraw::IsLayerShown(int32_t) const {
    return true;
}

// The answer is kept for the area, line and text visits that follow, until the next layer replaces
// it.
bool Win32LayeredMapDraw::Shows(const MapContainer& layer) {
    m_layerShown = IsLayerShown(layer.GetLayerID());
    return m_layerShown;
}

// Draws nothing, but has to refresh the flag, or the objects of this layer would follow the
// previous layer's answer.
void Win32LayeredMapDraw::VisitLayer(MapLayer& layer) {
    Shows(layer);
}

void Win32LayeredMapDraw::VisitRegionLayer(MapRegionLayer& layer) {
    Shows(layer);
}

void Win32LayeredMapDraw::VisitAreaLayer(MapAreaLayer& layer) {
    // A hidden layer leaves the stored kind as it was, which has no effect while the flag holds
    // its objects back.
    if (Shows(layer))
        Win32MapDraw::VisitAreaLayer(layer);
}

void Win32LayeredMapDraw::VisitAltitudeLayer(MapAltitudeLayer& layer) {
    if (Shows(layer))
        Win32MapDraw::VisitAltitudeLayer(layer);
}

void Win32LayeredMapDraw::VisitLineLayer(MapLineLayer& layer) {
    if (Shows(layer))
        Win32MapDraw::VisitLineLayer(layer);
}

void Win32LayeredMapDraw::VisitTextLayer(MapTextLayer& layer) {
    if (Shows(layer))
        Win32MapDraw::VisitTextLayer(layer);
}

void Win32LayeredMapDraw::VisitArea(MapArea& area) {
    if (m_layerShown)
        Win32MapDraw::VisitArea(area);
}

void Win32LayeredMapDraw::VisitLine(MapLine& line) {
    if (m_layerShown)
        Win32MapDraw::VisitLine(line);
}

void Win32LayeredMapDraw::VisitText(MapText& text) {
    if (m_layerShown)
        Win32MapDraw::VisitText(text);
}

void Win32LayeredMapDraw::FillBackground() {
    // Asks the test directly, not the stored flag, because the background is painted at the start
    // of a map visit, before a layer has set that flag for this pass.
    if (IsLayerShown(kFirstContour)) {
        Win32MapDraw::FillBackground();
        return;
    }
    const auto white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    for (MapDrawTarget* target = GetTargets(); target; target = target->next)
        ::FillRect(target->dc->GetSafeHdc(), &target->rect, white);
}
