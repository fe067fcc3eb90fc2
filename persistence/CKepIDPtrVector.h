#pragma once

#include "persistence/CKepDatabaseSource.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepVector.h"

// A vector of ID pointers that resolve against the vector's own source rather than the archive's
// database, so a vector read from one archive can refer into another database.
template <class T>
class CKepIDPtrVector : public CKepVector<CKepIDPtr<T>>, public CKepDatabaseSource {
public:
    void Serialize(CKepArchive& archive) override {
        CKepDatabase* database = CKepDatabaseSource::GetDatabase();
        this->SerializeElements(archive,
                                [database](CKepIDPtr<T>& element) { element.SetDatabase(database); });
    }
};
