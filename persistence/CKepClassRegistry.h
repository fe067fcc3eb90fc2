#pragma once

#include <cstdint>
#include <vector>

class CKepClass;
class CKepPersistent;

// The process-wide table of persistent classes by their fixed class IDs. Class IDs are written
// into every database node and object reference, so the range and the IDs are part of the file
// format.
class CKepClassRegistry {
public:
    static constexpr int32_t kLowestClassID = -64;
    static constexpr int32_t kHighestClassID = 200;

    // The registry, made on first use; it deletes itself when its last class unregisters.
    static CKepClassRegistry* Instance();
    static bool Exists();

    CKepClassRegistry();
    CKepClassRegistry(const CKepClassRegistry&) = delete;
    CKepClassRegistry& operator=(const CKepClassRegistry&) = delete;

    void Register(CKepClass* descriptor);
    void Unregister(CKepClass* descriptor);

    static bool IsInRange(int32_t classID) { return classID >= kLowestClassID && classID <= kHighestClassID; }
    // Null for an ID out of range or not registered.
    const CKepClass* GetClass(int32_t classID) const;
    bool IsRegistered(int32_t classID) const { return GetClass(classID) != nullptr; }
    // Null for an ID out of range or not registered.
    const char* GetClassName(int32_t classID) const;
    // A new object of the class; null when it is abstract or not registered.
    CKepPersistent* Create(int32_t classID) const;
    // True when the walk up the parent IDs from classID meets baseID; an unregistered ID is a kind
    // of nothing.
    bool IsKindOf(int32_t classID, int32_t baseID) const;
    int32_t GetRegisteredCount() const { return m_registeredCount; }

private:
    std::vector<CKepClass*> m_classes;
    int32_t m_registeredCount = 0;
    bool m_deleteWhenEmpty = false;
};

// Walks, in ascending ID order, the registered class IDs that are kinds of a base ID.
class CKepClassIterator {
public:
    explicit CKepClassIterator(int32_t baseID,
                               const CKepClassRegistry* registry = CKepClassRegistry::Instance());

    bool AtEnd() const { return m_currentID > CKepClassRegistry::kHighestClassID; }
    int32_t GetID() const { return m_currentID; }
    void Next();

private:
    void SkipToMatch();

    const CKepClassRegistry* m_registry;
    int32_t m_baseID;
    int32_t m_currentID;
};
