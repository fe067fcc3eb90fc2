/*
 * Archives a node's link to its container and calls Changed whenever that link is set, even to the
 * same value.
 */
#include "data/map/MapObj.h"

#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(MapObj, MapObj::kClassID, kKepDirectPersistentParent)

void MapObj::Serialize(CKepArchive& archive) {
    CKepPersistent::Serialize(archive);
    archive.SerializeStorable(m_parent);
}

void MapObj::SetParent(MapObj* container) {
    m_parent = container;
    Changed();
}
