#pragma once

// .bmp files: a 14-byte file header, a BITMAPINFOHEADER (or a longer version of it, whose extra
// fields are skipped), a colour table, and the pixel rows at the offset the file header gives.
// Reading checks every size against the file before it allocates anything, so a damaged file is
// refused, never trusted.

#include "platform/graphics/Surface.h"

#include <optional>
#include <string>

namespace gdi {

class BitmapFile {
public:
    // The file's pixels in its own depth and orientation; nothing, with the last error set, for a
    // missing (ERROR_FILE_NOT_FOUND), damaged (ERROR_INVALID_DATA) or unsupported
    // (ERROR_NOT_SUPPORTED) file.
    static std::optional<OwnedSurface> Read(const std::string& path);
    // Uncompressed, bottom-up, in the surface's depth.
    static bool Write(const Surface& surface, const std::string& path);
};

} // namespace gdi
