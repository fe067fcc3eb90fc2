#pragma once

#include "persistence/CKepStorable.h"

#include <cstdint>

// A colour in the platform's order: red in the low byte, then green, then blue (0x00BBGGRR).
// Stored as three 16-bit channels, each byte scaled to 0..65535.
class KSColor : public CKepStorable {
public:
    static constexpr uint32_t kWhite = 0xFFFFFF;
    static constexpr uint32_t kBlack = 0x000000;
    static constexpr uint32_t kLightGrey = 0xC0C0C0;
    static constexpr uint32_t kDarkGrey = 0x606060;
    static constexpr uint32_t kYellow = 0x00FFFF;
    static constexpr uint32_t kRed = 0x0000FF;
    static constexpr uint32_t kDarkRed = 0x000080;
    static constexpr uint32_t kGreen = 0x00FF00;
    static constexpr uint32_t kDarkGreen = 0x008000;
    static constexpr uint32_t kBlue = 0xFF0000;
    static constexpr uint32_t kDarkBlue = 0x800000;

    KSColor() = default;
    explicit KSColor(uint32_t value) : m_value(value & 0xFFFFFF) {}
    KSColor(uint8_t red, uint8_t green, uint8_t blue);
    // The blend from a (weight 0) to b (weight 1), each channel computed at 16 bits.
    KSColor(const KSColor& a, const KSColor& b, double weight);
    KSColor(const KSColor&) = default;
    KSColor& operator=(const KSColor&) = default;

    void Serialize(CKepArchive& archive) override;

    uint32_t GetValue() const { return m_value; }
    uint8_t GetRed() const { return static_cast<uint8_t>(m_value); }
    uint8_t GetGreen() const { return static_cast<uint8_t>(m_value >> 8); }
    uint8_t GetBlue() const { return static_cast<uint8_t>(m_value >> 16); }

    bool operator==(const KSColor& other) const { return m_value == other.m_value; }

private:
    uint32_t m_value = 0;
};
