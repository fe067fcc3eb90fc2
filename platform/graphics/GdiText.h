#pragma once

// Fonts and text: font creation, text output with its alignment and spacing, DrawText with its
// formatting flags, extents and metrics. Text is 8-bit Windows-1252. All sizes are in pixels (logical
// units equal pixels in MM_TEXT).
//
// Rules where the platform leaves the outcome open:
// - lfHeight 0 asks for a 16-pixel character height (12 points at 96 dpi); heights are limited to
//   1000 pixels. lfWidth, when given, scales the glyphs horizontally to that average width;
//   lfEscapement and lfOrientation are ignored (text is always horizontal).
// - A font is bold when lfWeight >= FW_SEMIBOLD. A face without a bold or italic style of its own is
//   emboldened or slanted. lfQuality is ignored: glyphs are always grey-scale antialiased.
// - TEXTMETRIC: tmAscent and tmDescent are the face's Windows ascent and descent scaled to the size
//   (rounded); with a positive lfHeight they split exactly that height. tmAveCharWidth weighs the
//   lowercase letters and the space by their frequency in English (the OS/2 table's first
//   definition), which gives Liberation's faces the averages of those they stand in for.
//   tmItalic, tmUnderlined and tmStruckOut are 255 when set. GetTextFace gives the requested face
//   name, or the face really used when none was requested.
// - Advances are whole pixels. SetTextCharacterExtra's amount is added after every character;
//   ExtTextOut's distance array replaces the advances and the extra.
// - DrawText places its lines by its own flags, whatever SetTextAlign says. A word wider
//   than the rectangle overflows it (DT_EDITCONTROL breaks it between characters instead). An
//   ellipsis flag shortens each line wider than the rectangle. A lone '&' at the end is dropped.
//   Empty text is one empty line.

#include "platform/base/WinTypes.h"
#include "platform/graphics/Gdi.h"

// --- Font requests.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_SEMIBOLD = 600;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;

HFONT CreateFontIndirect(const LOGFONT* description);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCTSTR faceName);

// --- Metrics. Note the platform's inverted bit: TMPF_FIXED_PITCH set means a variable-pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using LPTEXTMETRIC = TEXTMETRIC*;

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics);
// With a null buffer: the name's length plus one. Otherwise the characters copied, terminator
// included (the name is cut to fit).
int GetTextFace(HDC dc, int size, LPTSTR name);
// Advance widths of the characters first..last (at most 255).
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, INT* widths);
BOOL GetTextExtentPoint32(HDC dc, LPCTSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint(HDC dc, LPCTSTR text, int count, LPSIZE size);
// The extent of the whole text, and in partial (when not null) the width of each of its beginnings:
// partial[i] is the width of the first i + 1 characters. With fit not null, *fit is how many
// characters fit within maxExtent. One measuring pass, however long the text.
BOOL GetTextExtentExPoint(HDC dc, LPCTSTR text, int count, int maxExtent, INT* fit, INT* partial,
                          LPSIZE size);

// --- Text state.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// Returns the previous alignment, GDI_ERROR for a bad DC.
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
// Returns the previous amount, 0x80000000 for a bad DC.
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);

// --- Text output. In OPAQUE mode the text's cell is filled with the background colour first.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

BOOL TextOut(HDC dc, int x, int y, LPCTSTR text, int count);
// rect (may be null) is filled with the background colour under ETO_OPAQUE, whatever the background
// mode, and limits the text under ETO_CLIPPED; distances (may be null) gives each character's advance.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT count,
                const INT* distances);

constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;

// Returns the text's height; with DT_VCENTER or DT_BOTTOM (single line) the distance from the
// rectangle's top to the text's bottom; 0 on failure. count -1 reads up to the terminating zero.
// DT_VCENTER and DT_BOTTOM apply only with DT_SINGLELINE; tabs expand to every eighth average
// character width.
int DrawText(HDC dc, LPCTSTR text, int count, LPRECT rect, UINT format);
