#include "mapview/WindowFactory.h"

namespace {
WindowFactory* g_factory = nullptr;
} // namespace

WindowFactory::WindowFactory() {
    g_factory = this;
}

WindowFactory::~WindowFactory() {
    if (g_factory == this) {
        g_factory = nullptr;
    }
}

WindowFactory* WindowFactory::GetCurrent() {
    return g_factory;
}
