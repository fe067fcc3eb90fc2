/*
 * Builds a substitution table from a phrase and fills its inverse in the same pass, so that both
 * are permutations of the 256 byte values.
 */
#include "game/TestFileScramble.h"

TestFileScramble::TestFileScramble(std::string_view phrase) {
    std::array<bool, 256> used{};
    size_t next = 0;
    size_t lowest = 0;
    for (size_t i = 0; i < m_scramble.size(); ++i) {
        while (next < phrase.size() && used[static_cast<uint8_t>(phrase[next])]) {
            ++next;
        }
        uint8_t value = 0;
        if (next < phrase.size()) {
            value = static_cast<uint8_t>(phrase[next++]);
        } else {
            // The 16 distinct characters of kKeyPhrase fill places 0 to 15, so place 16 gets byte
            // 0, the lowest unused.
            while (used[lowest]) {
                ++lowest;
            }
            value = static_cast<uint8_t>(lowest);
        }
        used[value] = true;
        m_scramble[i] = value;
        m_unscramble[value] = static_cast<uint8_t>(i);
    }
}

const TestFileScramble& TestFileScramble::Instance() {
    static const TestFileScramble tables(kKeyPhrase);
    return tables;
}
