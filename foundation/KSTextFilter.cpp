/*
 * Hides the two-letter words SS and WG in a text before it is stored and brings a word back when
 * the text is read. Encode doubles a backslash that is already in the text, so a single one before
 * two Cs marks a hidden word, and Decode undoes both in one pass. Both words are stored alike, so
 * Decode cannot tell which one stood there and shows the letters last given to SetLetters.
 */
#include "foundation/KSTextFilter.h"

#include <cstddef>

namespace {

constexpr char kEscape = '\\';

bool IsLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool IsUpper(char character) {
    return character >= 'A' && character <= 'Z';
}

char ToUpper(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

char ToLower(char character) {
    return IsUpper(character) ? static_cast<char>(character - 'A' + 'a') : character;
}

bool IsLetterOf(char character, char upper) {
    return ToUpper(character) == upper;
}

// A word of exactly two letters starting at the index that reads SS or WG in any case.
bool IsHiddenWordAt(const std::string& text, std::size_t index) {
    // A third letter makes a longer word: SSA is left alone, while SS1 or SS at the end of the
    // text counts.
    if (index + 1 >= text.size() || (index + 2 < text.size() && IsLetter(text[index + 2])))
        return false;
    const char first = text[index];
    const char second = text[index + 1];
    return (IsLetterOf(first, 'S') && IsLetterOf(second, 'S')) ||
           (IsLetterOf(first, 'W') && IsLetterOf(second, 'G'));
}

char StoredLetter(char original) {
    return IsUpper(original) ? 'C' : 'c';
}

char ShownLetter(char stored, char letter) {
    return IsUpper(stored) ? letter : ToLower(letter);
}

} // namespace

KSTextFilter& KSTextFilter::Instance() {
    static KSTextFilter filter;
    return filter;
}

void KSTextFilter::SetLetters(char first, char second) {
    m_first = ToUpper(first);
    m_second = ToUpper(second);
}

void KSTextFilter::Encode(std::string& text) {
    bool atWordStart = true;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (atWordStart && IsHiddenWordAt(text, index)) {
            text[index] = StoredLetter(character);
            text[index + 1] = StoredLetter(text[index + 1]);
            text.insert(index, 1, kEscape);
            // The insertion moved the pair one place on. With SS at index 0 the text now holds
            // \CC, and these two steps and the loop's own go on at index 3.
            index += 2;
            atWordStart = false;
        } else if (character == kEscape) {
            text.insert(index, 1, kEscape);
            ++index;
            // A backslash is no letter, so a hidden word may start right behind it.
            atWordStart = true;
        } else {
            atWordStart = !IsLetter(character);
        }
    }
}

void KSTextFilter::Decode(std::string& text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != kEscape || index + 1 >= text.size())
            continue;
        if (text[index + 1] == kEscape) {
            // The index now stands on the backslash that is kept, and the loop steps past it, so
            // it cannot start another escape: four backslashes become two.
            text.erase(index, 1);
        } else if (index + 2 < text.size() && IsLetterOf(text[index + 1], 'C') &&
                   IsLetterOf(text[index + 2], 'C')) {
            text.erase(index, 1);
            // The case comes from the stored C and the letter from the setting: with the initial
            // letters, Wg is stored as \Cc and read as Ss.
            text[index] = ShownLetter(text[index], m_first);
            text[index + 1] = ShownLetter(text[index + 1], m_second);
            ++index;
        }
    }
}
