/*
 * Finds descriptors by class ID in a table with one slot for each ID in the range. Descriptors
 * enter and leave through Register and Unregister, and the shared registry is made by the first
 * call of Instance. Kind tests climb the parent IDs through the same table, and the iterator uses
 * them to filter a scan of the whole range.
 */
#include "persistence/CKepClassRegistry.h"

#include "persistence/CKepClass.h"

#include <stdexcept>
#include <string>

namespace {
// Constant-initialised, so it is valid whichever descriptor is constructed first.
CKepClassRegistry* g_registry = nullptr;
} // namespace

CKepClassRegistry* CKepClassRegistry::Instance() {
    if (!g_registry) {
        g_registry = new CKepClassRegistry;
        g_registry->m_deleteWhenEmpty = true;
    }
    return g_registry;
}

bool CKepClassRegistry::Exists() {
    return g_registry != nullptr;
}

CKepClassRegistry::CKepClassRegistry() : m_classes(kHighestClassID - kLowestClassID + 1, nullptr) {}

void CKepClassRegistry::Register(CKepClass* descriptor) {
    const int32_t classID = descriptor->GetID();
    // The slot is the ID plus 64: class -2 sits in slot 62, and class 200 in slot 264, the last.
    if (!IsInRange(classID) || m_classes[classID - kLowestClassID])
        throw std::logic_error("Persistent class " + std::string(descriptor->GetName()) +
                               " has a class ID (" + std::to_string(classID) +
                               ") that is out of range or already registered");
    m_classes[classID - kLowestClassID] = descriptor;
    ++m_registeredCount;
}

void CKepClassRegistry::Unregister(CKepClass* descriptor) {
    const int32_t classID = descriptor->GetID();
    // Only the descriptor in the slot can clear it, so a repeated call cannot lower the count
    // twice.
    if (!IsInRange(classID) || m_classes[classID - kLowestClassID] != descriptor)
        return;
    m_classes[classID - kLowestClassID] = nullptr;
    if (--m_registeredCount == 0 && m_deleteWhenEmpty) {
        if (g_registry == this)
            g_registry = nullptr;
        // No member may be touched after this; g_registry was cleared above so that Instance
        // cannot return the deleted registry.
        delete this;
    }
}

const CKepClass* CKepClassRegistry::GetClass(int32_t classID) const {
    return IsInRange(classID) ? m_classes[classID - kLowestClassID] : nullptr;
}

const char* CKepClassRegistry::GetClassName(int32_t classID) const {
    const CKepClass* descriptor = GetClass(classID);
    return descriptor ? descriptor->GetName() : nullptr;
}

CKepPersistent* CKepClassRegistry::Create(int32_t classID) const {
    const CKepClass* descriptor = GetClass(classID);
    return descriptor ? descriptor->Create() : nullptr;
}

bool CKepClassRegistry::IsKindOf(int32_t classID, int32_t baseID) const {
    // The number of classes bounds the walk, so a damaged parent chain cannot loop forever.
    for (size_t steps = 0; steps <= m_classes.size(); ++steps) {
        if (classID == baseID)
            return true;
        // Tested after the match, so asking for base -1 still succeeds.
        if (classID == kKepDirectPersistentParent)
            return false;
        const CKepClass* descriptor = GetClass(classID);
        if (!descriptor)
            return false;
        classID = descriptor->GetParentID();
    }
    return false;
}

CKepClassIterator::CKepClassIterator(int32_t baseID, const CKepClassRegistry* registry)
    : m_registry(registry), m_baseID(baseID), m_currentID(CKepClassRegistry::kLowestClassID) {
    SkipToMatch();
}

void CKepClassIterator::Next() {
    ++m_currentID;
    SkipToMatch();
}

void CKepClassIterator::SkipToMatch() {
    // Registration needs its own test, because IsKindOf answers true for an ID equal to its base
    // without looking it up.
    while (!AtEnd() &&
           !(m_registry->IsRegistered(m_currentID) && m_registry->IsKindOf(m_currentID, m_baseID)))
        ++m_currentID;
}
