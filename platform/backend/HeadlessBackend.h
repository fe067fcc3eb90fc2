#pragma once

// The back end without a device: the screen stays in memory, input comes only from what tests inject,
// and waiting is a plain wait for Wake.

#include "platform/backend/Backend.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace platform {

class HeadlessBackend final : public Backend {
public:
    const char* Name() const override { return "headless"; }
    void PollEvents() override {}
    void WaitEvents(std::optional<std::chrono::milliseconds> timeout) override;
    void Wake() override;
    // Whether the interface thread waits in WaitEvents now, asleep until a Wake or its time.
    bool IsWaiting() const;
    void Present(const gdi::Surface& screen, const RECT& changed) override;
    void ShowPointer(const PointerShape* shape) override;
    void WarpCursor(POINT) override {}
    // A silent output whose sounds move on with the platform clock.
    std::unique_ptr<AudioOutput> OpenAudio(AudioSource& source) override;
    void ShowCaption(const std::string& caption, const gdi::Surface* icon) override;
    std::string ShownCaption() const;
    const gdi::Surface* ShownIcon() const;
    // Kept in the process, where tests read what a program copied.
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;
    // 640 × 480, 800 × 600, 1024 × 768 and 1280 × 1024, each at 16, 24 and 32 bits and 60 Hz, until a
    // test sets others.
    std::vector<DisplayMode> DisplayModes() const override;
    void SetDisplayModes(std::vector<DisplayMode> modes);
    void ShowFullScreen(bool fullScreen) override;
    bool IsFullScreen() const;

    int PresentCount() const;
    RECT LastPresentedChange() const;
    // 0 until a test makes presentations as dear as a display's.
    std::chrono::milliseconds PresentInterval() const override;
    void SetPresentInterval(std::chrono::milliseconds interval);
    // Null while the pointer is hidden.
    const PointerShape* ShownPointer() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_woken = false;
    bool m_waiting = false;
    int m_presentCount = 0;
    std::chrono::milliseconds m_presentInterval{0};
    RECT m_lastChange{0, 0, 0, 0};
    const PointerShape* m_pointer = nullptr;
    std::string m_clipboardText;
    std::string m_caption;
    const gdi::Surface* m_icon = nullptr;
    std::vector<DisplayMode> m_displayModes;
    bool m_fullScreen = false;
};

} // namespace platform
