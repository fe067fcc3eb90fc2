// GDI functions on fonts and text: creating fonts, metrics and extents, the DC's text alignment and
// spacing, TextOut, ExtTextOut and DrawText.
#include "platform/base/LastError.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/DrawTextLayout.h"
#include "platform/graphics/FontLibrary.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/TextPainter.h"
#include "platform/graphics/TextRun.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

using namespace gdi;

namespace {

// The failure value is INT_MIN, whose bits are 0x80000000, because 0 and small negative amounts
// are valid spacings that a caller must be able to tell from a bad DC.
constexpr int kCharacterExtraFailure = INT_MIN;
constexpr LONG kDigitizedAspect = 96;
constexpr BYTE kSetFlag = 255;

// The face the DC's selected font draws with; null when no font can be had.
const FontFace* SelectedFace(const DeviceContext& dc) {
    const FontFace* face = FontLibrary::Instance().Realise(dc.State().font->Description());
    if (!face)
        SetLastError(ERROR_NOT_SUPPORTED);
    return face;
}

// Coordinates callers pass may lie anywhere in LONG's range; sums with them saturate.
LONG Moved(LONG value, std::int64_t delta) {
    // The sum is formed in 64 bits because delta is 64-bit, so it cannot wrap before the clamp:
    // 2147483647 moved by 10 stays 2147483647.
    return static_cast<LONG>(std::clamp<std::int64_t>(value + delta, INT_MIN, INT_MAX));
}

// The signed distance from one coordinate to the other, negative when they are reversed. Widening
// before the negation matters, as the negative of INT_MIN does not fit in 32 bits. From
// -2000000000 to 2000000000 gives 2147483647, not a wrapped value.
LONG Extent(LONG from, LONG to) {
    return Moved(to, -std::int64_t{from});
}

// Turns the reference point into the top-left corner of the text cell. The alignment values share
// bits: TA_CENTER (6) contains TA_RIGHT (2) and TA_BASELINE (24) contains TA_BOTTOM (8). The wider
// value is therefore compared in full first; testing TA_RIGHT first would treat centred text as
// right-aligned. With x 100 and width 31, centring gives 100 - 15 = 85 and right alignment 69.
POINT CellTopLeft(POINT reference, int width, const FontMetrics& metrics, UINT align) {
    POINT cell = reference;
    if ((align & TA_CENTER) == TA_CENTER)
        cell.x = Moved(cell.x, -(width / 2));
    else if (align & TA_RIGHT)
        cell.x = Moved(cell.x, -width);
    if ((align & TA_BASELINE) == TA_BASELINE)
        cell.y = Moved(cell.y, -metrics.ascent);
    else if (align & TA_BOTTOM)
        cell.y = Moved(cell.y, -metrics.height);
    return cell;
}

// Where TA_UPDATECP leaves the current position after a text of this width.
LONG AdvancedX(LONG x, int width, UINT align) {
    // Centred text leaves the position where it was. Otherwise it moves to the far end of the
    // text, leftwards for TA_RIGHT, so that the next text joins on without a gap.
    if ((align & TA_CENTER) == TA_CENTER)
        return x;
    return Moved(x, align & TA_RIGHT ? -width : width);
}

LONG LineLeft(const RECT& rect, int width, UINT format) {
    if (format & DT_CENTER)
        return Moved(rect.left, (std::int64_t{Extent(rect.left, rect.right)} - width) / 2);
    return format & DT_RIGHT ? Moved(rect.right, -width) : rect.left;
}

// DT_CALCRECT: the rectangle takes the text's size. A wrapped text breaks its lines at the given width
// first, so the width shrinks to the widest line and grows only to a word wider than the rectangle.
void FitRect(RECT& rect, const DrawTextLayout& layout) {
    // Left and top stay fixed, so only the far edges move, whatever alignment flags were given.
    rect.right = Moved(rect.left, layout.Width());
    rect.bottom = Moved(rect.top, layout.Height());
}

// Returns the distance from the rectangle's top to the text's bottom.
int DrawLines(const DeviceContext& dc, const FontFace& face, const DrawTextLayout& layout, const RECT& rect,
              UINT format) {
    const int height = layout.Height();
    LONG top = rect.top;
    // Vertical placement needs the height of the whole layout, so it is settled before any line is
    // painted. Without DT_SINGLELINE the text starts at the top.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        top = Moved(rect.top, (std::int64_t{Extent(rect.top, rect.bottom)} - height) / 2);
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        top = Moved(rect.bottom, -height);
    const TextPainter painter(dc, format & DT_NOCLIP ? nullptr : &rect);
    LONG y = top;
    for (const TextRun& line : layout.Lines()) {
        const bool partlyHidden = std::int64_t{y} + layout.LineHeight() > rect.bottom;
        if ((format & DT_EDITCONTROL) && y != top && partlyHidden)
            break;
        painter.Paint(line, face.Metrics(), POINT{LineLeft(rect, line.Width(), format), y});
        y = Moved(y, layout.LineHeight());
    }
    // The full layout height counts even if the loop stopped early. Text 20 high centred in a
    // rectangle 100 high starts at 40 and returns 60; text placed at the top returns just its
    // height.
    return static_cast<int>(Moved(Extent(rect.top, top), height));
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT* description) {
    if (!description) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The description is copied so that a terminator can be forced into the name without touching
    // the caller's structure. A name that fills the whole array loses its last character.
    LOGFONT font = *description;
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return Register<HFONT>(std::make_shared<FontObject>(font));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCTSTR faceName) {
    // The casts keep only the low byte of each DWORD, so an italic value of 256 counts as 0. The
    // empty last initialiser zeroes the face name, which terminates the bounded copy below and
    // leaves the name empty when faceName is null.
    LOGFONT font{height,
                 width,
                 escapement,
                 orientation,
                 weight,
                 static_cast<BYTE>(italic),
                 static_cast<BYTE>(underline),
                 static_cast<BYTE>(strikeOut),
                 static_cast<BYTE>(charSet),
                 static_cast<BYTE>(outPrecision),
                 static_cast<BYTE>(clipPrecision),
                 static_cast<BYTE>(quality),
                 static_cast<BYTE>(pitchAndFamily),
                 {}};
    if (faceName)
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics) {
    const auto context = Find<DeviceContext>(dc);
    const FontFace* face = context && metrics ? SelectedFace(*context) : nullptr;
    if (!face)
        return FALSE;
    // Sizes come from the realised face, but weight, style flags and character set come from the
    // request, so they report what was asked for even where the face has no such style.
    const LOGFONT& description = context->State().font->Description();
    const FontMetrics& font = face->Metrics();
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = font.height;
    metrics->tmAscent = font.ascent;
    metrics->tmDescent = font.descent;
    metrics->tmInternalLeading = font.internalLeading;
    metrics->tmExternalLeading = font.externalLeading;
    metrics->tmAveCharWidth = font.aveCharWidth;
    metrics->tmMaxCharWidth = font.maxCharWidth;
    metrics->tmWeight = description.lfWeight == FW_DONTCARE ? FW_NORMAL : description.lfWeight;
    metrics->tmDigitizedAspectX = kDigitizedAspect;
    metrics->tmDigitizedAspectY = kDigitizedAspect;
    metrics->tmFirstChar = 0x1E;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = ' ';
    metrics->tmItalic = description.lfItalic ? kSetFlag : 0;
    metrics->tmUnderlined = description.lfUnderline ? kSetFlag : 0;
    metrics->tmStruckOut = description.lfStrikeOut ? kSetFlag : 0;
    // A variable-pitch face adds 1 + 2 + 4 = 7 to the family bits, a fixed-pitch one only 6.
    metrics->tmPitchAndFamily = static_cast<BYTE>(face->File().familyClass | TMPF_VECTOR | TMPF_TRUETYPE |
                                                  (font.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    metrics->tmCharSet = description.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : description.lfCharSet;
    return TRUE;
}

int GetTextFace(HDC dc, int size, LPTSTR name) {
    const auto context = Find<DeviceContext>(dc);
    const FontFace* face = context ? SelectedFace(*context) : nullptr;
    if (!face)
        return 0;
    const LOGFONT& description = context->State().font->Description();
    const std::string requested(description.lfFaceName, strnlen(description.lfFaceName, LF_FACESIZE));
    const std::string& faceName = requested.empty() ? face->File().family : requested;
    const int length = static_cast<int>(faceName.size());
    // Comes before the size check, so a caller may ask for the needed length with size 0.
    if (!name)
        return length + 1;
    if (size <= 0)
        return 0;
    // One place is kept for the terminator: a five-letter name with size 4 copies three letters
    // and returns 4. Size 1 yields only the terminator.
    const int copied = std::min(length, size - 1);
    std::memcpy(name, faceName.data(), static_cast<size_t>(copied));
    name[copied] = '\0';
    return copied + 1;
}

BOOL GetCharWidth32(HDC dc, UINT first, UINT last, INT* widths) {
    const auto context = Find<DeviceContext>(dc);
    // The limit on last also guarantees that the loop below ends, since its counter could never
    // exceed UINT_MAX.
    if (!context || !widths || first > last || last > 0xFF)
        return FALSE;
    const FontFace* face = SelectedFace(*context);
    if (!face)
        return FALSE;
    std::string characters;
    for (UINT character = first; character <= last; ++character)
        characters += static_cast<char>(character);
    // The caller's array needs last - first + 1 entries. These are the glyphs' own advances,
    // without the DC's character extra.
    for (const Glyph* glyph : face->Glyphs(characters))
        *widths++ = glyph->advance;
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC dc, LPCTSTR text, int count, int maxExtent, INT* fit, INT* partial,
                          LPSIZE size) {
    const auto context = Find<DeviceContext>(dc);
    // Null text is accepted only with count 0, which still gives the line height and a fit of 0.
    if (!context || !size || count < 0 || (!text && count > 0))
        return FALSE;
    const FontFace* face = SelectedFace(*context);
    if (!face)
        return FALSE;
    const TextRun run(CharsOf(*face, std::string_view(text, static_cast<size_t>(count))),
                      RunSpacing{context->State().characterExtra});
    int fitting = 0;
    for (int index = 0; index < count; ++index) {
        const int width = run.WidthOf(static_cast<std::size_t>(index) + 1);
        if (partial)
            partial[index] = width;
        // Comparing fitting with index stops the count at the first beginning that is too wide,
        // even if a later one is narrower, as negative spacing can cause. Widths 10, 22, 18 with
        // maxExtent 20 give 1, not 2.
        if (width <= maxExtent && fitting == index)
            ++fitting;
    }
    if (fit)
        *fit = fitting;
    *size = SIZE{run.Width(), face->Metrics().height};
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCTSTR text, int count, LPSIZE size) {
    // The maxExtent of 0 has no effect here, because no fit is requested.
    return GetTextExtentExPoint(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentPoint(HDC dc, LPCTSTR text, int count, LPSIZE size) {
    return GetTextExtentPoint32(dc, text, count, size);
}

UINT SetTextAlign(HDC dc, UINT align) {
    const auto context = Find<DeviceContext>(dc);
    // The value is stored unchecked; its bits are interpreted only when text is drawn.
    return context ? std::exchange(context->State().textAlign, align) : GDI_ERROR;
}

UINT GetTextAlign(HDC dc) {
    const auto context = Find<DeviceContext>(dc);
    return context ? context->State().textAlign : GDI_ERROR;
}

int SetTextCharacterExtra(HDC dc, int extra) {
    const auto context = Find<DeviceContext>(dc);
    return context ? std::exchange(context->State().characterExtra, extra) : kCharacterExtraFailure;
}

int GetTextCharacterExtra(HDC dc) {
    const auto context = Find<DeviceContext>(dc);
    return context ? context->State().characterExtra : kCharacterExtraFailure;
}

BOOL TextOut(HDC dc, int x, int y, LPCTSTR text, int count) {
    // A negative count is refused before the conversion, which would turn -1 into 4294967295.
    return count >= 0 && ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT count,
                const INT* distances) {
    DeviceContext* const context = Borrow<DeviceContext>(dc);
    if (!context || (!text && count > 0) || count > INT_MAX)
        return FALSE;
    const TextPainter painter(*context, rect && (options & ETO_CLIPPED) ? rect : nullptr);
    if (rect && (options & ETO_OPAQUE))
        painter.FillBackground(*rect);
    // The background is already filled by now, so a call without text can paint a plain rectangle
    // even when no font is available. The current position stays as it was.
    if (count == 0)
        return TRUE;
    const FontFace* face = SelectedFace(*context);
    if (!face)
        return FALSE;
    DcState& state = context->State();
    const TextRun run(CharsOf(*face, std::string_view(text, count)),
                      RunSpacing{state.characterExtra, distances});
    const bool updatesPosition = state.textAlign & TA_UPDATECP;
    // Under TA_UPDATECP the caller's x and y are ignored altogether.
    const POINT reference = updatesPosition ? state.currentPosition : POINT{x, y};
    painter.Paint(run, face->Metrics(),
                  CellTopLeft(reference, run.Width(), face->Metrics(), state.textAlign));
    // Advances from the reference point, not from the cell's left edge. Right-aligned text 30 wide
    // at 100 covers 70 to 100 and leaves x at 70. The y coordinate does not change.
    if (updatesPosition)
        state.currentPosition.x = AdvancedX(reference.x, run.Width(), state.textAlign);
    return TRUE;
}

int DrawText(HDC dc, LPCTSTR text, int count, LPRECT rect, UINT format) {
    const auto context = Find<DeviceContext>(dc);
    // A null text passes only with count 0; with -1 it would be read in search of its terminator.
    if (!context || !rect || count < -1 || (!text && count != 0))
        return 0;
    const FontFace* face = SelectedFace(*context);
    if (!face)
        return 0;
    const std::string_view chars = count == -1 ? std::string_view(text) : std::string_view(text, count);
    // Line breaks and ellipses depend on the rectangle's width, so the layout is built from the
    // caller's rectangle before DT_CALCRECT overwrites it.
    const DrawTextLayout layout(*face, chars, format, Extent(rect->left, rect->right),
                                context->State().characterExtra);
    // DT_CALCRECT paints nothing and returns the plain text height, even with DT_VCENTER or
    // DT_BOTTOM.
    if (!(format & DT_CALCRECT))
        return DrawLines(*context, *face, layout, *rect, format);
    FitRect(*rect, layout);
    return layout.Height();
}
