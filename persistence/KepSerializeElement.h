#pragma once

#include "persistence/CKepArchive.h"
#include "persistence/CKepStorable.h"

#include <cstdint>
#include <string>
#include <type_traits>

// A plain value type with a stored form of its own, such as a fixed-point number.
template <class T>
concept KepSelfSerializing =
    !std::is_base_of_v<CKepStorable, T> && requires(T & value, CKepArchive& archive) {
    value.Serialize(archive);
};

// The stored form of one container element: plain numbers as their own little-endian bytes,
// texts as stored strings, storables and self-serialising values in their own form.
template <class T>
void KepSerializeElement(CKepArchive& archive, T& element) {
    if constexpr (std::is_base_of_v<CKepStorable, T>) {
        archive.SerializeStorable(element);
    } else if constexpr (KepSelfSerializing<T>) {
        element.Serialize(archive);
    } else if constexpr (std::is_same_v<T, std::string>) {
        archive.SerializeString(element);
    } else if constexpr (std::is_same_v<T, bool> || sizeof(T) == 1) {
        archive.SerializeByte(element);
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 2) {
        archive.SerializeShort(element);
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 4) {
        archive.SerializeLong(element);
    } else {
        static_assert(sizeof(T) == 0, "no stored form for this element type");
    }
}

// Reads a stored element count, refusing one that cannot fit in the bytes that remain (every
// element takes at least one byte) or that the archive does not allow.
inline uint32_t KepSerializeCount(CKepArchive& archive, size_t count) {
    uint32_t stored = static_cast<uint32_t>(count);
    archive.SerializeLong(stored);
    if (!archive.IsStoring())
        archive.CheckCount(stored, 1);
    return stored;
}
