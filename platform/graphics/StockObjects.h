#pragma once

// The stock objects, made on first use and never deleted: the brushes, pens and fonts
// GetStockObject hands out and the 1×1 monochrome bitmap every new memory DC holds. The text module
// maps the stock fonts' faces to installed fonts.

#include "platform/graphics/GdiObjects.h"

#include <memory>

namespace gdi {

class StockObjects {
public:
    static const StockObjects& Instance();

    // Null for an index without a stock object.
    HGDIOBJ Get(int index) const;
    template <class T>
    std::shared_ptr<T> GetAs(int index) const {
        return std::static_pointer_cast<T>(m_objects[index]);
    }
    const std::shared_ptr<BitmapObject>& DefaultBitmap() const { return m_defaultBitmap; }

private:
    static constexpr int kCount = DEFAULT_GUI_FONT + 1;

    StockObjects();
    void Add(int index, std::shared_ptr<GdiObject> object);

    std::shared_ptr<GdiObject> m_objects[kCount];
    std::shared_ptr<BitmapObject> m_defaultBitmap;
};

} // namespace gdi
