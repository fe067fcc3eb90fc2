/*
 * Turns window messages, menu commands and tool requests into changes of the map view, and paints
 * the tools' results over the map. A message is offered to the tool view before the map view; a
 * command either sets the current tool, changes the display options or goes on to the base.
 * Painting starts in DrawMap, which lays each overlay on the finished map in a fixed order. The
 * rubber band is the exception: it is also drawn straight on the window, and its stored rectangle
 * is what lets it be taken away again. The document pointer is borrowed and given up through
 * LeaveDocument.
 */
#include "mapview/Win32ScenarioView.h"

#include "data/map/Map.h"
#include "data/map/MapTerrainTable.h"
#include "datawindows/TaskDataWindow.h"
#include "foundation/KSColor.h"
#include "foundation/ThreadResource.h"
#include "game/GameTask.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/Win32ToolPathDisplay.h"
#include "mapview/GameAnimManager.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/Win32MapInfoPopup.h"
#include "mapview/image/BitmapFunctions.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CPen.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenSide.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The kinds of the path commands: two commands per kind, one for units on foot, one motorised.
constexpr int32_t kScenarioOnFootClass = 1;
constexpr int32_t kScenarioMotorisedClass = 5;
// The best-path commands yield kinds 0 to 3, so the unit path commands go on from 4 to 7.
constexpr int32_t kScenarioFirstUnitPathKind = 4;
constexpr int32_t kScenarioWayPointKind = 13;
// The altitude below which no profile starts, so that a low line keeps its height above the floor.
constexpr int32_t kScenarioProfileFloor = 1000;
// A sight line's under-stroke and its coloured stroke.
constexpr int kScenarioSightShadowWidth = 5;
constexpr int kScenarioSightStrokeWidth = 3;

// Selects a GDI object for as long as it lives.
template <typename Object>
class ScenarioSelected {
public:
    ScenarioSelected(CDC* dc, Object* object) : m_dc(dc), m_old(dc->SelectObject(object)) {}
    // Puts the old object back before the pen is destroyed: users declare the pen first and this
    // selector second, and locals go in reverse order. GDI does not delete a pen that is still
    // selected.
    ~ScenarioSelected() { m_dc->SelectObject(m_old); }
    // A copy would restore the old object twice, the first time too early.
    ScenarioSelected(const ScenarioSelected&) = delete;
    ScenarioSelected& operator=(const ScenarioSelected&) = delete;

private:
    CDC* m_dc;
    Object* m_old;
};

} // namespace

// Win32MapView is built before Win32ToolView, so at this point its constructor can keep the
// pointer but must not use the tool view behind it.
Win32ScenarioView::Win32ScenarioView() : Win32MapView(this) {}

// A view that goes without a window, or before it, leaves no pointer to itself in the document.
Win32ScenarioView::~Win32ScenarioView() {
    LeaveDocument();
}

// The document must not be null and is not owned: it has to call ForgetDocument if it drops the
// view by itself. Nothing is registered here, although LeaveDocument does take the view off the
// document's list.
void Win32ScenarioView::AttachDocument(Win32GameDocument* document) {
    m_document = document;
    SetCache(&document->GetOffscreenCache());
    SetZoomAndScroll(kWidestShift, 0, 0);
}

void Win32ScenarioView::LeaveDocument() {
    if (Win32GameDocument* document = m_document) {
        // Cleared before the call, so that a second leave, even one reached from within
        // RemoveMapView, finds null and does nothing. The destructor, CloseFrame and PostNcDestroy
        // can therefore all come here in any order.
        m_document = nullptr;
        document->RemoveMapView(this);
    }
}

void Win32ScenarioView::CloseFrame() {
    LeaveDocument();
    Win32MapView::CloseFrame();
}

// Reached when the window is destroyed, also by a route that did not pass through CloseFrame;
// after CloseFrame the leave has nothing left to do.
void Win32ScenarioView::PostNcDestroy() {
    LeaveDocument();
    Win32MapView::PostNcDestroy();
}

BOOL Win32ScenarioView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The tool view gets its window handle before it is offered this first message, since
    // OnViewMessage runs for WM_CREATE too.
    if (message == WM_CREATE)
        SetWindow(GetSafeHwnd());
    if (OnViewMessage(message, wParam, lParam)) {
        *result = 0;
        return TRUE;
    }
    return Win32MapView::OnWndMsg(message, wParam, lParam, result);
}

BOOL Win32ScenarioView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // An update request carries its CCmdUI in extra, while code 0 is the command itself. Ids that
    // none of the handlers claims go on to the base with all arguments unchanged.
    if (code == CN_UPDATE_COMMAND_UI && extra != nullptr && UpdateCommand(id, static_cast<CCmdUI*>(extra)))
        return TRUE;
    if (code == 0 && (OnToolCommand(id) || OnViewOptionCommand(id)))
        return TRUE;
    return Win32MapView::OnCmdMsg(id, code, extra, handlerInfo);
}

bool Win32ScenarioView::OnToolCommand(UINT id) {
    if (id == kLineOfSightCommand || id == kLineOfSightAreaCommand) {
        ToolState::SetTool(id == kLineOfSightCommand ? kToolLOS : kToolLOSArea);
        return true;
    }
    if (id >= kFirstBestPathCommand && id <= kLastBestPathCommand) {
        const int32_t offset = static_cast<int32_t>(id - kFirstBestPathCommand);
        // The offset halves to the path kind and the id's parity picks the class. 42003 gives kind
        // 0 on foot, 42004 kind 0 motorised, and 42010, offset 7, kind 3 motorised. The first
        // command must stay odd for the pairs to hold.
        ToolState::SetPathTool(offset / 2, id % 2 == 1 ? kScenarioOnFootClass : kScenarioMotorisedClass);
        return true;
    }
    if (id >= kFirstUnitPathCommand && id <= kLastUnitPathCommand) {
        // 42060 gives kind 4 and 42063 kind 7, always with the on-foot class.
        ToolState::SetPathTool(kScenarioFirstUnitPathKind + static_cast<int32_t>(id - kFirstUnitPathCommand),
                               kScenarioOnFootClass);
        return true;
    }
    return false;
}

namespace {

// The display flag a toggling command flips; -1 for any other command.
int ScenarioToggledFlag(UINT id) {
    // Both the command handler and the menu mark ask here, so a toggle added to this switch gets
    // its check mark as well. Flags must not be negative, as callers take any value from 0 up for
    // a match.
    switch (id) {
    case Win32ScenarioView::kSpareFlagCommand:
        return KSMapViewOptions::kSpareFlag;
    case Win32ScenarioView::kEliminatedUnitsCommand:
        return KSMapViewOptions::kEliminatedUnitsFlag;
    case Win32ScenarioView::kObjectivesCommand:
        return KSMapViewOptions::kObjectivesFlag;
    case Win32ScenarioView::kUnitsCommand:
        return KSMapViewOptions::kUnitsFlag;
    default:
        return -1;
    }
}

} // namespace

bool Win32ScenarioView::OnViewOptionCommand(UINT id) {
    KSMapViewOptions& options = *GetOptions();
    if (const int flag = ScenarioToggledFlag(id); flag >= 0) {
        options.SetFlag(flag, !options.GetFlag(flag));
        // Setting the flag is followed by an explicit call to spread the change. The symbol switch
        // below repaints and notifies the map-view subject itself, and the level relies on
        // SetLevel alone.
        options.OptionsChanged();
        return true;
    }
    if (id == kMilitarySymbolsCommand) {
        options.ToggleOption();
        InvalidateAll();
        MapViewSubject().Notify(kDisplayOptionsChanged, &options);
        return true;
    }
    if (id >= kFirstLevelCommand && id <= kLastLevelCommand) {
        // Both sides are made signed before subtracting, because the lowest command lies one under
        // the base: 42066 - 42067 must give -1, not a huge unsigned number. 42079 gives 12.
        options.SetLevel(static_cast<int32_t>(id) - static_cast<int32_t>(kLevelCommandBase));
        return true;
    }
    return false;
}

// The line-of-sight commands are not answered here, so their menu state is left to the base.
bool Win32ScenarioView::UpdateCommand(UINT id, CCmdUI* update) const {
    const KSMapViewOptions& options = *GetOptions();
    if (id >= kFirstUnitPathCommand && id <= kLastUnitPathCommand) {
        // With no force selected, or with several, the unit path commands are greyed.
        update->Enable(ToolSelections::Instance().GetForces().size() == 1);
        return true;
    }
    if (id >= kFirstBestPathCommand && id <= kLastBestPathCommand) {
        update->Enable(TRUE);
        return true;
    }
    if (const int flag = ScenarioToggledFlag(id); flag >= 0) {
        update->SetCheck(options.GetFlag(flag) ? 1 : 0);
        return true;
    }
    if (id == kMilitarySymbolsCommand) {
        update->SetCheck(options.GetSymbolOptions().militarySymbols != 0 ? 1 : 0);
        return true;
    }
    if (id >= kFirstLevelCommand && id <= kLastLevelCommand) {
        // The inverse of the sum in OnViewOptionCommand: symbol type 3 marks command 42070, and
        // type -1 marks 42066.
        update->SetRadio(static_cast<int32_t>(id) ==
                         options.GetSymbolOptions().symbolType + static_cast<int32_t>(kLevelCommandBase));
        return true;
    }
    return false;
}

void Win32ScenarioView::GetScrollOrigin(int32_t& x, int32_t& y) const {
    const CPoint scroll = GetScroll();
    x = scroll.x;
    y = scroll.y;
}

void Win32ScenarioView::GetScrollRange(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const {
    const CRect range = Win32MapView::GetScrollRange(GetZoomShift());
    minX = range.left;
    minY = range.top;
    maxX = range.right;
    maxY = range.bottom;
}

void Win32ScenarioView::ZoomAt(int32_t zoomShift, const KSPoint<int32_t>& point) {
    // The shift is narrowed to 16 bits here and in ShowAt, so callers must stay within that range.
    SetZoomShiftAt(static_cast<int16_t>(zoomShift), point);
}

void Win32ScenarioView::ShowAt(int32_t zoomShift, const KSPoint<int32_t>& point) {
    // Needs the base's version with a zoom: this class's own CentreOn, which takes only a point,
    // is deliberately empty.
    Win32MapView::CentreOn(static_cast<int16_t>(zoomShift), point);
}

void Win32ScenarioView::GetViewSize(int32_t& width, int32_t& height) const {
    CRect client(0, 0, 0, 0);
    // Without a window the size is 0 by 0, so callers must be ready for an empty view.
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    width = client.Width();
    height = client.Height();
}

void Win32ScenarioView::DrawMap(CDC* dc) {
    GameAnimManager& manager = GameAnimManager::Instance();
    // Taken before the map is drawn and held to the end of the function, overlays included.
    ThreadResourceLock lock(manager.GetLock());
    Win32MapView::DrawMap(dc);
    const CPoint origin = GetMapOrigin();
    // The map origin is where the map's corner falls in the client area; the context takes it
    // negated.
    Win32GameAnimRefreshContext context(dc, -origin.x, -origin.y, this);
    manager.Refresh(context);
    if (auto* path = dynamic_cast<Win32ToolPathDisplay*>(ToolSelections::Instance().GetPathDisplay()))
        path->Draw(context);
    // A repaint wipes the band off the window, so it is put back as part of the picture. Otherwise
    // the next XOR drawing meant to erase it would make it appear.
    if (IsBandSet(m_rubberBand))
        DrawBand(dc, m_rubberBand);
    if (!GetSightLines().empty())
        DrawSightLines(dc);
    if (!GetSightArea().empty())
        DrawSightArea(dc);
}

bool Win32ScenarioView::IsBandSet(const KSRect<int32_t>& band) {
    const KSPoint<int32_t> none(-1, -1);
    // Only both corners at -1, -1 mean no band; a real band may have one corner there.
    return band.GetTopLeft() != none || band.GetBottomRight() != none;
}

void Win32ScenarioView::DrawRubberBand(const KSRect<int32_t>& rect) {
    m_rubberBand = rect;
    DrawBandOnWindow(m_rubberBand);
}

// The old band is taken from the member and the caller's old rectangle is ignored, because the XOR
// erases only exactly what was drawn last.
void Win32ScenarioView::MoveRubberBand(const KSRect<int32_t>& newRect, const KSRect<int32_t>&) {
    DrawBandOnWindow(m_rubberBand);
    m_rubberBand = newRect;
    DrawBandOnWindow(m_rubberBand);
}

void Win32ScenarioView::EraseRubberBand() {
    DrawBandOnWindow(m_rubberBand);
    // Reset after the erasing pass, which still needs the rectangle; from here on DrawMap leaves
    // the band out.
    m_rubberBand = KSRect<int32_t>(-1, -1, -1, -1);
}

void Win32ScenarioView::DrawBandOnWindow(const KSRect<int32_t>& band) {
    if (GetSafeHwnd() == nullptr || !IsBandSet(band))
        return;
    CClientDC dc(GetSafeHwnd());
    DrawBand(&dc, band);
}

// XOR with a black dotted pen over the device's opaque white background: the dots leave the pixels,
// the gaps invert them, so a second drawing restores the picture.
void Win32ScenarioView::DrawBand(CDC* dc, const KSRect<int32_t>& band) const {
    // Map units become pixels by the shift, then move by the origin: with shift 4 and origin -20,
    // a left edge of 800 lands on 50 - 20 = 30. Two drawings cancel only if shift and origin are
    // the same for both, or a repaint came between.
    const int16_t shift = GetZoomShift();
    const CPoint origin = GetMapOrigin();
    const int left = (band.GetLeft() >> shift) + origin.x;
    const int top = (band.GetTop() >> shift) + origin.y;
    const int right = (band.GetRight() >> shift) + origin.x;
    const int bottom = (band.GetBottom() >> shift) + origin.y;
    CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
    ScenarioSelected<CPen> pen(dc, &dotted);
    const int oldMode = dc->SetROP2(R2_XORPEN);
    // LineTo leaves out its end pixel, so going round the rectangle touches each corner once; a
    // corner drawn twice would cancel itself under XOR.
    dc->MoveTo(left, top);
    dc->LineTo(right, top);
    dc->LineTo(right, bottom);
    dc->LineTo(left, bottom);
    dc->LineTo(left, top);
    dc->SetROP2(oldMode);
}

COLORREF Win32ScenarioView::SightLineColour(int32_t visibility) {
    // Visibility is fixed point with 4096 as 1.0, so 2048 falls halfway between the two colours.
    // Values outside 0 to 4096 are held at the ends.
    const double fraction = std::clamp(static_cast<double>(visibility) / 4096.0, 0.0, 1.0);
    const KSColor low(GetRValue(kSightLineLow), GetGValue(kSightLineLow), GetBValue(kSightLineLow));
    const KSColor high(GetRValue(kSightLineHigh), GetGValue(kSightLineHigh), GetBValue(kSightLineHigh));
    return KSColor(low, high, fraction).GetValue();
}

COLORREF Win32ScenarioView::SightAreaColour(int32_t visibility) {
    // A negative visibility marks the record of the origin, which gets its own colour instead of a
    // grey.
    if (visibility < 0)
        return kSightAreaOrigin;
    // The product is taken in 64 bits so that it cannot overflow. 4096 gives 255, white, and 2048
    // gives 127.
    const int grey = static_cast<int>((static_cast<int64_t>(visibility) * 255 >> 12) & 0xFF);
    return RGB(grey, grey, grey);
}

CPoint Win32ScenarioView::SightClientPoint(const KSPoint<int32_t>& cell) const {
    return MapToClient(cell);
}

// A record seen from the line's start is reached with a line, an unseen one only moved to.
void Win32ScenarioView::DrawSightLines(CDC* dc) const {
    const std::vector<SightRecord>& lines = GetSightLines();
    {
        // The whole black under-stroke is laid before the first coloured piece, so that no later
        // shadow covers a colour already drawn. At 5 pixels against 3 it leaves a dark edge of one
        // pixel on either side. The list must not be empty, which DrawMap checks.
        CPen shadow(PS_SOLID, kScenarioSightShadowWidth, RGB(0, 0, 0));
        ScenarioSelected<CPen> pen(dc, &shadow);
        dc->MoveTo(SightClientPoint(lines.front().cell));
        for (size_t i = 1; i < lines.size(); ++i) {
            const CPoint to = SightClientPoint(lines[i].cell);
            if (lines[i].visibility > 0)
                dc->LineTo(to);
            else
                dc->MoveTo(to);
        }
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        // Each piece runs from the record before to this one and takes this one's colour.
        // Visibilities 4096, 2048, 0, 1024 give a piece to the second record, a gap to the third,
        // and a piece from the third to the fourth.
        if (lines[i].visibility <= 0)
            continue;
        CPen stroke(PS_SOLID, kScenarioSightStrokeWidth, SightLineColour(lines[i].visibility));
        ScenarioSelected<CPen> pen(dc, &stroke);
        dc->MoveTo(SightClientPoint(lines[i - 1].cell));
        dc->LineTo(SightClientPoint(lines[i].cell));
    }
    DrawSightProfile(dc);
}

// The ground along the line, drawn as ticks standing off to its side, each as long as its record's
// height above the lowest record.
void Win32ScenarioView::DrawSightProfile(CDC* dc) const {
    const std::vector<SightRecord>& lines = GetSightLines();
    const CPoint first = SightClientPoint(lines.front().cell);
    const CPoint last = SightClientPoint(lines.back().cell);
    const Map* map = GetMap();
    const MapTerrainTable* terrain = map != nullptr ? map->GetTerrainTable() : nullptr;
    // Ends that fall on the same pixel give the line no direction, and so no side for the ticks to
    // stand on.
    if (first == last || terrain == nullptr)
        return;
    std::vector<int32_t> altitudes;
    altitudes.reserve(lines.size());
    // Heights are measured from the lowest record, but from 1000 at most. Records at 1200 and 1500
    // give heights 200 and 500; records at 800 and 900 give 0 and 100.
    int32_t lowest = kScenarioProfileFloor;
    for (const SightRecord& record : lines) {
        altitudes.push_back(terrain->GetTerrainCodeAt(record.cell));
        lowest = std::min(lowest, altitudes.back());
    }
    const int64_t dx = first.x - last.x;
    const int64_t dy = first.y - last.y;
    const int64_t distance = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (distance == 0)
        return;
    // The line's direction turned by a right angle and scaled to a length of about 100, which
    // keeps two decimals in whole numbers. A line from (100, 50) to (300, 50) has dx -200 and dy
    // 0, giving px 0 and py 100, so its ticks point down the window.
    const int64_t px = dy * 100 / distance;
    const int64_t py = -(dx * 100 / distance);
    // With the side vector's 100 over this 4, a tick is 25 times the height at map scale. At shift
    // 5 the divisor is 128, so a height of 64 gives 64 * 100 / 128 = 50 pixels.
    const int64_t scale = int64_t{4} << GetZoomShift();
    CPen tick(PS_SOLID, 0, RGB(0, 0, 0));
    ScenarioSelected<CPen> pen(dc, &tick);
    for (size_t i = 0; i < lines.size(); ++i) {
        const CPoint at = SightClientPoint(lines[i].cell);
        const int64_t height = altitudes[i] - lowest;
        // A 25th of the side vector sets the foot of each tick about 4 pixels off the line, clear
        // of its strokes.
        const int baseX = at.x + static_cast<int>(px / 25);
        const int baseY = at.y + static_cast<int>(py / 25);
        dc->MoveTo(baseX, baseY);
        dc->LineTo(baseX + static_cast<int>(height * px / scale),
                   baseY + static_cast<int>(height * py / scale));
    }
}

// Every second pixel of each record's square, in a checkerboard fixed to the map so that it does not
// crawl while the map scrolls. Thousands of squares are set in the back buffer's pixels, read and
// written back once, rather than drawn one by one.
void Win32ScenarioView::DrawSightArea(CDC* dc) const {
    // The pixels belong to the bitmap selected in dc, so dc must be a memory context with a bitmap
    // behind it.
    const auto bitmap = static_cast<HBITMAP>(::GetCurrentObject(dc->GetSafeHdc(), OBJ_BITMAP));
    BITMAP size{};
    if (bitmap == nullptr || ::GetObject(bitmap, sizeof(size), &size) == 0 || size.bmWidth <= 0 ||
        size.bmHeight <= 0)
        return;
    BITMAPINFO format = TopDownPixelFormat(size.bmWidth, size.bmHeight);
    const UINT rows = static_cast<UINT>(size.bmHeight);
    std::vector<uint32_t> pixels(static_cast<size_t>(size.bmWidth) * rows);
    // Fewer rows than asked for means the copy is incomplete; the area is then left undrawn
    // instead of writing a partial picture back.
    if (::GetDIBits(dc->GetSafeHdc(), bitmap, 0, rows, pixels.data(), &format, DIB_RGB_COLORS) !=
        static_cast<int>(rows))
        return;
    CRect client;
    GetClientRect(&client);
    CRect bounds(0, 0, size.bmWidth, size.bmHeight);
    // The bitmap and the client area may differ in size. Clipping every square to both keeps the
    // row and column indices below inside the pixel buffer.
    bounds.IntersectRect(&bounds, &client);
    const CPoint origin = GetMapOrigin();
    for (const SightRecord& record : GetSightArea()) {
        const KSPoint<int32_t>& cell = record.cell;
        CRect square(
            MapToClient(KSPoint<int32_t>(cell.GetX() - kSightAreaHalfSide, cell.GetY() - kSightAreaHalfSide)),
            MapToClient(
                KSPoint<int32_t>(cell.GetX() + kSightAreaHalfSide, cell.GetY() + kSightAreaHalfSide)));
        if (!square.IntersectRect(&square, &bounds))
            continue;
        const COLORREF colour = SightAreaColour(record.visibility);
        // COLORREF keeps red in its lowest byte while the 32-bit pixels keep blue there, so the
        // channels are reordered: RGB(255, 0, 0) becomes 0x00FF0000.
        const uint32_t value =
            (uint32_t{GetRValue(colour)} << 16) | (uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
        for (int y = square.top; y < square.bottom; ++y) {
            uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(size.bmWidth);
            // The parity of column plus row, counted from the map origin, chooses the first pixel.
            // With origin (3, 0) and left edge 10, row 5 gives 12, even, and starts at 10; row 6
            // gives 13 and starts at 11. Neighbouring squares thus share one pattern.
            const int first = square.left + ((square.left - origin.x + y - origin.y) & 1);
            for (int x = first; x < square.right; x += 2)
                row[x] = value;
        }
    }
    ::SetDIBits(dc->GetSafeHdc(), bitmap, 0, rows, pixels.data(), &format, DIB_RGB_COLORS);
}

namespace {

// The scenario task a player's order stands for: the side's, else the one the player's plan made of
// it when the orders were carried out.
ScenTask* ScenarioTaskOfOrder(GameDocument& game, const GameTask& order) {
    // The caller holds the game's step lock. Side, player and plan may each be missing, and the
    // result is null when neither place knows the order's id.
    ScenSide* side = game.GetLocalSide();
    ScenTask* task = side != nullptr ? side->FindTaskByGameTaskId(order.GetTaskId()) : nullptr;
    const ScenHumanPlayer* player = game.GetLocalPlayer();
    if (task == nullptr && player != nullptr && player->GetPlayerPlan() != nullptr)
        task = player->GetPlayerPlan()->FindTaskByGameTaskId(order.GetTaskId());
    return task;
}

} // namespace

void Win32ScenarioView::ShowData(const ToolSelectedObject& selected) {
    const auto* wayPoint = dynamic_cast<const ToolSelectedWayPoint*>(&selected);
    // The kind and the actual type must both fit before the way point is used.
    if (selected.GetKind() != kScenarioWayPointKind || wayPoint == nullptr ||
        wayPoint->GetWayPoint() == nullptr)
        return;
    GameAnimTask* task = wayPoint->GetWayPoint()->GetAnimTask();
    GameDocument* game = m_document;
    if (task == nullptr || game == nullptr)
        return;
    // A task already tied to the animated one is taken as it is; only otherwise is the player's
    // order looked up.
    ScenTask* shown = task->GetScenTask();
    if (shown == nullptr && task->GetGameTask() != nullptr) {
        // Held for the search alone and released before the window is shown.
        ThreadResourceLock stepLock(game->GetStepLock());
        shown = ScenarioTaskOfOrder(*game, *task->GetGameTask());
    }
    // May still be null here, when no scenario task was found for the way point.
    TaskDataWindow::ShowForTask(shown, GetParent());
}

bool Win32ScenarioView::HitTestPopup(const KSPoint<int32_t>& viewPoint) {
    if (!m_popup || !m_popup->IsVisible())
        return false;
    // The tools give view pixels, while the popup's rectangle is in client coordinates.
    const CPoint client = MapPixelToClient(CPoint(viewPoint.GetX(), viewPoint.GetY()));
    return m_popupRect.PtInRect(client) != FALSE;
}

void Win32ScenarioView::HidePopup() {
    if (!m_popup || !m_popup->IsVisible())
        return;
    // The popup is hidden but kept, and the redraw follows only if it was visible.
    m_popup->SetVisible(false);
    Redraw();
}
