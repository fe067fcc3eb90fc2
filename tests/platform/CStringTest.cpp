/*
 * Checks the string class by value: cutting and searching, editing in place, formatting and
 * comparing, and direct writes through its buffer. The tests share no state. Within the editing
 * and buffer tests a step works on the result of the one before, so the order of the lines there
 * is part of the test.
 */
#include "platform/base/CString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

TEST(CStringTest, ExtractsAndFindsWithClampedIndices) {
    const CString text("Corvane Ridge");
    EXPECT_EQ(text.GetLength(), 13);
    EXPECT_EQ(text.Left(7), "Corvane");
    EXPECT_EQ(text.Mid(8), "Ridge");
    EXPECT_EQ(text.Mid(8, 2), "Ri");
    EXPECT_EQ(text.Right(5), "Ridge");
    // Left, Mid and Right clamp instead of failing: Mid(-3, 4) starts at 0 and still takes four
    // characters, and a start of 20 in 13 characters gives an empty string.
    EXPECT_EQ(text.Left(-1), "");
    EXPECT_EQ(text.Left(99), text);
    EXPECT_EQ(text.Mid(20), "");
    EXPECT_EQ(text.Mid(-3, 4), "Corv");
    EXPECT_EQ(text.Right(99), text);
    EXPECT_EQ(text.Find('R'), 8);
    EXPECT_EQ(text.Find("r"), 2);
    // Searching is case-sensitive and starts at the given index; the one small r is at 2, so a
    // search from 3 misses it.
    EXPECT_EQ(text.Find("r", 3), -1);
    EXPECT_EQ(text.Find("idge"), 9);
    EXPECT_EQ(text.Find("x"), -1);
    EXPECT_EQ(text.Find('e', 99), -1);
    EXPECT_EQ(text.ReverseFind('e'), 12);
    EXPECT_EQ(text.FindOneOf("dv"), 3);
    EXPECT_EQ(text[0], 'C');
    EXPECT_EQ(text.GetAt(12), 'e');
    // Single-character access is not clamped: the valid indices are 0 to 12, and others throw.
    EXPECT_THROW(text.GetAt(13), std::out_of_range);
    EXPECT_THROW(text.GetAt(-1), std::out_of_range);
}

TEST(CStringTest, EditsInPlace) {
    CString text("  one, two, one  ");
    EXPECT_EQ(text.Trim(), "one, two, one");
    EXPECT_EQ(text.Replace("one", "three"), 2);
    EXPECT_EQ(text, "three, two, three");
    EXPECT_EQ(text.Replace(',', ';'), 2);
    EXPECT_EQ(text.Remove(' '), 2);
    EXPECT_EQ(text, "three;two;three");
    EXPECT_EQ(text.Replace("", "x"), 0);
    EXPECT_EQ(text.MakeUpper(), "THREE;TWO;THREE");
    EXPECT_EQ(text.MakeLower(), "three;two;three");
    // Delete and Insert return the new length: 15 characters less ";two" leave 11.
    EXPECT_EQ(text.Delete(5, 4), 11);
    EXPECT_EQ(text.Insert(0, '['), 12);
    // An index past the end appends.
    EXPECT_EQ(text.Insert(99, "]"), 13);
    EXPECT_EQ(text, "[three;three]");
    text.SetAt(0, '(');
    EXPECT_EQ(text.TrimLeft('(').TrimRight("]"), "three;three");
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
}

TEST(CStringTest, FormatsConcatenatesAndCompares) {
    CString text;
    text.Format("%s has %d units at %.1f%%", "Blue", 12, 87.5);
    EXPECT_EQ(text, "Blue has 12 units at 87.5%");
    CString sum = CString("a") + "b" + 'c' + CString("d");
    sum += "e";
    sum += 'f';
    EXPECT_EQ(sum, "abcdef");
    EXPECT_EQ("x" + CString("y"), "xy");
    EXPECT_TRUE(CString("abc") < CString("abd"));
    EXPECT_TRUE(CString("abc") < "b");
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_EQ(CString("Abc").CompareNoCase("aBC"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABCD"), 0);
    EXPECT_GT(CString("b").Compare("a"), 0);
    EXPECT_EQ(CString(nullptr), "");
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_STREQ(static_cast<LPCTSTR>(CString("plain")), "plain");
}

TEST(CStringTest, BufferWritesComeBackWithReleaseBuffer) {
    CString text("abc");
    char* buffer = text.GetBuffer(16);
    std::strcpy(buffer, "written");
    // Without an argument the length is taken from the terminating zero; with one, the text is cut
    // to that length.
    text.ReleaseBuffer();
    EXPECT_EQ(text, "written");
    EXPECT_EQ(text.GetLength(), 7);
    text.GetBuffer();
    text.ReleaseBuffer(3);
    EXPECT_EQ(text, "wri");
}

} // namespace
