#pragma once

// The screen: a 32-bit framebuffer of the screen format's size, composed from the desktop colour and
// the backing bitmaps of the visible, not minimised top-level windows, bottom to top. Composition
// runs on the interface thread when it runs out of messages, and only when something may have changed
// (a display DC was opened or is still open, a window moved, showed, hid or changed its z-order); the
// rows that changed go to the back end. A busy interface thread presents what it painted as well:
// UpdateWindow and RedrawWindow(RDW_UPDATENOW) compose at once, and so does releasing the last open
// display DC, at most once per frame time so that a loop of small drawings stays fast. The screen
// format is watched: a new size or depth remakes the framebuffer and the backing bitmaps and refits
// maximised windows.

#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/ScreenFormat.h"
#include "platform/window/Window.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace user {

class Screen {
public:
    static Screen& Instance();

    const std::shared_ptr<gdi::BitmapObject>& Framebuffer();
    // Gives a top-level window a backing bitmap of its size and the screen's depth, keeping what
    // overlaps of the old one.
    void FitBacking(Window& topLevel);
    void MarkDirty() { m_dirty = true; }
    void DisplayDcOpened();
    void DisplayDcClosed();
    bool HasOpenDisplayDcs() const { return m_openDcs > 0; }
    // Also gives the desktop the caption and icon of the program's main window: the active window, or
    // the last of the owners it has.
    void ComposeIfDirty();
    // The same while the interface thread still has work, once a frame time: a thread that never
    // runs out of work (a window that paints again and again, a stream of posted messages) still
    // shows what it has drawn.
    void ComposeIfDirtyAndDue();
    // When the interface thread runs out of work: at once, or, on a back end whose presentations
    // cost more than a frame, once its present interval has passed since the last composition.
    void ComposeIfDirtyWhenIdle();
    // The clock tick (platform::ClockMilliseconds) at which a composition put off by
    // ComposeIfDirtyWhenIdle is due; none when none is waiting.
    std::optional<std::uint64_t> PendingCompositionTick() const;
    void Compose();
    // On the interface thread: composes now (Pace::Limited: unless the last composition was less than
    // a frame time ago); elsewhere nothing, the interface thread composes when it runs out of work.
    enum class Pace { Now, Limited };
    void PresentChanges(Pace pace);
    // Adapts to a changed screen format.
    void SyncFormat();
    void Reset();

private:
    Screen() = default;
    bool FrameTimePassed() const;
    // A frame time, or the back end's present interval when that is longer.
    std::chrono::steady_clock::duration ComposeInterval() const;
    bool IsDirty() const { return m_dirty || m_openDcs > 0; }
    void MakeFramebuffer();
    void ComposeInto(const gdi::Surface& target);
    // The rows that differ, copied into the framebuffer; nothing when none do.
    std::optional<RECT> CopyChangedRows(const gdi::Surface& from);
    void ShowMainWindowCaption();

    gdi::ScreenFormat m_format{0, 0, 0};
    std::shared_ptr<gdi::BitmapObject> m_framebuffer;
    std::shared_ptr<gdi::BitmapObject> m_scratch;
    bool m_dirty = true;
    int m_openDcs = 0;
    std::optional<std::chrono::steady_clock::time_point> m_lastComposed;
    // Only compared, never used: the back end the framebuffer was last presented to.
    const void* m_presentedTo = nullptr;
    std::string m_shownCaption;
    const gdi::Surface* m_shownIcon = nullptr;
    const void* m_captionShownBy = nullptr;
};

} // namespace user
