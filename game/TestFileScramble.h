#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The byte substitution that every byte of a statistics and recording file goes through. It hides
// the file's contents from a casual look and nothing more: the key phrase is a format constant.
class TestFileScramble {
public:
    using Table = std::array<uint8_t, 256>;

    // The phrase of the files this program writes: 25 characters, all below 128.
    static constexpr std::string_view kKeyPhrase = "Corvane Ridge field notes";

    // Scramble = the distinct characters of the phrase in order of first appearance, then every
    // other byte value in increasing order; unscramble is its inverse.
    explicit TestFileScramble(std::string_view phrase);

    // The tables of kKeyPhrase, built on first use.
    static const TestFileScramble& Instance();

    uint8_t Scramble(uint8_t byte) const { return m_scramble[byte]; }
    uint8_t Unscramble(uint8_t byte) const { return m_unscramble[byte]; }
    const Table& GetScrambleTable() const { return m_scramble; }
    const Table& GetUnscrambleTable() const { return m_unscramble; }

private:
    Table m_scramble{};
    Table m_unscramble{};
};
