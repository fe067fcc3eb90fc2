/*
 * Implements a text-only clipboard whose content lives in the back end, with one memory block
 * standing for it while it is open. Open records the calling thread, and Empty, SetData, GetData
 * and Close fail for any other thread. The global functions at the end forward to the single
 * Clipboard. CopyText and PastedText go through those functions, which take the lock, so they must
 * not be called with it held.
 */
#include "platform/window/Clipboard.h"

#include "platform/backend/Backend.h"
#include "platform/base/LastError.h"
#include "platform/base/ThreadId.h"
#include "platform/window/UserClipboard.h"
#include "platform/window/UserWindows.h"

#include <cstring>

namespace user {

namespace {

// The text of a CF_TEXT block: up to its first zero byte, or all of it without one. Empty, with the
// error GlobalLock leaves, when the block cannot be locked.
std::optional<std::string> TextOf(HGLOBAL block) {
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes)
        return std::nullopt;
    // The block's size bounds the search, so a block without a zero byte is not read past its end.
    std::string text(bytes, strnlen(bytes, GlobalSize(block)));
    GlobalUnlock(block);
    return text;
}

// A new block holding the text and its terminating zero.
HGLOBAL BlockOf(const std::string& text) {
    // GHND zeroes the memory, so the extra byte is already the terminator and only the text is
    // copied.
    const HGLOBAL block = GlobalAlloc(GHND, text.size() + 1);
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, text.data(), text.size());
        GlobalUnlock(block);
    }
    return block;
}

// Sets the error and answers the type's empty value: FALSE, a null handle or false.
template <class Result>
Result Fail(DWORD error) {
    SetLastError(error);
    return Result{};
}

} // namespace

Clipboard& Clipboard::Instance() {
    static Clipboard clipboard;
    return clipboard;
}

BOOL Clipboard::Open(HWND window) {
    if (window && !IsWindow(window))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    std::lock_guard lock(m_mutex);
    const DWORD thread = GetCurrentThreadId();
    // The thread that already has it open may open it again; openings are not counted, so one
    // Close ends them all.
    if (m_openThread != 0 && m_openThread != thread)
        return Fail<BOOL>(ERROR_ACCESS_DENIED);
    m_openThread = thread;
    return TRUE;
}

BOOL Clipboard::Close() {
    std::lock_guard lock(m_mutex);
    if (!IsOpenHere())
        return FALSE;
    FreeText();
    m_openThread = 0;
    return TRUE;
}

BOOL Clipboard::Empty() {
    std::lock_guard lock(m_mutex);
    if (!IsOpenHere())
        return FALSE;
    FreeText();
    platform::CurrentBackend()->SetClipboardText("");
    return TRUE;
}

HANDLE Clipboard::SetData(UINT format, HANDLE data) {
    std::lock_guard lock(m_mutex);
    if (!IsOpenHere())
        return nullptr;
    if (format != CF_TEXT)
        return Fail<HANDLE>(ERROR_NOT_SUPPORTED);
    if (!data)
        return Fail<HANDLE>(ERROR_INVALID_PARAMETER);
    // Read before anything changes, so a block that cannot be locked leaves the clipboard as it
    // was.
    const std::optional<std::string> text = TextOf(data);
    if (!text)
        return nullptr;
    platform::CurrentBackend()->SetClipboardText(*text);
    // Setting the handle already held must not free it. From here on the block belongs to the
    // clipboard, not the caller.
    if (m_text != data)
        FreeText();
    m_text = data;
    return data;
}

HANDLE Clipboard::GetData(UINT format) {
    std::lock_guard lock(m_mutex);
    if (!IsOpenHere() || format != CF_TEXT)
        return nullptr;
    // Built at the first request and reused until it is freed, so callers must not free the handle
    // or keep it past Close.
    if (!m_text) {
        const std::string text = platform::CurrentBackend()->ClipboardText();
        if (!text.empty())
            m_text = BlockOf(text);
    }
    return m_text;
}

// Needs no opening and asks the back end directly.
BOOL Clipboard::IsFormatAvailable(UINT format) const {
    return format == CF_TEXT && !platform::CurrentBackend()->ClipboardText().empty();
}

void Clipboard::Reset() {
    std::lock_guard lock(m_mutex);
    FreeText();
    m_openThread = 0;
}

bool Clipboard::CopyText(HWND window, const std::string& text) {
    if (!OpenClipboard(window))
        return false;
    EmptyClipboard();
    const HGLOBAL block = BlockOf(text);
    // Success hands the block over; after a failure it is still ours to free.
    const bool set = block && SetClipboardData(CF_TEXT, block);
    if (!set)
        GlobalFree(block);
    CloseClipboard();
    return set;
}

std::optional<std::string> Clipboard::PastedText(HWND window) {
    if (!OpenClipboard(window))
        return std::nullopt;
    const HANDLE block = GetClipboardData(CF_TEXT);
    // The text is copied out first, because CloseClipboard frees the block.
    std::optional<std::string> text = block ? TextOf(block) : std::nullopt;
    CloseClipboard();
    return text;
}

bool Clipboard::IsOpenHere() const {
    return m_openThread == GetCurrentThreadId() || Fail<bool>(ERROR_CLIPBOARD_NOT_OPEN);
}

void Clipboard::FreeText() {
    GlobalFree(m_text);
    m_text = nullptr;
}

} // namespace user

BOOL OpenClipboard(HWND window) {
    return user::Clipboard::Instance().Open(window);
}

BOOL CloseClipboard() {
    return user::Clipboard::Instance().Close();
}

BOOL EmptyClipboard() {
    return user::Clipboard::Instance().Empty();
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    return user::Clipboard::Instance().SetData(format, data);
}

HANDLE GetClipboardData(UINT format) {
    return user::Clipboard::Instance().GetData(format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return user::Clipboard::Instance().IsFormatAvailable(format);
}
