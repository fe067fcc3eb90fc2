/*
 * Makes the plain map visitor and deletes it through its base type.
 */
#include "mapview/Win32MapDrawConfig.h"

#include "mapview/Win32MapDraw.h"

Win32MapDraw* Win32MapDrawConfig::CreateMapDraw() {
    return new Win32MapDraw;
}

void Win32MapDrawConfig::DeleteMapDraw(MapCode* draw) {
    delete draw;
}
