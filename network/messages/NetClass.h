#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

class NetMessage;

// The descriptor of one message class: one static instance per class, made at start-up, turns the
// class id read from the wire into a new message.
class NetClass {
public:
    NetClass(const char* name, int32_t classID, int32_t parentID);
    virtual ~NetClass();
    NetClass(const NetClass&) = delete;
    NetClass& operator=(const NetClass&) = delete;

    // A new message with no reference yet; null for an abstract class (or one that needs arguments).
    virtual NetMessage* CreateInstance() const = 0;

    const char* GetName() const { return m_name; }
    int32_t GetClassID() const { return m_classID; }
    int32_t GetParentID() const { return m_parentID; }

private:
    const char* m_name;
    int32_t m_classID;
    int32_t m_parentID;
};

template <class T>
class NetClassImp : public NetClass {
public:
    using NetClass::NetClass;

    NetMessage* CreateInstance() const override {
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
            return nullptr;
        else
            return new T;
    }
};

// The descriptors by class id. Filled during static initialisation and only read afterwards.
class NetClassRegistry {
public:
    static NetClassRegistry& Instance();

    bool IsRegistered(int32_t classID) const;
    // A new message of the class; NetAbstractMessageException for an abstract class,
    // NetUnregisteredMessageException for an id no class has.
    NetMessage* Create(int32_t classID) const;
    int32_t GetCount() const { return m_count; }

private:
    friend class NetClass;
    NetClassRegistry() = default;
    void Add(const NetClass& descriptor);
    void Remove(const NetClass& descriptor);

    std::vector<const NetClass*> m_classes;
    int32_t m_count = 0;
};
