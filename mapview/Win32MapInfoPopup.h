#pragma once

#include "foundation/KSGeometry.h"
#include "platform/framework/CFont.h"

class CDC;

// An information box a map view shows beside a point of the map. The view places it, draws its box
// and leader line, and lets the popup measure and fill it. No kind of popup is made yet, so a view's
// popup stays empty and its popup operations do nothing.
class Win32MapInfoPopup {
public:
    virtual ~Win32MapInfoPopup() = default;

    // The size of the content, drawn with the popup's font.
    virtual void Measure(CDC* dc, CSize& size) = 0;
    // The content, with the device origin at the box's top-left corner.
    virtual void DrawContent(CDC* dc) = 0;

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    const KSPoint<int32_t>& GetAnchor() const { return m_anchor; }
    void SetAnchor(const KSPoint<int32_t>& anchor) { m_anchor = anchor; }
    CFont& GetFont() { return m_font; }

private:
    CFont m_font;
    bool m_visible = false;
    KSPoint<int32_t> m_anchor;
};
