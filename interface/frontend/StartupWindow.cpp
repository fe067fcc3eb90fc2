/*
 * Runs the start screen from pictures, hot areas and sounds that are loaded before the window is
 * made. Mouse moves choose the hovered area and the dial, a click turns the hovered button into a
 * command, and painting composes the screen from that state. Hot areas are relative to the 800 x
 * 600 picture, and an origin set by OnSize moves them into client coordinates. A busy count covers
 * the time a command runs: while it is above zero, hovering, clicks and radio sounds are ignored
 * and the object's deletion is put off.
 */
#include "interface/frontend/StartupWindow.h"

#include "interface/frontend/CGameControl.h"
#include "mapview/DirectSound.h"
#include "mapview/icons/AboutBoxVersionPaint.h"
#include "mapview/image/OffscreenDC.h"
#include "platform/framework/CPaintDC.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kStartupWindowClass = "CorvaneStartupWindow";
constexpr const char* kPictureFolder = "Graphics/Startup/";
constexpr const char* kSoundFolder = "Sounds/Startup/";
constexpr DWORD kStartupSoundFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// DirectSound counts volume in hundredths of a decibel below full, and SetVolume needs buffers
// made with DSBCAPS_CTRLVOLUME.
constexpr LONG kStartupSoundVolume = -1000;
constexpr int kQuietRadioChance = 4;

struct PlacedFile {
    const char* file;
    int x;
    int y;
};

constexpr PlacedFile kDialFiles[] = {{"DialNew.bmp", 121, 311},
                                     {"DialLoad.bmp", 121, 311},
                                     {"DialHost.bmp", 121, 311},
                                     {"DialJoin.bmp", 121, 311}};
// Index 1 has no picture.
constexpr PlacedFile kPressedFiles[] = {
    {"In_About.bmp", 591, 395}, {nullptr, 0, 0}, {"In_Quit.bmp", 661, 395}};
// Index 5 has no picture.
constexpr PlacedFile kHighlightFiles[] = {{"RedNew.bmp", 158, 264},   {"RedLoad.bmp", 235, 290},
                                          {"RedHost.bmp", 259, 359},  {"RedJoin.bmp", 228, 428},
                                          {"RedAbout.bmp", 578, 429}, {nullptr, 0, 0},
                                          {"RedQuit.bmp", 660, 429}};
constexpr const char* kSoundFiles[] = {"Radio1.wav", "Radio2.wav",  "Radio3.wav", "Radio4.wav",
                                       "Radio5.wav", "Switch1.wav", "Switch2.wav"};

// A bitmap without a handle or a description gives an empty rectangle, which contains no point. A
// 100 x 40 bitmap at (591, 395) would give (591, 395, 691, 435), right and bottom exclusive.
CRect BitmapRect(const BetterBitmap& bitmap, CPoint position) {
    BITMAP description{};
    if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&description))
        return CRect(0, 0, 0, 0);
    return CRect(position.x, position.y, position.x + description.bmWidth, position.y + description.bmHeight);
}

} // namespace

StartupWindow::StartupWindow() = default;

StartupWindow::~StartupWindow() = default;

bool StartupWindow::Create(CWnd* parent) {
    // The function static runs the class registration once, at the first start screen, however
    // many follow.
    static const bool registered =
        (RegisterChildClass(kStartupWindowClass, LoadCursor(nullptr, IDC_ARROW)), true);
    LoadPictures();
    // Measures the loaded bitmaps, so the pictures must come first.
    ComputeHotAreas();
    LoadSounds();
    // Reset before the window is made, because a size message during creation sets the origin and
    // must not be overwritten.
    m_origin = CPoint(0, 0);
    m_hotArea = nullptr;
    m_dial = nullptr;
    m_pressedPicture = nullptr;
    return registered && CreateChild(kStartupWindowClass, parent);
}

void StartupWindow::LoadPictures() {
    const auto load = [](Picture& picture, const PlacedFile& placed) {
        picture.position = CPoint(placed.x, placed.y);
        // A null file name leaves the picture unloaded without trying the disk, so the tables can
        // keep an empty slot and the later entries their index.
        picture.loaded =
            placed.file && picture.bitmap.LoadFromFile((std::string(kPictureFolder) + placed.file).c_str());
    };
    load(m_background, {"Startup.bmp", 0, 0});
    for (std::size_t index = 0; index < m_dials.size(); ++index)
        load(m_dials[index], kDialFiles[index]);
    for (std::size_t index = 0; index < m_pressed.size(); ++index)
        load(m_pressed[index], kPressedFiles[index]);
    for (std::size_t index = 0; index < m_highlights.size(); ++index)
        load(m_highlights[index], kHighlightFiles[index]);
    m_caption.position = CPoint(360, 452);
    m_caption.loaded = m_caption.bitmap.LoadBitmap(UINT(kCaptionBitmapId)) != FALSE;
}

// About and quit also answer over their pressed pictures.
void StartupWindow::ComputeHotAreas() {
    for (std::size_t index = 0; index < m_hotAreas.size(); ++index) {
        Picture& highlight = m_highlights[index];
        // Points into a member array, so it stays valid as long as this object; null tells OnPaint
        // to draw no highlight.
        m_hotAreas[index].highlight = highlight.loaded ? &highlight : nullptr;
        m_hotAreas[index].rect =
            highlight.loaded ? BitmapRect(highlight.bitmap, highlight.position) : CRect(0, 0, 0, 0);
    }
    // Pairs a button's index with its slot in m_pressed: about is 4 and 0, quit 6 and 2. When the
    // highlight is missing, its empty rectangle adds nothing to the union and the pressed picture
    // alone makes the area.
    for (const auto& [button, pressed] : {std::pair{kAbout, 0}, std::pair{kQuit, 2}}) {
        const Picture& picture = m_pressed[std::size_t(pressed)];
        CRect& area = m_hotAreas[std::size_t(button)].rect;
        const CRect pressedArea = BitmapRect(picture.bitmap, picture.position);
        if (picture.loaded)
            area.UnionRect(&area, &pressedArea);
    }
}

void StartupWindow::LoadSounds() {
    DirectSound& sound = DirectSound::Instance();
    for (std::size_t index = 0; index < m_sounds.size(); ++index)
        m_sounds[index] =
            LoadWaveBuffer(sound, std::string(kSoundFolder) + kSoundFiles[index], kStartupSoundFlags);
}

void StartupWindow::PlaySound(int sound) {
    DirectSoundBuffer* buffer = m_sounds[std::size_t(sound)].get();
    if (!buffer)
        return;
    // Play does not restart a buffer that is still sounding, so it is stopped and rewound first.
    buffer->Stop();
    buffer->SetVolume(kStartupSoundVolume);
    buffer->SetCurrentPosition(0);
    buffer->Play();
}

int StartupWindow::GetPressedPicture() const {
    return m_pressedPicture ? int(m_pressedPicture - m_pressed.data()) : -1;
}

int StartupWindow::OnCreate(LPCREATESTRUCT create) {
    // The cooperative level needs a window handle, so it is set as soon as there is one. A failed
    // timer costs only the radio sounds, so creation goes on after the warning.
    if (DirectSound::Instance().IsCreated())
        DirectSound::Instance().SetCooperativeLevel(m_hWnd, DSSCL_NORMAL);
    m_timerCreated = SetTimer(kRadioTimer, kRadioPeriod) != 0;
    if (!m_timerCreated)
        ::MessageBox(m_hWnd, "Warning!  Couldn't create timer for animations!\n", nullptr, MB_OK);
    return CWnd::OnCreate(create);
}

BOOL StartupWindow::DestroyWindow() {
    if (m_timerCreated)
        KillTimer(kRadioTimer);
    m_timerCreated = false;
    return FrontEndWindow::DestroyWindow();
}

void StartupWindow::OnSize(UINT, int cx, int cy) {
    // A 1024 x 768 client gives (512 - 400, 384 - 300) = (112, 84). A client smaller than the
    // picture gives a negative origin, which crops it equally on both sides.
    m_origin = CPoint(cx / 2 - kWidth / 2, cy / 2 - kHeight / 2);
}

BOOL StartupWindow::OnEraseBkgnd(CDC*) {
    // Reports the background as erased; OnPaint draws the borders and the picture through an
    // offscreen context, and a separate erase would only flicker.
    return TRUE;
}

void StartupWindow::DrawBitmap(CDC& dc, CDC& source, const BetterBitmap& bitmap, CPoint position) {
    const CRect area = BitmapRect(bitmap, CPoint(position.x + m_origin.x, position.y + m_origin.y));
    CBitmap* previous = source.SelectObject(const_cast<BetterBitmap*>(&bitmap));
    dc.BitBlt(area.left, area.top, area.Width(), area.Height(), &source, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one context at a time, and source is used again for the
    // next picture, so the previous bitmap is put back.
    source.SelectObject(previous);
}

void StartupWindow::DrawPicture(CDC& dc, CDC& source, const Picture& picture) {
    if (picture.loaded)
        DrawBitmap(dc, source, picture.bitmap, picture.position);
}

void StartupWindow::OnPaint() {
    CPaintDC paint(m_hWnd);
    OffscreenDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    const CRect area(m_origin, CSize(kWidth, kHeight));
    // Black bands fill the client around the picture: full width above and below, then left and
    // right only as high as the picture.
    dc.FillSolidRect(CRect(client.left, client.top, client.right, area.top), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(client.left, area.bottom, client.right, client.bottom), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(client.left, area.top, area.left, area.bottom), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(area.right, area.top, client.right, area.bottom), RGB(0, 0, 0));
    CDC source;
    source.CreateCompatibleDC(&dc);
    // Drawn back to front: the background would cover anything painted earlier, and the hover
    // highlight lies over a pressed picture.
    DrawPicture(dc, source, m_background);
    DrawPicture(dc, source, m_caption);
    if (m_pressedPicture)
        DrawPicture(dc, source, *m_pressedPicture);
    if (m_dial)
        DrawPicture(dc, source, *m_dial);
    if (m_hotArea && m_hotArea->highlight)
        DrawPicture(dc, source, *m_hotArea->highlight);
    AboutBoxVersionPaint(&dc, area.right, area.bottom, kVersionColour);
}

void StartupWindow::OnMouseMove(UINT, CPoint point) {
    if (m_busy)
        return;
    const CPoint local(point.x - m_origin.x, point.y - m_origin.y);
    HotArea* hovered = nullptr;
    // Goes from the last button to the first, so the higher index wins where areas overlap. The
    // test comes before the decrement, which lets the unsigned index handle 0 and then stop.
    for (std::size_t index = m_hotAreas.size(); index-- > 0;) {
        if (m_hotAreas[index].rect.PtInRect(local)) {
            hovered = &m_hotAreas[index];
            break;
        }
    }
    // Only the first four buttons have a dial; over about, quit or no button the last dial stays.
    Picture* dial = m_dial;
    if (hovered && hovered - m_hotAreas.data() <= kJoin)
        dial = &m_dials[std::size_t(hovered - m_hotAreas.data())];
    // Moves within the same area end here, so the tick sounds once on entering and the window is
    // not repainted for each move.
    if (hovered == m_hotArea)
        return;
    if (hovered)
        PlaySound(kHoverSound);
    m_hotArea = hovered;
    m_dial = dial;
    Invalidate(FALSE);
}

void StartupWindow::OnLButtonDown(UINT, CPoint) {
    if (m_busy || !m_hotArea)
        return;
    // Uses the area found by the last mouse move, not the click's own point.
    Click(GetHoveredButton());
}

// The window may be closed while a command runs (a game starting, the program quitting); the object
// then outlives its window until the command is done.
void StartupWindow::Click(int button) {
    PlaySound(kClickSound);
    // SendMessage returns only when the command is done, and the window may be destroyed
    // meanwhile. PostNcDestroy then sees the count and only sets m_destroyed, leaving the delete
    // to the end of this method, after which no member may be used.
    ++m_busy;
    switch (button) {
    case kNew:
    case kLoad:
    case kHost:
    case kJoin:
        // The button index is added to the first command's id, so host sends kNewGameCommand + 2.
        GetParent()->SendMessage(WM_COMMAND, CGameControl::kNewGameCommand + UINT(button));
        break;
    case kAbout:
        // About and quit go to this window first, so that OnCommand shows the pressed picture
        // before it passes the command to the parent.
        SendMessage(WM_COMMAND, CGameControl::kAboutCommand);
        break;
    case kQuit:
        SendMessage(WM_COMMAND, CGameControl::kQuitCommand);
        break;
    default:
        break;
    }
    if (--m_busy == 0 && m_destroyed)
        delete this;
}

void StartupWindow::ShowPressed(Picture* pressed) {
    m_pressedPicture = pressed;
    Invalidate(FALSE);
    // Paints at once, because the command sent next can hold up ordinary painting until it
    // returns.
    UpdateWindow();
}

BOOL StartupWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == CGameControl::kAboutCommand) {
        ShowPressed(&m_pressed[0]);
        GetParent()->SendMessage(WM_COMMAND, CGameControl::kAboutCommand);
        // The window may have gone while the command ran, and then there is nothing to repaint.
        if (m_hWnd)
            ShowPressed(nullptr);
        return TRUE;
    }
    if (id == CGameControl::kQuitCommand) {
        // Unlike about, quit leaves its picture pressed and uses no member after the send.
        ShowPressed(&m_pressed[2]);
        GetParent()->SendMessage(WM_COMMAND, CGameControl::kQuitCommand);
        return TRUE;
    }
    return FrontEndWindow::OnCommand(wParam, lParam);
}

void StartupWindow::OnTimer(UINT_PTR id) {
    if (id != kRadioTimer) {
        CWnd::OnTimer(id);
        return;
    }
    if (m_busy)
        return;
    // The first tick to get here plays. After that rand() & 255 gives 0 to 255 and only 0 to 4
    // pass: 5 in 256, or about one sound in 10 seconds at 200 ms a tick.
    if (m_radioPlayed && (std::rand() & 255) > kQuietRadioChance)
        return;
    m_radioPlayed = true;
    PlaySound(std::rand() % kRadioSounds);
}

// The object deletes itself once its window is gone, so it must be made with new. During a command
// the flag hands the delete to Click.
void StartupWindow::PostNcDestroy() {
    m_destroyed = true;
    if (m_busy == 0)
        delete this;
}
