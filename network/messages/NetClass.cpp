/*
 * Keeps a table of message descriptors indexed by class id, through which an id from the wire
 * becomes a new message. Descriptors enter themselves on construction and leave on destruction.
 * The table has no lock, so lookups on several threads rely on it not changing meanwhile.
 */
#include "network/messages/NetClass.h"

#include "network/messages/NetException.h"

namespace {

constexpr size_t kTableSlack = 10;

} // namespace

NetClass::NetClass(const char* name, int32_t classID, int32_t parentID)
    : m_name(name), m_classID(classID), m_parentID(parentID) {
    NetClassRegistry::Instance().Add(*this);
}

NetClass::~NetClass() {
    NetClassRegistry::Instance().Remove(*this);
}

NetClassRegistry& NetClassRegistry::Instance() {
    // Made by the first descriptor, so it outlives them all.
    static NetClassRegistry registry;
    return registry;
}

void NetClassRegistry::Add(const NetClass& descriptor) {
    const int32_t id = descriptor.GetClassID();
    // The system messages are never read from the wire.
    if (id < 0)
        return;
    // Grows past the id to save later resizes: id 5 in an empty table makes 15 entries, so ids up
    // to 14 then fit.
    if (static_cast<size_t>(id) >= m_classes.size())
        m_classes.resize(static_cast<size_t>(id) + kTableSlack, nullptr);
    // A second descriptor with the same id replaces the first and is not counted again.
    if (m_classes[static_cast<size_t>(id)] == nullptr)
        ++m_count;
    m_classes[static_cast<size_t>(id)] = &descriptor;
}

void NetClassRegistry::Remove(const NetClass& descriptor) {
    const int32_t id = descriptor.GetClassID();
    // Only the descriptor still in the slot is removed; one that was replaced leaves its successor
    // alone.
    if (id >= 0 && static_cast<size_t>(id) < m_classes.size() &&
        m_classes[static_cast<size_t>(id)] == &descriptor) {
        m_classes[static_cast<size_t>(id)] = nullptr;
        --m_count;
    }
}

bool NetClassRegistry::IsRegistered(int32_t classID) const {
    return classID >= 0 && static_cast<size_t>(classID) < m_classes.size() &&
           m_classes[static_cast<size_t>(classID)] != nullptr;
}

NetMessage* NetClassRegistry::Create(int32_t classID) const {
    if (!IsRegistered(classID))
        throw NetUnregisteredMessageException(classID);
    NetMessage* message = m_classes[static_cast<size_t>(classID)]->CreateInstance();
    if (message == nullptr)
        throw NetAbstractMessageException(classID);
    return message;
}
