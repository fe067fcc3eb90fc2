/*
 * Builds the screen picture in a scratch bitmap from the windows' backing bitmaps, copies the rows
 * that differ into the framebuffer and gives the back end the band they span. The composing entry
 * points end in Compose and differ in when they let it run: they weigh m_dirty, the count of open
 * display DCs and the time of the last composition. SyncFormat runs ahead of that work, so that
 * the bitmaps fit the current screen format before pixels are copied. Back ends are remembered by
 * address, so a newly installed one gets the whole picture and the caption again.
 */
#include "platform/window/Screen.h"

#include "platform/backend/Backend.h"
#include "platform/base/Clock.h"
#include "platform/window/Activation.h"
#include "platform/window/Cursors.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowPositioner.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace user {

namespace {

// About one frame of a 60 Hz display: presentation time only, never a decision of the program.
constexpr auto kFrameTime = std::chrono::milliseconds(16);

// Sizes below 1 are raised to 1, so an empty window still gets a bitmap. The result can be null,
// which FitBacking and Compose check for.
std::shared_ptr<gdi::BitmapObject> MakeBitmap(int width, int height, int bitsPerPixel) {
    const auto layout = gdi::SurfaceLayout::Make(std::max(1, width), std::max(1, height), bitsPerPixel,
                                                 gdi::kDeviceRowAlignment, true);
    return layout ? gdi::BitmapObject::Create(*layout, false) : nullptr;
}

// Both surfaces are aligned at their top-left corners: going from 300x200 to 200x400 keeps the
// 200x200 pixels they share.
void CopyOverlap(const gdi::Surface& from, const gdi::Surface& to) {
    const int width = std::min(from.Width(), to.Width());
    const int height = std::min(from.Height(), to.Height());
    gdi::Surface::ConvertRows(from, 0, 0, to, 0, 0, width, height);
}

void FillSurface(const gdi::Surface& surface, COLORREF colour) {
    // The colour is converted once into a full row, which is then written to each line.
    const std::vector<std::uint32_t> row(static_cast<std::size_t>(surface.Width()),
                                         surface.FromColor(colour));
    for (int y = 0; y < surface.Height(); ++y)
        surface.WriteRow(0, y, surface.Width(), row.data());
}

} // namespace

Screen& Screen::Instance() {
    static Screen screen;
    return screen;
}

// The reference names the member itself, which MakeFramebuffer replaces; a caller that must keep
// the old bitmap across a format change copies the shared pointer.
const std::shared_ptr<gdi::BitmapObject>& Screen::Framebuffer() {
    SyncFormat();
    return m_framebuffer;
}

void Screen::MakeFramebuffer() {
    // Both bitmaps are 32-bit whatever the screen's depth, and of equal size: CopyChangedRows
    // compares them row by row at 4 bytes a pixel.
    m_framebuffer = MakeBitmap(m_format.width, m_format.height, 32);
    m_scratch = MakeBitmap(m_format.width, m_format.height, 32);
    Window& desktop = WindowTable::Instance().Desktop();
    desktop.rect = desktop.client = RECT{0, 0, m_format.width, m_format.height};
    m_dirty = true;
    // The new framebuffer's zeros were never shown: compared with them, a first picture that is black
    // all over (the intro's first seconds) would seem unchanged and never be sent, and the back end
    // would go on showing the old screen. Its first picture goes out whole.
    m_presentedTo = nullptr;
}

void Screen::SyncFormat() {
    const gdi::ScreenFormat format = gdi::GetScreenFormat();
    if (format.width == m_format.width && format.height == m_format.height &&
        format.bitsPerPixel == m_format.bitsPerPixel)
        return;
    const bool sizeChanged = format.width != m_format.width || format.height != m_format.height;
    // Stored before the windows are visited: FitBacking calls SyncFormat again, which now finds no
    // difference and returns. With the old format still in place the two would call each other
    // without end.
    m_format = format;
    MakeFramebuffer();
    for (Window* topLevel : WindowTable::Instance().Desktop().children) {
        if (topLevel->backing)
            FitBacking(*topLevel);
        if (sizeChanged && topLevel->IsMaximized())
            WindowPositioner::RefitMaximized(*topLevel);
    }
}

void Screen::FitBacking(Window& topLevel) {
    SyncFormat();
    // The same lower bound as in MakeBitmap; otherwise a window of width 0 would never match its
    // 1-pixel bitmap and would get a new one at each call.
    const int width = std::max(1, topLevel.Width());
    const int height = std::max(1, topLevel.Height());
    const auto& old = topLevel.backing;
    if (old && old->GetSurface().Width() == width && old->GetSurface().Height() == height &&
        old->GetSurface().BitsPerPixel() == m_format.bitsPerPixel)
        return;
    std::shared_ptr<gdi::BitmapObject> fitted = MakeBitmap(width, height, m_format.bitsPerPixel);
    // On failure the window keeps its old backing.
    if (!fitted)
        return;
    // This has to come before the move below, because old is a reference to topLevel.backing and
    // would then name the new bitmap.
    if (old)
        CopyOverlap(old->GetSurface(), fitted->GetSurface());
    topLevel.backing = std::move(fitted);
    m_dirty = true;
}

void Screen::DisplayDcOpened() {
    // While the count is above zero the screen counts as dirty even after Compose has cleared
    // m_dirty, since drawing through an open DC can go on at any moment.
    ++m_openDcs;
    m_dirty = true;
}

void Screen::DisplayDcClosed() {
    // Held at zero because Reset clears the count: a DC closed after that would otherwise make it
    // -1 and hide the next one opened.
    m_openDcs = std::max(0, m_openDcs - 1);
    m_dirty = true;
}

void Screen::ComposeIfDirty() {
    SyncFormat();
    ShowMainWindowCaption();
    if (m_dirty || m_openDcs > 0)
        Compose();
}

void Screen::ShowMainWindowCaption() {
    const Window* main = Activation::Instance().Active();
    if (!main)
        return;
    // An owned window, such as a dialog, leads up to the window at the end of its owner chain.
    while (main->owner)
        main = main->owner;
    const HICON iconHandle = main->bigIcon       ? main->bigIcon
                             : main->smallIcon   ? main->smallIcon
                             : main->windowClass ? main->windowClass->Icon()
                                                 : nullptr;
    const Cursor* icon = Cursors::Instance().Find(iconHandle);
    const gdi::Surface* picture = icon && icon->Image() ? &icon->Image()->GetSurface() : nullptr;
    const std::shared_ptr<platform::Backend> backend = platform::CurrentBackend();
    // The back end is part of the comparison, so a new one is told the caption even when text and
    // icon are the same.
    if (main->text == m_shownCaption && picture == m_shownIcon && backend.get() == m_captionShownBy)
        return;
    m_shownCaption = main->text;
    m_shownIcon = picture;
    m_captionShownBy = backend.get();
    backend->ShowCaption(m_shownCaption, m_shownIcon);
}

void Screen::ComposeInto(const gdi::Surface& target) {
    FillSurface(target, SystemMetrics::Colour(COLOR_BACKGROUND));
    const auto& topLevels = WindowTable::Instance().Desktop().children;
    // The list runs from the topmost window down, so it is walked backwards and upper windows are
    // drawn over lower ones.
    for (auto window = topLevels.rbegin(); window != topLevels.rend(); ++window) {
        const Window& topLevel = **window;
        if (!topLevel.HasStyle(WS_VISIBLE) || topLevel.IsMinimized() || !topLevel.backing)
            continue;
        const gdi::Surface& pixels = topLevel.backing->GetSurface();
        const RECT placed = gdi::Shifted(pixels.Bounds(), topLevel.rect.left, topLevel.rect.top);
        // Clipped to the backing, the window and the target. A 200-wide window at left -50 is
        // placed at -50..150 and shown at 0..150; the copy then starts at source column 0 - (-50)
        // = 50.
        const RECT shown =
            gdi::Intersection(gdi::Intersection(placed, topLevel.ScreenRect()), target.Bounds());
        if (!gdi::HasArea(shown))
            continue;
        gdi::Surface::ConvertRows(pixels, shown.left - topLevel.rect.left, shown.top - topLevel.rect.top,
                                  target, shown.left, shown.top, shown.right - shown.left,
                                  shown.bottom - shown.top);
    }
}

// The answer is one full-width band from the first to the last changed row: if only rows 10 and
// 200 differ, it has top 10 and bottom 201, unchanged rows included.
std::optional<RECT> Screen::CopyChangedRows(const gdi::Surface& from) {
    const gdi::Surface& to = m_framebuffer->GetSurface();
    const std::size_t rowBytes = static_cast<std::size_t>(to.Width()) * 4;
    std::optional<RECT> changed;
    for (int y = 0; y < to.Height(); ++y) {
        if (std::memcmp(from.Row(y), to.Row(y), rowBytes) == 0)
            continue;
        std::memcpy(to.Row(y), from.Row(y), rowBytes);
        if (!changed)
            changed = RECT{0, y, to.Width(), y + 1};
        changed->bottom = y + 1;
    }
    return changed;
}

std::chrono::steady_clock::duration Screen::ComposeInterval() const {
    return std::max<std::chrono::steady_clock::duration>(kFrameTime,
                                                         platform::CurrentBackend()->PresentInterval());
}

bool Screen::FrameTimePassed() const {
    return !m_lastComposed || std::chrono::steady_clock::now() - *m_lastComposed >= ComposeInterval();
}

void Screen::PresentChanges(Pace pace) {
    if (!IsInterfaceThread())
        return;
    // A call that comes too early is dropped, not queued; m_dirty keeps its value for a later
    // composition.
    if (pace == Pace::Limited && !FrameTimePassed())
        return;
    Compose();
}

void Screen::ComposeIfDirtyAndDue() {
    if (IsDirty() && FrameTimePassed())
        ComposeIfDirty();
}

// The caption is not put off: it costs the back end nothing like a picture.
void Screen::ComposeIfDirtyWhenIdle() {
    SyncFormat();
    ShowMainWindowCaption();
    if (IsDirty() && (!PendingCompositionTick() || FrameTimePassed()))
        Compose();
}

std::optional<std::uint64_t> Screen::PendingCompositionTick() const {
    // A back end put in place since the last presentation has nothing to show yet: it waits for none.
    const std::shared_ptr<platform::Backend> backend = platform::CurrentBackend();
    // Without a present interval nothing is put off, so the idle path composes at once.
    if (!IsDirty() || !m_lastComposed || backend.get() != m_presentedTo ||
        backend->PresentInterval().count() == 0)
        return std::nullopt;
    const auto left = *m_lastComposed + ComposeInterval() - std::chrono::steady_clock::now();
    // Rounded up, so that the tick is not before the due time: 3.2 ms left become 4. An overdue
    // composition gives zero, as a negative count would turn into a huge unsigned one.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(left, decltype(left)::zero()));
    return platform::ClockMilliseconds() + static_cast<std::uint64_t>(wait.count());
}

void Screen::Compose() {
    SyncFormat();
    // Cleared after SyncFormat, which may set it for a new framebuffer that this very composition
    // fills.
    m_dirty = false;
    m_lastComposed = std::chrono::steady_clock::now();
    if (!m_framebuffer || !m_scratch)
        return;
    ComposeInto(m_scratch->GetSurface());
    std::optional<RECT> changed = CopyChangedRows(m_scratch->GetSurface());
    const std::shared_ptr<platform::Backend> backend = platform::CurrentBackend();
    // A back end put in place since the last presentation has shown nothing yet.
    if (backend.get() != m_presentedTo) {
        changed = m_framebuffer->GetSurface().Bounds();
        m_presentedTo = backend.get();
    }
    if (changed)
        backend->Present(m_framebuffer->GetSurface(), *changed);
}

void Screen::Reset() {
    m_openDcs = 0;
    m_lastComposed.reset();
    m_captionShownBy = nullptr;
    // A zeroed format differs from any real one, so SyncFormat rebuilds the framebuffer and
    // thereby also forgets the last back end presented to.
    m_format = gdi::ScreenFormat{0, 0, 0};
    SyncFormat();
}

} // namespace user
