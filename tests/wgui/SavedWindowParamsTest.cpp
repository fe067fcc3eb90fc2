/*
 * Checks the reading and writing of window layout files and the applying of a layout to real
 * windows. LayoutBytes builds the expected or damaged file contents independently of the code
 * under test, and Write and Read move them to and from a temporary folder. A set maps ids to
 * records of size, font and child rectangles, captured from a window or loaded from a file.
 * Applying a record resizes and centres the window, moves its children and gives them fonts from a
 * cache shared by equal descriptions.
 */
#include "WindowTestSupport.h"

#include "tests/fixtures/TempDir.h"
#include "wgui/layout/WGFontCache.h"
#include "wgui/layout/WGSavedWindowParamSet.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// strncpy fills the rest of the name with zeros, so two fonts built here from the same values are
// equal byte for byte.
LOGFONTA Font(LONG height, const char* face = "Arial", LONG weight = FW_NORMAL) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE);
    return font;
}

// A layout file written byte by byte, as the format lays it out.
class LayoutBytes {
public:
    // Lowest byte first. The cast to unsigned makes the shift well defined for negative values: -2
    // becomes FE FF FF FF.
    LayoutBytes& Int(std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
        return *this;
    }
    LayoutBytes& Rect(const CRect& rect) {
        return Int(rect.left).Int(rect.top).Int(rect.right).Int(rect.bottom);
    }
    // Takes 60 bytes: five integers (20), eight single bytes (8) and the face name (32).
    LayoutBytes& Font(const LOGFONTA& font) {
        Int(font.lfHeight)
            .Int(font.lfWidth)
            .Int(font.lfEscapement)
            .Int(font.lfOrientation)
            .Int(font.lfWeight);
        for (BYTE value : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
                           font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
            bytes += static_cast<char>(value);
        // Appends the full 32 bytes of the name with its zeros, not just the text up to the
        // terminator.
        bytes.append(font.lfFaceName, LF_FACESIZE);
        return *this;
    }
    // Writes size, font, child rectangles and the closing rectangle, but no id; in a set file the
    // caller writes the id first with Int.
    LayoutBytes& Record(int width, int height, const LOGFONTA& font, const std::vector<CRect>& rects = {}) {
        Int(width).Int(height).Font(font);
        for (const CRect& rect : rects)
            Rect(rect);
        // This rectangle ends the list of children; the format stores no count.
        return Rect(CRect(-200, -200, -200, -200));
    }
    // Stands where the next id would be and ends the file.
    LayoutBytes& End() { return Int(-2); }
    LayoutBytes& Raw(const std::string& raw) {
        bytes += raw;
        return *this;
    }

    std::string bytes;
};

class SavedWindowParamsTest : public WindowTest {
protected:
    // Each call with the same name replaces the file before it, so a loaded set must not depend on
    // the file any longer.
    std::string Write(const std::string& bytes, const char* name = "CR.wnd") {
        const std::string path = folder.File(name);
        // Binary mode keeps bytes that look like line ends unchanged. The temporary stream closes
        // at the end of this statement, so the file is complete before a test opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A popup with three static children, owned by the owner given.
    HWND MakeWindow(HWND owner) {
        const HWND window =
            CreateWindowEx(0, "Static", "layout", WS_POPUP, 10, 10, 90, 60, owner, nullptr, nullptr, nullptr);
        // The children sit at x = 0, 20 and 40, each 15 by 10, which gives the rectangles the
        // tests expect, such as (20, 5, 35, 15).
        for (int index = 0; index < 3; ++index)
            CreateWindowEx(0, "Static", "", WS_CHILD, index * 20, 5, 15, 10, window, nullptr, nullptr,
                           nullptr);
        return window;
    }
    // Walks the children in window order, which is also the order in which a record lists its
    // rectangles.
    static std::vector<CRect> ChildRects(HWND window) {
        std::vector<CRect> rects;
        for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            WINDOWPLACEMENT placement{};
            // Windows requires the length to be set before the call.
            placement.length = sizeof placement;
            GetWindowPlacement(child, &placement);
            // For a child window these are coordinates within the parent, the form used in a
            // record; GetWindowRect would give screen coordinates.
            rects.emplace_back(placement.rcNormalPosition);
        }
        return rects;
    }
    static CRect WindowRect(HWND window) {
        CRect rect;
        ::GetWindowRect(window, &rect);
        return rect;
    }
    static HFONT FontOf(HWND window) {
        return reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
    }

    TempDir folder;
};

TEST_F(SavedWindowParamsTest, TheEndMarkAloneIsAnEmptySet) {
    WGSavedWindowParamSet set;
    EXPECT_TRUE(set.Load(Write("\xFE\xFF\xFF\xFF").c_str()));
    EXPECT_EQ(set.GetCount(), 0u);
}

TEST_F(SavedWindowParamsTest, ARecordWithoutChildrenIs84Bytes) {
    WGSavedWindowParams record;
    record.SetSize(300, 200);
    record.SetFont(Font(-12));
    const std::string path = folder.File("record");
    ASSERT_TRUE(record.SaveParams(path.c_str()));
    const std::string bytes = Read(path);
    // 8 bytes of size, 60 of font and 16 for the closing rectangle. A record saved alone has
    // neither id nor end mark.
    EXPECT_EQ(bytes.size(), 84u);
    EXPECT_EQ(bytes, LayoutBytes().Record(300, 200, Font(-12)).bytes);
    EXPECT_EQ(bytes.substr(68), LayoutBytes().Rect(WGSavedWindowParams::kEndOfChildRects).bytes);
}

TEST_F(SavedWindowParamsTest, WritingThenReadingGivesTheSameBytesInAscendingIdOrder) {
    WGSavedWindowParamSet set;
    const HWND window = MakeWindow(nullptr);
    SendMessage(window, WM_SETFONT,
                reinterpret_cast<WPARAM>(WGFontCache::GetFont(Font(-13, "Tahoma"))->GetSafeHandle()), 0);
    // Added out of order on purpose. As a signed number 4000000000 is negative and would sort
    // first, so the order checked below also shows that ids are compared as unsigned.
    for (UINT id : {9u, 2u, 4000000000u})
        set.GetParamsFromWindow(id, CWnd::FromHandle(window));
    const WGSavedWindowParams* captured = set.Find(2);
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(captured->GetWidth(), 90);
    EXPECT_EQ(captured->GetHeight(), 60);
    EXPECT_EQ(std::string(captured->GetFont().lfFaceName), "Tahoma");
    EXPECT_EQ(captured->GetChildRects(),
              (std::vector<CRect>{{0, 5, 15, 15}, {20, 5, 35, 15}, {40, 5, 55, 15}}));

    const std::string first = folder.File("first.wnd");
    ASSERT_TRUE(set.Save(first.c_str()));
    WGSavedWindowParamSet again;
    ASSERT_TRUE(again.Load(first.c_str()));
    EXPECT_EQ(again.GetCount(), 3u);
    const std::string second = folder.File("second.wnd");
    ASSERT_TRUE(again.Save(second.c_str()));
    const std::string bytes = Read(first);
    EXPECT_EQ(Read(second), bytes);
    // One entry is the id (4), size and font (68), three children (48) and the closing rectangle
    // (16): 136 bytes. Three entries and the end mark make 412.
    const std::size_t entry = 4 + 68 + 3 * 16 + 16;
    EXPECT_EQ(bytes.size(), 3 * entry + 4);
    EXPECT_EQ(bytes.substr(0, 4), LayoutBytes().Int(2).bytes);
    EXPECT_EQ(bytes.substr(entry, 4), LayoutBytes().Int(9).bytes);
    // The third entry starts at byte 272; the large id is stored with the same 32 bits, which read
    // as -294967296 when signed.
    EXPECT_EQ(bytes.substr(2 * entry, 4), LayoutBytes().Int(static_cast<std::int32_t>(4000000000u)).bytes);
}

TEST_F(SavedWindowParamsTest, TheLaterOfTwoEntriesWithOneIdIsKept) {
    WGSavedWindowParamSet set;
    const LayoutBytes file =
        LayoutBytes().Int(5).Record(100, 80, Font(-12)).Int(5).Record(200, 90, Font(-12)).End();
    ASSERT_TRUE(set.Load(Write(file.bytes).c_str()));
    EXPECT_EQ(set.GetCount(), 1u);
    EXPECT_EQ(set.Find(5)->GetWidth(), 200);
}

// A damaged file is refused; what was read before the damage stays in the set.
TEST_F(SavedWindowParamsTest, DamagedFilesAreRefusedKeepingTheRecordsBefore) {
    const LOGFONTA font = Font(-12);
    const std::string good = LayoutBytes().Int(5).Record(100, 80, font, {{1, 2, 3, 4}}).bytes;
    // One child more than allowed. The file is otherwise well formed, with both end marks, so only
    // the limit can cause the refusal.
    const std::vector<CRect> tooMany(WGSavedWindowParams::kMaxChildRects + 1, CRect(0, 0, 10, 10));
    const std::vector<CRect> most(WGSavedWindowParams::kMaxChildRects, CRect(0, 0, 10, 10));
    const struct {
        const char* name;
        std::string bytes;
        // The expected result of Load.
        bool loads;
        // The number of records in the set afterwards, which can be 1 although Load failed.
        std::size_t records;
    } cases[] = {
        {"empty", "", false, 0},
        {"cut in the id", "\x05\x00", false, 0},
        {"cut in the size", LayoutBytes().Int(5).Int(100).bytes, false, 0},
        {"cut in the font", LayoutBytes().Int(5).Int(100).Int(80).Raw("Arial").bytes, false, 0},
        {"cut in a rectangle", LayoutBytes().Int(5).Int(100).Int(80).Font(font).Int(1).Int(2).bytes, false,
         0},
        {"no end rectangle", LayoutBytes().Int(5).Int(100).Int(80).Font(font).Rect({1, 2, 3, 4}).bytes, false,
         0},
        {"no end mark", good, false, 1},
        {"a good entry, then garbage", good + "Orders of the day", false, 1},
        {"garbage", "Field orders, 3rd battalion: advance at dawn and hold the ridge", false, 0},
        {"more children than a record may hold", LayoutBytes().Int(5).Record(1, 1, font, tooMany).End().bytes,
         false, 0},
        {"as many children as a record may hold", LayoutBytes().Int(5).Record(1, 1, font, most).End().bytes,
         true, 1},
    };
    for (const auto& sample : cases) {
        // A new set for each sample, because a failed load can leave records behind.
        WGSavedWindowParamSet set;
        EXPECT_EQ(set.Load(Write(sample.bytes).c_str()), sample.loads) << sample.name;
        EXPECT_EQ(set.GetCount(), sample.records) << sample.name;
    }
    WGSavedWindowParamSet set;
    EXPECT_FALSE(set.Load(folder.File("missing.wnd").c_str()));
    EXPECT_FALSE(set.Save(folder.Path().string().c_str())) << "a folder cannot be written";
}

TEST_F(SavedWindowParamsTest, AFaceNameWithoutTerminatorEndsAtItsLastByte) {
    LOGFONTA font = Font(-12);
    // Fills all 32 bytes, leaving no zero in the field.
    std::memset(font.lfFaceName, 'W', LF_FACESIZE);
    WGSavedWindowParamSet set;
    ASSERT_TRUE(set.Load(Write(LayoutBytes().Int(5).Record(100, 80, font).End().bytes).c_str()));
    // The last byte gives way to the terminator, so 31 of the 32 letters remain.
    EXPECT_EQ(std::string(set.Find(5)->GetFont().lfFaceName), std::string(LF_FACESIZE - 1, 'W'));
}

TEST_F(SavedWindowParamsTest, TheEndMarkCannotBeStoredAsAnId) {
    WGSavedWindowParamSet set;
    // In a file this id would be read as the end mark and hide every entry after it, so the set
    // refuses to be saved.
    set.GetParamsFromWindow(WGSavedWindowParamSet::kEndOfFile, CWnd::FromHandle(MakeWindow(nullptr)));
    EXPECT_FALSE(set.Save(folder.File("lost.wnd").c_str()));
}

// Centred over the owner (halves cut towards zero), the first children moved, every child re-fonted.
TEST_F(SavedWindowParamsTest, ALayoutRefontsSizesAndCentresTheWindowAndMovesItsChildren) {
    // The owner spans -101 to 299 and 100 to 400; part of it lies left of the screen, so the
    // centred window may start at a negative x.
    const HWND owner = CreateWindowEx(0, "Static", "owner", WS_POPUP | WS_VISIBLE, -101, 100, 400, 300,
                                      nullptr, nullptr, nullptr, nullptr);
    const HWND window = MakeWindow(owner);
    WGSavedWindowParamSet set;
    ASSERT_TRUE(set.Load(
        Write(LayoutBytes().Int(7).Record(200, 151, Font(-11), {{1, 2, 31, 22}, {40, 2, 70, 22}}).End().bytes)
            .c_str()));
    EXPECT_FALSE(set.LoadParamsForWindow(8, CWnd::FromHandle(window)));
    EXPECT_EQ(WindowRect(window), CRect(10, 10, 100, 70)) << "no record, no change";
    ASSERT_TRUE(set.LoadParamsForWindow(7, CWnd::FromHandle(window)));
    // x is -101 + (400 - 200) / 2 = -1, and y is 100 + (300 - 151) / 2 = 100 + 74 = 174. The
    // window is not pushed back onto the screen.
    EXPECT_EQ(WindowRect(window), CRect(-1, 174, 199, 325));
    // The third child keeps the place it was created at.
    EXPECT_EQ(ChildRects(window), (std::vector<CRect>{{1, 2, 31, 22}, {40, 2, 70, 22}, {40, 5, 55, 15}}));
    const HFONT font = static_cast<HFONT>(WGFontCache::GetFont(Font(-11))->GetSafeHandle());
    ASSERT_NE(font, nullptr);
    // Comparing handles works because the cache returns the same font for an equal description.
    EXPECT_EQ(FontOf(window), font);
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        EXPECT_EQ(FontOf(child), font);
}

TEST_F(SavedWindowParamsTest, AWindowWithAMinimisedOwnerOrNoneIsCentredOnTheScreen) {
    const HWND owner = CreateWindowEx(0, "Static", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                      nullptr, nullptr, nullptr);
    // Over the unminimised owner the window would start at x = 99, so the expected 411 can only
    // come from the screen.
    ShowWindow(owner, SW_MINIMIZE);
    WGSavedWindowParams record;
    record.SetSize(201, 150);
    for (HWND window : {MakeWindow(owner), MakeWindow(nullptr)}) {
        record.SetParamsToWindow(CWnd::FromHandle(window));
        // Fits a screen of 1024 by 768: (1024 - 201) / 2 = 411 with the half dropped, and (768 -
        // 150) / 2 = 309.
        EXPECT_EQ(WindowRect(window), CRect(411, 309, 612, 459));
    }
}

TEST_F(SavedWindowParamsTest, EqualFontDescriptionsShareOneFont) {
    LOGFONTA garbage = Font(-12);
    // "Arial" and its terminator fill bytes 0 to 5, so this writes only behind the end of the
    // name. The cache has to ignore those bytes; comparing whole structures would create a second
    // font.
    std::memcpy(garbage.lfFaceName + 6, "xyz\x01\x7F", 5);
    CFont* font = WGFontCache::GetFont(Font(-12));
    EXPECT_EQ(WGFontCache::GetFont(garbage), font);
    // A difference in height, weight or face name alone is enough to get another font, even when
    // one name begins with the other.
    EXPECT_NE(WGFontCache::GetFont(Font(-13)), font);
    EXPECT_NE(WGFontCache::GetFont(Font(-12, "Arial", FW_BOLD)), font);
    EXPECT_NE(WGFontCache::GetFont(Font(-12, "Arial Black")), font);
    EXPECT_NE(font->GetSafeHandle(), nullptr);
}

} // namespace
