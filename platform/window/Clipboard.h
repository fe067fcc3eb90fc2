#pragma once

// The clipboard behind the functions of UserClipboard.h: which thread has it open and the CF_TEXT
// block of the current opening. Safe to use from several threads.

#include "platform/base/GlobalMemory.h"
#include "platform/window/UserTypes.h"

#include <mutex>
#include <optional>
#include <string>

namespace user {

class Clipboard {
public:
    static Clipboard& Instance();

    BOOL Open(HWND window);
    BOOL Close();
    BOOL Empty();
    HANDLE SetData(UINT format, HANDLE data);
    HANDLE GetData(UINT format);
    BOOL IsFormatAvailable(UINT format) const;
    // Closes the clipboard, whichever thread had it open, and frees its block.
    void Reset();

    // What controls do in one go with the clipboard opened for their window: put text on it (false
    // when the clipboard is held elsewhere or the text cannot be set), or read its text (empty when the
    // clipboard is held elsewhere or has no text).
    static bool CopyText(HWND window, const std::string& text);
    static std::optional<std::string> PastedText(HWND window);

private:
    // False, with ERROR_CLIPBOARD_NOT_OPEN, when the calling thread has not opened the clipboard; the
    // caller holds the lock.
    bool IsOpenHere() const;
    void FreeText();

    mutable std::mutex m_mutex;
    DWORD m_openThread = 0;
    HGLOBAL m_text = nullptr;
};

} // namespace user
