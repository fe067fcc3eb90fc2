#pragma once

#include <cstdint>
#include <memory>

class CKepPersistent;
class CKepClassRegistry;

// Parent ID of a class that derives directly from CKepPersistent, and of CKepPersistent itself.
inline constexpr int32_t kKepDirectPersistentParent = -1;
inline constexpr int32_t kKepNoParent = -255;

// Descriptor of one persistent class: lets a database make an object of the right type from the
// class ID stored in a file. Descriptors are static objects that register themselves.
class CKepClass {
public:
    CKepClass(const char* name, int32_t classID, int32_t parentID, CKepClassRegistry* registry);
    virtual ~CKepClass();
    CKepClass(const CKepClass&) = delete;
    CKepClass& operator=(const CKepClass&) = delete;

    // A new object of the class, or null for an abstract class.
    virtual CKepPersistent* Create() const = 0;

    int32_t GetID() const { return m_classID; }
    const char* GetName() const { return m_name; }
    int32_t GetParentID() const { return m_parentID; }
    bool IsKindOf(int32_t baseID) const;

private:
    const char* m_name;
    int32_t m_classID;
    int32_t m_parentID;
    CKepClassRegistry* m_registry;
};

class CKepFactory {
public:
    virtual ~CKepFactory() = default;
    virtual CKepPersistent* Create() const = 0;
};

template <class T>
class CKepFactoryImp : public CKepFactory {
public:
    CKepPersistent* Create() const override { return new T; }
};

template <class T>
class CKepAbstractFactoryImp : public CKepFactory {
public:
    CKepPersistent* Create() const override { return nullptr; }
};

template <class T, class Factory>
class CKepClassImp : public CKepClass {
public:
    CKepClassImp(const char* name, int32_t classID, int32_t parentID, CKepClassRegistry* registry)
        : CKepClass(name, classID, parentID, registry), m_factory(std::make_unique<Factory>()) {}

    CKepPersistent* Create() const override { return m_factory->Create(); }

private:
    std::unique_ptr<CKepFactory> m_factory;
};

// In a persistent class's declaration: the static descriptor accessor and GetClass.
#define KEP_DECLARE_PERSISTENT(ClassName)                                                                    \
public:                                                                                                      \
    static const CKepClass& StaticClass();                                                                   \
    const CKepClass& GetClass() const override;

// The static descriptor of a class and its StaticClass accessor.
#define KEP_IMPLEMENT_CLASS_DESCRIPTOR(ClassName, classID, parentID, Factory)                                \
    namespace {                                                                                              \
    CKepClassImp<ClassName, Factory<ClassName>> g_class##ClassName(#ClassName, classID, parentID,            \
                                                                   CKepClassRegistry::Instance());           \
    }                                                                                                        \
    const CKepClass& ClassName::StaticClass() {                                                              \
        return g_class##ClassName;                                                                           \
    }

#define KEP_IMPLEMENT_PERSISTENT_WITH(ClassName, classID, parentID, Factory)                                 \
    KEP_IMPLEMENT_CLASS_DESCRIPTOR(ClassName, classID, parentID, Factory)                                    \
    const CKepClass& ClassName::GetClass() const {                                                           \
        return g_class##ClassName;                                                                           \
    }

// In the class's source file: the descriptor with its fixed class ID and parent ID.
#define KEP_IMPLEMENT_PERSISTENT(ClassName, classID, parentID)                                               \
    KEP_IMPLEMENT_PERSISTENT_WITH(ClassName, classID, parentID, CKepFactoryImp)

#define KEP_IMPLEMENT_ABSTRACT_PERSISTENT(ClassName, classID, parentID)                                      \
    KEP_IMPLEMENT_PERSISTENT_WITH(ClassName, classID, parentID, CKepAbstractFactoryImp)
