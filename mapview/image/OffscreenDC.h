#pragma once

// A double buffer over a rectangle of a target device context: drawing goes to a bitmap of the
// rectangle's size, in the target's coordinates, and reaches the target in one copy when the
// OffscreenDC is destroyed. Text and visibility tests act on the buffer itself.

#include "platform/base/CRect.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"

class CPaintDC;

class OffscreenDC : public CDC {
public:
    // Covers the paint's invalid rectangle.
    explicit OffscreenDC(CPaintDC* target);
    // Covers the rectangle; an empty (all-zero) one means the whole client area of the target's
    // window.
    OffscreenDC(CDC* target, const CRect& rectangle);
    // Copies the rectangle to the target and frees the buffer.
    ~OffscreenDC() override;

    const CRect& GetRect() const { return m_rect; }

private:
    void Begin();

    CDC* m_target;
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_replaced = nullptr;
};
