/*
 * Picks the mini map's layers: kinds 3 to 58, less 50 to 57 and the nine listed one by one.
 */
#include "mapview/Win32MiniMapDraw.h"

bool Win32MiniMapDraw::IsLayerShown(int32_t kind) const {
    if (kind < 3 || kind > 58)
        return false;
    if (kind >= 50 && kind <= 57)
        return false;
    switch (kind) {
    case 7:
    case 10:
    case 15:
    case 21:
    case 22:
    case 23:
    case 35:
    case 44:
    case 47:
        return false;
    default:
        return true;
    }
}
