/*
 * Tracks the current factory: constructing one makes it current, and destroying it while current
 * restores its predecessor.
 */
#include "data/MapFactory.h"

namespace {
MapFactory* g_current = nullptr;
} // namespace

MapFactory::MapFactory() : m_previous(g_current) {
    g_current = this;
}

MapFactory::~MapFactory() {
    if (g_current == this)
        g_current = m_previous;
}

MapFactory* MapFactory::GetCurrent() {
    return g_current;
}
