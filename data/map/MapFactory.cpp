/*
 * Tracks the current factory through an install list that factories enter when constructed and
 * leave when destroyed.
 */
#include "data/map/MapFactory.h"

namespace {
constinit KSInstallList<MapFactory> g_current;
} // namespace

MapFactory::MapFactory() {
    g_current.Install(m_installed, this);
}

MapFactory::~MapFactory() {
    g_current.Withdraw(m_installed);
}

MapFactory* MapFactory::GetCurrent() {
    return g_current.GetCurrent();
}
