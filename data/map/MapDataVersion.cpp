/*
 * Chooses the layout version: a version 7 file reads as 7, writing gives 48.
 */
#include "data/map/MapDataVersion.h"

#include "persistence/CKepArchive.h"

int32_t GetMapLayoutVersion(const CKepArchive& archive) {
    const int32_t version = archive.GetVersion();
    return archive.IsStoring() || version < 0 ? kMapDataVersion : version;
}
