#pragma once

// The objects behind GDI handles. Each lives in the HandleTable under one handle; device contexts
// hold the objects selected into them by shared ownership, so a pen, brush or font deleted while
// selected stays usable until it is deselected.
//
// Extension points: the pen and brush module adds creation functions and, for pattern and hatch
// brushes, overrides BrushObject::CreatePattern (or derives from BrushObject); the text module fills
// FontObject with what it needs to draw (face, metrics) next to the LOGFONT.

#include "platform/graphics/Gdi.h"
#include "platform/graphics/PatternSource.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"

#include <memory>
#include <utility>

namespace gdi {

class DeviceContext;

enum class GdiObjectKind { Pen, Brush, Font, Bitmap, Region, DeviceContext };

class GdiObject {
public:
    virtual ~GdiObject() = default;

    virtual GdiObjectKind Kind() const = 0;
    // The OBJ_* value GetObjectType reports.
    virtual DWORD ObjectType() const = 0;
    // GetObject: with a null buffer the size needed; otherwise the bytes written, 0 if it does not fit
    // or the object has no description.
    virtual int Describe(int size, void* buffer) const;
    // Once the object's handle is deleted. Another thread may hold the object a while longer (see
    // HandleTable), so what must end with the handle ends here rather than in the destructor.
    virtual void HandleDeleted() {}

    HGDIOBJ Handle() const { return m_handle; }
    bool IsStock() const { return m_stock; }

protected:
    // Copies a description structure for Describe.
    static int CopyDescription(const void* description, int descriptionSize, int size, void* buffer);

private:
    friend class HandleTable;

    HGDIOBJ m_handle = nullptr;
    bool m_stock = false;
};

class BitmapObject final : public GdiObject {
public:
    static constexpr GdiObjectKind kKind = GdiObjectKind::Bitmap;

    // Nothing if the memory cannot be had.
    static std::shared_ptr<BitmapObject> Create(const SurfaceLayout& layout, bool dibSection);

    GdiObjectKind Kind() const override { return kKind; }
    DWORD ObjectType() const override { return OBJ_BITMAP; }
    int Describe(int size, void* buffer) const override;

    const Surface& GetSurface() const { return m_pixels.Get(); }
    bool IsDibSection() const { return m_dibSection; }
    // A bitmap is selected into one memory DC at a time (stock bitmaps excepted).
    const DeviceContext* SelectedInto() const { return m_selectedInto; }
    void SetSelectedInto(const DeviceContext* dc) { m_selectedInto = dc; }

private:
    BitmapObject(OwnedSurface pixels, bool dibSection)
        : m_pixels(std::move(pixels)), m_dibSection(dibSection) {}

    OwnedSurface m_pixels;
    bool m_dibSection;
    const DeviceContext* m_selectedInto = nullptr;
};

class PenObject : public GdiObject {
public:
    static constexpr GdiObjectKind kKind = GdiObjectKind::Pen;

    explicit PenObject(const LOGPEN& description) : m_description(description) {}

    GdiObjectKind Kind() const override { return kKind; }
    DWORD ObjectType() const override { return OBJ_PEN; }
    int Describe(int size, void* buffer) const override;

    const LOGPEN& Description() const { return m_description; }

private:
    LOGPEN m_description;
};

class BrushObject : public GdiObject {
public:
    static constexpr GdiObjectKind kKind = GdiObjectKind::Brush;

    explicit BrushObject(const LOGBRUSH& description) : m_description(description) {}

    GdiObjectKind Kind() const override { return kKind; }
    DWORD ObjectType() const override { return OBJ_BRUSH; }
    int Describe(int size, void* buffer) const override;

    const LOGBRUSH& Description() const { return m_description; }
    // What the brush paints in a DC; null when it paints nothing (BS_NULL).
    virtual std::unique_ptr<PatternSource> CreatePattern(const BrushContext& context) const;

private:
    LOGBRUSH m_description;
};

class FontObject : public GdiObject {
public:
    static constexpr GdiObjectKind kKind = GdiObjectKind::Font;

    explicit FontObject(const LOGFONT& description) : m_description(description) {}

    GdiObjectKind Kind() const override { return kKind; }
    DWORD ObjectType() const override { return OBJ_FONT; }
    int Describe(int size, void* buffer) const override;

    const LOGFONT& Description() const { return m_description; }

private:
    LOGFONT m_description;
};

class RegionObject final : public GdiObject {
public:
    static constexpr GdiObjectKind kKind = GdiObjectKind::Region;

    explicit RegionObject(Region region) : m_region(std::move(region)) {}

    GdiObjectKind Kind() const override { return kKind; }
    DWORD ObjectType() const override { return OBJ_REGION; }

    Region& Get() { return m_region; }
    const Region& Get() const { return m_region; }

private:
    Region m_region;
};

} // namespace gdi
