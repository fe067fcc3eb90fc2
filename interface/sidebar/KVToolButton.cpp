/*
 * Draws the side bar's map tool, new-task, air-strike and cancel buttons. Each DrawContent derives
 * a colour from the button's state, paints its icon from one of two shared picture sheets, and
 * puts any caption on top. The drawing helpers leave the target DC's colours changed, so a
 * caption's text colour and background mode are set after its icon is drawn. Sheets and reduced
 * fonts are created on demand and shared by the buttons. The air-strike button also observes a
 * side and must be detached from it before either goes away.
 */
#include "interface/sidebar/KVToolButton.h"

#include "interface/ToolKeys.h"
#include "interface/ToolState.h"
#include "interface/sidebar/ToolButtonArt.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "persistence/KepTrace.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/window/ResourceTable.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/TaskType.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/image/MaskedImage.h"
#include "wgui/image/MaskedImageDC.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using ToolButtonArt::IconRect;

constexpr COLORREF kTaskIconMask = RGB(255, 255, 255);
constexpr COLORREF kToolIconMask = RGB(255, 0, 255);
constexpr int kPressedShift = 2;

// Loaded at first use and kept for the program's life; a picture that cannot be loaded draws nothing
// and leaves a trace line naming its file.
MaskedImage& LoadSheet(UINT resource, const char* file, COLORREF mask) {
    auto* sheet = new MaskedImage(resource, mask);
    if (!sheet->IsLoaded())
        KepTrace("Tool buttons: cannot load picture %s\n", file);
    return *sheet;
}

// The first call loads both sheets, whichever is asked for, and a failed load is not tried again.
// An id other than the task sheet's gets the tool sheet.
MaskedImage& ToolButtonSheet(UINT resource) {
    static MaskedImage& tasks =
        LoadSheet(ToolButtonArt::kTaskIconSheet, ToolButtonArt::kTaskIconFile, kTaskIconMask);
    static MaskedImage& tools =
        LoadSheet(ToolButtonArt::kToolIconSheet, ToolButtonArt::kToolIconFile, kToolIconMask);
    return resource == ToolButtonArt::kTaskIconSheet ? tasks : tools;
}

// The icon's opaque pixels in one colour over what is there.
void DrawTintedIcon(CDC* dc, UINT resource, IconRect icon, CPoint at, COLORREF colour) {
    MaskedImage& sheet = ToolButtonSheet(resource);
    MaskedImageDC* source = sheet.GetDC();
    // Two passes: the AND pass clears the icon's shape in the destination, then the paint pass
    // fills that shape with the colour. Black as the second colour leaves the surroundings as they
    // were, so the colours may be set only between the passes.
    MaskedImageDC::PrepareDestination(dc);
    source->AndMask(icon.left, icon.top, icon.right, icon.bottom, dc, at.x, at.y);
    MaskedImageDC::SetDestinationColours(dc, colour, RGB(0, 0, 0));
    source->PaintMask(icon.left, icon.top, icon.right, icon.bottom, dc, at.x, at.y);
    sheet.ReleaseDC();
}

void DrawToolIcon(CDC* dc, IconRect icon, CPoint at) {
    MaskedImage& sheet = ToolButtonSheet(ToolButtonArt::kToolIconSheet);
    sheet.GetDC()->DrawTransparent(icon.left, icon.top, icon.right, icon.bottom, dc, at.x, at.y);
    sheet.ReleaseDC();
}

// Every tool but the unit-to-unit one gets the line-of-sight icon, so a further tool drawn by
// KVToolButton::DrawContent needs its own case here.
IconRect ToolIconOf(int32_t toolId) {
    return toolId == kToolUnitToUnitLOS ? ToolButtonArt::kThreatsIcon : ToolButtonArt::kLineOfSightIcon;
}

// Below this height in pixels a label no longer reads.
constexpr int kSmallestLabelHeight = 8;

// The face of the given font at another height, made at first use and kept for the program's life.
CFont* LabelFont(const LOGFONT& face, int height) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<CFont>> fonts;
    std::unique_ptr<CFont>& font = fonts[{std::string(face.lfFaceName), height}];
    if (!font) {
        LOGFONT smaller = face;
        // The sign is kept because GDI reads a negative height as character height and a positive
        // one as cell height: a face of -11 asked for at 10 becomes -10. Width 0 lets GDI pick the
        // width that suits the new height.
        smaller.lfHeight = face.lfHeight < 0 ? -height : height;
        smaller.lfWidth = 0;
        font = std::make_unique<CFont>();
        font->CreateFontIndirect(&smaller);
    }
    return font.get();
}

// A label as wide as its box or wider ("Airstrike" and "Threats" in the side bar's face) is drawn in
// the same face a pixel lower at a time until a blank column is left before the box's edge, so that
// no letter is cut by it or runs into the button's border.
void DrawFittedLabel(CDC* dc, const char* label, CRect box) {
    CFont* chosen = dc->GetCurrentFont();
    LOGFONT face{};
    CFont* original = nullptr;
    if (chosen && chosen->GetLogFont(&face)) {
        const int length = int(std::strlen(label));
        // The extent is measured in the font selected at that moment, so a label that already fits
        // never enters the loop. A face of height 11 tries 10, 9 and 8, then stops even if the
        // label is still too wide. With a box 40 wide, an extent of 40 shrinks the label and 39
        // does not.
        for (int height = std::abs(face.lfHeight) - 1;
             height >= kSmallestLabelHeight && dc->GetTextExtent(label, length).cx >= box.Width(); --height) {
            // Only the first SelectObject returns the caller's font; later ones return the reduced
            // font of the previous round. Keeping the first result is what lets the caller's font
            // be put back at the end.
            CFont* previous = dc->SelectObject(LabelFont(face, height));
            if (!original)
                original = previous;
        }
    }
    dc->DrawText(label, &box, DT_SINGLELINE | DT_NOPREFIX);
    if (original)
        dc->SelectObject(original);
}

} // namespace

// Ties each sheet's resource id to its picture file. This belongs before the first button is
// drawn, since the sheets are loaded just once.
void ToolButtonArt::RegisterResources() {
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    table.AddBitmap(platform::ProgramModule(), int(kTaskIconSheet), kTaskIconFile);
    table.AddBitmap(platform::ProgramModule(), int(kToolIconSheet), kToolIconFile);
}

// Disabled wins over selected: a button that is both gets the disabled colour.
COLORREF ToolButtonColour(bool enabled, bool selected) {
    if (!enabled)
        return kToolDisabledColour;
    return selected ? kToolSelectedColour : kToolEnabledColour;
}

std::string ToolButtonTip(int32_t key, const char* name) {
    const std::string& keyName = ToolKeyName(key);
    return keyName.empty() ? std::string(name) : keyName + " - " + name;
}

KVToolButton::KVToolButton(int32_t toolId, const char* name, const char* label)
    : KVToolButton(toolId, ToolButtonTip(ToolHotKey(toolId), name), label) {}

// The tooltip is stored as its own string, but the label is kept as a bare pointer, so the text
// passed in must outlive the button; a string literal does. Task buttons come through here because
// their key is found with TaskHotKey instead of ToolHotKey.
KVToolButton::KVToolButton(int32_t toolId, std::string toolTip, const char* label)
    : m_toolId(toolId), m_toolTip(std::move(toolTip)), m_label(label) {}

// The base gets an empty caption because DrawContent paints the label itself. The shared group
// name is what makes the tools exclude one another.
void KVToolButton::Create(CRect rect, WGContainerControl* parent, UINT id) {
    WGRadioButtonControl::Create(rect, parent, kGroupName, "", id);
    SetType(kWGRadioButtonFace);
}

const char* KVToolButton::GetToolTipText() {
    return m_toolTip.c_str();
}

COLORREF KVToolButton::StateColour() const {
    return ToolButtonColour(IsEnabled(), IsSelected());
}

// The sight and threat buttons: the icon, greyed while disabled, and the short label beside it.
void KVToolButton::DrawContent(CDC* dc) {
    const CRect client = GetClientRect();
    // This icon is drawn in its own colours, not tinted, so the disabled look needs a different
    // rectangle of the sheet.
    IconRect icon = ToolIconOf(m_toolId);
    if (!IsEnabled())
        icon = ToolButtonArt::Greyed(icon);
    DrawToolIcon(dc, icon, CPoint(client.left + 2, client.top + 3));
    // The icon starts 2 pixels in, so its width plus 2 puts the label right at its edge.
    CRect text(client.left + (icon.right - icon.left) + 2, client.top + 4, client.right - 2, client.bottom);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(StateColour());
    DrawFittedLabel(dc, m_label, text);
}

// The code is allocated at run time, so it can be compared with but not used as a case label.
const int KVTaskToolButton::kNotifyRefused = WGAllocateNotificationCode();

// The task type indexes kTaskTypeNames unchecked and must be a valid entry of it.
KVTaskToolButton::KVTaskToolButton(int32_t taskType)
    : KVToolButton(taskType, ToolButtonTip(TaskHotKey(taskType), kTaskTypeNames[taskType]), "") {}

void KVTaskToolButton::DrawContent(CDC* dc) {
    CRect area = GetClientRect();
    if (IsSelected())
        area.OffsetRect(kPressedShift, kPressedShift);
    const CPoint at(area.left + (area.Width() - ToolButtonArt::kTaskIconSize) / 2,
                    area.top + (area.Height() - ToolButtonArt::kTaskIconSize) / 2);
    DrawTintedIcon(dc, ToolButtonArt::kTaskIconSheet, ToolButtonArt::TaskIcon(GetToolId()), at,
                   StateColour());
}

// A press on a disabled button leaves the selection alone and only informs the parent; without a
// parent nothing happens.
void KVTaskToolButton::OnDisabledLButtonDown() {
    if (GetParent())
        Notify(kNotifyRefused);
}

KVAirStrikeButton::KVAirStrikeButton() : KVToolButton(kToolAirStrike, "Air strike", "Airstrike") {}

// Detaches, so that the side does not go on notifying a destroyed button.
KVAirStrikeButton::~KVAirStrikeButton() {
    SetSide(nullptr);
}

// The old side is left before the new one is joined, so passing the same side again still ends
// with a single attachment.
void KVAirStrikeButton::SetSide(ScenSide* side) {
    if (m_side)
        m_side->Detach(this);
    m_side = side;
    if (m_side)
        m_side->Attach(this);
}

void KVAirStrikeButton::DrawContent(CDC* dc) {
    const CRect client = GetClientRect();
    const COLORREF colour = StateColour();
    DrawTintedIcon(dc, ToolButtonArt::kToolIconSheet, ToolButtonArt::kAirStrikeIcon,
                   CPoint(client.left + 4, client.top + 4), colour);
    // The count is read afresh at each drawing, which is why a change of air support needs no more
    // than an Invalidate.
    const size_t strikes = m_side ? m_side->GetAvailableAirSupport().size() : 0;
    Win32ForceIcons::Instance().DrawCentredText(dc, CPoint(client.left + 16, client.top + 4),
                                                std::to_string(strikes), colour);
    CRect text(client.left + 18, client.top + 4, client.right - 3, client.bottom);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colour);
    DrawFittedLabel(dc, GetLabel(), text);
}

// The cast makes the comparison use the address of the side's KSSubject base, which may differ
// from that of the ScenSide itself. When the side goes away the pointer is just cleared, so
// neither SetSide nor the destructor later calls Detach on a dead object.
void KVAirStrikeButton::ReceiveNotification(int32_t code, void* data) {
    if (code == ScenSide::kAirSupportChanged)
        Invalidate();
    else if (code == kSubjectGoingAway && data == static_cast<KSSubject*>(m_side))
        m_side = nullptr;
}

void KVCancelToolButton::DrawContent(CDC* dc) {
    const CRect client = GetClientRect();
    const int shift = IsButtonDown() ? 1 : 0;
    const IconRect icon = ToolButtonArt::kCancelIcon;
    DrawTintedIcon(dc, ToolButtonArt::kToolIconSheet, icon,
                   CPoint(client.left + 2 + shift, client.top + 2 + shift),
                   IsEnabled() ? kCancelIconColour : kToolDisabledColour);
    CRect text(client.left + 2 + shift + (icon.right - icon.left), client.top + shift, client.right,
               client.bottom);
    dc->SetBkMode(TRANSPARENT);
    // A push button has no selected state, so the caption knows only the enabled and disabled
    // colours, while the cross has an enabled colour of its own.
    dc->SetTextColor(ToolButtonColour(IsEnabled(), false));
    dc->DrawText("Cancel", &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}
