// GDI functions that make bitmaps, move their pixels to and from DIB memory, and load and save them.
#include "platform/base/LastError.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/Blitter.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/DibFormat.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiFlush.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/ScreenFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace gdi;

namespace {

// Callers pass the result of SurfaceLayout::Make or DibLayout straight in: an empty layout fails
// here with ERROR_INVALID_PARAMETER, a failed allocation with ERROR_NOT_ENOUGH_MEMORY. A non-null
// handle therefore also tells the caller that its layout holds a value.
HBITMAP CreateBitmapObject(const std::optional<SurfaceLayout>& layout, bool dibSection) {
    if (!layout) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<BitmapObject> bitmap = BitmapObject::Create(*layout, dibSection);
    if (!bitmap)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return Register<HBITMAP>(std::move(bitmap));
}

// The table starts biSize bytes into the structure, not at a fixed offset, so longer headers work
// too: a 40-byte header puts it at byte 40, a 124-byte one at byte 124. The caller must have set
// biSize.
const RGBQUAD* ColourTable(const BITMAPINFO* info) {
    return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize);
}

RGBQUAD* ColourTable(BITMAPINFO* info) {
    return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + info->bmiHeader.biSize);
}

// The pixel memory of lines [start, start + lines) of a DIB (clamped to its height), as a top-down
// surface whose row k is the buffer's line k, and for each of those lines the image row it shows.
// SetDIBits reads the memory through this surface, which is why it drops the pointer's const.
struct DibLines {
    Surface memory;
    int firstRow = 0;
    // Either 1 or -1: whether the image rows go down or up as the buffer lines advance.
    int rowStep = 1;
    int count = 0;

    int BitmapRow(int line) const { return firstRow + rowStep * line; }
};

// An empty optional means the header was refused; a DibLines with count 0 means the header is good
// but no line falls in the image.
std::optional<DibLines> MapDibLines(const BITMAPINFO* info, const void* bits, UINT start, UINT lines) {
    std::optional<SurfaceLayout> layout = DibLayout(info->bmiHeader, ColourTable(info), 2);
    if (!layout)
        return std::nullopt;
    const int height = layout->height;
    // Besides giving an empty range, this keeps the unsigned subtraction below from wrapping round
    // when start lies past the last line.
    if (start >= static_cast<UINT>(height))
        return DibLines{};
    DibLines mapped;
    mapped.count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(height) - start));
    const int firstLine = static_cast<int>(start);
    mapped.firstRow = layout->topDown ? firstLine : height - 1 - firstLine;
    mapped.rowStep = layout->topDown ? 1 : -1;
    layout->height = mapped.count;
    layout->topDown = true;
    mapped.memory = Surface(*layout, static_cast<std::uint8_t*>(const_cast<void*>(bits)));
    return mapped;
}

enum class Direction { ToDib, ToBitmap };

int TransferLines(const DibLines& lines, const Surface& bitmap, Direction direction) {
    // The DIB and the bitmap may differ in width; only the columns both have are converted, and
    // nothing is stretched.
    const int width = std::min(lines.memory.Width(), bitmap.Width());
    int copied = 0;
    for (int line = 0; line < lines.count; ++line) {
        const int row = lines.BitmapRow(line);
        if (row < 0 || row >= bitmap.Height())
            continue;
        if (direction == Direction::ToDib)
            Surface::ConvertRows(bitmap, 0, row, lines.memory, 0, line, width, 1);
        else
            Surface::ConvertRows(lines.memory, 0, line, bitmap, 0, row, width, 1);
        ++copied;
    }
    return copied;
}

// The positive height declares a bottom-up DIB whatever the surface's own row order. biSize stays
// as the caller set it, because ColourTable measures from it.
void DescribeAsDib(const Surface& surface, BITMAPINFOHEADER& header) {
    header.biWidth = surface.Width();
    header.biHeight = surface.Height();
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(surface.BitsPerPixel());
    header.biCompression = BI_RGB;
    // Each row is padded to the DIB alignment before multiplying: 5 pixels at 24 bits take 15
    // bytes, padded to 16, so 3 rows need 48 bytes.
    header.biSizeImage = static_cast<DWORD>(
        SurfaceLayout::Stride(surface.Width(), surface.BitsPerPixel(), kDibRowAlignment) * surface.Height());
    header.biClrUsed = 0;
    header.biClrImportant = 0;
}

// Goes by the depth in the header, not the bitmap's. A colour bitmap read as 1-bit gets the black
// and white table, a monochrome one its own palette; other depths leave the table untouched.
void FillColourTable(const Surface& bitmap, BITMAPINFO* info) {
    if (info->bmiHeader.biBitCount != 1)
        return;
    const MonoPalette& palette = bitmap.IsMonochrome() ? bitmap.Layout().palette : kBlackAndWhite;
    RGBQUAD* table = ColourTable(info);
    for (size_t i = 0; i < palette.size(); ++i)
        table[i] = ToRgbQuad(palette[i]);
}

bool UsageSupported(UINT usage) {
    if (usage == DIB_RGB_COLORS)
        return true;
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

// The bitmap LoadImage makes of a file's pixels: its size (width and height 0 keep the file's) and
// format (a DIB section of the file's depth, or a device bitmap of the screen's, monochrome for
// monochrome files or LR_MONOCHROME).
std::optional<SurfaceLayout> LoadedLayout(const Surface& file, int width, int height, UINT flags) {
    const bool dibSection = (flags & LR_CREATEDIBSECTION) != 0;
    int depth = dibSection ? file.BitsPerPixel() : GetScreenFormat().bitsPerPixel;
    if (file.IsMonochrome() || (flags & LR_MONOCHROME))
        depth = 1;
    // Device bitmaps are laid out top-down, while a DIB section keeps the row order of the file,
    // which matters to callers that address its pixels directly.
    std::optional<SurfaceLayout> layout = SurfaceLayout::Make(
        width ? width : file.Width(), height ? height : file.Height(), depth,
        dibSection ? kDibRowAlignment : kDeviceRowAlignment, !dibSection || file.Layout().topDown);
    // A colour file reduced to 1 bit has no two-colour palette to hand on, so the layout keeps the
    // one Make gave it.
    if (layout && dibSection && file.IsMonochrome())
        layout->palette = file.Layout().palette;
    return layout;
}

// Converts the file's pixels to the bitmap's format at the file's size, then stretches them if the
// sizes differ, so that both ways give the same colours.
bool FillFromFile(const Surface& file, const Surface& bitmap) {
    if (bitmap.Width() == file.Width() && bitmap.Height() == file.Height()) {
        Surface::ConvertRows(file, 0, 0, bitmap, 0, 0, file.Width(), file.Height());
        return true;
    }
    // The staging surface copies the bitmap's layout so that depth, row order and palette match
    // and the stretch needs no further conversion. The stride depends on the width, so it has to
    // be worked out again.
    SurfaceLayout converted = bitmap.Layout();
    converted.width = file.Width();
    converted.height = file.Height();
    converted.stride = SurfaceLayout::Stride(converted.width, converted.bitsPerPixel, kDibRowAlignment);
    std::optional<OwnedSurface> staging = OwnedSurface::Allocate(converted);
    if (!staging)
        return false;
    Surface::ConvertRows(file, 0, 0, staging->Get(), 0, 0, file.Width(), file.Height());
    const BlitGeometry geometry(bitmap.Bounds(), staging->Get().Bounds());
    // The clip list is one rectangle covering the whole bitmap, so no part of it is left unfilled.
    const std::vector<RECT> whole{bitmap.Bounds()};
    return Blitter(bitmap, &staging->Get(), geometry, whole).Raster(RasterOperation{});
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::optional<SurfaceLayout> layout =
        SurfaceLayout::Make(width, height, static_cast<int>(bitsPerPixel), kDeviceRowAlignment, true);
    HBITMAP bitmap = CreateBitmapObject(layout, false);
    // The caller's rows must be top-down and padded to the device alignment, since they are copied
    // as one block of ImageBytes() bytes. Without bits the copy is skipped.
    if (bitmap && bits)
        std::memcpy(Find<BitmapObject>(bitmap)->GetSurface().Bits(), bits, layout->ImageBytes());
    return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    const auto context = Find<DeviceContext>(dc);
    if (!context)
        return nullptr;
    // A DC that is not a memory DC gives a bitmap in the screen's format. A memory DC gives one
    // modelled on its selected bitmap: same depth, row order, palette and kind, so a monochrome
    // selection yields a monochrome bitmap.
    if (!context->IsMemory()) {
        return CreateBitmapObject(
            SurfaceLayout::Make(width, height, GetScreenFormat().bitsPerPixel, kDeviceRowAlignment, true),
            false);
    }
    const BitmapObject& selected = *context->Bitmap();
    const SurfaceLayout& model = selected.GetSurface().Layout();
    const bool dibSection = selected.IsDibSection();
    std::optional<SurfaceLayout> layout =
        SurfaceLayout::Make(width, height, model.bitsPerPixel,
                            dibSection ? kDibRowAlignment : kDeviceRowAlignment, model.topDown);
    if (layout)
        layout->palette = model.palette;
    return CreateBitmapObject(layout, dibSection);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    // Cleared before the checks, so that the caller finds a null pointer after any failure.
    if (bits)
        *bits = nullptr;
    if (!info || !UsageSupported(usage))
        return nullptr;
    if (section) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const std::optional<SurfaceLayout> layout = DibLayout(info->bmiHeader, ColourTable(info), 2);
    if (!layout)
        return nullptr;
    HBITMAP bitmap = CreateBitmapObject(layout, true);
    // Hands out the bitmap's own pixel memory, so what the caller writes there changes the bitmap
    // directly.
    if (bitmap && bits)
        *bits = Find<BitmapObject>(bitmap)->GetSurface().Bits();
    return bitmap;
}

int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
    const auto bitmap = Find<BitmapObject>(handle);
    if (!bitmap || !info || !UsageSupported(usage))
        return 0;
    const Surface& surface = bitmap->GetSurface();
    // Without a buffer the call is a query: it returns the bitmap's height instead of a line
    // count. A biBitCount of 0 asks for the header fields; any other value keeps the caller's
    // header.
    if (!bits) {
        if (info->bmiHeader.biBitCount == 0)
            DescribeAsDib(surface, info->bmiHeader);
        // Must follow DescribeAsDib, which may just have set the depth to 1. A query on a
        // monochrome bitmap thus writes table entries too, and info needs room for them after the
        // header.
        FillColourTable(surface, info);
        return surface.Height();
    }
    // Mapped before the colour table is written, so a refused header leaves the caller's table as
    // it was.
    const std::optional<DibLines> mapped = MapDibLines(info, bits, start, lines);
    if (!mapped)
        return 0;
    FillColourTable(surface, info);
    return TransferLines(*mapped, surface, Direction::ToDib);
}

int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    const auto bitmap = Find<BitmapObject>(handle);
    if (!bitmap || !info || !bits || !UsageSupported(usage))
        return 0;
    const std::optional<DibLines> mapped = MapDibLines(info, bits, start, lines);
    // The result 0 stands both for a refused header and for a range that meets no row of the
    // bitmap.
    return mapped ? TransferLines(*mapped, bitmap->GetSurface(), Direction::ToBitmap) : 0;
}

HANDLE LoadImage(HINSTANCE, LPCTSTR name, UINT type, int width, int height, UINT flags) {
    // Bitmap resources (no LR_LOADFROMFILE) come with the resource table.
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // Zero passes this test because LoadedLayout takes it to mean the file's own size.
    if (!name || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::optional<OwnedSurface> file = BitmapFile::Read(name);
    if (!file)
        return nullptr;
    HBITMAP bitmap = CreateBitmapObject(LoadedLayout(file->Get(), width, height, flags),
                                        (flags & LR_CREATEDIBSECTION) != 0);
    if (bitmap && !FillFromFile(file->Get(), Find<BitmapObject>(bitmap)->GetSurface())) {
        // The half-made bitmap is already registered, so it has to be deleted here. The error is
        // set afterwards so that nothing DeleteObject does can replace it.
        DeleteObject(bitmap);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return bitmap;
}

BOOL SaveBitmapFile(HBITMAP handle, LPCTSTR path) {
    const auto bitmap = Find<BitmapObject>(handle);
    // A bad handle or null path ends the chain before Write is reached, so no file is touched.
    return bitmap && path && BitmapFile::Write(bitmap->GetSurface(), path);
}

BOOL GdiFlush() {
    return TRUE;
}
