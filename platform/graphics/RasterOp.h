#pragma once

// Raster operation codes. A ternary code (bits 16..23 of a BitBlt code) is a truth table: the result
// bit for pattern bit P, source bit S and destination bit D is bit (P<<2 | S<<1 | D) of the code.
// Applied to raw pixel values bit by bit, it serves every pixel format.

#include "platform/base/WinTypes.h"

#include <cstdint>

namespace gdi {

constexpr std::uint8_t Rop3Code(DWORD rop) {
    return static_cast<std::uint8_t>(rop >> 16);
}
constexpr bool Rop3UsesSource(std::uint8_t code) {
    return (((code >> 2) ^ code) & 0x33) != 0;
}
constexpr bool Rop3UsesPattern(std::uint8_t code) {
    return (((code >> 4) ^ code) & 0x0F) != 0;
}
constexpr bool Rop3UsesDestination(std::uint8_t code) {
    return (((code >> 1) ^ code) & 0x55) != 0;
}

// The ternary code that does what a pen's binary mode (R2_BLACK .. R2_WHITE) does with the pen as
// pattern: bit (P<<1 | D) of (mode - 1) is the result.
constexpr std::uint8_t Rop3FromRop2(int rop2) {
    const int table = (rop2 - 1) & 0x0F;
    std::uint8_t code = 0;
    for (int index = 0; index < 8; ++index) {
        const int pattern = (index >> 2) & 1;
        const int destination = index & 1;
        if ((table >> (pattern << 1 | destination)) & 1)
            code = static_cast<std::uint8_t>(code | (1 << index));
    }
    return code;
}

// Any code, as a sum of the minterms its set bits stand for; without branches on the code, so that
// the loop unrolls.
struct GenericRop3 {
    std::uint8_t code;

    template <class T>
    T operator()(T p, T s, T d) const {
        T result = 0;
        for (int index = 0; index < 8; ++index) {
            const T minterm =
                ((index & 4) ? p : T(~p)) & ((index & 2) ? s : T(~s)) & ((index & 1) ? d : T(~d));
            result |= minterm & T(T(0) - T((code >> index) & 1));
        }
        return result;
    }
};

// Calls visit(op) with a function object op(p, s, d) for the code: a plain expression for the named
// operations, so that row loops over them vectorise, and GenericRop3 for the rest.
template <class Visit>
decltype(auto) WithRop3(std::uint8_t code, Visit&& visit) {
    switch (code) {
    case 0x00: // BLACKNESS
        return visit([](auto, auto s, auto) { return decltype(s)(0); });
    case 0xFF: // WHITENESS
        return visit([](auto, auto s, auto) { return decltype(s)(~decltype(s)(0)); });
    case 0xCC: // SRCCOPY
        return visit([](auto, auto s, auto) { return s; });
    case 0xEE: // SRCPAINT
        return visit([](auto, auto s, auto d) { return decltype(s)(s | d); });
    case 0x88: // SRCAND
        return visit([](auto, auto s, auto d) { return decltype(s)(s & d); });
    case 0x66: // SRCINVERT
        return visit([](auto, auto s, auto d) { return decltype(s)(s ^ d); });
    case 0x44: // SRCERASE
        return visit([](auto, auto s, auto d) { return decltype(s)(s & ~d); });
    case 0x33: // NOTSRCCOPY
        return visit([](auto, auto s, auto) { return decltype(s)(~s); });
    case 0x11: // NOTSRCERASE
        return visit([](auto, auto s, auto d) { return decltype(s)(~(s | d)); });
    case 0xBB: // MERGEPAINT
        return visit([](auto, auto s, auto d) { return decltype(s)(~s | d); });
    case 0xAA: // the destination unchanged, MaskBlt's usual background
        return visit([](auto, auto, auto d) { return d; });
    case 0x55: // DSTINVERT
        return visit([](auto, auto, auto d) { return decltype(d)(~d); });
    case 0xF0: // PATCOPY
        return visit([](auto p, auto, auto) { return p; });
    case 0x5A: // PATINVERT
        return visit([](auto p, auto, auto d) { return decltype(p)(p ^ d); });
    case 0xC0: // MERGECOPY
        return visit([](auto p, auto s, auto) { return decltype(p)(p & s); });
    case 0xFB: // PATPAINT
        return visit([](auto p, auto s, auto d) { return decltype(p)(p | ~s | d); });
    default:
        return visit(GenericRop3{code});
    }
}

} // namespace gdi
