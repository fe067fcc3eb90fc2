#pragma once

#include "persistence/CKepArchive.h"
#include "persistence/CKepClass.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepStorable.h"
#include "persistence/KepTrace.h"

// A counted pointer: holds one reference to its object while not null.
template <class T>
class CPtr {
public:
    CPtr() = default;
    CPtr(T* object) : m_object(object) { AddRef(); }
    CPtr(const CPtr& other) : CPtr(other.m_object) {}
    ~CPtr() { ReleaseObject(); }

    CPtr& operator=(const CPtr& other) { return *this = other.m_object; }

    // The new object gains its reference before the old one loses its own, so self-assignment
    // cannot destroy the object.
    CPtr& operator=(T* object) {
        if (object)
            object->AddRef();
        ReleaseObject();
        m_object = object;
        return *this;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }

private:
    void AddRef() {
        if (m_object)
            m_object->AddRef();
    }

    void ReleaseObject() {
        if (m_object)
            m_object->Release();
    }

    T* m_object = nullptr;
};

// A counted pointer that is also stored: written as the object's (class ID, object ID).
template <class T>
class CKepPtr : public CKepStorable, public CPtr<T> {
public:
    CKepPtr() = default;
    CKepPtr(T* object) : CPtr<T>(object) {}
    CKepPtr(const CKepPtr& other) : CKepStorable(other), CPtr<T>(other) {}

    CKepPtr& operator=(const CKepPtr& other) {
        CPtr<T>::operator=(other);
        return *this;
    }

    CKepPtr& operator=(T* object) {
        CPtr<T>::operator=(object);
        return *this;
    }

    // Holds a new object made by the descriptor; used to create a stored object of a known class.
    CKepPtr& operator=(const CKepClass& descriptor) {
        CKepPersistent* created = descriptor.Create();
        T* object = dynamic_cast<T*>(created);
        if (created && !object)
            delete created;
        return *this = object;
    }

    void Serialize(CKepArchive& archive) override {
        CKepPersistent* object = this->Get();
        archive.SerializeObjectPointer(object);
        if (archive.IsStoring())
            return;
        T* typed = dynamic_cast<T*>(object);
        // A damaged file can name an object of another class; such a pointer reads as null.
        if (object && !typed)
            KepTrace("Object pointer names object %d of class %s, which is of the wrong kind\n",
                     object->GetObjectID(), object->GetClass().GetName());
        *this = typed;
    }
};
