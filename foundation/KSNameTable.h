#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The display names of a stored code, indexed by the code. Codes come from files, so a code
// outside the table is answered with an empty name rather than read past the end.
template <size_t N>
class KSNameTable {
public:
    constexpr explicit KSNameTable(const std::array<const char*, N>& names) : m_names(names) {}

    static constexpr int32_t GetCount() { return static_cast<int32_t>(N); }
    static constexpr bool Contains(int32_t code) { return code >= 0 && code < GetCount(); }

    constexpr const char* operator[](int32_t code) const {
        return Contains(code) ? m_names[static_cast<size_t>(code)] : "";
    }

private:
    std::array<const char*, N> m_names;
};
