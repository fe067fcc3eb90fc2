/*
 * Keeps the filter in one global pointer, null until one is set; the returned old value lets a
 * caller restore it.
 */
#include "persistence/CKepTextFilter.h"

namespace {
CKepTextFilter* g_textFilter = nullptr;
} // namespace

CKepTextFilter* SetTextFilter(CKepTextFilter* filter) {
    CKepTextFilter* previous = g_textFilter;
    g_textFilter = filter;
    return previous;
}

CKepTextFilter* GetTextFilter() {
    return g_textFilter;
}
