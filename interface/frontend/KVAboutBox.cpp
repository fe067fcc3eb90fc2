/*
 * Shows the about box: a composed background picture, two web links and credits that scroll in a
 * darkened panel. RegisterTemplate must have run before ShowAboutBox opens the dialog.
 * OnInitDialog composes the background once, then creates the credits control and the trigger
 * window whose timer is set for it; DrawBackground afterwards only copies the finished picture.
 * Where the picture is missing, the dialog falls back on the library's own background.
 */
#include "interface/frontend/KVAboutBox.h"

#include "datawindows/WebLinks.h"
#include "foundation/KSApplication.h"
#include "interface/frontend/KVAnimationTrigger.h"
#include "interface/frontend/KVScrollingCreditsControl.h"
#include "mapview/icons/GameArtFiles.h"
#include "mapview/image/BitmapFunctions.h"
#include "platform/framework/CDC.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "wgui/controls/WGLinkButtonControl.h"
#include "wgui/skin/WGGraphics.h"

#include <algorithm>

namespace {

// Holds only place and id; CreateReplacementControl supplies the link that takes over. The right
// edge, 223 + 197 = 420, lines up with that of the OK button, 369 + 51.
platform::DialogItemTemplate AboutBoxLink(WORD id, short y) {
    return {.id = id,
            .className = "Button",
            .style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
            .x = 223,
            .y = y,
            .cx = 197,
            .cy = 14};
}

// 426 × 295 dialog units make the 640 × 480 picture's client area with the dialog font.
platform::DialogTemplate AboutBoxTemplate() {
    return platform::DialogTemplate{.caption = "About Corvane Ridge",
                                    .cx = 426,
                                    .cy = 295,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
                                    .items = {AboutBoxLink(KVAboutBox::kPublisherLinkId, 241),
                                              AboutBoxLink(KVAboutBox::kMakerLinkId, 258),
                                              {.id = IDOK,
                                               .className = "Button",
                                               .style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                                               .text = "OK",
                                               .x = 369,
                                               .y = 276,
                                               .cx = 51,
                                               .cy = 14}}};
}

// A bitmap resource of the program drawn with its top-left corner at the point.
void DrawAboutBoxPicture(CDC* dc, UINT resource, int x, int y) {
    CBitmap picture;
    // A picture that cannot be loaded is left out and the target stays as it was.
    if (LoadResourceBitmapWithPalette(resource, picture))
        BlitBitmap(dc, &picture, x, y);
}

} // namespace

void KVAboutBox::RegisterTemplate() {
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    table.AddDialog(platform::ProgramModule(), kDialogId, AboutBoxTemplate());
    // The file name comes from the id itself, so a new picture needs its number in this list and a
    // matching bitmap file.
    for (const UINT resource : {kBackgroundId, kProductPictureId})
        table.AddBitmap(platform::ProgramModule(), int(resource),
                        "Resources/" + std::to_string(resource) + ".bmp");
}

KVAboutBox::KVAboutBox(const std::string& title, const std::string& subtitle, CWnd* owner)
    : WGDialog(kDialogId, owner), m_title(title), m_subtitle(subtitle) {}

// The trigger's window is destroyed before the object behind it is freed. That also ends its
// timer, so no tick can arrive for a trigger that is gone.
KVAboutBox::~KVAboutBox() {
    if (m_trigger && m_trigger->GetSafeHwnd())
        m_trigger->DestroyWindow();
    m_trigger.reset();
}

void KVAboutBox::DrawBackground(CDC* dc, CRect rect) {
    // Null pixels mean that ComposeBackground gave up.
    if (m_background.GetPixels() == nullptr) {
        WGDialog::DrawBackground(dc, rect);
        return;
    }
    const CRect client = GetClientRect();
    const int saved = dc->SaveDC();
    // The clip is set before the origin moves, because rect is given in the old coordinates; the
    // other way round it would be shifted by the client's corner. RestoreDC undoes both.
    dc->IntersectClipRect(&rect);
    dc->SetViewportOrg(client.TopLeft());
    // The smaller of picture and client in each direction, so the copy neither reads past the
    // picture nor draws past the client area.
    WGGraphics::WGDrawBitmap(dc, &m_background.GetBitmap(), CPoint(0, 0),
                             CSize(std::min(m_background.GetWidth(), client.Width()),
                                   std::min(m_background.GetHeight(), client.Height())));
    dc->RestoreDC(saved);
}

// Answers true only for the two links and hands the new control over through result. For other
// ids, such as OK, it returns false and leaves result alone.
bool KVAboutBox::CreateReplacementControl(UINT controlId, WGControl** result) {
    if (controlId != kPublisherLinkId && controlId != kMakerLinkId)
        return false;
    auto* link = new WGLinkButtonControl;
    link->SetControlText("");
    link->SetURL(
        WebLinks::Get(controlId == kPublisherLinkId ? WebLinks::kPublisher : WebLinks::kMaker).c_str());
    *result = link;
    return true;
}

// The order matters: the trigger is given the credits control, so that must exist first, and the
// timer needs the trigger's window.
void KVAboutBox::OnInitDialog() {
    ComposeBackground();
    const CRect panel = CreditsPanel();
    m_credits = new KVScrollingCreditsControl(m_title, m_subtitle);
    // One pixel smaller on each side, which leaves the black frame drawn by ComposeBackground
    // visible around the credits.
    m_credits->Create(CRect(panel.left + 1, panel.top + 1, panel.right - 1, panel.bottom - 1), this, "", 0);
    m_trigger = std::make_unique<KVAnimationTrigger>(m_credits);
    m_trigger->Create(GetWindow());
    m_trigger->SetTimer(KVAnimationTrigger::kTimerId, KVAnimationTrigger::kPeriod);
}

// The background picture with the product picture on it and the credits panel darkened to half and
// framed in black; without the background picture the dialog keeps the library's background.
void KVAboutBox::ComposeBackground() {
    CBitmap picture;
    BITMAP size{};
    // The tests run from left to right: size is filled in only once the picture has loaded, and
    // Create depends on that size.
    if (!LoadResourceBitmapWithPalette(kBackgroundId, picture) || !picture.GetBitmap(&size) ||
        !m_background.Create(size.bmWidth, size.bmHeight))
        return;
    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap* previous = target.SelectObject(&m_background.GetBitmap());
    BlitBitmap(&target, &picture, 0, 0);
    DrawAboutBoxPicture(&target, kProductPictureId, kProductLeft, kProductTop);
    // The bitmap is taken out of the device context while its bytes are changed directly, and
    // selected again below for the frame.
    target.SelectObject(previous);
    CRect panel;
    const CRect whole(0, 0, m_background.GetWidth(), m_background.GetHeight());
    const CRect credits = CreditsPanel();
    // Cut to the picture, so the loops stay inside the pixel rows even if the panel reaches beyond
    // it; with no overlap the rectangle is empty and nothing is darkened.
    panel.IntersectRect(&credits, &whole);
    for (int row = panel.top; row < panel.bottom; ++row) {
        // Three bytes make a pixel, so a panel starting at column 10 begins at byte 30 of the row.
        // Each byte is halved with the remainder dropped: 201 becomes 100.
        std::uint8_t* pixel = m_background.GetRow(row) + panel.left * 3;
        for (int channel = 0; channel < panel.Width() * 3; ++channel)
            pixel[channel] = std::uint8_t(pixel[channel] / 2);
    }
    previous = target.SelectObject(&m_background.GetBitmap());
    CBrush black(RGB(0, 0, 0));
    // Uses the uncut panel, so an edge outside the picture is simply not drawn, rather than moved
    // to the picture's border.
    target.FrameRect(&credits, &black);
    target.SelectObject(previous);
}

void ShowAboutBox(const std::string& title, const std::string& subtitle) {
    // The box can live on the stack, because DoModal returns only when the dialog has ended.
    KVAboutBox box(title, subtitle, GetMainWindow());
    box.DoModal();
}
