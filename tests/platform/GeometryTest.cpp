/*
 * Pins the arithmetic of the rectangle functions and of CRect, CPoint and CSize. A rectangle holds
 * its left and top edges but not its right and bottom ones, so its width is right minus left, and
 * one without width or height is empty. Most tests carry one rectangle through several calls, so
 * each expected value builds on the result before it.
 */
#include "platform/base/CRect.h"
#include "platform/base/Rects.h"

#include <gtest/gtest.h>

namespace {

bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

TEST(RectFunctionTest, IntersectAndUnionTreatEmptyRectanglesAsThePlatformDoes) {
    const RECT a{0, 0, 10, 10};
    const RECT b{5, 5, 15, 20};
    const RECT apart{20, 20, 30, 30};
    // Left equals right, so this is empty although it is 5 high.
    const RECT empty{3, 3, 3, 8};
    RECT result{1, 1, 1, 1};
    EXPECT_TRUE(IntersectRect(&result, &a, &b));
    EXPECT_TRUE(Same(result, RECT{5, 5, 10, 10}));
    // With no overlap the result is set to zeros; it does not keep the previous intersection.
    EXPECT_FALSE(IntersectRect(&result, &a, &apart));
    EXPECT_TRUE(Same(result, RECT{0, 0, 0, 0}));
    EXPECT_TRUE(UnionRect(&result, &a, &b));
    EXPECT_TRUE(Same(result, RECT{0, 0, 15, 20}));
    EXPECT_TRUE(UnionRect(&result, &empty, &apart));
    EXPECT_TRUE(Same(result, apart)) << "an empty rectangle adds nothing";
    EXPECT_FALSE(UnionRect(&result, &empty, &empty));
    EXPECT_TRUE(IsRectEmpty(&empty));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(IntersectRect(nullptr, &a, &b));
}

TEST(RectFunctionTest, PointsOnTheRightAndBottomEdgesAreOutside) {
    const RECT rect{1, 2, 4, 6};
    EXPECT_TRUE(PtInRect(&rect, POINT{1, 2}));
    EXPECT_TRUE(PtInRect(&rect, POINT{3, 5}));
    EXPECT_FALSE(PtInRect(&rect, POINT{4, 5}));
    EXPECT_FALSE(PtInRect(&rect, POINT{3, 6}));
    RECT moved;
    CopyRect(&moved, &rect);
    OffsetRect(&moved, 2, -2);
    // The offset gives {3, 0, 6, 4}; growing by 1 across and shrinking by 1 down then gives {2, 1,
    // 7, 3}.
    InflateRect(&moved, 1, -1);
    EXPECT_TRUE(Same(moved, RECT{2, 1, 7, 3}));
    // The edges are stored as given, even reversed.
    SetRect(&moved, 9, 8, 7, 6);
    EXPECT_EQ(moved.left, 9);
}

TEST(CRectTest, OffersTheFrameworksOperations) {
    CRect rect(10, 20, 50, 80);
    EXPECT_EQ(rect.Width(), 40);
    EXPECT_EQ(rect.Height(), 60);
    EXPECT_TRUE(rect.Size() == CSize(40, 60));
    EXPECT_TRUE(rect.CenterPoint() == CPoint(30, 50));
    EXPECT_TRUE(rect.TopLeft() == CPoint(10, 20));
    // BottomRight and TopLeft refer to the rectangle's own corners, so assigning to one or
    // offsetting it changes the rectangle.
    rect.BottomRight() = CPoint(60, 90);
    EXPECT_EQ(rect.right, 60);
    rect.TopLeft().Offset(-5, -5);
    EXPECT_TRUE(rect == CRect(5, 15, 60, 90));

    rect.DeflateRect(5, 5);
    EXPECT_TRUE(rect == CRect(10, 20, 55, 85));
    // Four amounts move the edges separately: 10 - 1, 20 - 2, 55 + 3 and 85 + 4.
    rect.InflateRect(1, 2, 3, 4);
    EXPECT_TRUE(rect == CRect(9, 18, 58, 89));
    rect.MoveToXY(0, 0);
    EXPECT_TRUE(rect == CRect(0, 0, 49, 71));
    EXPECT_TRUE(rect + CPoint(1, 1) == CRect(1, 1, 50, 72));
    EXPECT_TRUE(rect - CSize(1, 1) == CRect(-1, -1, 48, 70));
    EXPECT_TRUE((rect & CRect(40, 60, 100, 100)) == CRect(40, 60, 49, 71));
    EXPECT_TRUE((rect | CRect(40, 60, 100, 100)) == CRect(0, 0, 100, 100));
    EXPECT_TRUE((rect & CRect(200, 200, 300, 300)).IsRectNull());

    CRect reversed(8, 9, 2, 3);
    EXPECT_TRUE(reversed.IsRectEmpty());
    // Until its edges are swapped into order, a reversed rectangle counts as empty.
    reversed.NormalizeRect();
    EXPECT_TRUE(reversed == CRect(2, 3, 8, 9));
    EXPECT_TRUE(reversed.PtInRect(CPoint(2, 3)));
    EXPECT_FALSE(reversed.PtInRect(CPoint(8, 3)));
    LPCRECT pointer = reversed;
    EXPECT_EQ(pointer->right, 8);
}

TEST(CPointTest, CombinesWithSizesAndUnpacksMessageParameters) {
    CPoint point(3, 4);
    point += CSize(1, 1);
    EXPECT_TRUE(point == CPoint(4, 5));
    EXPECT_TRUE(point - CPoint(1, 2) == CSize(3, 3));
    EXPECT_TRUE(-point == CPoint(-4, -5));
    EXPECT_TRUE(CSize(2, 2) + CPoint(1, 1) == CPoint(3, 3));
    EXPECT_TRUE(point + CRect(0, 0, 1, 1) == CRect(4, 5, 5, 6));
    // Each half of the parameter is a signed 16-bit number: without sign extension, -3 would come
    // out as 65533.
    EXPECT_TRUE(CPoint(static_cast<LPARAM>(MAKELONG(static_cast<WORD>(-3), 7))) == CPoint(-3, 7));
    EXPECT_TRUE(CPoint() == CPoint(0, 0));
}

} // namespace
