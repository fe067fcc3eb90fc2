#include "foundation/CopyTextToClipboard.h"

#include "platform/base/GlobalMemory.h"
#include "platform/window/UserClipboard.h"

#include <cstring>

bool CopyTextToClipboard(const std::string& text) {
    if (!OpenClipboard(nullptr))
        return false;
    bool set = false;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (void* bytes = GlobalLock(block)) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            EmptyClipboard();
            set = SetClipboardData(CF_TEXT, block) != nullptr;
        }
        if (!set)
            GlobalFree(block);
    }
    CloseClipboard();
    return set;
}
