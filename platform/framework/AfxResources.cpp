/*
 * Finds a resource's module through the shared resource table; null arguments skip the search.
 */
#include "platform/framework/AfxResources.h"

#include "platform/window/ResourceTable.h"

HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type) {
    if (!name || !type)
        return nullptr;
    return platform::ResourceTable::Instance().FindModule(name, type);
}
