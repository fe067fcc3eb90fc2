#pragma once

// Cursors and icons, which the platform treats as one kind of object: a system shape (IDC_*, IDI_*)
// or an image from the resource table with its hot spot. They are shared and live as long as the
// process. The current cursor and the ShowCursor count belong here too; every change goes to the back
// end.

#include "platform/backend/PointerShape.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/UserTypes.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

namespace user {

class Cursor {
public:
    explicit Cursor(WORD systemId) : m_shape{systemId, nullptr, POINT{0, 0}} {}
    Cursor(std::shared_ptr<gdi::BitmapObject> image, POINT hotspot)
        : m_image(std::move(image)), m_shape{0, &m_image->GetSurface(), hotspot} {}
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // The IDC_* or IDI_* number of a system shape, 0 for an image.
    WORD SystemId() const { return m_shape.systemId; }
    // Pixels of RGB(255, 0, 255) are transparent.
    const gdi::BitmapObject* Image() const { return m_image.get(); }
    POINT Hotspot() const { return m_shape.hotspot; }
    // What the back end shows for it.
    const platform::PointerShape& Shape() const { return m_shape; }
    HCURSOR Handle() const { return reinterpret_cast<HCURSOR>(const_cast<Cursor*>(this)); }

private:
    std::shared_ptr<gdi::BitmapObject> m_image;
    platform::PointerShape m_shape;
};

class Cursors {
public:
    static Cursors& Instance();

    // Null for a number without a system shape.
    HCURSOR SystemCursor(WORD id);
    HICON SystemIcon(WORD id);
    // The cursor or icon of a resource, loaded once; null when the resource or its file is missing.
    HCURSOR FromResource(HINSTANCE module, const platform::ResourceName& name, bool icon);
    const Cursor* Find(HCURSOR handle) const;

    HCURSOR Set(HCURSOR cursor);
    HCURSOR Current() const;
    int Show(bool show);
    void Reset();

private:
    Cursors();
    void Present() const;

    mutable std::mutex m_mutex;
    // Keyed by (icon, system id) for system shapes and by (icon, module, name) for resources.
    std::map<std::pair<bool, WORD>, std::unique_ptr<Cursor>> m_system;
    std::map<std::tuple<bool, HINSTANCE, platform::ResourceName>, std::unique_ptr<Cursor>> m_loaded;
    HCURSOR m_current = nullptr;
    int m_showCount = 0;
};

} // namespace user
