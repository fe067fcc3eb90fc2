#pragma once

#include <cstdint>

class CKepArchive;

// The data version of the map files this program writes.
inline constexpr int32_t kMapDataVersion = 48;

// The layout a map object is stored with: reading follows the file's data version, so older map
// files still open; writing always uses the newest layout. An archive without a file (-1) holds
// the newest layout too.
int32_t GetMapLayoutVersion(const CKepArchive& archive);
