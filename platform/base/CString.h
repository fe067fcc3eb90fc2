#pragma once

// The framework's string over std::string: narrow characters, indices as int, -1 for "not found".
// Reading a character outside the string throws std::out_of_range, as the framework throws on a bad
// index. A CString passes to printf-style functions only as (LPCTSTR)s or s.GetString().

#include "platform/base/WinTypes.h"

#include <compare>
#include <string>
#include <utility>

class CString {
public:
    CString() = default;
    // A null pointer gives an empty string.
    CString(LPCTSTR text);
    CString(LPCTSTR text, int length);
    explicit CString(TCHAR character, int repeat = 1);
    CString(std::string text) : m_text(std::move(text)) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    TCHAR GetAt(int index) const { return m_text.at(CheckedIndex(index)); }
    TCHAR operator[](int index) const { return GetAt(index); }
    void SetAt(int index, TCHAR character) { m_text.at(CheckedIndex(index)) = character; }
    LPCTSTR GetString() const { return m_text.c_str(); }
    operator LPCTSTR() const { return m_text.c_str(); }
    const std::string& Str() const { return m_text; }

    // Counts beyond the string are clamped to it, negative ones to zero.
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    int Find(TCHAR character, int start = 0) const;
    int Find(LPCTSTR text, int start = 0) const;
    int ReverseFind(TCHAR character) const;
    int FindOneOf(LPCTSTR characters) const;

    int Compare(LPCTSTR other) const;
    int CompareNoCase(LPCTSTR other) const;

    // Each returns the number of replacements or removals.
    int Replace(TCHAR oldCharacter, TCHAR newCharacter);
    int Replace(LPCTSTR oldText, LPCTSTR newText);
    int Remove(TCHAR character);
    // Both return the new length.
    int Insert(int index, TCHAR character);
    int Insert(int index, LPCTSTR text);
    int Delete(int index, int count = 1);

    // ASCII letters only, whatever the locale.
    CString& MakeUpper();
    CString& MakeLower();

    // Without an argument these remove white space (space, tab, line breaks, vertical tab, form feed).
    CString& TrimLeft();
    CString& TrimLeft(TCHAR character);
    CString& TrimLeft(LPCTSTR characters);
    CString& TrimRight();
    CString& TrimRight(TCHAR character);
    CString& TrimRight(LPCTSTR characters);
    CString& Trim();
    CString& Trim(TCHAR character);
    CString& Trim(LPCTSTR characters);

    void Format(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));

    // Gives at least minimumLength writable characters (plus a terminating zero); ReleaseBuffer then
    // takes the length from the terminating zero, or the length given.
    LPTSTR GetBuffer(int minimumLength = 0);
    void ReleaseBuffer(int newLength = -1);

    CString& operator=(LPCTSTR text);
    CString& operator+=(const CString& text);
    CString& operator+=(LPCTSTR text);
    CString& operator+=(TCHAR character);

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) {
        return a.m_text <=> b.m_text;
    }
    friend std::strong_ordering operator<=>(const CString& a, LPCTSTR b) { return a.Compare(b) <=> 0; }

private:
    size_t CheckedIndex(int index) const;
    size_t ClampedIndex(int index) const;

    std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCTSTR b);
CString operator+(LPCTSTR a, const CString& b);
CString operator+(const CString& a, TCHAR b);
CString operator+(TCHAR a, const CString& b);
