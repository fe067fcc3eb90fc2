/*
 * Lets an owner recognise its pictures by object ID and remove them from the database along with
 * itself.
 */
#include "data/estab/EstabImages.h"

#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepPersistent.h"

// The first test keeps an empty reference from matching when kNoObjectID is asked for.
bool EstabOwnedImage::Is(int32_t objectID) const {
    return objectID != CKepPersistent::kNoObjectID && GetObjectID() == objectID;
}

void EstabOwnedImage::Remove(CKepDatabase* database) {
    if (database && GetClassID() == KSImage::kClassID)
        database->Remove(GetRef());
    *this = nullptr;
}

void EstabImagePair::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(first);
    archive.SerializeStorable(second);
}

void EstabImagePair::Remove(CKepDatabase* database) {
    first.Remove(database);
    second.Remove(database);
}
