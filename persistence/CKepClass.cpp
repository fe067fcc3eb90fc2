/*
 * Ties a descriptor's lifetime to its slot in the registry: construction claims the slot,
 * destruction gives it up, and kind tests go to the registry.
 */
#include "persistence/CKepClass.h"

#include "persistence/CKepClassRegistry.h"

CKepClass::CKepClass(const char* name, int32_t classID, int32_t parentID, CKepClassRegistry* registry)
    : m_name(name), m_classID(classID), m_parentID(parentID), m_registry(registry) {
    m_registry->Register(this);
}

CKepClass::~CKepClass() {
    m_registry->Unregister(this);
}

bool CKepClass::IsKindOf(int32_t baseID) const {
    return m_registry->IsKindOf(m_classID, baseID);
}
