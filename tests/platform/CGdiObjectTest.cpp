/*
 * Checks how the CGdiObject wrappers own their handles, how FromHandle finds a wrapper for a
 * handle, and what the brush, bitmap and region classes add. An attached wrapper deletes its
 * object when destroyed, while a temporary wrapper made by FromHandle never does. Attached
 * wrappers are found from any thread; temporary ones belong to the thread that asked, until
 * DeleteTempMap discards them. Tests that detach or create a raw handle therefore delete it
 * themselves.
 */
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CRgn.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// GetObjectType answers 0 for a handle that names no object, which lets a test ask about a handle
// after its wrapper is gone.
bool Exists(HGDIOBJ handle) {
    return GetObjectType(handle) != 0;
}

} // namespace

TEST(CGdiObjectTest, AWrapperDeletesItsObjectUnlessDetached) {
    HGDIOBJ kept = nullptr;
    HGDIOBJ deleted = nullptr;
    {
        CPen pen(PS_DASH, 0, RGB(1, 2, 3));
        CBrush brush(RGB(4, 5, 6));
        // Reading the handle leaves ownership with the wrapper, so this pen is deleted at the end
        // of the block.
        deleted = pen;
        kept = brush;
        LOGPEN description{};
        ASSERT_EQ(pen.GetLogPen(&description), static_cast<int>(sizeof description));
        EXPECT_EQ(description.lopnStyle, PS_DASH);
        EXPECT_EQ(description.lopnColor, RGB(1, 2, 3));
        EXPECT_EQ(brush.GetObjectType(), OBJ_BRUSH);
        // Detach returns the handle and empties the wrapper, so the brush's destructor finds
        // nothing to delete and the object outlives the block.
        EXPECT_EQ(brush.Detach(), kept);
        EXPECT_EQ(brush.GetSafeHandle(), nullptr);
        EXPECT_FALSE(brush.DeleteObject()) << "nothing left to delete";
    }
    EXPECT_FALSE(Exists(deleted));
    EXPECT_TRUE(Exists(kept));
    EXPECT_TRUE(DeleteObject(kept));
}

TEST(CGdiObjectTest, ObjectsThatCannotBeMadeLeaveTheWrapperEmpty) {
    // A constructor has no result to check, so a refused style shows just as a null m_hObject.
    CPen badStyle(99, 1, 0);
    CBrush badHatch(HS_DIAGCROSS + 1, 0);
    CBitmap unknownResource;
    EXPECT_EQ(badStyle.m_hObject, nullptr);
    EXPECT_EQ(badHatch.m_hObject, nullptr);
    EXPECT_FALSE(unknownResource.LoadBitmap(32123));
    EXPECT_EQ(unknownResource.m_hObject, nullptr);
    LOGPEN description{};
    EXPECT_EQ(badStyle.GetLogPen(&description), 0);
}

TEST(CGdiObjectTest, FromHandleFindsTheAttachedWrapperOnEveryThread) {
    CFont font;
    LOGFONT description{};
    description.lfHeight = -12;
    std::strcpy(description.lfFaceName, "Arial");
    ASSERT_TRUE(font.CreateFontIndirect(&description));
    EXPECT_EQ(CFont::FromHandle(font), &font);
    EXPECT_EQ(CGdiObject::FromHandle(font), &font);
    CGdiObject* elsewhere = nullptr;
    // The join makes sure elsewhere has been written before it is compared.
    std::thread([&] { elsewhere = CGdiObject::FromHandle(font); }).join();
    EXPECT_EQ(elsewhere, &font);

    LOGFONT back{};
    ASSERT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_STREQ(back.lfFaceName, "Arial");

    const HGDIOBJ handle = font.Detach();
    // With no attached wrapper left, FromHandle makes a temporary one for the handle.
    CFont* temporary = CFont::FromHandle(static_cast<HFONT>(handle));
    EXPECT_NE(temporary, &font) << "a detached wrapper no longer stands for its handle";
    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(Exists(handle));
    DeleteObject(handle);
}

TEST(CGdiObjectTest, TemporaryWrappersHaveTheObjectsClassAndBelongToTheirThread) {
    const HBRUSH raw = CreateHatchBrush(HS_CROSS, RGB(9, 9, 9));
    CGdiObject* temporary = CGdiObject::FromHandle(raw);
    // The base class FromHandle looks at the kind of object behind the handle and creates the
    // matching wrapper class.
    ASSERT_NE(dynamic_cast<CBrush*>(temporary), nullptr);
    EXPECT_EQ(CBrush::FromHandle(raw), temporary) << "the same temporary for the same handle";
    EXPECT_EQ(CPen::FromHandle(reinterpret_cast<HPEN>(raw)), nullptr) << "a brush is no pen";
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);
    CGdiObject* otherThreads = nullptr;
    std::thread([&] {
        otherThreads = CGdiObject::FromHandle(raw);
        // Clears this thread's own temporaries before it ends. otherThreads then points to a
        // discarded wrapper, so below just its address is compared.
        CGdiObject::DeleteTempMap();
    }).join();
    // Both wrappers existed at the same time, so their addresses cannot coincide by chance.
    EXPECT_NE(otherThreads, temporary);
    EXPECT_EQ(CBrush::FromHandle(raw), temporary) << "another thread's clean-up leaves this thread's";

    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(Exists(raw)) << "deleting a temporary wrapper keeps its object";
    EXPECT_EQ(GetObjectType(CGdiObject::FromHandle(GetStockObject(BLACK_PEN))->m_hObject), OBJ_PEN);
    CGdiObject::DeleteTempMap();
    DeleteObject(raw);
}

TEST(CGdiObjectTest, AttachingAnotherHandleLetsGoOfTheFirst) {
    CBrush brush(RGB(1, 1, 1));
    const HGDIOBJ first = brush;
    // Creating into a wrapper that already holds a brush replaces the handle without deleting the
    // old object. A caller must keep the first handle, as done here, or the brush leaks.
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(2, 2, 2)));
    EXPECT_NE(brush.m_hObject, first);
    EXPECT_TRUE(Exists(first)) << "let go of, not deleted";
    EXPECT_NE(CGdiObject::FromHandle(first), &brush);
    // Attaching null is refused and the wrapper keeps what it holds.
    EXPECT_FALSE(brush.Attach(nullptr));
    EXPECT_NE(brush.m_hObject, nullptr);
    CGdiObject::DeleteTempMap();
    DeleteObject(first);
}

TEST(CBrushTest, PatternAndStockBrushes) {
    CBitmap pattern;
    // A checkerboard with two bytes a row: 0xAA is 10101010 and 0x55 is 01010101, each followed by
    // a padding byte.
    const BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 1, rows));
    CBrush fromBitmap(&pattern);
    LOGBRUSH description{};
    ASSERT_EQ(fromBitmap.GetLogBrush(&description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.lbStyle, BS_PATTERN);

    CBrush stock;
    ASSERT_TRUE(stock.CreateStockObject(GRAY_BRUSH));
    EXPECT_EQ(stock.m_hObject, GetStockObject(GRAY_BRUSH));
    // The cast selects the pattern constructor; without a bitmap the wrapper stays empty.
    CBrush missing(static_cast<CBitmap*>(nullptr));
    EXPECT_EQ(missing.m_hObject, nullptr);
}

TEST(CBitmapTest, DescribesItselfAndLoadsResourcesAlongTheChain) {
    TempDir folder;
    CBitmap drawn;
    ASSERT_TRUE(drawn.CreateBitmap(5, 3, 1, 32, nullptr));
    BITMAP description{};
    ASSERT_EQ(drawn.GetBitmap(&description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 5);
    EXPECT_EQ(description.bmHeight, 3);
    const std::string path = folder.File("resource.bmp");
    ASSERT_TRUE(SaveBitmapFile(drawn, path.c_str()));

    const HINSTANCE library = platform::LibraryModule("CBitmapTest library");
    // The same file is registered under a number and a name, in a module that the LoadBitmap calls
    // below do not mention.
    platform::ResourceTable::Instance().AddBitmap(library, 4711, path);
    platform::ResourceTable::Instance().AddBitmap(library, "NAMED", path);
    CBitmap byNumber;
    CBitmap byName;
    EXPECT_TRUE(byNumber.LoadBitmap(4711));
    // Registered in capitals and found in lower case: resource names are compared without regard
    // to case.
    EXPECT_TRUE(byName.LoadBitmap("named"));
    // The table is shared by the whole process, so the entries are removed here. Bitmaps already
    // loaded stay usable, as the checks below show.
    platform::ResourceTable::Instance().RemoveModule(library);
    ASSERT_EQ(byNumber.GetBitmap(&description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 5);
    CDC screen;
    ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
    EXPECT_EQ(description.bmBitsPixel, screen.GetDeviceCaps(BITSPIXEL))
        << "a device bitmap at the screen's depth";
    EXPECT_NE(byName.m_hObject, nullptr);
}

TEST(CRgnTest, BuildsCombinesAndAnswersQueries) {
    CRgn left;
    CRgn right;
    CRgn both;
    ASSERT_TRUE(left.CreateRectRgn(0, 0, 10, 10));
    const RECT rightRect{5, 5, 20, 20};
    ASSERT_TRUE(right.CreateRectRgnIndirect(&rightRect));
    // CombineRgn writes into an existing region, so the target is first created empty.
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(both.CombineRgn(&left, &right, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(both.PtInRegion(CPoint(15, 15)));
    // Inside the bounding box of 0,0 to 20,20 but in neither square, which tells the true shape
    // from its box.
    EXPECT_FALSE(both.PtInRegion(15, 2));
    CRect box;
    EXPECT_EQ(both.GetRgnBox(box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 20, 20));

    CRgn copy;
    ASSERT_TRUE(copy.CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(copy.CopyRgn(&both), COMPLEXREGION);
    EXPECT_TRUE(copy.EqualRgn(&both));
    EXPECT_EQ(copy.OffsetRgn(CPoint(100, 0)), COMPLEXREGION);
    // The offset moves the corner 0,0 to 100,0, which leaves nothing near the old place for the
    // next check.
    EXPECT_TRUE(copy.PtInRegion(100, 0));
    const RECT corner{0, 0, 3, 3};
    EXPECT_FALSE(copy.RectInRegion(&corner));

    copy.SetRectRgn(2, 3, 4, 5);
    EXPECT_EQ(copy.GetRgnBox(box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(2, 3, 4, 5));
    EXPECT_EQ(copy.CombineRgn(&left, nullptr, RGN_AND), ERROR) << "a missing region fails";

    CRgn unmade;
    // SetRectRgn changes a region that exists; it does not create one for an empty wrapper.
    unmade.SetRectRgn(0, 0, 5, 5);
    EXPECT_EQ(unmade.m_hObject, nullptr);
}

TEST(CRgnTest, ShapesAndPathsBecomeRegions) {
    const POINT triangle[] = {{0, 0}, {8, 0}, {0, 8}};
    CRgn polygon;
    ASSERT_TRUE(polygon.CreatePolygonRgn(triangle, 3, ALTERNATE));
    EXPECT_TRUE(polygon.PtInRegion(1, 1));
    // The slanted edge runs along x + y = 8, and 7 + 7 lies well beyond it.
    EXPECT_FALSE(polygon.PtInRegion(7, 7));

    const RECT bounds{0, 0, 10, 6};
    CRgn ellipse;
    ASSERT_TRUE(ellipse.CreateEllipticRgnIndirect(&bounds));
    EXPECT_TRUE(ellipse.PtInRegion(5, 3));
    EXPECT_FALSE(ellipse.PtInRegion(0, 0));

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.SetViewportOrg(10, 10);
    ASSERT_TRUE(dc.BeginPath());
    // Between BeginPath and EndPath the polygon is recorded in the path instead of drawn.
    dc.Polygon(triangle, 3);
    ASSERT_TRUE(dc.EndPath());
    CRgn path;
    ASSERT_TRUE(path.CreateFromPath(&dc));
    // The viewport origin of 10,10 was applied when the path was recorded, so logical 1,1 is found
    // at 11,11.
    EXPECT_TRUE(path.PtInRegion(11, 11)) << "in device coordinates";
    EXPECT_FALSE(path.CreateFromPath(&dc)) << "the path is used up";
    EXPECT_FALSE(CRgn().CreateFromPath(nullptr));
}
