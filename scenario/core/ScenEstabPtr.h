#pragma once

#include "persistence/CKepIDPtr.h"
#include "scenario/core/ScenDocumentServices.h"

// A reference from a scenario object to a template of the establishment. Read back from the
// scenario or a saved game, it finds its object in the establishment database of the document
// that is open then; set to an object, it names that object in the object's own database.
template <class T>
class ScenEstabPtr : public CKepIDPtr<T> {
public:
    ScenEstabPtr() { ResolveInCurrentEstablishment(*this); }
    ScenEstabPtr(T* object) : CKepIDPtr<T>(object) { ResolveIfNull(object); }

    ScenEstabPtr& operator=(T* object) {
        CKepIDPtr<T>::operator=(object);
        ResolveIfNull(object);
        return *this;
    }

private:
    void ResolveIfNull(const T* object) {
        if (!object)
            ResolveInCurrentEstablishment(*this);
    }
};
