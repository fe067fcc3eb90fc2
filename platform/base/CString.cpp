/*
 * String operations on m_text. A null text pointer counts as empty text, or as no match in a
 * search; only Format needs a real one. Character access turns its index through CheckedIndex,
 * which throws on a negative one, while ClampedIndex moves an index to the nearest end for slices
 * and edits. Search positions come back through ToIndex, and the trims without a set build one and
 * pass it to the overload that takes it.
 */
#include "platform/base/CString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {
constexpr const char* kWhiteSpace = " \t\n\r\v\f";

// Bytes outside a to z, accented letters among them, pass unchanged.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}
} // namespace

CString::CString(LPCTSTR text) : m_text(text ? text : "") {}

// A negative length counts as zero. The constructor copies length characters without stopping at a
// terminating zero, so text must hold that many.
CString::CString(LPCTSTR text, int length) : m_text(text ? text : "", text ? std::max(length, 0) : 0) {}

CString::CString(TCHAR character, int repeat) : m_text(static_cast<size_t>(std::max(repeat, 0)), character) {}

// Rejects only negative values; an index at or past the end is caught by the at() call that takes
// the result.
size_t CString::CheckedIndex(int index) const {
    if (index < 0)
        throw std::out_of_range("CString index");
    return static_cast<size_t>(index);
}

// The length itself is a valid result, since a slice or insertion may start behind the last
// character. With length 5, -2 gives 0 and 9 gives 5.
size_t CString::ClampedIndex(int index) const {
    return std::min(static_cast<size_t>(std::max(index, 0)), m_text.size());
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, ClampedIndex(count)));
}

CString CString::Mid(int first) const {
    return CString(m_text.substr(ClampedIndex(first)));
}

CString CString::Mid(int first, int count) const {
    // The clamp matters because substr throws on a start past the end; a count that is too large
    // it cuts itself, so Mid(3, 10) of "hello" gives "lo".
    return CString(m_text.substr(ClampedIndex(first), static_cast<size_t>(std::max(count, 0))));
}

CString CString::Right(int count) const {
    // Clamping the count keeps the unsigned subtraction from wrapping below zero.
    return CString(m_text.substr(m_text.size() - ClampedIndex(count)));
}

namespace {
int ToIndex(size_t position) {
    return position == std::string::npos ? -1 : static_cast<int>(position);
}
} // namespace

int CString::Find(TCHAR character, int start) const {
    return start < 0 ? -1 : ToIndex(m_text.find(character, static_cast<size_t>(start)));
}

int CString::Find(LPCTSTR text, int start) const {
    // A start equal to the length is let through, and an empty text is found there.
    if (!text || start < 0 || static_cast<size_t>(start) > m_text.size())
        return -1;
    return ToIndex(m_text.find(text, static_cast<size_t>(start)));
}

int CString::ReverseFind(TCHAR character) const {
    return ToIndex(m_text.rfind(character));
}

int CString::FindOneOf(LPCTSTR characters) const {
    return characters ? ToIndex(m_text.find_first_of(characters)) : -1;
}

// Stops at the first zero character, unlike == between two CStrings, which compares the full
// contents.
int CString::Compare(LPCTSTR other) const {
    return Sign(std::strcmp(m_text.c_str(), other ? other : ""));
}

int CString::CompareNoCase(LPCTSTR other) const {
    const std::string& mine = m_text;
    const std::string theirs = other ? other : "";
    const size_t common = std::min(mine.size(), theirs.size());
    for (size_t i = 0; i < common; ++i) {
        // Compared as unsigned bytes, so that those above 127 sort after ASCII.
        const int difference = static_cast<unsigned char>(AsciiLower(mine[i])) -
                               static_cast<unsigned char>(AsciiLower(theirs[i]));
        if (difference != 0)
            return Sign(difference);
    }
    // With the common part equal, the shorter string comes first: "ab" against "ABC" gives -1.
    return Sign(static_cast<int>(mine.size()) - static_cast<int>(theirs.size()));
}

int CString::Replace(TCHAR oldCharacter, TCHAR newCharacter) {
    int count = 0;
    for (char& c : m_text) {
        if (c == oldCharacter) {
            c = newCharacter;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText) {
    // An empty search text would match without moving position on, and the loop below would never
    // end.
    if (!oldText || !*oldText)
        return 0;
    const std::string from = oldText;
    const std::string to = newText ? newText : "";
    std::string result;
    int count = 0;
    size_t position = 0;
    // The search goes on behind each match in the old text, so inserted text is not searched
    // again: "a" to "aa" in "aba" gives "aabaa" and a count of 2.
    for (size_t found; (found = m_text.find(from, position)) != std::string::npos;
         position = found + from.size()) {
        result.append(m_text, position, found - position).append(to);
        ++count;
    }
    result.append(m_text, position);
    m_text = std::move(result);
    return count;
}

int CString::Remove(TCHAR character) {
    const size_t before = m_text.size();
    std::erase(m_text, character);
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, TCHAR character) {
    // The temporary string lives until the call returns, which keeps its pointer valid.
    return Insert(index, CString(character).GetString());
}

int CString::Insert(int index, LPCTSTR text) {
    m_text.insert(ClampedIndex(index), text ? text : "");
    return GetLength();
}

int CString::Delete(int index, int count) {
    // A negative index deletes nothing, whereas Insert moves it to the front.
    if (index >= 0 && count > 0)
        m_text.erase(ClampedIndex(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::MakeUpper() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiUpper);
    return *this;
}

CString& CString::MakeLower() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiLower);
    return *this;
}

CString& CString::TrimLeft() {
    return TrimLeft(kWhiteSpace);
}

CString& CString::TrimLeft(TCHAR character) {
    const char set[2] = {character, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimLeft(LPCTSTR characters) {
    // When every character is in the set the search gives npos, which min turns into the full
    // length, so the string ends up empty.
    m_text.erase(0, std::min(m_text.find_first_not_of(characters ? characters : ""), m_text.size()));
    return *this;
}

CString& CString::TrimRight() {
    return TrimRight(kWhiteSpace);
}

CString& CString::TrimRight(TCHAR character) {
    const char set[2] = {character, '\0'};
    return TrimRight(set);
}

CString& CString::TrimRight(LPCTSTR characters) {
    const size_t last = m_text.find_last_not_of(characters ? characters : "");
    m_text.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}

CString& CString::Trim(TCHAR character) {
    return TrimRight(character).TrimLeft(character);
}

CString& CString::Trim(LPCTSTR characters) {
    return TrimRight(characters).TrimLeft(characters);
}

// Formats twice, first to measure and then to write. No argument may point into this string,
// because assign overwrites it before the second pass.
void CString::Format(LPCTSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    // Reading an argument list uses it up, so the measuring pass gets a copy.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0) {
        m_text.clear();
    } else {
        m_text.assign(static_cast<size_t>(length), '\0');
        // The extra one is for the terminating zero, which lands on the one std::string keeps
        // behind its characters.
        std::vsnprintf(m_text.data(), m_text.size() + 1, format, arguments);
    }
    va_end(arguments);
}

// Grows the string with zeros but never shrinks it. The pointer holds only until the string next
// changes its storage.
LPTSTR CString::GetBuffer(int minimumLength) {
    if (static_cast<size_t>(std::max(minimumLength, 0)) > m_text.size())
        m_text.resize(static_cast<size_t>(minimumLength));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    // The measuring stops at the current size if no zero turns up, and a given length is clamped
    // to it, so this can shorten the string but not lengthen it.
    const size_t length = newLength < 0 ? strnlen(m_text.data(), m_text.size()) : ClampedIndex(newLength);
    m_text.resize(length);
}

CString& CString::operator=(LPCTSTR text) {
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCTSTR text) {
    m_text += text ? text : "";
    return *this;
}

CString& CString::operator+=(TCHAR character) {
    m_text += character;
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    return CString(a) += b;
}

CString operator+(const CString& a, LPCTSTR b) {
    return CString(a) += b;
}

CString operator+(LPCTSTR a, const CString& b) {
    return CString(a) += b;
}

CString operator+(const CString& a, TCHAR b) {
    return CString(a) += b;
}

CString operator+(TCHAR a, const CString& b) {
    return CString(a) += b;
}
