#pragma once

// The pieces of the saved window layout file: 32-bit integers, little-endian whatever the machine,
// and the 60-byte font description, field by field. Reads answer false on a short read.

#include "platform/base/CRect.h"
#include "platform/graphics/Gdi.h"

#include <cstdint>
#include <cstdio>

class WGLayoutStream {
public:
    WGLayoutStream() = delete;

    static constexpr std::size_t kFontSize = 60;

    static bool ReadInt32(FILE* file, std::int32_t* value);
    static void WriteInt32(FILE* file, std::int32_t value);
    // The face name's last byte is made a terminator, so that a name without one ends there.
    static bool ReadFont(FILE* file, LOGFONTA* font);
    static void WriteFont(FILE* file, const LOGFONTA& font);
    static bool ReadRect(FILE* file, CRect* rect);
    static void WriteRect(FILE* file, const CRect& rect);

    // use(file) on the file opened with the mode; false when it cannot be opened or does not close
    // cleanly.
    template <class Use>
    static bool WithFile(const char* path, const char* mode, Use use) {
        FILE* file = std::fopen(path, mode);
        if (!file)
            return false;
        const bool done = use(file);
        return std::fclose(file) == 0 && done;
    }
};
