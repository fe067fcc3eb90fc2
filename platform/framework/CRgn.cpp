/*
 * Holds the region calls that need a null check, the DC's definition or a temporary region.
 */
#include "platform/framework/CRgn.h"

#include "platform/framework/CDC.h"

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect) {
    return rect && CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreateFromPath(CDC* dc) {
    return Attach(::PathToRegion(framework::HdcOf(dc)));
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
    CRgn rectangle;
    // Only the shape is copied over, so the handle this object holds stays the same.
    if (rectangle.CreateRectRgn(left, top, right, bottom))
        CopyRgn(&rectangle);
}

void CRgn::SetRectRgn(LPCRECT rect) {
    if (rect)
        SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}
