/*
 * Keeps the most recently constructed factory as the current one; destroying an older one leaves
 * it in place.
 */
#include "mapview/WindowFactory.h"

namespace {
WindowFactory* g_currentWindowFactory = nullptr;
} // namespace

WindowFactory::WindowFactory() {
    g_currentWindowFactory = this;
}

WindowFactory::~WindowFactory() {
    if (g_currentWindowFactory == this) {
        g_currentWindowFactory = nullptr;
    }
}

WindowFactory* WindowFactory::GetCurrent() {
    return g_currentWindowFactory;
}
