/*
 * Supplies the descriptions that GDI objects report and the pixel storage behind bitmaps. Each
 * Describe override hands a fixed structure to CopyDescription, which alone decides between
 * reporting the size, refusing and copying. Kinds without a structure, such as regions, fall back
 * to the base Describe and report 0.
 */
#include "platform/graphics/GdiObjects.h"

#include <cstring>

namespace gdi {

int GdiObject::Describe(int, void*) const {
    return 0;
}

// The null-buffer test comes first, so a size query works even with size 0. A larger buffer is
// accepted and only descriptionSize bytes are written; a smaller one gets nothing rather than a
// truncated copy.
int GdiObject::CopyDescription(const void* description, int descriptionSize, int size, void* buffer) {
    if (!buffer)
        return descriptionSize;
    if (size < descriptionSize)
        return 0;
    std::memcpy(buffer, description, static_cast<size_t>(descriptionSize));
    return descriptionSize;
}

std::shared_ptr<BitmapObject> BitmapObject::Create(const SurfaceLayout& layout, bool dibSection) {
    std::optional<OwnedSurface> pixels = OwnedSurface::Allocate(layout);
    if (!pixels)
        return nullptr;
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<BitmapObject>(new BitmapObject(std::move(*pixels), dibSection));
}

int BitmapObject::Describe(int size, void* buffer) const {
    const Surface& surface = GetSurface();
    // Only a DIB section gives out the address of its pixels; other bitmaps report null bits.
    const BITMAP description{0,
                             surface.Width(),
                             surface.Height(),
                             surface.Layout().stride,
                             1,
                             static_cast<WORD>(surface.BitsPerPixel()),
                             m_dibSection ? surface.Bits() : nullptr};
    return CopyDescription(&description, sizeof description, size, buffer);
}

int PenObject::Describe(int size, void* buffer) const {
    return CopyDescription(&m_description, sizeof m_description, size, buffer);
}

int BrushObject::Describe(int size, void* buffer) const {
    return CopyDescription(&m_description, sizeof m_description, size, buffer);
}

std::unique_ptr<PatternSource> BrushObject::CreatePattern(const BrushContext&) const {
    if (m_description.lbStyle == BS_SOLID)
        return std::make_unique<SolidPattern>(m_description.lbColor);
    // Every style but BS_SOLID ends here, so a brush that paints anything else has to override
    // this method.
    return nullptr;
}

int FontObject::Describe(int size, void* buffer) const {
    return CopyDescription(&m_description, sizeof m_description, size, buffer);
}

} // namespace gdi
