/*
 * Holds the process-wide screen format behind a mutex: readers get a copy, and a new format is
 * checked before it replaces the old one.
 */
#include "platform/graphics/ScreenFormat.h"

#include <mutex>

namespace gdi {

namespace {

constexpr int kMaxScreenSide = 16384;

std::mutex screenMutex;
ScreenFormat screen;

} // namespace

ScreenFormat GetScreenFormat() {
    std::lock_guard lock(screenMutex);
    return screen;
}

bool SetScreenFormat(const ScreenFormat& format) {
    const bool sizeValid = format.width >= 1 && format.height >= 1 && format.width <= kMaxScreenSide &&
                           format.height <= kMaxScreenSide;
    const bool depthValid =
        format.bitsPerPixel == 16 || format.bitsPerPixel == 24 || format.bitsPerPixel == 32;
    if (!sizeValid || !depthValid)
        return false;
    // Size and depth change under one lock, so no reader sees a mixture of two formats.
    std::lock_guard lock(screenMutex);
    screen = format;
    return true;
}

} // namespace gdi
