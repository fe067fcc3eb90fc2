/*
 * Creates fonts and hands each new HFONT to Attach, which leaves the base class to delete it with
 * the wrapper.
 */
#pragma once

// The framework's font.

#include "platform/framework/CGdiObject.h"

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT handle) { return FromHandleAs<CFont>(handle); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    // If creation fails, Attach gets null, answers FALSE and leaves a font already held in place.
    // On success that earlier font is detached but not deleted.
    BOOL CreateFontIndirect(const LOGFONT* description) { return Attach(::CreateFontIndirect(description)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
        return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline,
                                   strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily,
                                   faceName));
    }
    // Answers the number of bytes stored, or 0 on failure.
    int GetLogFont(LOGFONT* description) const { return GetObject(sizeof(LOGFONT), description); }
};
