/*
 * Packs, blends and stores colours. Blending and archiving both widen a byte by 257 and later take
 * the high byte, which gives an unblended channel back unchanged: 200 becomes 51400, and 51400 >>
 * 8 is 200.
 */
#include "foundation/KSColor.h"

#include "persistence/CKepArchive.h"

namespace {
// A byte channel spread over 16 bits, so that 255 becomes 65535.
constexpr uint32_t kChannelScale = 257;

// The weight must lie in 0 to 1, since a negative sum has no defined conversion to unsigned.
// Fractions are cut, not rounded: 0 and 255 at weight 0.5 give 32767.5, then 32767 >> 8 = 127.
uint8_t BlendChannel(uint8_t a, uint8_t b, double weight) {
    const double wide = (1.0 - weight) * a * kChannelScale + weight * b * kChannelScale;
    return static_cast<uint8_t>(static_cast<uint32_t>(wide) >> 8);
}
} // namespace

KSColor::KSColor(uint8_t red, uint8_t green, uint8_t blue)
    : m_value(red | (uint32_t{green} << 8) | (uint32_t{blue} << 16)) {}

KSColor::KSColor(const KSColor& a, const KSColor& b, double weight)
    : KSColor(BlendChannel(a.GetRed(), b.GetRed(), weight), BlendChannel(a.GetGreen(), b.GetGreen(), weight),
              BlendChannel(a.GetBlue(), b.GetBlue(), weight)) {}

void KSColor::Serialize(CKepArchive& archive) {
    uint16_t channels[3] = {static_cast<uint16_t>(GetRed() * kChannelScale),
                            static_cast<uint16_t>(GetGreen() * kChannelScale),
                            static_cast<uint16_t>(GetBlue() * kChannelScale)};
    for (uint16_t& channel : channels)
        archive.SerializeShort(channel);
    if (!archive.IsStoring())
        *this = KSColor(static_cast<uint8_t>(channels[0] >> 8), static_cast<uint8_t>(channels[1] >> 8),
                        static_cast<uint8_t>(channels[2] >> 8));
}
