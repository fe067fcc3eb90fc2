#pragma once

// The process-wide fonts of the saved layouts: one font per font description, made on first use and
// kept until the library unloads. Users share the fonts and never delete them. Two descriptions are
// the same when their numbers and flags are equal and their face names are equal up to the
// terminator; bytes after it do not count.

#include "platform/graphics/Gdi.h"
#include "wgui/WGUIExport.h"

class CFont;

class WGUI_API WGFontCache {
public:
    WGFontCache() = delete;

    // A font whose creation failed keeps a null handle, the system font.
    static CFont* GetFont(const LOGFONTA& description);
};
