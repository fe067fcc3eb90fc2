/*
 * Gives CDC its ownership of a device context and those drawing calls that need more than
 * forwarding. Attach and Detach change both handle members and the handle map together, so that
 * FromHandle finds the object that owns a DC; the destructor deletes a DC still attached. Drawing
 * and setters use m_hDC, while most queries use m_hAttribDC. Typed selections pass through the
 * raw-handle overload and wrap the previous object.
 */
#include "platform/framework/CDC.h"

#include "platform/framework/HandleMap.h"

#include <memory>
#include <utility>

using framework::HandleOf;
using framework::HdcOf;

namespace {

using WrapperMap = framework::HandleMap<CDC, HDC>;

// A point answered through an out parameter; zeros when the call fails.
template <class Call>
CPoint PointFrom(Call&& call) {
    POINT point{0, 0};
    // A failed call may have left something in the point, so it is cleared again.
    if (!call(&point))
        point = POINT{0, 0};
    return point;
}

} // namespace

CDC::~CDC() {
    // Call Detach first when the DC must outlive this object.
    DeleteDC();
}

CDC* CDC::FromHandle(HDC handle) {
    return WrapperMap::Instance().FromHandle(
        handle, [](const CDC*) { return true; },
        [](HDC temporary) {
            auto dc = std::make_unique<CDC>();
            // Set directly rather than through Attach, which would enter the temporary wrapper in
            // the map as the permanent one.
            dc->m_hDC = dc->m_hAttribDC = temporary;
            return dc;
        });
}

void CDC::DeleteTempMap() {
    WrapperMap::Instance().DeleteTemporaries();
}

BOOL CDC::Attach(HDC handle) {
    if (!handle)
        return FALSE;
    // Removes the old handle's map entry before the member that names it is overwritten.
    Detach();
    m_hDC = m_hAttribDC = handle;
    WrapperMap::Instance().SetPermanent(handle, this);
    return TRUE;
}

HDC CDC::Detach() {
    // The member is emptied as it is read, so a second Detach answers null and leaves the map
    // alone.
    const HDC handle = std::exchange(m_hDC, nullptr);
    m_hAttribDC = nullptr;
    if (handle)
        WrapperMap::Instance().RemovePermanent(handle, this);
    return handle;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    return Attach(::CreateCompatibleDC(HdcOf(dc)));
}

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    // Detach runs before the platform call, so no map entry is left for a dead handle whose value
    // may be used again. It also leaves the destructor nothing to delete a second time.
    return ::DeleteDC(Detach());
}

CPen* CDC::SelectObject(CPen* pen) {
    // The HGDIOBJ argument picks the raw overload, so this does not call itself. The cast back
    // holds because the platform answers the previous object of the same kind.
    return CPen::FromHandle(static_cast<HPEN>(SelectObject(HandleOf<HGDIOBJ>(pen))));
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(HandleOf<HGDIOBJ>(brush))));
}

CFont* CDC::SelectObject(CFont* font) {
    return CFont::FromHandle(static_cast<HFONT>(SelectObject(HandleOf<HGDIOBJ>(font))));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(HandleOf<HGDIOBJ>(bitmap))));
}

int CDC::SelectObject(CRgn* region) {
    // For a region the platform answers a region type in place of a handle, so the pointer value
    // is turned back into a number and must not be wrapped.
    return static_cast<int>(reinterpret_cast<INT_PTR>(SelectObject(HandleOf<HGDIOBJ>(region))));
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return CGdiObject::FromHandle(SelectObject(HandleOf<HGDIOBJ>(object)));
}

CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const {
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::GetBrushOrg() const {
    return PointFrom([this](LPPOINT origin) { return ::GetBrushOrgEx(m_hDC, origin); });
}

CPoint CDC::SetBrushOrg(int x, int y) {
    return PointFrom([this, x, y](LPPOINT previous) { return ::SetBrushOrgEx(m_hDC, x, y, previous); });
}

CPoint CDC::GetViewportOrg() const {
    // Both members hold the same handle, so this reads the origin that SetViewportOrg wrote
    // through m_hDC.
    return PointFrom([this](LPPOINT origin) { return ::GetViewportOrgEx(m_hAttribDC, origin); });
}

CPoint CDC::SetViewportOrg(int x, int y) {
    return PointFrom([this, x, y](LPPOINT previous) { return ::SetViewportOrgEx(m_hDC, x, y, previous); });
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    return PointFrom(
        [this, dx, dy](LPPOINT previous) { return ::OffsetViewportOrgEx(m_hDC, dx, dy, previous); });
}

CPoint CDC::GetWindowOrg() const {
    return PointFrom([this](LPPOINT origin) { return ::GetWindowOrgEx(m_hAttribDC, origin); });
}

CPoint CDC::SetWindowOrg(int x, int y) {
    return PointFrom([this, x, y](LPPOINT previous) { return ::SetWindowOrgEx(m_hDC, x, y, previous); });
}

CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    return PointFrom(
        [this, dx, dy](LPPOINT previous) { return ::OffsetWindowOrgEx(m_hDC, dx, dy, previous); });
}

CPoint CDC::GetCurrentPosition() const {
    return PointFrom([this](LPPOINT position) { return ::GetCurrentPositionEx(m_hAttribDC, position); });
}

CPoint CDC::MoveTo(int x, int y) {
    return PointFrom([this, x, y](LPPOINT previous) { return ::MoveToEx(m_hDC, x, y, previous); });
}

BOOL CDC::PolylineTo(const POINT* points, int count) {
    // Tested before the cast, which would turn -1 into 4294967295 points.
    return count >= 0 && ::PolylineTo(m_hDC, points, static_cast<DWORD>(count));
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polylines) {
    return polylines >= 0 && ::PolyPolyline(m_hDC, points, counts, static_cast<DWORD>(polylines));
}

// An opaque text output of no characters paints just the rectangle in the background colour, so no
// brush has to be made.
void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    ::SetBkColor(m_hDC, colour);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
    // A negative width or height gives reversed corners, which Draw3dRect relies on.
    const CRect rect(x, y, x + width, y + height);
    FillSolidRect(&rect, colour);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
               bottomRight);
}

// At 0, 0 with size 10 x 5, the top edge covers columns 0 to 8 and the left edge rows 0 to 3. The
// right edge starts at 10 and runs back one pixel to column 9, and the bottom edge likewise covers
// row 4. The background colour is left as bottomRight.
void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, width - 1, 1, topLeft);
    FillSolidRect(x, y, 1, height - 1, topLeft);
    FillSolidRect(x + width, y, -1, height, bottomRight);
    FillSolidRect(x, y + height, width, -1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, HdcOf(source), sourceX, sourceY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, HdcOf(source), sourceX, sourceY, sourceWidth,
                        sourceHeight, rop);
}

BOOL CDC::MaskBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, CBitmap& mask,
                  int maskX, int maskY, DWORD rop) {
    return ::MaskBlt(m_hDC, x, y, width, height, HdcOf(source), sourceX, sourceY, mask, maskX, maskY, rop);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                         int sourceWidth, int sourceHeight, UINT transparent) {
    return ::TransparentBlt(m_hDC, x, y, width, height, HdcOf(source), sourceX, sourceY, sourceWidth,
                            sourceHeight, transparent);
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    return ::AlphaBlend(m_hDC, x, y, width, height, HdcOf(source), sourceX, sourceY, sourceWidth,
                        sourceHeight, blend);
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    SIZE size{0, 0};
    if (!::GetTextExtentPoint32(m_hAttribDC, text, count, &size))
        size = SIZE{0, 0};
    return size;
}

int CDC::GetTextFace(CString& name) const {
    // GetBuffer makes room for the longest face name with its terminator. ReleaseBuffer must
    // follow before the string is used, so that its length matches what was written.
    const int copied = GetTextFace(LF_FACESIZE, name.GetBuffer(LF_FACESIZE));
    name.ReleaseBuffer();
    return copied;
}

CBrush* CDC::GetHalftoneBrush() {
    // Built once, on the first call, and shared from then on, so callers must not delete it.
    static CBrush* brush = [] {
        // Rows of a monochrome bitmap are padded to 16 bits.
        static constexpr unsigned char kRows[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0,
                                                    0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
        CBitmap pattern;
        pattern.CreateBitmap(8, 8, 1, 1, kRows);
        auto* made = new CBrush;
        // The local bitmap may go after this, since the brush has its own copy.
        made->CreatePatternBrush(&pattern);
        return made;
    }();
    return brush;
}
