/*
 * Plays the opening pictures as an animation driven by painting itself. The first OnPaint loads
 * the pictures and starts the clock; every paint asks FrameAt which pictures belong to the time
 * passed, has ComposeFrame mix them into an off-screen buffer and copies that to the window. It
 * then invalidates the window to bring on the next paint, until the end time or a key or click
 * posts WM_CLOSE. The loaded pictures are shared by all windows of this class.
 */
#include "interface/frontend/IntroWindow.h"

#include "mapview/icons/GameArtFiles.h"
#include "mapview/image/RGBImage.h"
#include "platform/base/Clock.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPaintDC.h"
#include "platform/window/User.h"

namespace {

constexpr const char* kIntroWindowClass = "CorvaneIntroWindow";

struct IntroPicture {
    unsigned resource;
    int x;
    int y;
};
// Resource number and top-left corner within the 640 by 480 frame. The order must follow the
// Picture enum, because a layer's picture number indexes both this table and the loaded images.
constexpr IntroPicture kIntroPictures[] = {
    {149, 40, 100}, {150, 218, 368}, {151, 80, 60}, {148, 0, 0}, {147, 0, 0}};

// Kept until the program ends, once loaded.
std::array<RGBImage, 5>& IntroPictures() {
    static std::array<RGBImage, 5> pictures;
    return pictures;
}
bool g_introPicturesLoaded = false;

// Fades are worked in single precision, as the timeline's factors are given.
int FadeIn(DWORD since, float perMillisecond) {
    // The result runs from 0 to 256: 500 ms at 0.001 per millisecond gives 0.5 * 256 = 128.
    return int(float(since) * perMillisecond * 256.0f);
}
int FadeOut(DWORD since, float perMillisecond) {
    // Counts down from 256: 250 ms at 0.002 per millisecond gives 256 - 128 = 128.
    return int(256.0f - float(since) * perMillisecond * 256.0f);
}

IntroWindow::Frame OnePicture(int picture, int brightness) {
    IntroWindow::Frame frame;
    frame.layers[0] = {picture, brightness, false};
    frame.count = 1;
    return frame;
}

IntroWindow::Frame TwoPictures(IntroWindow::Layer first, IntroWindow::Layer second) {
    IntroWindow::Frame frame;
    frame.layers = {first, second};
    frame.count = 2;
    return frame;
}

} // namespace

void IntroWindow::RegisterResources() {
    for (const IntroPicture& picture : kIntroPictures)
        GameArtFiles::RegisterBitmapFile(int(picture.resource));
}

// Each test gives only the upper end of its span and relies on the earlier ones having returned,
// so the spans must stay in rising order; that also keeps the unsigned subtractions from going
// below zero.
IntroWindow::Frame IntroWindow::FrameAt(DWORD t) {
    constexpr float kOverSecond = 0.001f;
    constexpr float kOverHalfSecond = 0.002f;
    // An empty frame is black: the first two seconds, and the last one from 20500 up to kEndTime.
    if (t < 2000 || t >= 20500)
        return {};
    if (t < 3000)
        return OnePicture(kPictureA, FadeIn(t - 2000, kOverSecond));
    if (t < 5000)
        return OnePicture(kPictureA, 256);
    if (t < 7000)
        return TwoPictures({kPictureA, 256, false}, {kPictureB, 256, false});
    if (t < 7500) {
        const int brightness = FadeOut(t - 7000, kOverHalfSecond);
        return TwoPictures({kPictureA, brightness, false}, {kPictureB, brightness, false});
    }
    if (t < 8500)
        return OnePicture(kPictureC, FadeIn(t - 7500, kOverSecond));
    if (t < 12500)
        return OnePicture(kPictureC, 256);
    if (t < 13000)
        return OnePicture(kPictureC, FadeOut(t - 12500, kOverHalfSecond));
    if (t < 14000)
        return OnePicture(kPictureD, FadeIn(t - 13000, kOverSecond));
    if (t < 15000)
        return OnePicture(kPictureD, 256);
    // Cross-fade: at 15250 both pictures stand at 128. E is added to D, as both lie at 0, 0 and D
    // must still show while E comes up.
    if (t < 15500) {
        const DWORD since = t - 15000;
        return TwoPictures({kPictureD, FadeOut(since, kOverHalfSecond), false},
                           {kPictureE, FadeIn(since, kOverHalfSecond), true});
    }
    if (t < 19500)
        return OnePicture(kPictureE, 256);
    return OnePicture(kPictureE, FadeOut(t - 19500, kOverSecond));
}

void IntroWindow::ComposeFrame(DIB& frame, DWORD elapsed) {
    // The buffer is used again for each frame, so what the last one left has to go first.
    frame.ClearRows(0, frame.GetHeight());
    const Frame layers = FrameAt(elapsed);
    for (int index = 0; index < layers.count; ++index) {
        const Layer& layer = layers.layers[std::size_t(index)];
        RGBImage& picture = IntroPictures()[std::size_t(layer.picture)];
        const IntroPicture& place = kIntroPictures[layer.picture];
        // Set before each draw, since the same image object serves many frames at different
        // brightness.
        picture.SetBrightness(layer.brightness);
        if (layer.add)
            picture.AddTo(frame, place.x, place.y);
        else
            picture.CopyTo(frame, place.x, place.y);
    }
}

bool IntroWindow::Create(CWnd* parent) {
    // The static makes the class registration run once per program. The comma expression is true
    // whatever the registration did, so only CreateChild decides whether this fails.
    static const bool registered = (RegisterChildClass(kIntroWindowClass, nullptr), true);
    if (!registered || !CreateChild(kIntroWindowClass, parent))
        return false;
    // Without the focus no WM_CHAR would arrive and a key could not end the intro.
    SetFocus();
    return true;
}

BOOL IntroWindow::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_CHAR:
    case WM_LBUTTONDOWN:
        // Posted, not sent, so the window is not closed from within its own message handler.
        PostMessage(WM_CLOSE);
        return TRUE;
    // Hides the pointer over the intro; answering TRUE keeps the default handling from setting it
    // again.
    case WM_SETCURSOR:
        ::SetCursor(nullptr);
        if (result)
            *result = TRUE;
        return TRUE;
    default:
        return FrontEndWindow::OnWndMsg(message, wParam, lParam, result);
    }
}

void IntroWindow::OnPaint() {
    CPaintDC dc(GetSafeHwnd());
    if (!m_started) {
        PreloadIntroPictures();
        m_frameBuffer.Create(kFrameWidth, kFrameHeight);
        // Taken after the loading, so that slow loading does not use up the start of the timeline.
        m_startTime = GetTickCount();
        m_started = true;
    }
    // Unsigned, so that a tick count that wrapped since the start still gives the time that passed.
    const DWORD elapsed = GetTickCount() - m_startTime;
    CRect client;
    GetClientRect(&client);
    // A 1024 by 768 client gives left 192 and top 144. The four black bands cover just the border,
    // so the picture area is not blanked before each copy and does not flicker.
    const int left = (client.Width() - kFrameWidth) / 2;
    const int top = (client.Height() - kFrameHeight) / 2;
    const COLORREF black = RGB(0, 0, 0);
    dc.FillSolidRect(0, 0, client.Width(), top, black);
    dc.FillSolidRect(0, top + kFrameHeight, client.Width(), client.Height() - top - kFrameHeight, black);
    dc.FillSolidRect(0, top, left, kFrameHeight, black);
    dc.FillSolidRect(left + kFrameWidth, top, client.Width() - left - kFrameWidth, kFrameHeight, black);
    // Without a buffer the bands are still painted and the clock still runs, so the intro ends on
    // time.
    if (m_frameBuffer.GetPixels() != nullptr) {
        ComposeFrame(m_frameBuffer, elapsed);
        CDC frameDC;
        frameDC.CreateCompatibleDC(&dc);
        CBitmap* previous = frameDC.SelectObject(&m_frameBuffer.GetBitmap());
        dc.BitBlt(left, top, kFrameWidth, kFrameHeight, &frameDC, 0, 0, SRCCOPY);
        // The old bitmap goes back in before the device context is destroyed, so that the buffer
        // is not left selected in it.
        frameDC.SelectObject(previous);
    }
    if (elapsed >= kEndTime)
        PostMessage(WM_CLOSE);
    else
        Invalidate(TRUE);
}

void PreloadIntroPictures() {
    if (g_introPicturesLoaded)
        return;
    // Image and table entry share the index, which keeps pictures and positions together.
    for (std::size_t index = 0; index < IntroPictures().size(); ++index)
        IntroPictures()[index].LoadResource(kIntroPictures[index].resource);
    g_introPicturesLoaded = true;
}
