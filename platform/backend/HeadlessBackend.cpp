/*
 * Stands in for a display by recording what the window system last asked for and letting other
 * threads read it back. Setters and getters share one mutex, so a test thread may look while the
 * interface thread works. WaitEvents sleeps on a condition variable that Wake signals through a
 * flag, which is what keeps an early Wake from being lost.
 */
#include "platform/backend/HeadlessBackend.h"

#include "platform/backend/SilentAudioOutput.h"

#include <utility>

namespace platform {

void HeadlessBackend::WaitEvents(std::optional<std::chrono::milliseconds> timeout) {
    std::unique_lock lock(m_mutex);
    const auto woken = [this] { return m_woken; };
    // Set under the lock, which the wait releases only when it really sleeps; if a Wake is already
    // pending, IsWaiting never sees true from this call.
    m_waiting = true;
    if (timeout)
        m_condition.wait_for(lock, *timeout, woken);
    else
        m_condition.wait(lock, woken);
    m_waiting = false;
    // Clearing the flag uses up every Wake so far: three before one wait end that wait only, and
    // the next one blocks again.
    m_woken = false;
}

bool HeadlessBackend::IsWaiting() const {
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

void HeadlessBackend::Wake() {
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    // Notifying after the lock is released spares the woken thread from blocking on a mutex still
    // held here.
    m_condition.notify_all();
}

void HeadlessBackend::Present(const gdi::Surface&, const RECT& changed) {
    std::lock_guard lock(m_mutex);
    ++m_presentCount;
    // Only the latest rectangle is kept, not the union of earlier ones.
    m_lastChange = changed;
}

void HeadlessBackend::ShowPointer(const PointerShape* shape) {
    std::lock_guard lock(m_mutex);
    // Only the pointer is stored, so the shape must outlive its use through ShownPointer; the same
    // goes for the icon in ShowCaption.
    m_pointer = shape;
}

std::chrono::milliseconds HeadlessBackend::PresentInterval() const {
    std::lock_guard lock(m_mutex);
    return m_presentInterval;
}

void HeadlessBackend::SetPresentInterval(std::chrono::milliseconds interval) {
    std::lock_guard lock(m_mutex);
    m_presentInterval = interval;
}

int HeadlessBackend::PresentCount() const {
    std::lock_guard lock(m_mutex);
    return m_presentCount;
}

RECT HeadlessBackend::LastPresentedChange() const {
    std::lock_guard lock(m_mutex);
    return m_lastChange;
}

std::unique_ptr<AudioOutput> HeadlessBackend::OpenAudio(AudioSource& source) {
    return std::make_unique<SilentAudioOutput>(source);
}

void HeadlessBackend::ShowCaption(const std::string& caption, const gdi::Surface* icon) {
    std::lock_guard lock(m_mutex);
    m_caption = caption;
    m_icon = icon;
}

std::string HeadlessBackend::ShownCaption() const {
    std::lock_guard lock(m_mutex);
    return m_caption;
}

const gdi::Surface* HeadlessBackend::ShownIcon() const {
    std::lock_guard lock(m_mutex);
    return m_icon;
}

void HeadlessBackend::SetClipboardText(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_clipboardText = text;
}

std::string HeadlessBackend::ClipboardText() const {
    std::lock_guard lock(m_mutex);
    return m_clipboardText;
}

std::vector<DisplayMode> HeadlessBackend::DisplayModes() const {
    std::lock_guard lock(m_mutex);
    // An empty list counts as none set, so SetDisplayModes with no modes brings back the built-in
    // ones.
    if (!m_displayModes.empty())
        return m_displayModes;
    std::vector<DisplayMode> modes;
    // Four sizes at three depths give 12 modes, ordered by size and then by depth.
    for (const auto& [width, height] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}})
        for (const int bitsPerPixel : {16, 24, 32})
            modes.push_back(DisplayMode{width, height, bitsPerPixel, 60});
    return modes;
}

void HeadlessBackend::SetDisplayModes(std::vector<DisplayMode> modes) {
    std::lock_guard lock(m_mutex);
    m_displayModes = std::move(modes);
}

void HeadlessBackend::ShowFullScreen(bool fullScreen) {
    std::lock_guard lock(m_mutex);
    m_fullScreen = fullScreen;
}

bool HeadlessBackend::IsFullScreen() const {
    std::lock_guard lock(m_mutex);
    return m_fullScreen;
}

const PointerShape* HeadlessBackend::ShownPointer() const {
    std::lock_guard lock(m_mutex);
    return m_pointer;
}

} // namespace platform
